#include "settings/bound_changes.h"

#include "settings/alerts_menu.h"
#include "settings/music_switches.h"
#include "settings/prompts_settings.h"
#include "table/memory_map.h"

#include <algorithm>

namespace rt593 {
namespace {

constexpr int first_en = 10, first_pri = 50, first_manual = 70;
constexpr int first_type_combo = 7, last_type_combo = 22;
constexpr std::string_view silent_off_box = "chkCtl(4)";

void write_field(PagerTable& t, const BoundControl& c, int value)
{
    set_field(t, c.field(), static_cast<std::uint8_t>(value));
}

bool in_range(int k, int first) { return k >= first && k < first + capcode_slots; }

std::string control_text(std::string_view array, int k) { return std::string(array) + "(" + std::to_string(k) + ")"; }

// The pager menu built again for its entry 6. A refusal (no box left ticked) has shown its
// message here and given box 6 back its value, which ticks "Silent off Alert Disable".
Outcome redraw_menu_entry_6(PagerTable& t, ChangeContext& ctx)
{
    MenuBoxes boxes = read_menu_boxes(t);
    const Outcome o = menu_icon(t, boxes, menu_alert_type_box);
    if (o.ok())
        return o;
    ctx.prompt.message(o.message, o.icon);
    if (boxes[menu_alert_type_box])
        ctx.controls.set_check(silent_off_box, true);
    return Outcome::refused({}, o.icon);
}

// The field map row of the control, or nothing with the refusal in `r`.
const BoundControl* bound_row(std::string_view array, std::string_view kind, int k, Change& r)
{
    const BoundControl* c = find_bound(array, k);
    if (!c)
        r.outcome = Outcome::refused("There is no " + std::string(kind) + " " + control_text(array, k) + ".");
    return c;
}

}  // namespace

Change chk_changed(PagerTable& t, int k, bool checked, ChangeContext& ctx)
{
    Change r;
    const BoundControl* c = bound_row("chkCtl", "check box", k, r);
    if (!c)
        return r;
    // chkN stores the box inverted. "User's Capcode Music Type" stores its box itself: its
    // rule looks at what the window showed before the click.
    if (k != 35)
        write_field(t, *c, c->kind == FieldKind::chkN ? (checked ? 0 : 1) : (checked ? 1 : 0));

    if (k == 0) {
        t[mem::time_auto_update_marker] = checked ? 64 : 0;
    } else if (in_range(k, first_en)) {
        r.frame = apply_enable(t, ctx.capcodes, k - first_en, checked);
    } else if (in_range(k, first_pri)) {
        apply_priority(t, ctx.capcodes, k - first_pri, checked);
    } else if (in_range(k, first_manual)) {
        apply_manual(t, ctx.capcodes, k - first_manual, checked);
    } else if (k == 35) {
        UserMusicUnticks unticks;
        unticks.always_vibrate = [&ctx] { ctx.controls.set_check("chkCtl(45)", false); };
        unticks.manual_write = [&ctx] { ctx.controls.set_check("chkCtl(47)", false); };
        set_user_capcode_music_type(t, checked, ctx.default_tone_index, ctx.prompt, unticks);
        r.refill_controls.push_back("cboTone");
    } else if (k == 37) {
        t[mem::push_key_lamp_marker] = checked ? 16 : 32;
    } else if (k == 43) {
        ctx.controls.select("cboCtl(2)", multiple_source_prompt_changed(t, checked));
    } else if (k == 45) {
        // Ticking it ticks "Set Alert Type Off", which ticks "Silent off Alert Disable".
        set_always_vibrate(t, checked, ctx.prompt);
        const auto menu = menu_box_names();
        r.refill_controls.assign(menu.begin(), menu.end());
        r.refill_controls.push_back(silent_off_box);
    } else if (k == 66) {
        set_multiple_tone(t, checked);
        r.refill = refill_melodies;
    } else if (k == 68) {
        if (checked) {
            ctx.controls.select("cboCtl(8)", static_cast<int>(CapcodeType::Personal));
            ctx.prompt.message(msg_capcode2_personal, Icon::None);
        }
    } else if (k == 87) {
        set_reminder_select_tone(t, checked);
    } else if (k == 4 || k == 90) {
        r.outcome = redraw_menu_entry_6(t, ctx);
        const auto menu = menu_box_names();
        r.refill_controls.assign(menu.begin(), menu.end());
    }
    return r;
}

Change cbo_changed(PagerTable& t, int k, int selection, ChangeContext& ctx)
{
    Change r;
    const BoundControl* c = bound_row("cboCtl", "list", k, r);
    if (!c)
        return r;
    // A list left without a selection has nothing to store.
    if (selection < 0) {
        r.outcome = Outcome::unchanged();
        return r;
    }
    // Every stored choice shows the mail alert lists again.
    const auto mail_alerts = mail_alert_names();
    r.refill_controls.assign(mail_alerts.begin(), mail_alerts.end());
    if (k >= first_type_combo && k <= last_type_combo) {
        // Past "Group" there is nothing; the list has three entries.
        apply_type(t, ctx.capcodes, k - first_type_combo, static_cast<CapcodeType>(std::min(selection, 2)));
        return r;
    }
    if (k == 2) {
        // The mode is stored counted in the full list, with "Forward" first.
        const int old_mode = get_field(t, mem::prompt_control);
        PromptControlResult p = choose_prompt_control(t, selection, ctx.capcodes.box, ctx.capcodes.pair_long, ctx.prompt);
        r.outcome = p.outcome;
        if (p.outcome.status == Outcome::Status::Unchanged) {
            r.restore = old_mode - p.list.forward_offset;
            r.refill_controls.clear();
            return r;
        }
        if (p.list.selected_text() == "Disable")
            ctx.controls.set_check("chkCtl(46)", false);
        // The capcode prompts just stored show in their boxes.
        r.refill = refill_prompts;
        return r;
    }
    write_field(t, *c, selection);
    return r;
}

}  // namespace rt593
