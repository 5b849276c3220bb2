// The readable `set` keys of the bound controls: every control answers to its name
// ("chkCtl(37)") and, when it has a caption, to a slug of it ("push-key-lamp-on-enable").
// A slug that several controls share gets their 1-based position among them in
// field-map order ("en-1" .. "en-16" for the capcode rows' "En" boxes).
#pragma once

#include "cli_registry.h"
#include "table/field_map.h"
#include "table/pager_table.h"
#include "table/user_prompt.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rt593::cli {

struct FieldKey {
    const BoundControl* control;
    std::string name;  // "chkCtl(37)"
    std::string slug;  // "" when the control has no caption
};

// One per bound control, in field-map order.
const std::vector<FieldKey>& field_keys();
const FieldKey* find_field_key(std::string_view key);

// Lower case, every run of other characters than letters and digits turned into one "-".
std::string slug_of(std::string_view caption);

// Stores `value` as the control's change in the window would: a box takes on/off (1/0,
// yes/no, true/false), a combo the text of one of its entries or else the entry's 0-based
// index. A box or list of `chkCtl`/`cboCtl` whose shown value changes runs its change
// handler with every rule tied to it (messages and questions go to `prompt`); a value it
// shows already is only written into its field. Refuses values the control cannot show.
EditResult set_bound_control(PagerTable& t, const BoundControl& c, std::string_view value, UserPrompt& prompt);

// Which bits of each cell some bound control shows (capcode types count their group
// byte too).
const std::vector<std::uint8_t>& bound_bits();
// The first control handled by code of its own that owns the cell, or nullptr.
const CodeControl* code_control_at(int cell);

// The generic `set` family: NotMine for keys that name no bound control.
EditResult set_field_key(PagerTable& t, std::string_view key, std::string_view value, UserPrompt& prompt);

}  // namespace rt593::cli
