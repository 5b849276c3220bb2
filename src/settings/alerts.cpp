/*
 * Reads and writes the alert settings of a pager table, turning bytes and bit fields into indices
 * of option lists and back. Reads return an index, or nullopt where a byte matches no list value.
 * Each change first checks its index against its list and returns false, or a refused Outcome,
 * without touching the table. The contrast functions also return a grey value and set
 * contrast_changed when the stored value differs from the loaded one.
 */
#include "settings/alerts.h"

#include "table/memory_map.h"

#include <algorithm>

namespace rt593 {

namespace {


bool valid_index(int index, std::size_t size) { return index >= 0 && static_cast<std::size_t>(index) < size; }

}  // namespace

std::span<const BatteryLevel> battery_items() { return factory_blocks().battery_levels; }

std::uint16_t reminder_value(const PagerTable& t)
{
    // Little-endian 16-bit read: low byte first. For example, bytes 0x2C and 0x01 give 300.
    return static_cast<std::uint16_t>(t[mem::reminder_interval.at + 1] * 256 + t[mem::reminder_interval.at]);
}

std::optional<int> read_RDC(const PagerTable& t) { return select_by_value(lists::reminder_durations, reminder_value(t)); }

int rdc_tag_index(const PagerTable& t) { return get_field(t, mem::reminder_duration); }

// Falls back to the reminder_duration field when the interval value is in no list entry.
int rdc_shown_index(const PagerTable& t) { return read_RDC(t).value_or(rdc_tag_index(t)); }

bool rdc_change(PagerTable& t, int index)
{
    if (!valid_index(index, lists::reminder_durations.size()))
        return false;
    const int v = lists::reminder_durations[static_cast<std::size_t>(index)].value;
    // The inverse of reminder_value: for v = 300 it writes 44 low and 1 high.
    t[mem::reminder_interval.at] = static_cast<std::uint8_t>(v & 0xFF);
    t[mem::reminder_interval.at + 1] = static_cast<std::uint8_t>(v / 256);
    return true;
}

std::optional<int> person_alert_index(const PagerTable& t)
{
    return select_by_value(lists::personal_alerts, t[mem::personal_alert]);
}

bool person_alert_change(PagerTable& t, int index)
{
    if (!valid_index(index, lists::personal_alerts.size()))
        return false;
    t[mem::personal_alert] = static_cast<std::uint8_t>(lists::personal_alerts[static_cast<std::size_t>(index)].value);
    return true;
}

int ora_index(const PagerTable& t)
{
    // The off bit wins over any stored time, giving index 0.
    if (get_field(t, mem::out_of_range_off) == 1)
        return 0;
    // Only these two byte values map to indices 1 and 2; any other time reads as 3.
    switch (t[mem::out_of_range_time]) {
    case 86: return 1;
    case 172: return 2;
    default: return 3;
    }
}

bool ora_change(PagerTable& t, int index)
{
    if (!valid_index(index, lists::out_of_range_alerts.size()))
        return false;
    if (index == 0) {
        set_field(t, mem::out_of_range_off, 1);
    } else {
        set_field(t, mem::out_of_range_off, 0);
        t[mem::out_of_range_time] = static_cast<std::uint8_t>(lists::out_of_range_alerts[static_cast<std::size_t>(index)].value);
    }
    return true;
}

int slc_index(const PagerTable& t)
{
    // Index 0 means lockout off; otherwise the index is the time field plus one, so a field of 2
    // gives index 3.
    return get_field(t, mem::lockout_on) == 1 ? get_field(t, mem::lockout_time) + 1 : 0;
}

bool slc_change(PagerTable& t, int index)
{
    if (!valid_index(index, lists::sequential_lockouts.size()))
        return false;
    if (index == 0) {
        set_field(t, mem::lockout_on, 0);
    } else {
        set_field(t, mem::lockout_on, 1);
        // When switching on, the stored time is the index minus one, which mirrors slc_index.
        set_field(t, mem::lockout_time, static_cast<std::uint8_t>(index - 1));
    }
    return true;
}

std::optional<int> read_Lamp(const PagerTable& t) { return select_by_value(lists::lamp_times, t[mem::lamp_time]); }

bool lamp_change(PagerTable& t, int index)
{
    if (!valid_index(index, lists::lamp_times.size()))
        return false;
    t[mem::lamp_time] = static_cast<std::uint8_t>(lists::lamp_times[static_cast<std::size_t>(index)].value);
    return true;
}

std::optional<int> read_BatLev(const PagerTable& t, int level)
{
    // Only the three level slots 0 to 2 exist. The first battery item whose value matches the
    // slot's byte is returned.
    if (level < 0 || level > 2)
        return std::nullopt;
    const auto items = battery_items();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].value == t[mem::battery_levels.at + level])
            return static_cast<int>(i);
    return std::nullopt;
}

