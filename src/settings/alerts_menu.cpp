#include "settings/alerts_menu.h"

namespace rt593 {

namespace {

constexpr std::int16_t all_items_at = 50;  // bit 6
constexpr std::uint8_t all_items_bit = 6;
constexpr std::int16_t menu_flags_at = 51;  // bit 0 "Silent off Alert Disable" (inverted), bit 1 alert type present, bit 5 user music (inverted)
constexpr std::int16_t cap_on_at = 1429;    // bit 0
constexpr std::int16_t alert_volume_off_at = 1879;  // bit 0 "Alert Volume and Length Off"

bool silent_off_ticked(const PagerTable& t) { return get_field(t, menu_flags_at, 0, 1) == 0; }
bool alert_volume_off_ticked(const PagerTable& t) { return get_field(t, alert_volume_off_at, 0, 1) == 1; }
bool user_music_ticked(const PagerTable& t) { return get_field(t, menu_flags_at, 5, 1) == 0; }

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
    for (int i = menu_list_first; i <= menu_list_last; ++i) {
        const int code = t[i];
        if (code != menu_list_unused && code >= menu_item_code(0) && code <= menu_item_code(menu_box_count - 1))
            boxes[static_cast<std::size_t>(code - 7)] = false;
    }
    if (get_field(t, all_items_at, all_items_bit, 1) == 1)
        boxes.fill(false);
    boxes[menu_alert_type_box] = get_field(t, menu_flags_at, 1, 1) == 0;
    return boxes;
}

MenuView menu_view(const PagerTable& t, const MenuBoxes& boxes)
{
    MenuView v;
    v.tone_visible = boxes[menu_alert_type_box] && !user_music_ticked(t);
    v.cap_priority_modification_visible = !boxes[menu_cap_on_box];
    return v;
}

Outcome menu_icon(PagerTable& t, MenuBoxes& boxes, int k)
{
    if (k < 0 || k >= menu_box_count)
        return Outcome::unchanged();
    if (k == menu_alert_type_box)
        set_field(t, menu_flags_at, 1, boxes[menu_alert_type_box] ? 0 : 1, 1);

    if (!any_ticked(boxes)) {
        boxes[static_cast<std::size_t>(k)] = !boxes[static_cast<std::size_t>(k)];
        // Giving the box its value back runs its change again for the old state.
        menu_box_change(t, boxes, k);
        return Outcome::refused(std::string(msg_menu_none_ticked), Icon::None);
    }

    int n = 7;
    int qualifying = 0;
    for (int b = menu_box_count - 1; b >= 0; --b) {
        bool qualifies = !boxes[static_cast<std::size_t>(b)];
        if (b == menu_alert_type_box)
            qualifies = !(silent_off_ticked(t) && alert_volume_off_ticked(t) && boxes[menu_alert_type_box]);
        if (!qualifies)
            continue;
        ++qualifying;
        // The list has room for seven; the eighth item is carried by the all-items flag.
        if (n >= 1) {
            t[menu_list_first - 1 + n] = menu_item_code(b);
            --n;
        }
    }
    set_field(t, all_items_at, all_items_bit, qualifying == menu_box_count ? 1 : 0, 1);
    for (int i = menu_list_first; i <= menu_list_first - 1 + n; ++i)
        t[i] = menu_list_unused;
    set_field(t, cap_on_at, 0, boxes[menu_cap_on_box] ? 1 : 0, 1);
    return Outcome::stored();
}

Outcome menu_box_change(PagerTable& t, MenuBoxes& boxes, int k)
{
    if (k < 0 || k >= menu_box_count)
        return Outcome::unchanged();
    if (k == menu_alert_type_box && boxes[menu_alert_type_box])
        set_field(t, menu_flags_at, 0, 0, 1);  // "Silent off Alert Disable" ticked
    return menu_icon(t, boxes, k);
}

}  // namespace rt593
