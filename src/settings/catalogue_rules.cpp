/*
 * Supplies the function pointers that the catalogue's Control and Rule records carry: what a
 * control shows, what a fill writes back, how a change is applied, when a rule holds, and the
 * refusal text a tool reads. Most are thin adapters from the (Control, table, Scene) shape to the
 * settings modules, taking the slot or array index from the control. Changes that only report
 * success go through stored_if, which turns a false result into a refusal. Other changes pass an
 * Outcome, refill flags or controls to refill through Change.
 */
#include "settings/catalogue_rules.h"

#include "settings/alerts.h"
#include "settings/alerts_menu.h"
#include "settings/bound_changes.h"
#include "settings/capcodes_mail_alert.h"
#include "settings/music_switches.h"
#include "settings/prompts_settings.h"
#include "table/memory_map.h"
#include "table/shown_value.h"

namespace rt593::rules {

namespace {

// A box's shown value: 1 for ticked, 0 for unticked.
std::optional<int> from(bool b) { return b ? 1 : 0; }

// A default Change counts as stored with no message; only a false result becomes the refusal.
Change stored_if(bool ok)
{
    Change r;
    if (!ok)
        r.outcome = Outcome::refused("There is no such entry.");
    return r;
}

// True only for an odd slot within the pair rows whose pair (slot / 2) the scene shows as Long:
// slot 5 belongs to pair 2. Slot -1 never passes.
bool second_of_long_row(const Control& c, const Scene& s)
{
    return c.slot >= 0 && c.slot < 2 * capcode_pair_count && c.slot % 2 == 1
           && s.pairs[static_cast<std::size_t>(c.slot / 2)];
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

// ---- What a control shows

std::optional<int> shown_field(const Control& c, const PagerTable& t) { return shown_selection(t, *c.field); }
std::optional<int> shown_reminder(const Control&, const PagerTable& t) { return rdc_shown_index(t); }
std::optional<int> shown_logo_font(const Control&, const PagerTable& t) { return read_logo_font(t); }
std::optional<int> shown_personal_alert(const Control&, const PagerTable& t) { return person_alert_index(t); }
std::optional<int> shown_out_of_range(const Control&, const PagerTable& t) { return ora_index(t); }
std::optional<int> shown_lockout(const Control&, const PagerTable& t) { return slc_index(t); }
std::optional<int> shown_lamp(const Control&, const PagerTable& t) { return read_Lamp(t); }
std::optional<int> shown_battery(const Control& c, const PagerTable& t) { return read_BatLev(t, c.slot); }
// The default alert type's list position is found by the byte value it stores, not by its position
// in the list.
std::optional<int> shown_alert_type(const Control&, const PagerTable& t)
{
    return select_by_value(lists::alert_types, t[mem::default_alert_type]);
}
std::optional<int> shown_menu_box(const Control& c, const PagerTable& t)
{
    // c.slot indexes the menu box set directly and must be one of its boxes.
    return from(read_menu_boxes(t)[static_cast<std::size_t>(c.slot)]);
}
std::optional<int> shown_language(const Control&, const PagerTable& t) { return read_language(t); }
std::optional<int> shown_mail_switch(const Control&, const PagerTable& t) { return from(mail_alert_on(t)); }
std::optional<int> shown_mail_alert(const Control& c, const PagerTable& t) { return mail_alert_choice(t, c.slot); }
std::optional<int> shown_music_type(const Control& c, const PagerTable& t) { return read_music_type(t, c.slot); }

// ---- What a fill writes back

void clamp_alert_volume(const Control&, PagerTable& t)
{
    // Any stored volume of 5 or more is written back as 4; values 0 to 4 are left as they are.
    if (t[mem::alert_volume] >= 5)
        t[mem::alert_volume] = 4;
}

// Writes the out-of-range setting back by running its own change with the index it shows now; the
// result is dropped.
void store_out_of_range(const Control&, PagerTable& t) { (void)ora_change(t, ora_index(t)); }

// ---- Entries that follow the table

std::vector<std::string_view> prompt_control_entries(const PagerTable& t) { return read_prompt_control(t).entries; }

// ---- Changes

Change change_box(const Control& c, PagerTable& t, int value, ChangeContext& ctx)
{
    // A value of 1 ticks the box and any other value unticks it.
    return chk_changed(t, c.index, value == 1, ctx);
}

Change change_list(const Control& c, PagerTable& t, int value, ChangeContext& ctx)
{
    return cbo_changed(t, c.index, value, ctx);
}

Change change_source_switch(const Control& c, PagerTable& t, int value, ChangeContext& ctx)
{
    // Slots below capcode_slots are capcode switches and get the pair flags from the context; a
    // higher slot stands for the group switch.
    if (c.slot < capcode_slots)
        set_source_prompt_enable(t, c.slot, value == 1, ctx.capcodes.pair_long);
    else
        set_group_prompt_enable(t, value == 1);
    return {};
}

Change change_reminder(const Control&, PagerTable& t, int value, ChangeContext&) { return stored_if(rdc_change(t, value)); }

Change change_logo_font(const Control&, PagerTable& t, int value, ChangeContext&)
{
    choose_logo_font(t, value);
    Change r;
    // Asks the window to show the logo box's width and boldness again.
    r.refill = refill_logo;
    return r;
}

Change change_personal_alert(const Control&, PagerTable& t, int value, ChangeContext&)
{
    return stored_if(person_alert_change(t, value));
}

Change change_out_of_range(const Control&, PagerTable& t, int value, ChangeContext&) { return stored_if(ora_change(t, value)); }
Change change_lockout(const Control&, PagerTable& t, int value, ChangeContext&) { return stored_if(slc_change(t, value)); }
Change change_lamp(const Control&, PagerTable& t, int value, ChangeContext&) { return stored_if(lamp_change(t, value)); }

Change change_battery(const Control& c, PagerTable& t, int value, ChangeContext&)
{
    Change r;
    // The battery change's own outcome, with any message or refusal, is passed through as it is.
    r.outcome = batlev_change(t, c.slot, value);
    return r;
}

Change change_alert_type(const Control&, PagerTable& t, int value, ChangeContext& ctx)
{
    // default_tone_index is passed by reference, so tone_change works on the alert type the
    // context remembers.
    return stored_if(tone_change(t, value, ctx.default_tone_index));
}

Change change_menu_box(const Control& c, PagerTable& t, int value, ChangeContext& ctx)
{
    // The whole box set is read, one box is changed, and the set goes to menu_box_change together
    // with the slot that moved.
    MenuBoxes boxes = read_menu_boxes(t);
    boxes[static_cast<std::size_t>(c.slot)] = value == 1;
    Change r;
    r.outcome = menu_box_change(t, boxes, c.slot);
    // "Set Alert Type Off" ticked, or given back its tick, ticks "Silent off Alert Disable".
    if (c.slot == menu_alert_type_box && boxes[menu_alert_type_box])
        ctx.controls.set_check("chkCtl(4)", true);
    const auto menu = menu_box_names();
    // Every menu box name is listed, so the window shows each of them again after the change.
    r.refill_controls.assign(menu.begin(), menu.end());
    return r;
}

Change change_language(const Control&, PagerTable& t, int value, ChangeContext&)
{
    Change r;
    // A value equal to the list's size or above, or a negative one, is refused before
    // choose_language runs.
    if (value < 0 || value >= static_cast<int>(lists::languages.size())) {
        r.outcome = Outcome::refused("There is no such language.");
        return r;
    }
    choose_language(t, value);
    // The prompt texts follow the language, so the window shows them again.
    r.refill = refill_prompts;
    return r;
}

Change change_mail_switch(const Control&, PagerTable& t, int value, ChangeContext&)
{
    // The visibility this returns is not used here.
    set_mail_alert_switch(t, value == 1);
    return {};
}

Change change_mail_alert(const Control& c, PagerTable& t, int value, ChangeContext& ctx)
{
    // choose_mail_alert ignores a slot or choice out of range, and the Change returned here counts
    // as stored either way.
    choose_mail_alert(t, ctx.capcodes, c.slot, value);
    return {};
}

Change change_music_type(const Control& c, PagerTable& t, int value, ChangeContext& ctx)
{
    Change r;
    r.outcome = choose_music_type(t, c.slot, value, ctx.capcodes.pair_long).outcome;
    // Set whatever the outcome, so the music rows are shown again even after a refusal.
    r.refill = refill_music_rows;
    return r;
}

// ---- When a control is shown or enabled

bool capcode_row_shown(const Control& c, const PagerTable&, const Scene& s) { return !second_of_long_row(c, s); }

bool capcode_type_shown(const Control& c, const PagerTable& t, const Scene& s)
{
    return rt593::capcode_type_shown(t, s.pairs, c.slot);
}

bool capcode_active(const Control& c, const PagerTable& t, const Scene&)
{
    // Compares the 0-based slot with the stored field: a field value of 3 passes slots 0 through
    // 3.
    return c.slot <= get_field(t, mem::active_capcodes);
}

bool source_switches_enabled(const Control& c, const PagerTable& t, const Scene&)
{
    return read_SourcePrompt(t).check_enabled[static_cast<std::size_t>(c.slot)];
}

bool source_box_enabled(const Control& c, const PagerTable& t, const Scene&)
{
    return read_SourcePrompt(t).box_enabled[static_cast<std::size_t>(c.slot)];
}

bool push_key_lamp_on(const Control&, const PagerTable& t, const Scene&)
{
    return get_field(t, mem::push_key_lamp_on_enable) == 0;
}

bool paging_display_direct(const Control&, const PagerTable& t, const Scene&)
{
    // Holds for any nonzero value of the paging display field.
    return get_field(t, mem::paging_display) != 0;
}

bool alert_type_box_unticked(const Control&, const PagerTable& t, const Scene&)
{
    return !read_menu_boxes(t)[menu_alert_type_box];
}

bool cap_on_box_unticked(const Control&, const PagerTable& t, const Scene&) { return !read_menu_boxes(t)[menu_cap_on_box]; }
bool user_music_on(const Control&, const PagerTable& t, const Scene&) { return user_capcode_music_type(t); }
bool user_music_off(const Control&, const PagerTable& t, const Scene&) { return !user_capcode_music_type(t); }
bool always_vibrate_off(const Control&, const PagerTable& t, const Scene&) { return !always_vibrate(t); }

bool prompt_control_not_disable(const Control&, const PagerTable& t, const Scene&)
{
    // Compared by text rather than position, because the prompt control's entries follow the table
    // and can lose "Forward".
    return read_prompt_control(t).selected_text() != "Disable";
}

bool default_tone_list_shown(const Control&, const PagerTable& t, const Scene&) { return tone_visible(t); }
bool reminder_tone_on(const Control&, const PagerTable& t, const Scene&) { return reminder_select_tone(t); }
bool reminder_tone_off(const Control&, const PagerTable& t, const Scene&) { return !reminder_select_tone(t); }
bool out_of_range_on(const Control&, const PagerTable& t, const Scene&) { return ora_index(t) != 0; }
bool reminder_on(const Control&, const PagerTable& t, const Scene&) { return rdc_shown_index(t) != 0; }

bool mail_alert_shown(const Control& c, const PagerTable& t, const Scene&)
{
    return mail_alert_visibility(t)[static_cast<std::size_t>(c.slot)];
}

bool music_row_shown(const Control& c, const PagerTable&, const Scene& s)
{
    return rt593::music_row_shown(c.slot, s.pairs);
}

// A rule using this never holds, so its control stays hidden or disabled, and a tool is refused
// whenever that rule counts for refusal.
bool never(const Control&, const PagerTable&, const Scene&) { return false; }

// ---- Why a tool may not change a control the window holds back

std::string why_second_of_long(const Control& c, const PagerTable&, const Scene&) { return second_of_long_reason(c.slot); }

std::string why_inactive(const Control& c, const PagerTable& t, const Scene&) { return inactive_reason(t, c.slot); }

std::string why_type_fixed(const Control& c, const PagerTable& t, const Scene& s)
{
    // The second row of a Long pair gives its own reason before the type reason.
    if (second_of_long_row(c, s))
        return why_second_of_long(c, t, s);
    // Capcodes are numbered slot + 1 for the user. Slot 0 is fixed by rule, and any other slot is
    // fixed by "Filter to Maildrop".
    return "the message type of capcode " + std::to_string(c.slot + 1)
           + (c.slot == 0 ? " is always Personal" : " is set to Personal by \"Filter to Maildrop\"");
}

std::string why_silent_off(const Control&, const PagerTable&, const Scene&)
{
    return quoted("Silent off Alert Disable") + " can not be changed while " + quoted("Set Alert Type Off") + " is ticked";
}

std::string why_alert_type_box(const Control&, const PagerTable&, const Scene&)
{
    return quoted("Set Alert Type Off") + " can not be changed while " + quoted("Always Vibrate") + " is ticked";
}

std::string why_always_vibrate(const Control&, const PagerTable&, const Scene&)
{
    return quoted("Always Vibrate") + " is only offered while " + quoted("User's Capcode Music Type") + " is ticked";
}

std::string why_default_tone(const Control&, const PagerTable&, const Scene&)
{
    return "The default alert type can not be chosen while " + quoted("User's Capcode Music Type") + " is ticked";
}

std::string why_source_switches(const Control&, const PagerTable&, const Scene&)
{
    return "the source prompt switches can not be changed while the " + quoted("Prompt Control") + " is "
           + quoted("Disable");
}

std::string why_source_box(const Control& c, const PagerTable& t, const Scene&)
{
    // The prompt control is checked first, so while it is "Disable" that reason is given even when
    // the slot's switch is also off.
    if (!read_SourcePrompt(t).check_enabled[static_cast<std::size_t>(c.slot)])
        return "the source prompts can not be edited while the " + quoted("Prompt Control") + " is " + quoted("Disable");
    // A slot at or above capcode_slots names the group, as in change_source_switch.
    const std::string whose = c.slot < capcode_slots ? "capcode " + std::to_string(c.slot + 1) : std::string("the group");
    return "the source prompt of " + whose + " can not be edited while its switch is off";
}

std::string why_reminder_row(const Control&, const PagerTable&, const Scene&)
{
    return "the reminder's melody can not be changed while " + quoted("Reminder Select Tone") + " is unticked";
}

std::string why_music_types(const Control&, const PagerTable&, const Scene&)
{
    return "the music type lists can not be changed while " + quoted("User's Capcode Music Type") + " is unticked";
}

std::string why_repeat_out_of_range(const Control&, const PagerTable&, const Scene&)
{
    return quoted("Repeat Out-of Range Alert") + " can not be changed while the " + quoted("Out-of Range Alert")
           + " is " + quoted("Disable");
}

}  // namespace rt593::rules
