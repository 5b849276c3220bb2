#include "ui/alerts_page.h"

#include "settings/alerts.h"
#include "settings/alerts_filters.h"
#include "settings/alerts_passwords.h"
#include "ui/controls.h"
#include "ui/message_box.h"
#include "ui/page_layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include <functional>
#include <string>

namespace rt593::ui {

namespace {

// Runs `on_focus` when the box receives the focus from another control of the window
// (coming back from a message box or another window does not count), and drops the keys
// `key_allowed` refuses.
class BoxFilter final : public QObject {
public:
    BoxFilter(QLineEdit* box, std::function<void()> on_focus, std::function<bool(QKeyEvent*)> key_allowed = {})
        : QObject(box), box_(box), on_focus_(std::move(on_focus)), key_allowed_(std::move(key_allowed))
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != box_)
            return false;
        if (event->type() == QEvent::FocusIn && on_focus_) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                on_focus_();
        } else if (event->type() == QEvent::KeyPress && key_allowed_) {
            return !key_allowed_(static_cast<QKeyEvent*>(event));
        }
        return false;
    }

private:
    QLineEdit* box_;
    std::function<void()> on_focus_;
    std::function<bool(QKeyEvent*)> key_allowed_;
};

}  // namespace

void attach_box_filter(QLineEdit* box, std::function<void()> on_focus, std::function<bool(QKeyEvent*)> key_allowed)
{
    new BoxFilter(box, std::move(on_focus), std::move(key_allowed));
}

namespace {

template <class Items>
QStringList entry_texts(const Items& items)
{
    QStringList out;
    for (const auto& item : items)
        out << qs(item.text);
    return out;
}

template <class Items>
QList<int> entry_values(const Items& items)
{
    QList<int> out;
    for (const auto& item : items)
        out << item.value;
    return out;
}

QString from_std(const std::string& s) { return QString::fromStdString(s); }

// The read/write password shows the mask "*" while it is a real password.
void show_masked(QLineEdit* box, bool masked)
{
    box->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
}

constexpr int pass1_label_x = 380;
constexpr int pass1_box_x = 484;

}  // namespace

AlertsPage::AlertsPage(PageContext ctx, QObject* parent) : QObject(parent), ctx_(std::move(ctx)) {}

QWidget* AlertsPage::named(const QString& name) const { return ctx_.lookup ? ctx_.lookup(name) : nullptr; }

void AlertsPage::message(const QString& text, Icon icon) const
{
    show_message(ctx_.background ? ctx_.background->window() : nullptr, text, icon);
}

QComboBox* AlertsPage::selector(const QString& name, const QString& label, const QStringList& entries,
                                const QList<int>& values, const QString& tooltip)
{
    const ControlPlace* p = ctx_.layout ? ctx_.layout->place(name) : nullptr;
    ControlPlace place;
    QWidget* parent = nullptr;
    if (p) {
        place = *p;
        parent = place.frame.isEmpty() ? ctx_.pages[static_cast<std::size_t>(place.page)]
                                       : ctx_.layout->frame(place.frame);
    }
    if (!parent) {
        place = ctx_.layout ? ctx_.layout->next_outside_place(!label.isEmpty()) : ControlPlace{};
        parent = ctx_.outside;
    }
    auto* c = make_combo(parent, name, entries, place.geometry, std::span<const int>(values.data(), values.size()));
    if (!tooltip.isEmpty())
        c->setToolTip(tooltip);
    if (!label.isEmpty() && !place.label_geometry.isEmpty())
        make_label(parent, QStringLiteral("lbl_") + name, label, place.label_geometry, tooltip);
    return c;
}

