#include "settings/catalogue.h"

#include "settings/alerts.h"
#include "table/shown_value.h"

#include <algorithm>

namespace rt593 {

namespace {

// Tools store a value the control shows already as the control shows it: its field, for
// a bound control; nothing else runs.
void store_as_shown(const Control& c, PagerTable& t, int value)
{
    const BoundControl* b = c.field;
    // The reminder's and the logo font's lists store through their own rules.
    if (!b || (b->array != "chkCtl" && b->array != "cboCtl" && b->array != "chkSource"))
        return;
    switch (b->kind) {
    case FieldKind::chk:
    case FieldKind::chkSource:
        set_field(t, b->field(), static_cast<std::uint8_t>(value == 1 ? 1 : 0));
        return;
    case FieldKind::chkN:
        set_field(t, b->field(), static_cast<std::uint8_t>(value == 1 ? 0 : 1));
        return;
    case FieldKind::cbo:
    case FieldKind::Lng:
        break;
    }
    // A list counts its positions in the full list (the prompt control without "Forward"
    // stores the position after it); a value that does not fit the field is not written.
    const int stored = value + static_cast<int>(c.list.size() - entries(c, t).size());
    if (b->group_address >= 0 || stored > field_mask(b->bit_count))
        return;
    set_field(t, b->field(), static_cast<std::uint8_t>(stored));
}

}  // namespace

std::vector<std::string_view> entries(const Control& c, const PagerTable& t)
{
    if (c.entries_for)
        return c.entries_for(t);
    std::vector<std::string_view> texts;
    for (const ListEntry& e : c.list)
        texts.push_back(e.text);
    return texts;
}

std::optional<int> shown(const Control& c, const PagerTable& t)
{
    return c.shown ? c.shown(c, t) : std::nullopt;
}

std::string shown_text(const Control& c, const PagerTable& t)
{
    const auto v = shown(c, t);
    if (c.type == ControlType::Check)
        return std::string(v.value_or(0) == 1 ? shown_on : shown_off);
    const auto list = entries(c, t);
    if (!v || *v < 0 || *v >= static_cast<int>(list.size()))
        return {};
    return std::string(list[static_cast<std::size_t>(*v)]);
}

Availability availability(const Control& c, const PagerTable& t, const Scene& scene)
{
    Availability a;
    for (const Rule& r : c.rules) {
        if (r.what == Rule::What::Offered)
            continue;
        const bool holds = r.holds(c, t, scene);
        auto& slot = r.what == Rule::What::Visible ? a.visible : a.enabled;
        slot = slot.value_or(true) && holds;
    }
    return a;
}

bool depends_on(const Rule& r, std::string_view name)
{
    return std::find(r.depends_on.begin(), r.depends_on.end(), name) != r.depends_on.end();
}

Change change(const Control& c, PagerTable& t, int value, ChangeContext& ctx)
{
    if (!c.change) {
        Change r;
        r.outcome = Outcome::refused(c.name + " can not be changed.");
        return r;
    }
    return c.change(c, t, value, ctx);
}

std::optional<std::string> refusal(const Control& c, const PagerTable& t, const Scene& scene, int value)
{
    for (const Rule& r : c.rules) {
        // What the window only hides stays open to tools; what it disables or does not
        // offer is closed to every tool.
        if (r.what == Rule::What::Visible && !r.why)
            continue;
        if (r.refused_value >= 0 && r.refused_value != value)
            continue;
        if (!r.holds(c, t, scene))
            return r.why ? r.why(c, t, scene) : c.name + " is disabled in the window at the moment";
    }
    return std::nullopt;
}

std::optional<std::string> refusal(std::string_view name, const PagerTable& t, const Scene& scene)
{
    const Control* c = find_control(name);
    return c ? refusal(*c, t, scene, -1) : std::nullopt;
}

Change set_control(const Control& c, PagerTable& t, int value, ChangeContext& ctx, const Scene& scene)
{
    Change r;
    if (shown(c, t) == value) {
        store_as_shown(c, t, value);
        return r;
    }
    if (const auto why = refusal(c, t, scene, value)) {
        r.outcome = Outcome::refused(*why);
        return r;
    }
    return change(c, t, value, ctx);
}

TableControls::TableControls(PagerTable& t, UserPrompt& prompt) : t_(t), prompt_(prompt)
{
    read_CapLen(t_, capcodes_);
    read_dftaddr(t_, capcodes_);
    // A stored alert type the list does not know leaves its first entry remembered.
    (void)read_SetAlarm(t_, default_tone_index_);
}

void TableControls::refill()
{
    read_dftaddr(t_, capcodes_);
    (void)read_SetAlarm(t_, default_tone_index_);
}

ChangeContext TableControls::context() { return {prompt_, capcodes_, default_tone_index_, *this}; }

Change TableControls::set(const Control& c, int value)
{
    ChangeContext ctx = context();
    return set_control(c, t_, value, ctx, scene());
}

Change TableControls::change(std::string_view name, int value)
{
    const Control* c = find_control(name);
    if (!c) {
        Change r;
        r.outcome = Outcome::refused("There is no control " + std::string(name) + ".");
        return r;
    }
    ChangeContext ctx = context();
    return rt593::change(*c, t_, value, ctx);
}

void TableControls::set_check(std::string_view name, bool checked)
{
    const Control* c = find_control(name);
    // A box that already shows the value raises nothing.
    if (c && shown(*c, t_) != (checked ? 1 : 0))
        change(name, checked ? 1 : 0);
}

void TableControls::select(std::string_view name, int position) { change(name, position); }

}  // namespace rt593
