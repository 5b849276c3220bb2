// What a user would see in a bound control for the current table, without any window:
// "on"/"off" for a box, the selected entry's text for a combo ("" when nothing is
// selected). Used by the command-line `show` and by anything that reports settings.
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

std::string shown_value(const PagerTable& t, const BoundControl& c);

}  // namespace rt593
