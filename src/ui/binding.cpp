/*
 * Ties the control catalogue to the window's widgets. build runs once: it makes the layout's
 * frames and builds the pages. It then creates each catalogue control that no page made, connects
 * the control's change, and links the capcode rows with the controls that follow them. init_ctl
 * fills every control and page step by step and applies all visibility and enable rules again. A
 * user's change runs the catalogue's change function, which may store the value, restore the
 * selection, or refill other controls and pages. It then applies the rules that depend on the
 * changed controls, while filling_controls in AppState keeps fills from counting as user changes.
 */
#include "ui/binding.h"

#include "settings/alerts.h"
#include "settings/catalogue.h"
#include "ui/alerts_page.h"
#include "ui/capcode_page.h"
#include "ui/control_widgets.h"
#include "ui/controls.h"
#include "ui/edit_lock.h"
#include "ui/frequency_page.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/music_page.h"
#include "ui/page.h"
#include "ui/page_layout.h"
#include "ui/prompts_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

namespace rt593 {

using ui::indexed_name;
using ui::qs;

// The place_slider callback holds a reference to form, so the host must not outlive the window.
BindingHost binding_host(MainWindow& form)
{
    BindingHost host;
    for (int i = 0; i < 5; ++i)
        host.pages[static_cast<std::size_t>(i)] = form.page(i);
    host.outside = form.outside();
    host.background = form.picTabBack();
    host.place_slider = [&form](QWidget* frame, QPoint at) { form.place_slider(frame, at); };
    host.timer1 = form.Timer1;
    return host;
}

namespace {

QString name_of(const Control& c) { return QString::fromStdString(c.name); }

// Which of the catalogue's rules a trigger makes the window look at again.
struct Trigger {
    std::vector<std::string_view> controls;  // a change of these controls
    std::optional<Source> source;            // or of something beside the table
    bool all = false;                        // a fill: every rule

    // A fill matches every rule; otherwise a rule matches by its source or by depending on one of
    // the named controls.
    bool matches(const Rule& r) const
    {
        if (all)
            return true;
        if (source && r.source == *source)
            return true;
        return std::any_of(controls.begin(), controls.end(), [&](std::string_view n) { return depends_on(r, n); });
    }
};

}  // namespace

struct Binding::Impl : ui::Refills {
    Binding* q;
    BindingHost host;
    AppState& st;
    ui::PageLayout layout;
    ui::ControlWidgets widgets;
    QList<QWidget*> order;
    QHash<QString, QWidget*> by_name;
    // Counts how often changed was entered for each control name, skipped runs included.
    QHash<QString, int> runs;
    ui::CapcodePage* capcodes = nullptr;
    ui::FrequencyPage* frequency = nullptr;
    ui::AlertsPage* alerts = nullptr;
    ui::PromptsPage* prompts = nullptr;
    ui::MusicPage* music = nullptr;
    std::vector<ui::Page*> pages;
    bool built = false;

    Impl(Binding* owner, const BindingHost& h, AppState& state) : q(owner), host(h), st(state) {}

    // A full refill is init_ctl, so the rules are applied again as well.
    void refill_all() override { q->init_ctl(); }
    void refill_pages(unsigned what) override
    {
        for (ui::Page* p : pages)
            p->refill(what);
    }

    // order keeps insertion order without duplicates; in by_name a later widget with the same
    // object name replaces the earlier one.
    void add(QWidget* w)
    {
        if (order.contains(w))
            return;
        order.push_back(w);
        by_name.insert(w->objectName(), w);
    }
    // Page 0 is used when no background was given.
    QWidget* background() const { return host.background ? host.background : host.pages[0]; }
    ui::PageContext context()
    {
        // Each call copies the current page pointers, so a page built before the capcode page gets
        // none.
        return {st, host.pages, host.outside, background(), &layout, &widgets, capcodes, this, host.timer1};
    }
    // Without a capcode page the rules see no long pairs.
    Scene scene() const { return {capcodes ? capcodes->long_pairs() : LongPairs{}}; }

    void build_pages();
    void create(const Control& c);
    void connect_change(const Control& c);
    void follow_rows();

