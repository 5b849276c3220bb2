// The rule functions the catalogue (catalogue_table.cpp) gives its controls. Each is small
// and states one rule on the table; the rules themselves live in the settings modules
// (alerts, capcodes, prompts, music...), these only adapt them to the catalogue's shapes.
#pragma once

#include "settings/catalogue.h"

namespace rt593::rules {

// ---- What a control shows
std::optional<int> shown_field(const Control& c, const PagerTable& t);  // a bound control's field
std::optional<int> shown_reminder(const Control& c, const PagerTable& t);
std::optional<int> shown_logo_font(const Control& c, const PagerTable& t);
std::optional<int> shown_personal_alert(const Control& c, const PagerTable& t);
std::optional<int> shown_out_of_range(const Control& c, const PagerTable& t);
std::optional<int> shown_lockout(const Control& c, const PagerTable& t);
std::optional<int> shown_lamp(const Control& c, const PagerTable& t);
std::optional<int> shown_battery(const Control& c, const PagerTable& t);
std::optional<int> shown_alert_type(const Control& c, const PagerTable& t);
std::optional<int> shown_menu_box(const Control& c, const PagerTable& t);
std::optional<int> shown_language(const Control& c, const PagerTable& t);
std::optional<int> shown_mail_switch(const Control& c, const PagerTable& t);
std::optional<int> shown_mail_alert(const Control& c, const PagerTable& t);
std::optional<int> shown_music_type(const Control& c, const PagerTable& t);

// ---- What a fill writes back
void clamp_alert_volume(const Control& c, PagerTable& t);
// The list stores the time of the entry it shows (an unknown time shows the last entry).
void store_out_of_range(const Control& c, PagerTable& t);

// ---- Entries that follow the table
std::vector<std::string_view> prompt_control_entries(const PagerTable& t);

// ---- Changes
Change change_box(const Control& c, PagerTable& t, int value, ChangeContext& ctx);   // chkCtl
Change change_list(const Control& c, PagerTable& t, int value, ChangeContext& ctx);  // cboCtl
Change change_source_switch(const Control& c, PagerTable& t, int value, ChangeContext& ctx);
Change change_reminder(const Control& c, PagerTable& t, int value, ChangeContext& ctx);
Change change_logo_font(const Control& c, PagerTable& t, int value, ChangeContext& ctx);
Change change_personal_alert(const Control& c, PagerTable& t, int value, ChangeContext& ctx);
Change change_out_of_range(const Control& c, PagerTable& t, int value, ChangeContext& ctx);
Change change_lockout(const Control& c, PagerTable& t, int value, ChangeContext& ctx);
Change change_lamp(const Control& c, PagerTable& t, int value, ChangeContext& ctx);
Change change_battery(const Control& c, PagerTable& t, int value, ChangeContext& ctx);
Change change_alert_type(const Control& c, PagerTable& t, int value, ChangeContext& ctx);
Change change_menu_box(const Control& c, PagerTable& t, int value, ChangeContext& ctx);
Change change_language(const Control& c, PagerTable& t, int value, ChangeContext& ctx);
Change change_mail_switch(const Control& c, PagerTable& t, int value, ChangeContext& ctx);
Change change_mail_alert(const Control& c, PagerTable& t, int value, ChangeContext& ctx);
Change change_music_type(const Control& c, PagerTable& t, int value, ChangeContext& ctx);

// ---- When a control is shown or enabled (`c.slot` is its capcode slot, music row or level)
bool capcode_row_shown(const Control& c, const PagerTable& t, const Scene& s);    // not a Long pair's second row
bool capcode_type_shown(const Control& c, const PagerTable& t, const Scene& s);   // and not fixed at Personal
bool capcode_active(const Control& c, const PagerTable& t, const Scene& s);       // within the active count
bool source_switches_enabled(const Control& c, const PagerTable& t, const Scene& s);  // prompt control not "Disable"
bool source_box_enabled(const Control& c, const PagerTable& t, const Scene& s);   // and its switch on
bool push_key_lamp_on(const Control& c, const PagerTable& t, const Scene& s);
bool paging_display_direct(const Control& c, const PagerTable& t, const Scene& s);
bool alert_type_box_unticked(const Control& c, const PagerTable& t, const Scene& s);
bool cap_on_box_unticked(const Control& c, const PagerTable& t, const Scene& s);
bool user_music_on(const Control& c, const PagerTable& t, const Scene& s);
bool user_music_off(const Control& c, const PagerTable& t, const Scene& s);
bool always_vibrate_off(const Control& c, const PagerTable& t, const Scene& s);
bool prompt_control_not_disable(const Control& c, const PagerTable& t, const Scene& s);
bool default_tone_list_shown(const Control& c, const PagerTable& t, const Scene& s);
bool reminder_tone_on(const Control& c, const PagerTable& t, const Scene& s);
bool reminder_tone_off(const Control& c, const PagerTable& t, const Scene& s);
bool out_of_range_on(const Control& c, const PagerTable& t, const Scene& s);
bool reminder_on(const Control& c, const PagerTable& t, const Scene& s);
bool mail_alert_shown(const Control& c, const PagerTable& t, const Scene& s);
bool music_row_shown(const Control& c, const PagerTable& t, const Scene& s);
bool never(const Control& c, const PagerTable& t, const Scene& s);

// ---- Why a tool may not change a control the window holds back
std::string why_second_of_long(const Control& c, const PagerTable& t, const Scene& s);
std::string why_inactive(const Control& c, const PagerTable& t, const Scene& s);
std::string why_type_fixed(const Control& c, const PagerTable& t, const Scene& s);
std::string why_silent_off(const Control& c, const PagerTable& t, const Scene& s);
std::string why_alert_type_box(const Control& c, const PagerTable& t, const Scene& s);
std::string why_always_vibrate(const Control& c, const PagerTable& t, const Scene& s);
std::string why_default_tone(const Control& c, const PagerTable& t, const Scene& s);
std::string why_source_switches(const Control& c, const PagerTable& t, const Scene& s);
std::string why_source_box(const Control& c, const PagerTable& t, const Scene& s);
std::string why_reminder_row(const Control& c, const PagerTable& t, const Scene& s);
std::string why_music_types(const Control& c, const PagerTable& t, const Scene& s);
std::string why_repeat_out_of_range(const Control& c, const PagerTable& t, const Scene& s);

}  // namespace rt593::rules
