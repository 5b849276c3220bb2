// Alert and status settings that need code of their own: the selectors whose items carry
// the stored values (reminder, personal alert, out-of-range alert, sequential lockout,
// lamp time, battery gauge levels, default alert type) and the screen contrast.
//
// Each selector follows one pattern: choosing an item stores its value; filling the
// controls selects the first item whose value equals the stored one and leaves the
// selector where it is when none does (an empty optional here).
//
// Filling the controls (`init_ctl`) uses, in its order: `slc_index`, `fill_contrast`,
// `person_alert_index`, `read_menu_boxes` (alerts_menu.h), `ora_index`, and later
// `read_BatLev`, `read_pass`, `read_pass1` (alerts_passwords.h), `read_Lamp`,
// `read_SetAlarm`, `read_Prio_Word` (alerts_filters.h) and `read_RDC`.
#pragma once

#include "settings/outcome.h"
#include "table/factory.h"
#include "table/pager_table.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace rt593 {

struct SelectorItem {
    std::string_view text;
    int value;
};

// "Reminder Duration Control" `cboRDC`: 16 bits, low byte 964, high byte 965.
inline constexpr std::array<SelectorItem, 6> reminder_items = {{
    {"Disable", 0}, {"30 seconds", 43}, {"1 minute", 86}, {"2 minutes", 172}, {"10 minutes", 857}, {"60 minutes", 5143},
}};
inline constexpr std::string_view reminder_label = "Reminder Duration Control";
inline constexpr std::string_view reminder_tooltip =
    "When page is not read within the selected time cause the pager to generate a reminder alert.";
inline constexpr int reminder_at = 964;  // 964 low, 965 high

// "Personal Alert Length" `cboPersonAlert`: byte 899.
inline constexpr std::array<SelectorItem, 5> personal_alert_items = {{
    {"continuous", 0}, {"2 seconds", 2}, {"8 seconds", 8}, {"16 seconds", 16}, {"32 seconds", 32},
}};
inline constexpr std::string_view personal_alert_label = "Personal Alert Length";
inline constexpr int personal_alert_at = 899;

// "Out-of Range Alert" `cboORA`: bit 4 of 1430 set means disabled; 1493 holds the time.
inline constexpr std::array<SelectorItem, 4> out_of_range_items = {{
    {"Disable", 0}, {"1 Min", 86}, {"2 Min", 172}, {"3 Min", 255},
}};
inline constexpr std::string_view out_of_range_label = "Out-of Range Alert";
inline constexpr int out_of_range_time_at = 1493;

// "Sequential Lockout" `cboSLC`: byte 60, bit 3 on, bits 1..0 the list index - 1.
inline constexpr std::array<std::string_view, 5> sequential_lockout_items = {
    "disable", "30 seconds", "60 seconds", "120 seconds", "175 seconds"};
inline constexpr std::string_view sequential_lockout_label = "Sequential Lockout";
inline constexpr std::string_view sequential_lockout_tooltip =
    "The pager ignores duplicate transmissions that occur within the selected time period.";

// Lamp time `cboLamp` (beside "Direct Show Lamp On"): byte 1472.
inline constexpr std::array<SelectorItem, 4> lamp_items = {{
    {"10 sec", 14}, {"30 sec", 43}, {"60 sec", 86}, {"120 sec", 171},
}};
inline constexpr int lamp_at = 1472;

// Default alert type `cboTone` (beside "Set Alert Type Off"): byte 49.
inline constexpr std::array<SelectorItem, 14> tone_items = {{
    {"Tone 1", 1}, {"Tone 2", 2}, {"Tone 3", 3}, {"Tone 4", 4},
    {"Music 1", 17}, {"Music 2", 18}, {"Music 3", 19}, {"Music 4", 20},
    {"Music 5", 21}, {"Music 6", 22}, {"Music 7", 23}, {"Music 8", 24},
    {"Vibration", 32}, {"Alert & Vibrate", 34},
}};
inline constexpr int tone_at = 49;
// What byte 49 holds while "User's Capcode Music Type" overrides the default alert type.
inline constexpr std::uint8_t tone_user_music = 36;