void AlertsPage::build()
{
    cboPersonAlert_ = selector(QStringLiteral("cboPersonAlert"), qs(personal_alert_label), entry_texts(lists::personal_alerts),
                               entry_values(lists::personal_alerts));
    cboORA_ = selector(QStringLiteral("cboORA"), qs(out_of_range_label), entry_texts(lists::out_of_range_alerts),
                       entry_values(lists::out_of_range_alerts));
    QStringList slc;
    for (auto e : lists::sequential_lockouts)
        slc << qs(e);
    cboSLC_ = selector(QStringLiteral("cboSLC"), qs(sequential_lockout_label), slc, {}, qs(sequential_lockout_tooltip));
    cboLamp_ = selector(QStringLiteral("cboLamp"), {}, entry_texts(lists::lamp_times), entry_values(lists::lamp_times));
    for (int i = 0; i < 3; ++i) {
        cboBatLev_[static_cast<std::size_t>(i)] =
            selector(indexed_name("cboBatLev", i), qs(battery_labels[static_cast<std::size_t>(i)]),
                     entry_texts(battery_items()), entry_values(battery_items()));
    }
    cboTone_ = selector(QStringLiteral("cboTone"), {}, entry_texts(lists::alert_types), entry_values(lists::alert_types));

    // The pager menu boxes, in the "Menu Of Pager" frame beside the tagged ones.
    for (int k = 0; k < menu_box_count; ++k) {
        const QString name = indexed_name("chkMenu", k);
        const ControlPlace* p = ctx_.layout ? ctx_.layout->place(name) : nullptr;
        QWidget* parent = p ? ctx_.layout->frame(p->frame) : nullptr;
        QRect geometry = p ? p->geometry : QRect();
        if (!parent) {
            const ControlPlace o = ctx_.layout->next_outside_place(false);
            parent = ctx_.outside;
            geometry = o.geometry;
        }
        auto* box = make_check(parent, name, qs(lists::menu_boxes[static_cast<std::size_t>(k)]), geometry);
        chkMenu_[static_cast<std::size_t>(k)] = box;
        connect(box, &QCheckBox::toggled, this, [this, k] { menu_changed(k); });
    }

    connect(cboPersonAlert_, &QComboBox::currentIndexChanged, this, &AlertsPage::person_alert_changed);
    connect(cboORA_, &QComboBox::currentIndexChanged, this, &AlertsPage::ora_changed);
    connect(cboSLC_, &QComboBox::currentIndexChanged, this, &AlertsPage::slc_changed);
    connect(cboLamp_, &QComboBox::currentIndexChanged, this, &AlertsPage::lamp_changed);
    for (int i = 0; i < 3; ++i) {
        connect(cboBatLev_[static_cast<std::size_t>(i)], &QComboBox::currentIndexChanged, this,
                [this, i](int index) { batlev_changed(i, index); });
    }
    connect(cboTone_, &QComboBox::currentIndexChanged, this, &AlertsPage::tone_changed);

    // Manual-write password: emptied on entry, stored after every key.
    {
        const ControlPlace* p = ctx_.layout ? ctx_.layout->place(QStringLiteral("txtPass")) : nullptr;
        QWidget* parent = p ? ctx_.layout->frame(p->frame) : nullptr;
        ControlPlace place = p ? *p : ControlPlace{};
        if (!parent) {
            place = ctx_.layout->next_outside_place(true);
            parent = ctx_.outside;
        }
        make_label(parent, QStringLiteral("lbl_txtPass"), qs(manual_password_label), place.label_geometry,
                   qs(manual_password_tooltip));
        txtPass_ = make_entry(parent, QStringLiteral("txtPass"), manual_password_max_length, place.geometry,
                              qs(manual_password_tooltip));
        attach_box_filter(txtPass_, [this] { txtPass_->clear(); });
        attach_entry_hooks(txtPass_, {ctx_.background, [this] { ctx_.st.entry_rejected = false; },
                                      [this] { pass_key_released(); }, [this] { read_pass(); }});
    }

    // Read/write password, in the frame it shares with "1st Capcode Auto Increase".
    {
        QWidget* parent = ctx_.layout ? ctx_.layout->frame(QString::fromLatin1(frame_auto_increase)) : nullptr;
        QRect label_geometry(pass1_label_x, row_top(0) + 6, 100, check_height);
        QRect box_geometry(pass1_box_x, row_top(0) + 4, 80, combo_height);
        if (!parent) {
            const ControlPlace o = ctx_.layout->next_outside_place(true);
            parent = ctx_.outside;
            label_geometry = o.label_geometry;
            box_geometry = o.geometry;
        }
        lblPass1_ = make_label(parent, QStringLiteral("lblPass1"), qs(rw_password_label), label_geometry,
                               qs(rw_password_tooltip));
        txtPass1_ = make_entry(parent, QStringLiteral("txtPass1"), rw_password_length, box_geometry,
                               qs(rw_password_tooltip));
        // The mask character is "*" whatever the style would draw.
        txtPass1_->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
        attach_box_filter(txtPass1_, [this] {
            txtPass1_->clear();
            show_masked(txtPass1_, true);
        });
        attach_entry_hooks(txtPass1_, {ctx_.background, {}, {}, [this] { pass1_left(); }});
    }

    // Filter match words, in the hidden group.
    for (int w = 0; w < filter_word_count; ++w) {
        const auto wi = static_cast<std::size_t>(w);
        const ControlPlace word = ctx_.layout->next_outside_place(true);
        make_label(ctx_.outside, indexed_name("lblFilter", w), qs(filter_word_labels[wi]), word.label_geometry);
        auto* box = make_entry(ctx_.outside, indexed_name("txtFilter", w), filter_word_max_length, word.geometry);
        txtFilter_[wi] = box;
        const ControlPlace length = ctx_.layout->next_outside_place(true);
        make_label(ctx_.outside, indexed_name("lblLength", w), qs(filter_length_caption), length.label_geometry);
        lblLeng_[wi] = make_label(ctx_.outside, indexed_name("lblLeng", w), qs(filter_length_label("")), length.geometry);
        connect(box, &QLineEdit::textChanged, this,
                [this, wi](const QString& text) { lblLeng_[wi]->setText(from_std(filter_length_label(text.toStdString()))); });
        attach_box_filter(box, {}, [box](QKeyEvent* key) {
            const QString text = key->text();
            if (text.size() != 1)
                return true;
            return filter_key_allowed(box->text().toStdString(), text.at(0).unicode());
        });
        attach_entry_hooks(box, {ctx_.background, [this] { ctx_.st.entry_rejected = false; }, {},
                                 [this, w] { filter_left(w); }});
    }
}

