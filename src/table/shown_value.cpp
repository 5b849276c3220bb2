/*
 * Turns a control's raw table field into what the control shows. shown_entries gives the list, and
 * the prompt-control list loses its first entry when forward_offset is 1. shown_selection maps the
 * field to a box state or to an index into that same list. Both only read the table.
 */
#include "table/shown_value.h"

#include "table/memory_map.h"

namespace rt593 {
namespace {


std::uint8_t field(const PagerTable& t, const BoundControl& c)
{
    // The field is narrowed to the control's own bits before any case looks at it.
    return get_field(t, static_cast<std::int16_t>(c.address), c.first_bit, c.bit_count);
}

// 0 while "Forward" heads the prompt mode list, 1 when it is missing.
int forward_offset(const PagerTable& t) { return get_field(t, mem::multiple_source_prompt) == 1 ? 0 : 1; }

}  // namespace

std::vector<std::string_view> shown_entries(const PagerTable& t, const BoundControl& c)
{
    std::vector<std::string_view> list(c.entries.begin(), c.entries.end());
    // Only the combo at the prompt-control address is trimmed, and only when it has an entry to
    // lose.
    if (c.kind == FieldKind::cbo && c.address == mem::prompt_control.at && forward_offset(t) == 1 && !list.empty())
        list.erase(list.begin());
    return list;
}

int shown_selection(const PagerTable& t, const BoundControl& c)
{
    const int v = field(t, c);
    switch (c.kind) {
    case FieldKind::chk:
        return v != 0 ? 1 : 0;
    case FieldKind::chkN:
        return v == 0 ? 1 : 0;
    case FieldKind::chkSource:
        return v != 0 ? 1 : 0;
    case FieldKind::Lng:
        // Lng looks the field up among the item values: values {0, 5, 9} with a field of 5 give
        // index 1, and a value not listed gives -1.
        for (std::size_t i = 0; i < c.item_data.size(); ++i)
            if (c.item_data[i] == v)
                return static_cast<int>(i);
        return -1;
    case FieldKind::cbo:
        break;
    }

    int selection = v;
    if (c.address == mem::alert_volume.at) {
        // The fill clamps the stored volume; here it is only shown clamped.
        selection = t[mem::alert_volume] >= 5 ? 4 : t[mem::alert_volume];
    } else if (c.group_address >= 0) {
        const auto group = get_field(t, static_cast<std::int16_t>(c.group_address), c.first_bit, c.bit_count);
        // A group field of 0 selects entry 2, whatever the control's own field holds.
        selection = group == 0 ? 2 : v;
    } else if (c.address == mem::prompt_control.at) {
        // The position moves back by one when Forward is dropped, so a stored 3 shows as entry 2.
        selection = v - forward_offset(t);
    }
    const auto count = static_cast<int>(shown_entries(t, c).size());
    // Any position outside the shown list, negative ones included, becomes -1.
    return selection >= 0 && selection < count ? selection : -1;
}

}  // namespace rt593
