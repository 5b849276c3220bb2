/*
 * Writes the music frame's check boxes into the table, where each ticked state is kept as an
 * inverted bit, and carries out their side effects. These are the messages to the prompt, the menu
 * box that "Always Vibrate" forces, the default alert type, and the boxes that unticking "User's
 * Capcode Music Type" also clears.
 */
#include "settings/music_switches.h"

#include "settings/alerts.h"
#include "settings/alerts_menu.h"
#include "table/memory_map.h"

namespace rt593 {
namespace {

// Ticked stores 0 and unticked 1; the getters below test for 0.
void write_inverted(PagerTable& t, Bits f, bool checked) { set_field(t, f, checked ? 0 : 1); }

bool alert_type_off_ticked(const PagerTable& t) { return get_field(t, mem::alert_type_in_menu) == 0; }

}  // namespace

bool user_capcode_music_type(const PagerTable& t) { return get_field(t, mem::user_capcode_music_type) == 0; }
bool always_vibrate(const PagerTable& t) { return get_field(t, mem::always_vibrate) == 0; }
bool reminder_select_tone(const PagerTable& t) { return get_field(t, mem::reminder_select_tone) == 0; }

void set_always_vibrate(PagerTable& t, bool checked, UserPrompt& prompt)
{
    write_inverted(t, mem::always_vibrate, checked);
    // The copy holds the ticked state uninverted: 1 when ticked.
    set_field(t, mem::always_vibrate_copy, checked ? 1 : 0);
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
}

void set_user_capcode_music_type(PagerTable& t, bool checked, int& default_tone_index, UserPrompt& prompt,
                                 const UserMusicUnticks& unticks)
{
    // Read before the bit changes, so the message below depends on whether the list was shown
    // before this click.
    const bool tone_list_was_visible = tone_visible(t);
    write_inverted(t, mem::user_capcode_music_type, checked);
    // Every copy bit gets the same inverted state as the main bit.
    for (const Bits copy : mem::user_music_copies)
        write_inverted(t, copy, checked);

    if (checked)
        t[mem::default_alert_type] = tone_user_music;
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
        write_inverted(t, mem::music_manual_write, false);
    }
}

std::array<std::string, music_row_count> set_multiple_tone(PagerTable& t, bool checked)
{
    write_inverted(t, mem::multiple_tone, checked);
    // Read after the bit is written, so the returned texts are already in the newly chosen form.
    return read_UserMsc(t);
}

void set_reminder_select_tone(PagerTable& t, bool checked) { write_inverted(t, mem::reminder_select_tone, checked); }

}  // namespace rt593
