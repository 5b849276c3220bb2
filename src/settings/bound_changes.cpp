#include "settings/bound_changes.h"

#include "settings/alerts.h"
#include "table/field_map.h"
#include "table/memory_map.h"
#include "table/shown_value.h"

#include <algorithm>

namespace rt593 {
namespace {

constexpr int first_en = 10, first_pri = 50, first_manual = 70;
constexpr int first_type_combo = 7, last_type_combo = 22;
constexpr int capcode2_type_combo = 8;

void write_field(PagerTable& t, const BoundControl& c, int value)
{
    set_field(t, static_cast<std::int16_t>(c.address), c.first_bit, static_cast<std::uint8_t>(value), c.bit_count);
}

bool in_range(int k, int first) { return k >= first && k < first + capcode_slots; }

MenuRedraw redraw_menu_entry_6(PagerTable& t, UserPrompt& prompt)
{
    MenuRedraw r;
    r.boxes = read_menu_boxes(t);
    r.outcome = menu_icon(t, r.boxes, menu_alert_type_box);
    if (!r.outcome.ok())
        prompt.message(r.outcome.message, r.outcome.icon);
    return r;
}

}  // namespace

BoundChange chk_changed(PagerTable& t, int k, bool checked, const BoundChangeContext& ctx)
{
    BoundChange r;
    const BoundControl* c = find_bound("chkCtl", k);
    if (!c) {
        r.outcome = Outcome::refused("There is no check box chkCtl(" + std::to_string(k) + ").");
        return r;
    }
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
        unticks.always_vibrate = [&ctx] { ctx.controls.set_check(45, false); };
        unticks.manual_write = [&ctx] { ctx.controls.set_check(47, false); };
        r.music = set_user_capcode_music_type(t, checked, ctx.default_tone_index, ctx.prompt, unticks);
    } else if (k == 37) {
        t[mem::push_key_lamp_marker] = checked ? 16 : 32;
        r.rd_key_boxes_visible = checked;
    } else if (k == 43) {
        ctx.controls.select(2, multiple_source_prompt_changed(t, checked));
    } else if (k == 45) {
        r.music = set_always_vibrate(t, checked, ctx.prompt);
    } else if (k == 66) {
        r.melodies = set_multiple_tone(t, checked);
    } else if (k == 68) {
        if (checked) {
            ctx.controls.select(capcode2_type_combo, static_cast<int>(CapcodeType::Personal));
            ctx.prompt.message(msg_capcode2_personal, Icon::None);
            r.capcode2_type_visible = false;
        } else {
            // The second row of a Long first pair stays hidden with its list.
            r.capcode2_type_visible = !ctx.capcodes.pair_long[0];
        }
    } else if (k == 87) {
        r.reminder_row = set_reminder_select_tone(t, checked);
    } else if (k == 4 || k == 90) {
        r.menu = redraw_menu_entry_6(t, ctx.prompt);
    }
    return r;
}

BoundChange cbo_changed(PagerTable& t, int k, int selection, const BoundChangeContext& ctx)
{
    BoundChange r;
    const BoundControl* c = find_bound("cboCtl", k);
    if (!c) {
        r.outcome = Outcome::refused("There is no list cboCtl(" + std::to_string(k) + ").");
        return r;
    }
    // A list left without a selection has nothing to store.
    if (selection < 0) {
        r.outcome = Outcome::unchanged();
        return r;
    }
    if (k >= first_type_combo && k <= last_type_combo) {
        // Past "Group" there is nothing; the list has three entries.
        apply_type(t, ctx.capcodes, k - first_type_combo, static_cast<CapcodeType>(std::min(selection, 2)));
        return r;
    }
    if (k == 2) {
        // The mode is stored counted in the full list, with "Forward" first.
        const int old_mode = get_field(t, mem::prompt_control);
        PromptControlResult p = choose_prompt_control(t, selection, ctx.capcodes.box, ctx.capcodes.pair_long, ctx.prompt);
        if (p.outcome.status == Outcome::Status::Unchanged) {
            r.outcome = p.outcome;
            r.prompt_control_restore = old_mode - p.list.forward_offset;
            return r;
        }
        if (p.list.selected_text() == "Disable")
            ctx.controls.set_check(46, false);
        r.outcome = p.outcome;
        r.prompt_control = std::move(p);
        return r;
    }
    write_field(t, *c, selection);
    if (k == 0)
        r.direct_show_visible = selection != 0;
    return r;
}

TableControls::TableControls(PagerTable& t, UserPrompt& prompt) : t_(t), prompt_(prompt)
{
    read_CapLen(t_, capcodes_);
    read_dftaddr(t_, capcodes_);
    // A stored alert type the list does not know leaves its first entry remembered.
    (void)read_SetAlarm(t_, default_tone_index_);
}

BoundChangeContext TableControls::context() { return {prompt_, capcodes_, default_tone_index_, *this}; }

BoundChange TableControls::chk_changed(int k, bool checked)
{
    return rt593::chk_changed(t_, k, checked, context());
}

BoundChange TableControls::cbo_changed(int k, int selection)
{
    return rt593::cbo_changed(t_, k, selection, context());
}

void TableControls::set_check(int k, bool checked)
{
    const BoundControl* c = find_bound("chkCtl", k);
    // A box that already shows the value raises nothing.
    if (c && (shown_selection(t_, *c) == 1) != checked)
        chk_changed(k, checked);
}

void TableControls::select(int k, int selection)
{
    cbo_changed(k, selection);
}

}  // namespace rt593
