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
#include "table/control_lists.h"
#include "table/factory.h"
#include "table/pager_table.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace rt593 {

// The lists are lists::reminder_durations, personal_alerts, out_of_range_alerts,
// sequential_lockouts, lamp_times and alert_types (table/control_lists.h); the cells are
// named in table/memory_map.h.

// "Reminder Duration Control" `cboRDC`: 16 bits in mem::reminder_interval.
inline constexpr std::string_view reminder_label = "Reminder Duration Control";
inline constexpr std::string_view reminder_tooltip =
    "When page is not read within the selected time cause the pager to generate a reminder alert.";

// "Personal Alert Length" `cboPersonAlert`.
inline constexpr std::string_view personal_alert_label = "Personal Alert Length";

// "Out-of Range Alert" `cboORA`: an off bit, and the time.
inline constexpr std::string_view out_of_range_label = "Out-of Range Alert";

// "Sequential Lockout" `cboSLC`: an on bit and the list index - 1.
inline constexpr std::string_view sequential_lockout_label = "Sequential Lockout";
inline constexpr std::string_view sequential_lockout_tooltip =
    "The pager ignores duplicate transmissions that occur within the selected time period.";

// Lamp time `cboLamp` (beside "Direct Show Lamp On") and the default alert type `cboTone`
// (beside "Set Alert Type Off") have no label.
// What the default alert type holds while "User's Capcode Music Type" overrides it.
inline constexpr std::uint8_t tone_user_music = 36;

// Battery gauge levels `cboBatLev` 0..2, items from the factory list.
inline constexpr std::array<std::string_view, 3> battery_labels = {
    "Bat. Gauge Level-Low", "Bat. Gauge Level-Med", "Bat. Gauge Level-High"};
inline constexpr std::string_view msg_battery_order =
    "Waring ! You must let ( Level-High > Level-Med > Level-Low ).";
std::span<const BatteryLevel> battery_items();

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
// The level the slider shows for the table: below the lowest level, the lowest.
int settled_contrast(const PagerTable& t);
// The slider's change routine: stores the value, previews it, and sets
// `contrast_changed` when it differs from `loaded_contrast`.
ContrastView contrast_change(PagerTable& t, int value, int loaded_contrast, bool& contrast_changed);
// The fill: sets `loaded_contrast`, moves the slider (a level below 1 becomes 1) and
// runs the change routine, which writes the level shown back into byte 873.
ContrastView fill_contrast(PagerTable& t, int& loaded_contrast, bool& contrast_changed);

}  // namespace rt593
