// The check boxes of the music frame whose click does more than write their own bit:
// "User's Capcode Music Type", "Always Vibrate", "Multiple Tone" and "Reminder Select Tone".
// What the window shows around them afterwards is the catalogue's rules.
#pragma once

#include "settings/music.h"
#include "table/pager_table.h"
#include "table/user_prompt.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace rt593 {

inline constexpr std::string_view msg_default_tones_disable = "Default Tones Selection will be Disable";
inline constexpr std::string_view msg_default_tones_enable = "Default Tones Selection will be Enable";
inline constexpr std::string_view msg_alert_type_disable = "Set Alert Type Feature Will Be Disable!";
inline constexpr std::string_view msg_alert_type_enable = "Set Alert Type Feature Will Be Enable!";
// What the reminder row shows in place of its hidden list.
inline constexpr std::string_view reminder_fixed_text = "Beep";

// Ticked states, read from their inverted bits.
bool user_capcode_music_type(const PagerTable& t);  // bit 5 of 0x33 is 0
bool always_vibrate(const PagerTable& t);           // bit 3 of 0x36 is 0
bool reminder_select_tone(const PagerTable& t);     // bit 7 of 0x595 is 0

// How unticking "User's Capcode Music Type" unticks its two dependent boxes. The window
// sets the boxes, which runs their own handlers; when a hook is unset the box's rule runs
// here directly ("Always Vibrate" only when it is ticked).
struct UserMusicUnticks {
    std::function<void()> always_vibrate;
    std::function<void()> manual_write;
};

// "User's Capcode Music Type" clicked. Unticking chooses the default alert type
// `default_tone_index` again and unticks "Always Vibrate" (with its own click) and the
// music "Manual Write". Messages go to `prompt`.
void set_user_capcode_music_type(PagerTable& t, bool checked, int& default_tone_index, UserPrompt& prompt,
                                 const UserMusicUnticks& unticks = {});

// "Always Vibrate" clicked: its own bit and the copy in 0x595. Ticking it ticks the menu
// box "Set Alert Type Off" (which rebuilds the pager menu) and keeps that box disabled.
void set_always_vibrate(PagerTable& t, bool checked, UserPrompt& prompt);

// "Multiple Tone" clicked: every melody box shows the other form.
std::array<std::string, music_row_count> set_multiple_tone(PagerTable& t, bool checked);

// "Reminder Select Tone" clicked: while it is ticked the reminder row's list is shown; the
// fixed text "Beep" stands in its place otherwise.
void set_reminder_select_tone(PagerTable& t, bool checked);

}  // namespace rt593
