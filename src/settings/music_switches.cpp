#include "settings/music_switches.h"

#include "settings/alerts.h"
#include "settings/alerts_menu.h"

namespace rt593 {
namespace {

constexpr int user_music_at = 0x33;       // bit 5, inverted
constexpr int always_vibrate_at = 0x36;   // bit 3, inverted
constexpr int vibrate_copy_at = 0x595;    // bit 1 follows "Always Vibrate"
constexpr int reminder_tone_at = 0x595;   // bit 7, inverted
constexpr int multiple_tone_at = 0x596;   // bit 2, inverted
constexpr int music_manual_write_at = 0x72D;  // bit 4, inverted
constexpr int alert_type_off_at = 51;     // bit 1: 0 while "Set Alert Type Off" is ticked

void write_inverted(PagerTable& t, int address, int bit, bool checked)
{
    set_field(t, static_cast<std::int16_t>(address), static_cast<std::uint8_t>(bit), checked ? 0 : 1, 1);
}

bool alert_type_off_ticked(const PagerTable& t) { return get_field(t, alert_type_off_at, 1, 1) == 0; }

}  // namespace

bool user_capcode_music_type(const PagerTable& t) { return get_field(t, user_music_at, 5, 1) == 0; }
bool always_vibrate(const PagerTable& t) { return get_field(t, always_vibrate_at, 3, 1) == 0; }
bool reminder_select_tone(const PagerTable& t) { return get_field(t, reminder_tone_at, 7, 1) == 0; }

MusicSwitchesView music_switches_view(const PagerTable& t)
{
    MusicSwitchesView v;
    const bool user = user_capcode_music_type(t);
    v.type_lists_enabled = user;
    v.always_vibrate_visible = user;
    v.manual_write_visible = user;
    v.tone_list_visible = tone_visible(t);
    v.alert_type_off_enabled = !always_vibrate(t);
    v.silent_off_enabled = !alert_type_off_ticked(t);
    return v;
}

MusicSwitchesView set_always_vibrate(PagerTable& t, bool checked, UserPrompt& prompt)
{
    write_inverted(t, always_vibrate_at, 3, checked);
    set_field(t, vibrate_copy_at, 1, checked ? 1 : 0, 1);
    if (checked) {
        prompt.message(msg_alert_type_disable, Icon::None);
        MenuBoxes boxes = read_menu_boxes(t);
        if (!boxes[menu_alert_type_box]) {
            boxes[menu_alert_type_box] = true;
            // Ticking a box always leaves one ticked, so this is never refused.
            (void)menu_box_change(t, boxes, menu_alert_type_box);
        }
    } else {
        prompt.message(msg_alert_type_enable, Icon::None);
    }
    return music_switches_view(t);
}

MusicSwitchesView set_user_capcode_music_type(PagerTable& t, bool checked, int& default_tone_index,
                                              UserPrompt& prompt, const UserMusicUnticks& unticks)
{
    const bool tone_list_was_visible = tone_visible(t);
    write_inverted(t, user_music_at, 5, checked);
    const std::uint8_t f = checked ? 0 : 1;
    set_field(t, 0x32, 7, f, 1);
    set_field(t, 0x715, 1, f, 1);
    set_field(t, 0x715, 3, f, 1);
    set_field(t, 0x715, 4, f, 1);
    set_field(t, 0x72D, 7, f, 1);

    if (checked)
        t[tone_at] = tone_user_music;
    else
        tone_change(t, default_tone_index, default_tone_index);

    if (checked && tone_list_was_visible)
        prompt.message(msg_default_tones_disable, Icon::None);
    else if (!checked && alert_type_off_ticked(t))
        prompt.message(msg_default_tones_enable, Icon::None);

    if (!checked) {
        if (unticks.always_vibrate)
            unticks.always_vibrate();
        else if (always_vibrate(t))
            set_always_vibrate(t, false, prompt);
        if (unticks.manual_write)
            unticks.manual_write();
        // Written whether or not the box was ticked.
        write_inverted(t, music_manual_write_at, 4, false);
    }
    return music_switches_view(t);
}

std::array<std::string, music_row_count> set_multiple_tone(PagerTable& t, bool checked)
{
    write_inverted(t, multiple_tone_at, 2, checked);
    return read_UserMsc(t);
}

ReminderRowView reminder_row_view(const PagerTable& t)
{
    ReminderRowView v;
    const bool on = reminder_select_tone(t);
    v.caption_enabled = on;
    v.list_visible = on;
    v.box_enabled = on;
    v.fixed_text_visible = !on;
    return v;
}

ReminderRowView set_reminder_select_tone(PagerTable& t, bool checked)
{
    write_inverted(t, reminder_tone_at, 7, checked);
    return reminder_row_view(t);
}

}  // namespace rt593