    void fill(const Control& c, bool quiet = false);
    void fill_step(int step);
    void apply(const Trigger& trigger);
    void changed(const Control& c);
};

Binding::Binding(const BindingHost& host, AppState& state, QObject* parent)
    : QObject(parent), d(std::make_unique<Impl>(this, host, state))
{
}

Binding::~Binding() = default;

// ---------------------------------------------------------------------------------------
// Building

void Binding::Impl::build_pages()
{
    QWidget* freq_frame = layout.frame(QString::fromLatin1(ui::frame_frequency));
    QWidget* cap_frame = layout.frame(QString::fromLatin1(ui::frame_capcodes));
    QWidget* auto_frame = layout.frame(QString::fromLatin1(ui::frame_auto_increase));
    // The capcode page needs both of its frames and the frequency page needs its own; the other
    // three pages are always made. The capcode page comes first, so context() hands it to the
    // pages built after it.
    if (cap_frame && auto_frame)
        capcodes = new ui::CapcodePage(context(), cap_frame, auto_frame);
    if (freq_frame)
        frequency = new ui::FrequencyPage(context(), freq_frame, QRect(6, 440, 680, 23));
    alerts = new ui::AlertsPage(context(), q);
    prompts = new ui::PromptsPage(context(), q);
    music = new ui::MusicPage(context(), q);
    // pages keeps the build order and skips any page that was not made.
    for (ui::Page* p : std::initializer_list<ui::Page*>{capcodes, frequency, alerts, prompts, music}) {
        if (p)
            pages.push_back(p);
    }
    for (ui::Page* p : pages)
        p->build();
    // The capcode page shares the frequency page's frame value once both pages exist.
    if (capcodes && frequency)
        capcodes->frame_value = frequency->frame_value();
}

// A catalogue control no page made: at its place in the layout, in its capcode row, or in
// the hidden group.
void Binding::Impl::create(const Control& c)
{
    const QString name = name_of(c);
    const BoundControl* b = c.field;
    const bool is_list = c.type == ControlType::List;
    const bool has_label = is_list && !c.caption.empty();
    ui::ControlPlace place;
    QWidget* parent = nullptr;
    // Capcode-row controls go into the capcode page's rows, in a column picked by array and index.
    // chkCtl(55) is at least 50 but below 70, so it goes in Pri; any array other than chkCtl goes
    // in Type.
    if (b && b->place == Place::CapcodeAddress && capcodes) {
        parent = capcodes->row_parent();
        ui::CapcodeColumn column = ui::CapcodeColumn::Type;
        if (b->array == "chkCtl")
            column = b->index >= 70 ? ui::CapcodeColumn::Manual : b->index >= 50 ? ui::CapcodeColumn::Pri
                                                                                 : ui::CapcodeColumn::En;
        place.geometry = ui::CapcodePage::column_rect(column, c.slot);
    } else if (const ui::ControlPlace* p = layout.place(name); p && !(b && b->place == Place::Outside)) {
        place = *p;
        // An empty frame caption puts the control straight on its page.
        parent = place.frame.isEmpty() ? host.pages[static_cast<std::size_t>(place.page)] : layout.frame(place.frame);
    }
    // Anything still without a parent goes to the next hidden-group place, with room for a label
    // only when it has one.
    if (!parent) {
        place = layout.next_outside_place(has_label);
        parent = host.outside;
    }

    QWidget* w = nullptr;
    const QString tooltip = qs(c.tooltip);
    if (is_list) {
        QStringList texts;
        std::vector<int> values;
        for (const ListEntry& e : c.list) {
            texts << qs(e.text);
            values.push_back(e.value);
        }
        auto* combo = ui::make_combo(parent, name, texts, place.geometry,
                                     c.values ? std::span<const int>(values) : std::span<const int>());
        if (!tooltip.isEmpty())
            combo->setToolTip(tooltip);
        // A label is made only for a captioned list whose place leaves room for one.
        if (has_label && !place.label_geometry.isEmpty()) {
            // The alert volume label keeps the name the original program hid it by.
            const QString label_name = name == QLatin1String("cboCtl(4)") ? QStringLiteral("Label6(3)")
                                                                          : QStringLiteral("lbl_") + name;
            auto* label = ui::make_label(parent, label_name, ui::label_text(c.caption), place.label_geometry, tooltip);
            add(label);
            if (c.hidden_at_start)
                label->setVisible(false);
        }
        w = combo;
    } else {
        w = ui::make_check(parent, name, qs(c.caption), place.geometry, tooltip);
    }
    if (b)
        ui::set_tag(w, QString::fromStdString(field_tag(*b)));
    if (c.hidden_at_start)
        w->setVisible(false);
    widgets.adopt(c, w);
}

void Binding::Impl::connect_change(const Control& c)
{
    if (auto* box = widgets.check(c))
        QObject::connect(box, &QCheckBox::toggled, q, [this, &c] { changed(c); });
    else if (auto* combo = widgets.list(c))
        QObject::connect(combo, &QComboBox::currentIndexChanged, q, [this, &c] { changed(c); });
}

// The controls of other pages that move with the capcode rows.
void Binding::Impl::follow_rows()
{
    if (!capcodes)
        return;
    ui::FollowingRows rows;
    // For slot s the following controls are found at fixed offsets: chkCtl at 10+s, 50+s and 70+s,
    // cboCtl at 7+s and chkSource at 33+s. Slot 0 therefore uses chkCtl index 10.
    for (int s = 0; s < capcode_slots; ++s) {
        const auto i = static_cast<std::size_t>(s);
        rows.en[i] = widgets.check(indexed_name("chkCtl", 10 + s).toStdString());
        rows.pri[i] = widgets.check(indexed_name("chkCtl", 50 + s).toStdString());
        rows.manual[i] = widgets.check(indexed_name("chkCtl", 70 + s).toStdString());
        rows.type[i] = widgets.list(indexed_name("cboCtl", 7 + s).toStdString());
        rows.source[i] = widgets.check(indexed_name("chkSource", 33 + s).toStdString());
        rows.source_box[i] = prompts ? prompts->box(33 + s) : nullptr;
        // Without a music page, the music widgets of each row stay null.
        if (music) {
            rows.music_caption[i] = music->caption(s);
            rows.music_type[i] = music->type_list(s);
            rows.melody[i] = music->melody(s);
            rows.play[i] = music->play_button(s);
            rows.stop[i] = music->stop_button(s);
        }
    }
    capcodes->follow(rows);
}

void Binding::build()
{
    // A second call does nothing.
    if (d->built)
        return;
    d->built = true;
    d->layout.build_frames(d->host.pages);
    // The frames enter order first, ahead of every control.
    for (auto* f : d->layout.frames())
        d->add(f);
    d->widgets.adopt("Picture7", d->layout.frame(QStringLiteral("Picture7")));

    // Pages are built before the catalogue walk, so the widgets they made are found there and not
    // created again; Companion controls are never created.
    d->build_pages();
    for (const Control& c : catalogue()) {
        if (c.type != ControlType::Companion && !d->widgets.widget(c))
            d->create(c);
        if (QWidget* w = d->widgets.widget(c)) {
            d->add(w);
            d->connect_change(c);
        }
    }
    // This needs every row widget, so it runs after the walk.
    d->follow_rows();

    if (d->host.place_slider) {
        if (QWidget* alerts = d->layout.frame(QString::fromLatin1(ui::frame_alerts)))
            d->host.place_slider(alerts, QPoint(4, ui::row_top(8)));
    }
    // Click focus on the background and the pages lets a click there take the focus away from an
    // entry box.
    if (d->host.background && d->host.background->focusPolicy() == Qt::NoFocus)
        d->host.background->setFocusPolicy(Qt::ClickFocus);
    for (QWidget* page : d->host.pages) {
        if (page && page->focusPolicy() == Qt::NoFocus)
            page->setFocusPolicy(Qt::ClickFocus);
    }
}

void Binding::add_page(ui::Page& page) { d->pages.push_back(&page); }

// ---------------------------------------------------------------------------------------
// Filling

// Shows the table in the control. A quiet fill runs no change at all; otherwise the change
// runs when the fill moves the control and the control's fill is one that stores.
void Binding::Impl::fill(const Control& c, bool quiet)
{
    QWidget* w = widgets.widget(c);
    if (!w || c.type == ControlType::Companion)
        return;
    // settle runs on the table before anything is read for showing.
    if (c.settle)
        c.settle(c, st.table);
    auto* combo = widgets.list(c);
    if (combo && c.entries_for) {
        // Building the list again is not a choice.
        const QSignalBlocker block(combo);
        combo->clear();
        for (std::string_view e : c.entries_for(st.table))
            combo->addItem(qs(e));
        // No entry is current until the shown position is set below.
        combo->setCurrentIndex(-1);
    }
    const auto value = shown(c, st.table);
    // A control with nothing to show keeps its current state.
    if (!value)
        return;
    std::optional<QSignalBlocker> block;
    if (quiet)
        block.emplace(w);
    const bool was_filling = st.filling_controls;
    // filling_controls is set only for fills that do not run the change. The earlier value is put
    // back afterwards, so a nested fill keeps the outer setting.
    st.filling_controls = !c.fill_runs_change;
    if (auto* box = widgets.check(c))
        box->setChecked(*value == 1);
    else if (combo)
        combo->setCurrentIndex(*value >= 0 && *value < combo->count() ? *value : -1);
    st.filling_controls = was_filling;
}

void Binding::Impl::fill_step(int step)
{
    // Within a step, catalogue controls are filled before the pages of the same step.
    for (const Control& c : catalogue()) {
        if (c.fill_step == step)
            fill(c);
    }
    for (ui::Page* p : pages) {
        if (p->fill_step() == step)
            p->fill();
    }
}

// Shows or enables every control whose rule the trigger names.
void Binding::Impl::apply(const Trigger& trigger)
{
    const PagerTable& t = st.table;
    const Scene s = scene();
    for (const Control& c : catalogue()) {
        QWidget* w = widgets.widget(c);
        // Controls without rules are never touched.
        if (!w || c.rules.empty())
            continue;
        bool visible = false;
        bool enabled = false;
        for (const Rule& r : c.rules) {
            if (trigger.matches(r)) {
                visible = visible || r.what == Rule::What::Visible;
                enabled = enabled || r.what == Rule::What::Enabled;
            }
        }
        if (!visible && !enabled)
            continue;
        // availability decides the state; a part it leaves unset is not changed.
        const Availability a = availability(c, t, s);
        if (visible && a.visible)
            w->setVisible(*a.visible);
        if (enabled && a.enabled)
            set_rule_enabled(w, *a.enabled);
    }
}

void Binding::init_ctl()
{
    // Capcode lengths and default addresses are read before any fill step runs.
    if (d->capcodes) {
        d->capcodes->ChkCapLen();
        d->capcodes->read_dftaddr();
    }
    std::vector<int> steps;
    for (const Control& c : catalogue())
        steps.push_back(c.fill_step);
    for (ui::Page* p : d->pages)
        steps.push_back(p->fill_step());
    // The steps run distinct and in ascending order: steps 2, 0, 2, 1 run as 0, 1, 2.
    std::sort(steps.begin(), steps.end());
    steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
    for (int step : steps)
        d->fill_step(step);
    // After all fills, every rule is applied once.
    Trigger every;
    every.all = true;
    d->apply(every);
    emit refilled();
}

void Binding::read_CapLen()
{
    if (!d->capcodes)
        return;
    d->capcodes->read_CapLen();
    // Only the rules whose source is the capcode pairs are applied again.
    d->apply(Trigger{{}, Source::Pairs});
}

void Binding::set_frame()
{
    if (!d->capcodes)
        return;
    d->capcodes->set_frame();
    // The frame rules are applied again before frame_set is emitted.
    d->apply(Trigger{{}, Source::Frame});
    emit frame_set();
}

void Binding::measure()
{
    if (d->capcodes)
        d->capcodes->measure();
}

void Binding::resized()
{
    for (ui::Page* p : d->pages)
        p->resized();
}

void Binding::select_band(int entry)
{
    if (d->frequency)
        d->frequency->select_band(entry);
}

void Binding::recognise_band()
{
    if (d->frequency)
        d->frequency->recognise_band();
}

// ---------------------------------------------------------------------------------------
// Changes

// How a rule sets another control in the window: by setting the widget, which raises the
// control's own change.
class Binding::Setter final : public ControlSetter {
public:
    explicit Setter(Impl& d) : d_(d) {}
    void set_check(std::string_view name, bool checked) override
    {
        // setChecked raises toggled, and with it the control's change, only when the state
        // differs.
        if (QCheckBox* box = d_.widgets.check(name))
            box->setChecked(checked);
    }
    void select(std::string_view name, int position) override
    {
        const Control* c = find_control(name);
        QComboBox* combo = c ? d_.widgets.list(*c) : nullptr;
        if (!combo)
            return;
        // A list whose entries depend on the table is rebuilt first and left without a selection.
        if (c->entries_for) {
            const QSignalBlocker block(combo);
            combo->clear();
            for (std::string_view e : c->entries_for(d_.st.table))
                combo->addItem(qs(e));
            combo->setCurrentIndex(-1);
        }
        // Selecting raises the change; an unchanged selection would not.
        if (combo->currentIndex() == position)
            d_.changed(*c);
        else
            combo->setCurrentIndex(position);
    }

private:
    Impl& d_;
};

void Binding::Impl::changed(const Control& c)
{
    // The count is taken before any early return, so handler_runs also counts skipped runs.
    ++runs[name_of(c)];
    // During a fill, only controls whose fill runs the change go on.
    if (st.filling_controls && !c.fill_runs_change)
        return;
    QWidget* w = widgets.widget(c);
    int value = -1;
    if (auto* box = widgets.check(c))
        value = box->isChecked() ? 1 : 0;
    else if (auto* combo = widgets.list(c))
        value = combo->currentIndex();
    // A list left without a selection has nothing to store.
    if (value < 0)
        return;

    CapcodeState none;
    // The capcode state is brought up to date before the change reads it.
    if (capcodes)
        capcodes->sync_state();
    // The default alert type list shows the entry it remembers.
    QComboBox* tone = widgets.list("cboTone");
    // When no tone is current, entry 0 is used.
    int default_tone = tone ? std::max(0, tone->currentIndex()) : 0;
    MessageBoxPrompt prompt(w->window());
    Setter setter(*this);
    ChangeContext ctx{prompt, capcodes ? capcodes->capcodes() : none, default_tone, setter};
    const Change r = change(c, st.table, value, ctx);

    // A restore puts the list back while filling_controls is set, so the change this raises
    // returns at once; nothing else runs.
    if (r.restore) {
        st.filling_controls = true;
        widgets.list(c)->setCurrentIndex(*r.restore);
        st.filling_controls = false;
        return;
    }
    if (!r.outcome.message.empty())
        show_message(w->window(), QString::fromStdString(r.outcome.message), r.outcome.icon);
    if (r.frame && capcodes)
        capcodes->enable_shown(*r.frame);
    Trigger trigger;
    trigger.controls.push_back(c.name);
    // Each control the change names is refilled quietly, so its own change does not run, and its
    // name joins the trigger.
    for (std::string_view n : r.refill_controls) {
        if (const Control* other = find_control(n))
            fill(*other, true);
        trigger.controls.push_back(n);
    }
    // The pages refill, then the rules of the changed and refilled controls are applied.
    refill_pages(r.refill);
    apply(trigger);
}

// ---------------------------------------------------------------------------------------

CapcodeState& Binding::capcode_state()
{
    // Without a capcode page, one static empty state is returned, and changes to it persist
    // between calls.
    static CapcodeState none;
    if (!d->capcodes)
        return none;
    d->capcodes->sync_state();
    return d->capcodes->capcodes();
}

QWidget* Binding::control(const QString& name) const { return d->by_name.value(name); }
QList<QWidget*> Binding::controls() const { return d->order; }
QWidget* Binding::frame(const QString& caption) const { return d->layout.frame(caption); }
// Returns 0 for a control whose change never ran.
int Binding::handler_runs(const QString& name) const { return d->runs.value(name); }

}  // namespace rt593