// Battery gauge levels `cboBatLev` 0..2: bytes 946..948, items from the factory list.
inline constexpr std::array<std::string_view, 3> battery_labels = {
    "Bat. Gauge Level-Low", "Bat. Gauge Level-Med", "Bat. Gauge Level-High"};
inline constexpr int battery_at = 946;
inline constexpr std::string_view msg_battery_order =
    "Waring ! You must let ( Level-High > Level-Med > Level-Low ).";
std::span<const BatteryLevel> battery_items();

// The first item whose value equals `value`.
std::optional<int> select_by_value(std::span<const SelectorItem> items, int value);

// Reminder. `read_RDC` matches the 16-bit value; with no match the selector keeps the
// item the generic fill chose from its Tag bits (60 bits 7..6), `rdc_tag_index`.
std::uint16_t reminder_value(const PagerTable& t);
std::optional<int> read_RDC(const PagerTable& t);
int rdc_tag_index(const PagerTable& t);
int rdc_shown_index(const PagerTable& t);  // what the selector shows after a fill
// Writes only 964..965. The reminder tone row is shown exactly when the index is not 0.
bool rdc_change(PagerTable& t, int index);

// Personal alert length.
std::optional<int> person_alert_index(const PagerTable& t);
bool person_alert_change(PagerTable& t, int index);

// Out-of-range alert. The fill always selects an item: bit 4 set gives "Disable",
// 86 "1 Min", 172 "2 Min", anything else "3 Min". A change stores the item's value;
// "Repeat Out-of Range Alert" is enabled exactly when the index is not 0. The window's
// handler of this selector runs during a fill as well, so a fill that moves the
// selection stores the item's value (a time of 128 becomes 255).
int ora_index(const PagerTable& t);
bool ora_change(PagerTable& t, int index);

// Sequential lockout.
int slc_index(const PagerTable& t);
bool slc_change(PagerTable& t, int index);

// Lamp time.
std::optional<int> read_Lamp(const PagerTable& t);
bool lamp_change(PagerTable& t, int index);

// Battery levels (level 0 Low, 1 Med, 2 High).
std::optional<int> read_BatLev(const PagerTable& t, int level);
bool battery_levels_rising(const PagerTable& t);
// Stores the item's value. When the levels are not strictly rising from Low to High
// the outcome is still Stored but carries the warning and its error icon, to be shown.
// Refused only for a level or index outside the lists.
Outcome batlev_change(PagerTable& t, int level, int index);

// Default alert type. `default_tone_index` remembers the last chosen item so that it
// can be chosen again when "User's Capcode Music Type" is unticked.
struct ToneFill {
    std::optional<int> index;  // the item to select, if byte 49 matches one
    bool visible = false;      // `cboTone` shown
};
// "Set Alert Type Off" ticked (bit 1 of 51 clear) and "User's Capcode Music Type"
// unticked (bit 5 of 51 set).
bool tone_visible(const PagerTable& t);
ToneFill read_SetAlarm(const PagerTable& t, int& default_tone_index);
bool tone_change(PagerTable& t, int index, int& default_tone_index);

// Screen contrast, slider range 1..8, byte 873.
inline constexpr std::string_view contrast_label = "Screen Contrast";
inline constexpr std::string_view contrast_tooltip = "Screen contrast level.";
inline constexpr int contrast_min = 1;
inline constexpr int contrast_max = 8;

struct ContrastView {
    int value = 0;          // the slider position and the digit label
    std::uint8_t grey = 0;  // the sample label's text colour is RGB(grey, grey, grey)
};
// The level a fill shows for byte 873: above 8 shows 4 (not clamped to the slider).
int loaded_contrast_of(const PagerTable& t);
// The slider's change routine: stores the value, previews it, and sets
// `contrast_changed` when it differs from `loaded_contrast`.
ContrastView contrast_change(PagerTable& t, int value, int loaded_contrast, bool& contrast_changed);
// The fill: sets `loaded_contrast`, moves the slider (a level below 1 becomes 1) and
// runs the change routine, which writes the level shown back into byte 873.
ContrastView fill_contrast(PagerTable& t, int& loaded_contrast, bool& contrast_changed);

}  // namespace rt593