bool battery_levels_rising(const PagerTable& t)
{
    // The order is strict: equal neighbouring levels do not count as rising.
    return t[mem::battery_levels.at] < t[mem::battery_levels.at + 1] && t[mem::battery_levels.at + 1] < t[mem::battery_levels.at + 2];
}

Outcome batlev_change(PagerTable& t, int level, int index)
{
    const auto items = battery_items();
    if (level < 0 || level > 2 || !valid_index(index, items.size()))
        return Outcome::refused("No such battery level", Icon::Exclamation);
    t[mem::battery_levels.at + level] = static_cast<std::uint8_t>(items[static_cast<std::size_t>(index)].value);
    Outcome o = Outcome::stored();
    // The value stays stored even when the order is wrong; the Outcome only carries a critical
    // warning.
    if (!battery_levels_rising(t)) {
        o.message = std::string(msg_battery_order);
        o.icon = Icon::Critical;
    }
    return o;
}

bool tone_visible(const PagerTable& t)
{
    return get_field(t, mem::alert_type_in_menu) == 0 && get_field(t, mem::user_capcode_music_type) == 1;
}

ToneFill read_SetAlarm(const PagerTable& t, int& default_tone_index)
{
    ToneFill fill;
    fill.index = select_by_value(lists::alert_types, t[mem::default_alert_type]);
    // default_tone_index is left unchanged when the byte matches no alert type.
    if (fill.index)
        default_tone_index = *fill.index;
    fill.visible = tone_visible(t);
    return fill;
}

bool tone_change(PagerTable& t, int index, int& default_tone_index)
{
    if (!valid_index(index, lists::alert_types.size()))
        return false;
    t[mem::default_alert_type] = static_cast<std::uint8_t>(lists::alert_types[static_cast<std::size_t>(index)].value);
    default_tone_index = index;
    return true;
}

int loaded_contrast_of(const PagerTable& t)
{
    const int c = t[mem::contrast];
    // A byte above contrast_max reads as 4.
    return c > contrast_max ? 4 : c;
}

// Raises a loaded contrast below contrast_min up to contrast_min.
int settled_contrast(const PagerTable& t) { return std::max(loaded_contrast_of(t), contrast_min); }

ContrastView contrast_change(PagerTable& t, int value, int loaded_contrast, bool& contrast_changed)
{
    ContrastView view;
    view.value = value;
    t[mem::contrast] = static_cast<std::uint8_t>(value);
    // Example: value 3 gives (80 - 30) * 2 = 100.
    view.grey = static_cast<std::uint8_t>(((80 - 10 * value) & 0xFF) * 2);
    if (value != loaded_contrast)
        contrast_changed = true;
    return view;
}

ContrastView fill_contrast(PagerTable& t, int& loaded_contrast, bool& contrast_changed)
{
    loaded_contrast = loaded_contrast_of(t);
    // The loaded value is recorded before the settled one is written, so contrast_changed is set
    // only when settling moved it, for example when it was below contrast_min.
    return contrast_change(t, settled_contrast(t), loaded_contrast, contrast_changed);
}

}  // namespace rt593
