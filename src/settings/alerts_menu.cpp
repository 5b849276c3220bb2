/*
 * Translates between the eight menu boxes and the pager's seven-byte menu list with its all-items
 * flag. read_menu_boxes builds the boxes from the table. menu_box_change applies a user's tick and
 * then runs menu_icon, which stores box 6's bit and rebuilds the whole list from the boxes,
 * undoing the tick when no box would be left ticked.
 */
#include "settings/alerts_menu.h"

#include "table/memory_map.h"

namespace rt593 {

namespace {

bool silent_off_ticked(const PagerTable& t) { return get_field(t, mem::silent_off_alert_disable) == 0; }
bool alert_volume_off_ticked(const PagerTable& t) { return get_field(t, mem::alert_volume_and_length_off) == 1; }

bool any_ticked(const MenuBoxes& boxes)
{
    for (bool b : boxes)
        if (b)
            return true;
    return false;
}

}  // namespace

MenuBoxes read_menu_boxes(const PagerTable& t)
{
    MenuBoxes boxes;
    boxes.fill(true);
    for (int i = mem::menu_list.at; i <= mem::menu_list.last(); ++i) {
        const int code = t[i];
        // Item codes 7..14 map to boxes 0..7, so code 10 unticks box 3.
        if (code != menu_list_unused && code >= menu_item_code(0) && code <= menu_item_code(menu_box_count - 1))
            boxes[static_cast<std::size_t>(code - 7)] = false;
    }
    if (get_field(t, mem::menu_all_items) == 1)
        boxes.fill(false);
    boxes[menu_alert_type_box] = get_field(t, mem::alert_type_in_menu) == 0;
    return boxes;
}

Outcome menu_icon(PagerTable& t, MenuBoxes& boxes, int k)
{
    if (k < 0 || k >= menu_box_count)
        return Outcome::unchanged();
    // Box 6's bit is written before the check; on a refusal, the rerun with the restored value
    // writes it again.
    if (k == menu_alert_type_box)
        set_field(t, mem::alert_type_in_menu, boxes[menu_alert_type_box] ? 0 : 1);

    if (!any_ticked(boxes)) {
        boxes[static_cast<std::size_t>(k)] = !boxes[static_cast<std::size_t>(k)];
        // Giving the box its value back runs its change again for the old state.
        menu_box_change(t, boxes, k);
        return Outcome::refused(std::string(msg_menu_none_ticked), Icon::None);
    }

    int n = 7;
    int qualifying = 0;
    // Boxes are walked from the highest code down and written from the last list byte backwards.
    // With only boxes 0 and 3 unticked, the last byte gets 10, the byte before it gets 7, and the
    // first five bytes become 32.
    for (int b = menu_box_count - 1; b >= 0; --b) {
        bool qualifies = !boxes[static_cast<std::size_t>(b)];
        if (b == menu_alert_type_box)
            qualifies = !(silent_off_ticked(t) && alert_volume_off_ticked(t) && boxes[menu_alert_type_box]);
        if (!qualifies)
            continue;
        ++qualifying;
        // The list has room for seven; the eighth item is carried by the all-items flag.
        if (n >= 1) {
            t[mem::menu_list.at - 1 + n] = menu_item_code(b);
            --n;
        }
    }
    set_field(t, mem::menu_all_items, qualifying == menu_box_count ? 1 : 0);
    for (int i = mem::menu_list.at; i <= mem::menu_list.at - 1 + n; ++i)
        t[i] = menu_list_unused;
    set_field(t, mem::cap_on_in_menu, boxes[menu_cap_on_box] ? 1 : 0);
    return Outcome::stored();
}

Outcome menu_box_change(PagerTable& t, MenuBoxes& boxes, int k)
{
    if (k < 0 || k >= menu_box_count)
        return Outcome::unchanged();
    // Setting the field to 0 ticks "Silent off Alert Disable", which menu_icon then reads when it
    // decides whether item 6 stays in the list.
    if (k == menu_alert_type_box && boxes[menu_alert_type_box])
        set_field(t, mem::silent_off_alert_disable, 0);  // ticked
    return menu_icon(t, boxes, k);
}

}  // namespace rt593
