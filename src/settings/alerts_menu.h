// The pager's own menu: eight boxes, each ticked box removing its item from the menu
// list the pager shows.
#pragma once

#include "settings/outcome.h"
#include "table/control_lists.h"
#include "table/pager_table.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace rt593 {

// The boxes' captions are lists::menu_boxes; the list they build is mem::menu_list.
inline constexpr int menu_box_count = static_cast<int>(lists::menu_boxes.size());
inline constexpr std::uint8_t menu_list_unused = 32;
inline constexpr int menu_alert_type_box = 6;
inline constexpr int menu_cap_on_box = 7;
inline constexpr std::string_view msg_menu_none_ticked = "You must disable one option";

// The item code the pager knows a box's item by (7..14).
constexpr std::uint8_t menu_item_code(int box) { return static_cast<std::uint8_t>(box + 7); }

using MenuBoxes = std::array<bool, menu_box_count>;  // true = ticked (item left out)

// The boxes a fill shows. Every box starts ticked; every item found in the list
// unticks its box; box 6 then follows bit 1 of byte 51.
// A list byte that is neither 32 nor an item code names no box and is passed over.
// When the all-items flag (bit 6 of byte 50) is set every item is in the menu, the one
// the seven list bytes could not hold included.
MenuBoxes read_menu_boxes(const PagerTable& t);

// Rebuilds the menu list from the boxes after box `k` changed (also run for box 6 when
// "Silent off Alert Disable" or "Alert Volume and Length Off" changes).
// When no box is left ticked the change is refused with "You must disable one option"
// (no icon): box k is given back its previous value in `boxes` and the list is rebuilt
// for that state.
//
// All eight items can qualify at once (box 6 ticked but "Set Alert Type" still in the
// menu). The seven list bytes then hold the seven highest codes and the all-items flag
// tells the pager that "Zoom In/Out" is in the menu as well; byte 247, the last byte of
// the pager frequency, is never written.
Outcome menu_icon(PagerTable& t, MenuBoxes& boxes, int k);

// A menu box changed by the user: `boxes` holds the new state. Ticking box 6 also ticks
// (and disables) "Silent off Alert Disable". Then `menu_icon`(k).
Outcome menu_box_change(PagerTable& t, MenuBoxes& boxes, int k);


}  // namespace rt593
