// What a bound control shows for the current table, without any window: the position a
// fill selects and the entries the list holds. The control catalogue (settings/catalogue.h)
// builds every control's shown value and text on these.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "table/field_map.h"
#include "table/pager_table.h"

namespace rt593 {

inline constexpr std::string_view shown_on = "on";
inline constexpr std::string_view shown_off = "off";

// The entries the combo holds for this table: the "Prompt Control" list loses "Forward"
// while "Multiple Source Prompt" is ticked; every other list is the control's own.
std::vector<std::string_view> shown_entries(const PagerTable& t, const BoundControl& c);

// Index into shown_entries() that a fill would select, or -1 for none. For a box, 1 when
// checked and 0 when not.
int shown_selection(const PagerTable& t, const BoundControl& c);

}  // namespace rt593