void AlertsPage::attach(FeatureFills& fills, FeatureEffects& effects)
{
    fills.read_SLC = [this] { read_SLC(); };
    fills.read_PersonAlert = [this] { read_PersonAlert(); };
    fills.read_menu = [this] { read_menu(); };
    fills.read_ORA = [this] { read_ORA(); };
    fills.read_BatLev = [this] { read_BatLev(); };
    fills.read_pass = [this] { read_pass(); };
    fills.read_pass1 = [this] { read_pass1(); };
    fills.read_Lamp = [this] { read_Lamp(); };
    fills.read_SetAlarm = [this] { read_SetAlarm(); };
    fills.read_Prio_Word = [this] { read_Prio_Word(); };
    fills.read_RDC = [this] { read_RDC(); };
    effects.reselect_default_tone = [this] { reselect_default_tone(); };
    effects.menu_redrawn_6 = [this](const MenuRedraw& redraw) { menu_redrawn_6(redraw); };
    effects.reminder_changed = [this](int index) { reminder_changed(index); };
}

// ---- Fill steps

void AlertsPage::read_SLC() { cboSLC_->setCurrentIndex(slc_index(ctx_.st.table)); }

void AlertsPage::read_PersonAlert()
{
    if (const auto i = person_alert_index(ctx_.st.table))
        cboPersonAlert_->setCurrentIndex(*i);
}

void AlertsPage::read_menu() { show_menu_boxes(read_menu_boxes(ctx_.st.table)); }

void AlertsPage::read_ORA() { cboORA_->setCurrentIndex(ora_index(ctx_.st.table)); }

void AlertsPage::read_BatLev()
{
    for (int i = 0; i < 3; ++i) {
        if (const auto index = rt593::read_BatLev(ctx_.st.table, i))
            cboBatLev_[static_cast<std::size_t>(i)]->setCurrentIndex(*index);
    }
}

void AlertsPage::read_pass() { txtPass_->setText(from_std(rt593::read_pass(ctx_.st.table))); }

void AlertsPage::read_pass1()
{
    const RwPasswordView view = rt593::read_pass1(ctx_.st.table);
    txtPass1_->setText(from_std(view.text));
    show_masked(txtPass1_, view.masked);
    // Restricted users see it only when their password file allows the read password.
    const AccessSettings& a = ctx_.st.program.access;
    const bool shown = a.user_level == 0 || a.read_password_on;
    lblPass1_->setVisible(shown);
    txtPass1_->setVisible(shown);
}

void AlertsPage::read_Lamp()
{
    if (const auto i = rt593::read_Lamp(ctx_.st.table))
        cboLamp_->setCurrentIndex(*i);
}

void AlertsPage::read_SetAlarm()
{
    const ToneFill fill = rt593::read_SetAlarm(ctx_.st.table, default_tone_index_);
    if (fill.index)
        cboTone_->setCurrentIndex(*fill.index);
    cboTone_->setVisible(fill.visible);
}

void AlertsPage::read_Prio_Word()
{
    const auto words = rt593::read_Prio_Word(ctx_.st.table);
    for (std::size_t w = 0; w < words.size(); ++w)
        txtFilter_[w]->setText(from_std(words[w]));
}

void AlertsPage::read_RDC()
{
    auto* rdc = qobject_cast<QComboBox*>(named(QStringLiteral("cboRDC")));
    if (!rdc)
        return;
    if (const auto i = rt593::read_RDC(ctx_.st.table))
        rdc->setCurrentIndex(*i);
}

// ---- Handlers

void AlertsPage::reminder_changed(int index)
{
    if (ctx_.st.filling_controls || index < 0)
        return;
    rdc_change(ctx_.st.table, index);
}

