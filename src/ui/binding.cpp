#include "ui/binding.h"

#include "settings/capcodes_mail_alert.h"
#include "settings/prompts_settings.h"
#include "table/field_map.h"
#include "ui/alerts_page.h"
#include "ui/capcode_page.h"
#include "ui/controls.h"
#include "ui/main_window.h"
#include "ui/frequency_page.h"
#include "ui/message_box.h"
#include "ui/music_page.h"
#include "ui/page_layout.h"
#include "ui/prompts_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QWidget>

#include <string>

namespace rt593 {

using ui::indexed_name;
using ui::qs;

BindingHost binding_host(MainWindow& form)
{
    BindingHost host;
    for (int i = 0; i < 5; ++i)
        host.pages[static_cast<std::size_t>(i)] = form.page(i);
    host.outside = form.outside();
    host.background = form.picTabBack();
    host.place_slider = [&form](QWidget* frame, QPoint at) { form.place_slider(frame, at); };
    host.set_prompt_resize = [&form](std::function<void()> resize) { form.hooks().prompt_resize = std::move(resize); };
    return host;
}

namespace {
constexpr int chk_count = 91;
constexpr int cbo_count = 25;
constexpr int source_count = 50;
constexpr int music_type_count = 20;

}  // namespace

struct Binding::Impl {
    Binding* q;
    BindingHost host;
    AppState& st;
    FeatureFills fills;
    FeatureEffects effects;
    ui::PageLayout layout;
    QList<QWidget*> order;
    QList<QWidget*> bound;  // controls carrying a Tag, in control order
    QHash<QString, QWidget*> by_name;
    QHash<QString, int> runs;
    std::array<QCheckBox*, chk_count> chk{};
    std::array<QComboBox*, cbo_count> cbo{};
    std::array<QCheckBox*, source_count> chkSource{};
    QComboBox* cboRDC = nullptr;
    QComboBox* cbologo = nullptr;
    int forward_offset = 0;
    ui::CapcodePage* capcodes = nullptr;
    ui::FrequencyPage* frequency = nullptr;
    bool built = false;
    ui::AlertsPage* alerts = nullptr;
    ui::PromptsPage* prompts = nullptr;
    ui::MusicPage* music = nullptr;

    QWidget* named(const QString& name) const
    {
        auto it = by_name.constFind(name);
        if (it != by_name.constEnd())
            return it.value();
        // Controls of other pages (alerts, prompts, music) are found in the window.
        for (QWidget* page : host.pages) {
            if (page) {
                if (auto* w = page->findChild<QWidget*>(name))
                    return w;
            }
        }
        return host.outside ? host.outside->findChild<QWidget*>(name) : nullptr;
    }
    QCheckBox* check(const QString& name) const { return qobject_cast<QCheckBox*>(named(name)); }
    QComboBox* combo(const QString& name) const { return qobject_cast<QComboBox*>(named(name)); }
    void show(const QString& name, bool shown) const
    {
        if (auto* w = named(name))
            w->setVisible(shown);
    }
    void enable(const QString& name, bool on) const
    {
        if (auto* w = named(name))
            w->setEnabled(on);
    }
    bool is_checked(const QString& name) const
    {
        auto* c = check(name);
        return c && c->isChecked();
    }

    void add(QWidget* w)
    {
        order.push_back(w);
        by_name.insert(w->objectName(), w);
    }
    QWidget* background() const
    {
        return host.background ? host.background : host.pages[0];
    }

