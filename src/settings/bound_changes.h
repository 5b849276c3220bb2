// The change rules of the bound boxes (`chkCtl`) and lists (`cboCtl`): each writes the
// control's field, then every rule that ties other cells or controls to it. Messages and
// questions go to the prompt; other controls are set through the context, which runs
// their own changes. The catalogue gives these to its bound controls.
#pragma once

#include "settings/catalogue.h"

#include <string_view>

namespace rt593 {

inline constexpr std::string_view msg_capcode2_personal = "Capcode 2 Message Type will be set to Personal!";

// chkCtl(k) now shows `checked`.
Change chk_changed(PagerTable& t, int k, bool checked, ChangeContext& ctx);
// cboCtl(k) now shows list position `selection` (-1: no entry, nothing is stored).
Change cbo_changed(PagerTable& t, int k, int selection, ChangeContext& ctx);

}  // namespace rt593