void AlertsPage::person_alert_changed(int index)
{
    if (index >= 0)
        person_alert_change(ctx_.st.table, index);
}

void AlertsPage::ora_changed(int index)
{
    // Runs while the controls are filled too: the fill stores the entry's time.
    if (index < 0)
        return;
    ora_change(ctx_.st.table, index);
    if (QWidget* repeat = named(QStringLiteral("chkCtl(89)")))
        repeat->setEnabled(index != 0);
}

void AlertsPage::slc_changed(int index)
{
    if (index >= 0)
        slc_change(ctx_.st.table, index);
}

void AlertsPage::lamp_changed(int index)
{
    if (index >= 0)
        lamp_change(ctx_.st.table, index);
}

void AlertsPage::batlev_changed(int level, int index)
{
    if (ctx_.st.filling_controls || index < 0)
        return;
    const Outcome o = batlev_change(ctx_.st.table, level, index);
    if (!o.message.empty())
        message(from_std(o.message), o.icon);
}

void AlertsPage::tone_changed(int index)
{
    if (index >= 0)
        tone_change(ctx_.st.table, index, default_tone_index_);
}

void AlertsPage::reselect_default_tone()
{
    // An unchanged selection raises nothing, so the handler is run here instead.
    if (cboTone_->currentIndex() == default_tone_index_)
        tone_changed(default_tone_index_);
    else
        cboTone_->setCurrentIndex(default_tone_index_);
}

MenuBoxes AlertsPage::menu_boxes() const
{
    MenuBoxes boxes{};
    for (std::size_t k = 0; k < boxes.size(); ++k)
        boxes[k] = chkMenu_[k]->isChecked();
    return boxes;
}

void AlertsPage::show_menu_boxes(const MenuBoxes& boxes)
{
    // Showing what the rule decided is not a change of its own.
    for (std::size_t k = 0; k < boxes.size(); ++k) {
        const QSignalBlocker quiet(chkMenu_[k]);
        chkMenu_[k]->setChecked(boxes[k]);
    }
}

void AlertsPage::menu_changed(int k)
{
    if (ctx_.st.filling_controls)
        return;
    MenuBoxes boxes = menu_boxes();
    const Outcome o = menu_box_change(ctx_.st.table, boxes, k);
    apply_menu(o, boxes, k, true);
}

void AlertsPage::menu_redrawn_6(const MenuRedraw& redraw)
{
    apply_menu(redraw.outcome, redraw.boxes, menu_alert_type_box, false, false);
}

void AlertsPage::apply_menu(const Outcome& outcome, const MenuBoxes& boxes, int k, bool box_changed, bool tell)
{
    if (!outcome.ok()) {
        if (tell)
            message(from_std(outcome.message), outcome.icon);
        show_menu_boxes(boxes);
    }
    // A box given back its value runs the box change again, as a click on it would.
    if (k == menu_alert_type_box && (box_changed || !outcome.ok())) {
        if (auto* silent = qobject_cast<QCheckBox*>(named(QStringLiteral("chkCtl(4)")))) {
            // Ticking "Silent off Alert Disable" runs its own handler, which redraws the
            // menu for box 6 once more with the same boxes.
            if (boxes[menu_alert_type_box])
                silent->setChecked(true);
            silent->setEnabled(silent_off_enabled(boxes));
        }
    }
    const MenuView view = menu_view(ctx_.st.table, boxes);
    cboTone_->setVisible(view.tone_visible);
    if (QWidget* cap_priority = named(QStringLiteral("chkCtl(42)")))
        cap_priority->setVisible(view.cap_priority_modification_visible);
}

void AlertsPage::pass_key_released()
{
    const QString text = txtPass_->text();
    const Outcome o = store_pass(ctx_.st.table, text.toStdString());
    if (o.ok())
        return;
    message(from_std(o.message), o.icon);
    read_pass();
    ctx_.st.entry_rejected = true;
    refocus_later(txtPass_);
}

void AlertsPage::pass1_left()
{
    const Outcome o = store_pass1(ctx_.st.table, txtPass1_->text().toStdString());
    if (!o.ok())
        message(from_std(o.message), o.icon);
    read_pass1();
}

void AlertsPage::filter_left(int w)
{
    QLineEdit* box = txtFilter_[static_cast<std::size_t>(w)];
    const Outcome o = store_filter_word(ctx_.st.table, w, box->text().toStdString());
    if (o.ok())
        return;
    message(from_std(o.message), o.icon);
    ctx_.st.entry_rejected = true;
    refocus_later(box);
}

}  // namespace rt593::ui