    void create_bound(const BoundControl& c);
    void build_pages();
    LongPairs long_pairs() const
    {
        LongPairs pairs{};
        for (int p = 0; p < capcode_pair_count && capcodes; ++p)
            pairs[static_cast<std::size_t>(p)] = capcodes->pair_long(p);
        return pairs;
    }
    void rebuild_prompt_control();
    void fill_tag(QWidget* w);
};

Binding::Binding(const BindingHost& host, AppState& state, QObject* parent)
    : QObject(parent), d(new Impl{this, host, state, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, nullptr, nullptr, 0,
                                  nullptr, nullptr, false, nullptr, nullptr, nullptr})
{
}

Binding::~Binding() = default;

void Binding::Impl::create_bound(const BoundControl& c)
{
    const QString name = qs(control_name(c));
    ui::ControlPlace place;
    const bool has_label = (c.kind == FieldKind::cbo || c.kind == FieldKind::Lng) && !c.caption.empty();
    QWidget* parent = nullptr;
    const bool capcode_row = c.place == Place::CapcodeAddress;
    if (capcode_row && capcodes) {
        parent = capcodes->row_parent();
        int slot = 0;
        ui::CapcodeColumn column = ui::CapcodeColumn::En;
        if (c.array == "chkCtl" && c.index >= 10 && c.index <= 25) {
            slot = c.index - 10;
        } else if (c.array == "chkCtl" && c.index >= 50 && c.index <= 65) {
            slot = c.index - 50;
            column = ui::CapcodeColumn::Pri;
        } else if (c.array == "chkCtl" && c.index >= 70 && c.index <= 85) {
            slot = c.index - 70;
            column = ui::CapcodeColumn::Manual;
        } else {
            slot = c.index - 7;
            column = ui::CapcodeColumn::Type;
        }
        place.geometry = ui::CapcodePage::column_rect(column, slot);
    } else if (const ui::ControlPlace* p = layout.place(name); p && c.place != Place::Outside) {
        place = *p;
        parent = place.frame.isEmpty() ? host.pages[static_cast<std::size_t>(place.page)] : layout.frame(place.frame);
    }
    if (!parent) {
        place = layout.next_outside_place(has_label);
        parent = host.outside;
    }

    QWidget* w = nullptr;
    const QString caption = qs(c.caption);
    const QString tooltip = qs(c.tooltip);
    if (c.kind == FieldKind::cbo || c.kind == FieldKind::Lng) {
        auto* combo = ui::make_combo(parent, name, ui::entry_list(c.entries), place.geometry, c.item_data);
        if (!tooltip.isEmpty())
            combo->setToolTip(tooltip);
        if (has_label && !place.label_geometry.isEmpty()) {
            // The alert volume label keeps the name the factory settings hide it by.
            const QString label_name = name == QLatin1String("cboCtl(4)") ? QStringLiteral("Label6(3)")
                                                                          : QStringLiteral("lbl_") + name;
            auto* label = ui::make_label(parent, label_name, ui::label_text(c.caption), place.label_geometry, tooltip);
            add(label);
            if (c.hidden_at_start)
                label->setVisible(false);
        }
        w = combo;
        if (c.array == "cboCtl") {
            cbo[static_cast<std::size_t>(c.index)] = combo;
            connect(combo, &QComboBox::currentIndexChanged, q, [this, i = c.index] { q->cboCtl_changed(i); });
        } else if (c.array == "cboRDC") {
            cboRDC = combo;
            connect(combo, &QComboBox::currentIndexChanged, q, [this](int i) {
                ++runs[QStringLiteral("cboRDC")];
                if (effects.reminder_changed)
                    effects.reminder_changed(i);
                show(QStringLiteral("Picture7"), i > 0);
            });
        } else if (c.array == "cbologo") {
            cbologo = combo;
            connect(combo, &QComboBox::currentIndexChanged, q, [this](int i) {
                ++runs[QStringLiteral("cbologo")];
                if (effects.logo_font_changed)
                    effects.logo_font_changed(i);
            });
        }
    } else {
        auto* box = ui::make_check(parent, name, caption, place.geometry, tooltip);
        w = box;
        if (c.array == "chkCtl") {
            chk[static_cast<std::size_t>(c.index)] = box;
            connect(box, &QCheckBox::toggled, q, [this, i = c.index] { q->chkCtl_changed(i); });
        } else if (c.array == "chkSource") {
            chkSource[static_cast<std::size_t>(c.index)] = box;
            connect(box, &QCheckBox::toggled, q, [this, i = c.index](bool on) {
                ++runs[indexed_name("chkSource", i)];
                if (i == 49)
                    set_group_prompt_enable(st.table, on);
                else if (capcodes) {
                    capcodes->sync_state();
                    set_source_prompt_enable(st.table, i - 33, on, capcodes->capcodes().pair_long);
                }
                enable(indexed_name("txtPrompt", i), on);
            });
        }
    }
    ui::set_tag(w, QString::fromStdString(field_tag(c)));
    if (c.hidden_at_start)
        w->setVisible(false);
    add(w);
    bound.push_back(w);
}

void Binding::build()
{
    if (d->built)
        return;
    d->built = true;
    d->layout.build_frames(d->host.pages);
    for (auto* f : d->layout.frames())
        d->add(f);

    QWidget* freq_frame = d->layout.frame(QString::fromLatin1(ui::frame_frequency));
    QWidget* cap_frame = d->layout.frame(QString::fromLatin1(ui::frame_capcodes));
    QWidget* auto_frame = d->layout.frame(QString::fromLatin1(ui::frame_auto_increase));
    if (cap_frame && auto_frame) {
        d->capcodes = new ui::CapcodePage(d->st, cap_frame, auto_frame, d->background());
        d->capcodes->lookup = [this](const QString& n) { return d->named(n); };
        d->capcodes->refill = [this] { init_ctl(); };
        d->capcodes->build();
        d->capcodes->capcode_prompt = [this](int slot) {
            if (d->effects.capcode_prompt)
                d->effects.capcode_prompt(slot);
        };
    }
    if (freq_frame) {
        d->frequency = new ui::FrequencyPage(d->st, freq_frame, d->background());
        d->frequency->build(d->host.pages[0], QRect(6, 440, 680, 23));
        d->frequency->refill = [this] { init_ctl(); };
        if (d->capcodes)
            d->capcodes->frame_value = d->frequency->frame_value();
    }

    for (const BoundControl& c : bound_controls())
        d->create_bound(c);

    // Source prompt boxes beside their switches; their texts belong to the prompts page.
    if (QWidget* src = d->layout.frame(QString::fromLatin1(ui::frame_source_prompts))) {
        for (int i = 33; i <= 49; ++i) {
            if (d->named(indexed_name("txtPrompt", i)))
                continue;
            auto* box = ui::make_entry(src, indexed_name("txtPrompt", i), 21,
                                       QRect(124, ui::row_top(i - 33) - 1, 190, ui::combo_height));
            ui::set_tag(box, QStringLiteral("&H") + QString::number(0x400 + 20 * (i - 33), 16).toUpper()
                                 + QStringLiteral(",0"));
            if (i == 49)
                box->setVisible(false);
            d->add(box);
        }
    }
    if (d->cbo[3])
        d->cbo[3]->setToolTip(QStringLiteral("Music type of pager."));
    d->build_pages();
    if (d->host.place_slider) {
        if (QWidget* alerts = d->layout.frame(QString::fromLatin1(ui::frame_alerts)))
            d->host.place_slider(alerts, QPoint(4, ui::row_top(8)));
    }
    if (d->host.background && d->host.background->focusPolicy() == Qt::NoFocus)
        d->host.background->setFocusPolicy(Qt::ClickFocus);
    for (QWidget* page : d->host.pages) {
        if (page && page->focusPolicy() == Qt::NoFocus)
            page->setFocusPolicy(Qt::ClickFocus);
    }
}

void Binding::Impl::build_pages()
{
    PageContext ctx{st, host.pages, host.outside, background(), &layout,
                    [this](const QString& n) { return named(n); }, [this] { return long_pairs(); }};
    alerts = new ui::AlertsPage(ctx, q);
    alerts->build();
    alerts->attach(fills, effects);
    prompts = new ui::PromptsPage(ctx, q);
    prompts->build();
    prompts->attach(fills, effects);
    music = new ui::MusicPage(ctx, q);
    music->build();
    music->attach(fills, effects);
    if (host.set_prompt_resize) {
        host.set_prompt_resize([p = prompts, m = music] {
            p->prompt_resize();
            m->melody_resize();
        });
    }
}

void Binding::Impl::rebuild_prompt_control()
{
    QComboBox* c = cbo[2];
    const PromptControlList list = read_prompt_control(st.table);
    forward_offset = list.forward_offset;
    if (!c)
        return;
    // Filling the list is not a choice: the handler runs only when an entry is selected.
    const QSignalBlocker block(c);
    c->clear();
    for (auto e : list.entries)
        c->addItem(qs(e));
    c->setCurrentIndex(-1);
}

void Binding::Impl::fill_tag(QWidget* w)
{
    const std::string tag_text = ui::tag_of(w).toStdString();
    const auto tag = parse_field_tag(tag_text);
    if (!tag)
        return;
    const auto kind = kind_from_name(tag->kind);
    if (!kind)
        return;
    PagerTable& t = st.table;
    const int value = get_field(t, tag->address, tag->first_bit, tag->bit_count);
    switch (*kind) {
    case FieldKind::chk:
        qobject_cast<QCheckBox*>(w)->setChecked(value != 0);
        break;
    case FieldKind::chkN:
        qobject_cast<QCheckBox*>(w)->setChecked(value == 0);
        break;
    case FieldKind::chkSource: {
        auto* box = qobject_cast<QCheckBox*>(w);
        box->setChecked(value != 0);
        const QString n = w->objectName();
        const QString index = n.mid(n.indexOf(QLatin1Char('(')));
        enable(QStringLiteral("txtPrompt") + index, value != 0);
        break;
    }
    case FieldKind::cbo: {
        auto* combo = qobject_cast<QComboBox*>(w);
        int selection = value;
        if (tag->address == 1901) {
            if (t[1901] >= 5)
                t[1901] = 4;
            selection = get_field(t, 1901, 0, 8);
        } else if (tag->address == 0x38 || tag->address == 0x37) {
            const std::int16_t individual = tag->address == 0x38 ? 0x384 : 0x385;
            selection = get_field(t, individual, tag->first_bit, 1) == 0 ? 2 : get_field(t, tag->address, tag->first_bit, 1);
        } else if (tag->address == 0x32) {
            selection = value - forward_offset;
        }
        combo->setCurrentIndex(selection >= 0 && selection < combo->count() ? selection : -1);
        break;
    }
    case FieldKind::Lng:
        break;
    }
}

void Binding::init_ctl()
{
    auto& st = d->st;
    // 1
    if (d->capcodes) {
        d->capcodes->ChkCapLen();
        d->capcodes->read_dftaddr();
    }
    // 2
    d->rebuild_prompt_control();
    // 3-5
    st.filling_controls = true;
    for (QWidget* w : d->bound)
        d->fill_tag(w);
    st.filling_controls = false;
    // 6
    const bool lamp = d->is_checked(QStringLiteral("chkCtl(37)"));
    d->show(QStringLiteral("chkCtl(36)"), lamp);
    d->show(QStringLiteral("chkCtl(38)"), lamp);
    const bool direct = d->cbo[0] && d->cbo[0]->currentIndex() != 0;
    d->show(QStringLiteral("chkCtl(8)"), direct);
    d->show(QStringLiteral("chkCtl(26)"), direct);
    d->show(QStringLiteral("cboLamp"), direct);
    // 7
    if (d->fills.read_SLC)
        d->fills.read_SLC();
    // 8
    if (d->cbologo) {
        if (const auto logo = read_logo_font(st.table))
            d->cbologo->setCurrentIndex(*logo);
    }
    // 9-11
    for (auto* fill : {&d->fills.read_Lng, &d->fills.read_contrast, &d->fills.read_PersonAlert}) {
        if (*fill)
            (*fill)();
    }
    // 12
    if (d->capcodes) {
        QCheckBox* master = d->capcodes->chkMailAlert();
        master->setChecked(mail_alert_on(st.table));
        d->capcodes->show_alerts(mail_alert_visibility(st.table));
    }
    // 13-19
    st.filling_controls = true;
    if (d->fills.read_menu)
        d->fills.read_menu();
    if (d->named(QStringLiteral("chkMenu(6)")))
        d->enable(QStringLiteral("chkCtl(4)"), !d->is_checked(QStringLiteral("chkMenu(6)")));
    const bool user_music = d->is_checked(QStringLiteral("chkCtl(35)"));
    for (int r = 0; r < music_type_count; ++r)
        d->enable(indexed_name("cboMusicType", r), user_music);
    d->show(QStringLiteral("chkCtl(45)"), user_music);
    d->enable(QStringLiteral("chkMenu(6)"), !d->is_checked(QStringLiteral("chkCtl(45)")));
    if (d->named(QStringLiteral("chkMenu(7)")))
        d->show(QStringLiteral("chkCtl(42)"), !d->is_checked(QStringLiteral("chkMenu(7)")));
    d->show(QStringLiteral("chkCtl(46)"), !(d->cbo[2] && d->cbo[2]->currentText() == QLatin1String("Disable")));
    d->show(QStringLiteral("chkCtl(47)"), user_music);
    if (d->fills.read_ORA)
        d->fills.read_ORA();
    st.filling_controls = false;
    // 20
    if (d->frequency) {
        d->frequency->read_BaseFreq();
        d->frequency->read_freq();
    }
    for (auto* fill : {&d->fills.read_prompt, &d->fills.read_SourcePrompt}) {
        if (*fill)
            (*fill)();
    }
    if (d->capcodes) {
        d->capcodes->set_frame();
        d->capcodes->read_MailAlert();
    }
    for (auto* fill : {&d->fills.read_BatLev, &d->fills.read_pass, &d->fills.read_pass1, &d->fills.read_music,
                       &d->fills.read_UserMsc, &d->fills.read_Lamp, &d->fills.read_SetAlarm, &d->fills.read_Prio_Word,
                       &d->fills.read_RDC}) {
        if (*fill)
            (*fill)();
    }
    // 21
    const bool reminder_tone = d->is_checked(QStringLiteral("chkCtl(87)"));
    d->enable(QStringLiteral("lblCapMsc(17)"), reminder_tone);
    d->show(QStringLiteral("cboMusicType(17)"), reminder_tone);
    d->enable(QStringLiteral("txtUser(17)"), reminder_tone);
    // 22
    if (auto* ora = d->combo(QStringLiteral("cboORA")))
        d->enable(QStringLiteral("chkCtl(89)"), ora->currentIndex() != 0);
    if (d->cboRDC)
        d->show(QStringLiteral("Picture7"), d->cboRDC->currentIndex() != 0);
    emit refilled();
}

// How the change rules set other controls in the window: by setting the control, which
// raises its own handler.
class Binding::WindowControls final : public BoundControls {
public:
    explicit WindowControls(Binding& b) : b_(b) {}
    void set_check(int k, bool checked) override
    {
        if (k >= 0 && k < chk_count && b_.d->chk[static_cast<std::size_t>(k)])
            b_.d->chk[static_cast<std::size_t>(k)]->setChecked(checked);
    }
    void select(int k, int selection) override
    {
        if (k < 0 || k >= cbo_count)
            return;
        if (k == 2)
            b_.d->rebuild_prompt_control();
        QComboBox* c = b_.d->cbo[static_cast<std::size_t>(k)];
        if (!c)
            return;
        // Selecting raises the handler; an unchanged selection would not.
        if (c->currentIndex() == selection)
            b_.cboCtl_changed(k);
        else
            c->setCurrentIndex(selection);
    }

private:
    Binding& b_;
};

void Binding::chkCtl_changed(int k)
{
    if (k < 0 || k >= chk_count || !d->chk[static_cast<std::size_t>(k)])
        return;
    QCheckBox* box = d->chk[static_cast<std::size_t>(k)];
    ++d->runs[box->objectName()];
    auto& st = d->st;
    if (st.filling_controls)
        return;
    const bool v = box->isChecked();
    // What the window shows before the rule runs decides some of its effects.
    QWidget* tone = d->named(QStringLiteral("cboTone"));
    const bool tone_was_shown = tone && !tone->isHidden();

    MessageBoxPrompt prompt(box->window());
    CapcodeState none;
    if (d->capcodes)
        d->capcodes->sync_state();
    int default_tone = d->alerts ? d->alerts->default_tone_index() : 0;
    WindowControls controls(*this);
    const BoundChange r = chk_changed(st.table, k, v,
                                      {prompt, d->capcodes ? d->capcodes->capcodes() : none, default_tone, controls});

    if (r.frame && d->capcodes) {
        d->capcodes->enable_shown(*r.frame);
    } else if (k == 35) {
        if (!v && d->effects.reselect_default_tone)
            d->effects.reselect_default_tone();
        for (int i = 0; i < music_type_count; ++i)
            d->enable(indexed_name("cboMusicType", i), v);
        if (v && tone_was_shown)
            tone->setVisible(false);
        else if (!v && d->is_checked(QStringLiteral("chkMenu(6)")) && tone)
            tone->setVisible(true);
        d->show(QStringLiteral("chkCtl(45)"), v);
        d->show(QStringLiteral("chkCtl(47)"), v);
    } else if (r.rd_key_boxes_visible) {
        d->show(QStringLiteral("chkCtl(38)"), *r.rd_key_boxes_visible);
        d->show(QStringLiteral("chkCtl(36)"), *r.rd_key_boxes_visible);
    } else if (k == 45) {
        QCheckBox* menu6 = d->check(QStringLiteral("chkMenu(6)"));
        if (menu6 && v) {
            menu6->setChecked(true);
            menu6->setEnabled(false);
        } else if (menu6) {
            menu6->setEnabled(true);
            d->enable(QStringLiteral("chkCtl(4)"), !menu6->isChecked());
        }
    } else if (k == 66) {
        if (d->fills.read_UserMsc)
            d->fills.read_UserMsc();
    } else if (r.capcode2_type_visible) {
        if (QComboBox* type2 = d->cbo[8])
            type2->setVisible(*r.capcode2_type_visible);
    } else if (r.reminder_row) {
        d->enable(QStringLiteral("lblCapMsc(17)"), r.reminder_row->caption_enabled);
        d->show(QStringLiteral("cboMusicType(17)"), r.reminder_row->list_visible);
        d->enable(QStringLiteral("txtUser(17)"), r.reminder_row->box_enabled);
    } else if (r.menu) {
        if (d->effects.menu_redrawn_6)
            d->effects.menu_redrawn_6(*r.menu);
    }
}

void Binding::cboCtl_changed(int k)
{
    if (k < 0 || k >= cbo_count || !d->cbo[static_cast<std::size_t>(k)])
        return;
    QComboBox* combo = d->cbo[static_cast<std::size_t>(k)];
    ++d->runs[combo->objectName()];
    auto& st = d->st;
    if (st.filling_controls)
        return;
    const int selection = combo->currentIndex();
    // A list left without a selection has nothing to store.
    if (selection < 0)
        return;

    MessageBoxPrompt prompt(combo->window());
    CapcodeState none;
    if (d->capcodes)
        d->capcodes->sync_state();
    int default_tone = d->alerts ? d->alerts->default_tone_index() : 0;
    WindowControls controls(*this);
    const BoundChange r = cbo_changed(st.table, k, selection,
                                      {prompt, d->capcodes ? d->capcodes->capcodes() : none, default_tone, controls});

    if (r.prompt_control_restore) {
        st.filling_controls = true;
        combo->setCurrentIndex(*r.prompt_control_restore);
        st.filling_controls = false;
        return;
    }
    if (r.direct_show_visible) {
        d->show(QStringLiteral("chkCtl(8)"), *r.direct_show_visible);
        d->show(QStringLiteral("chkCtl(26)"), *r.direct_show_visible);
        d->show(QStringLiteral("cboLamp"), *r.direct_show_visible);
    } else if (r.prompt_control) {
        // The capcode prompts just stored show in their boxes.
        if (d->fills.read_prompt)
            d->fills.read_prompt();
        if (d->fills.read_SourcePrompt)
            d->fills.read_SourcePrompt();
        d->show(QStringLiteral("chkCtl(46)"), r.prompt_control->manual_write_visible);
    } else if (k >= 7 && k <= 22 && d->capcodes) {
        const int slot = k - 7;
        auto& page = *d->capcodes;
        const bool alert = page.chkMailAlert()->isChecked() && selection == 1;
        if (slot % 2 == 0 && page.pair_long(slot / 2))
            page.show_alert(slot + 1, alert);
        page.show_alert(slot, alert);
    }
    if (d->capcodes)
        d->capcodes->read_MailAlert();
}

void Binding::read_CapLen()
{
    if (d->capcodes)
        d->capcodes->read_CapLen();
}

void Binding::set_frame()
{
    if (d->capcodes)
        d->capcodes->set_frame();
}

void Binding::relayout_capcodes()
{
    if (d->capcodes) {
        d->capcodes->measure();
        d->capcodes->ChkCapLen();
    }
}

void Binding::measure_capcodes()
{
    if (d->capcodes)
        d->capcodes->measure();
}

void Binding::recognise_band()
{
    if (d->frequency)
        d->frequency->recognise_band();
}

CapcodeState& Binding::capcode_state()
{
    static CapcodeState none;
    if (!d->capcodes)
        return none;
    d->capcodes->sync_state();
    return d->capcodes->capcodes();
}

QWidget* Binding::control(const QString& name) const { return d->by_name.value(name); }
QList<QWidget*> Binding::controls() const { return d->order; }
QWidget* Binding::frame(const QString& caption) const { return d->layout.frame(caption); }
FeatureFills& Binding::feature_fills() { return d->fills; }
FeatureEffects& Binding::feature_effects() { return d->effects; }
int Binding::handler_runs(const QString& name) const { return d->runs.value(name); }

}  // namespace rt593
