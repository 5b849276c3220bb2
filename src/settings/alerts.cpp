#include "settings/alerts.h"

namespace rt593 {

namespace {

constexpr std::int16_t lockout_at = 60;       // bit 3 on, bits 1..0 the time
constexpr std::int16_t out_of_range_flag_at = 1430;  // bit 4: 1 = disabled
constexpr std::uint8_t out_of_range_flag_bit = 4;
constexpr std::int16_t menu_flags_at = 51;    // bit 1: "Set Alert Type" present; bit 5: user music off

bool valid_index(int index, std::size_t size) { return index >= 0 && static_cast<std::size_t>(index) < size; }

}  // namespace

std::span<const BatteryLevel> battery_items() { return factory_blocks().battery_levels; }

std::optional<int> select_by_value(std::span<const SelectorItem> items, int value)
{
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].value == value)
            return static_cast<int>(i);
    return std::nullopt;
}

std::uint16_t reminder_value(const PagerTable& t)
{
    return static_cast<std::uint16_t>(t[reminder_at + 1] * 256 + t[reminder_at]);
}

std::optional<int> read_RDC(const PagerTable& t) { return select_by_value(reminder_items, reminder_value(t)); }

int rdc_tag_index(const PagerTable& t) { return get_field(t, 60, 6, 2); }

int rdc_shown_index(const PagerTable& t) { return read_RDC(t).value_or(rdc_tag_index(t)); }

bool rdc_change(PagerTable& t, int index)
{
    if (!valid_index(index, reminder_items.size()))
        return false;
    const int v = reminder_items[static_cast<std::size_t>(index)].value;
    t[reminder_at] = static_cast<std::uint8_t>(v & 0xFF);
    t[reminder_at + 1] = static_cast<std::uint8_t>(v / 256);
    return true;
}

std::optional<int> person_alert_index(const PagerTable& t)
{
    return select_by_value(personal_alert_items, t[personal_alert_at]);
}

bool person_alert_change(PagerTable& t, int index)
{
    if (!valid_index(index, personal_alert_items.size()))
        return false;
    t[personal_alert_at] = static_cast<std::uint8_t>(personal_alert_items[static_cast<std::size_t>(index)].value);
    return true;
}

int ora_index(const PagerTable& t)
{
    if (get_field(t, out_of_range_flag_at, out_of_range_flag_bit, 1) == 1)
        return 0;
    switch (t[out_of_range_time_at]) {
    case 86: return 1;
    case 172: return 2;
    default: return 3;
    }
}

bool ora_change(PagerTable& t, int index)
{
    if (!valid_index(index, out_of_range_items.size()))
        return false;
    if (index == 0) {
        set_field(t, out_of_range_flag_at, out_of_range_flag_bit, 1, 1);
    } else {
        set_field(t, out_of_range_flag_at, out_of_range_flag_bit, 0, 1);
        t[out_of_range_time_at] = static_cast<std::uint8_t>(out_of_range_items[static_cast<std::size_t>(index)].value);
    }
    return true;
}

int slc_index(const PagerTable& t)
{
    return get_field(t, lockout_at, 3, 1) == 1 ? get_field(t, lockout_at, 0, 2) + 1 : 0;
}

bool slc_change(PagerTable& t, int index)
{
    if (!valid_index(index, sequential_lockout_items.size()))
        return false;
    if (index == 0) {
        set_field(t, lockout_at, 3, 0, 1);
    } else {
        set_field(t, lockout_at, 3, 1, 1);
        set_field(t, lockout_at, 0, static_cast<std::uint8_t>(index - 1), 2);
    }
    return true;
}

std::optional<int> read_Lamp(const PagerTable& t) { return select_by_value(lamp_items, t[lamp_at]); }

bool lamp_change(PagerTable& t, int index)
{
    if (!valid_index(index, lamp_items.size()))
        return false;
    t[lamp_at] = static_cast<std::uint8_t>(lamp_items[static_cast<std::size_t>(index)].value);
    return true;
}

std::optional<int> read_BatLev(const PagerTable& t, int level)
{
    if (level < 0 || level > 2)
        return std::nullopt;
    const auto items = battery_items();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].value == t[battery_at + level])
            return static_cast<int>(i);
    return std::nullopt;
}

bool battery_levels_rising(const PagerTable& t)
{
    return t[battery_at] < t[battery_at + 1] && t[battery_at + 1] < t[battery_at + 2];
}

Outcome batlev_change(PagerTable& t, int level, int index)
{
    const auto items = battery_items();
    if (level < 0 || level > 2 || !valid_index(index, items.size()))
        return Outcome::refused("No such battery level", Icon::Exclamation);
    t[battery_at + level] = static_cast<std::uint8_t>(items[static_cast<std::size_t>(index)].value);
    Outcome o = Outcome::stored();
    if (!battery_levels_rising(t)) {
        o.message = std::string(msg_battery_order);
        o.icon = Icon::Critical;
    }
    return o;
}

bool tone_visible(const PagerTable& t)
{
    return get_field(t, menu_flags_at, 1, 1) == 0 && get_field(t, menu_flags_at, 5, 1) == 1;
}

ToneFill read_SetAlarm(const PagerTable& t, int& default_tone_index)
{
    ToneFill fill;
    fill.index = select_by_value(tone_items, t[tone_at]);
    if (fill.index)
        default_tone_index = *fill.index;
    fill.visible = tone_visible(t);
    return fill;
}

bool tone_change(PagerTable& t, int index, int& default_tone_index)
{
    if (!valid_index(index, tone_items.size()))
        return false;
    t[tone_at] = static_cast<std::uint8_t>(tone_items[static_cast<std::size_t>(index)].value);
    default_tone_index = index;
    return true;
}

int loaded_contrast_of(const PagerTable& t)
{
    const int c = t[contrast_at];
    return c > contrast_max ? 4 : c;
}

ContrastView contrast_change(PagerTable& t, int value, int loaded_contrast, bool& contrast_changed)
{
    ContrastView view;
    view.value = value;
    t[contrast_at] = static_cast<std::uint8_t>(value);
    view.grey = static_cast<std::uint8_t>(((80 - 10 * value) & 0xFF) * 2);
    if (value != loaded_contrast)
        contrast_changed = true;
    return view;
}

ContrastView fill_contrast(PagerTable& t, int& loaded_contrast, bool& contrast_changed)
{
    loaded_contrast = loaded_contrast_of(t);
    const int slider = loaded_contrast < contrast_min ? contrast_min : loaded_contrast;
    return contrast_change(t, slider, loaded_contrast, contrast_changed);
}

}  // namespace rt593
