/*
 * Builds and runs the page's entry boxes: the manual-write password, the read/write password, and
 * the filter match words with their length labels. build places each box from the layout, or in
 * the hidden group when the layout has no place for it. Each box is wired with a BoxFilter for
 * focus and keys and with entry hooks that reach the page's handlers. fill shows the table in
 * these boxes in the order pass, pass1, filter words. The handlers store what is typed through the
 * settings functions. On a refused value they show the message, set entry_rejected and hand the
 * focus back to the box.
 */
#include "ui/alerts_page.h"

#include "settings/catalogue.h"
#include "settings/alerts_filters.h"
#include "settings/alerts_passwords.h"
#include "ui/controls.h"
#include "ui/message_box.h"
#include "ui/page_layout.h"
#include "ui/tab_walk.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <functional>
#include <string>

namespace rt593::ui {

namespace {

// Runs `on_focus` when the box receives the focus from another control of the window
// (coming back from a message box or another window does not count), and drops the keys
// `key_allowed` refuses.
class BoxFilter final : public QObject {
public:
    // The filter is a child of the box and is deleted with it, so attach_box_filter can let go of
    // its pointer.
    BoxFilter(QLineEdit* box, std::function<void()> on_focus, std::function<bool(QKeyEvent*)> key_allowed = {})
        : QObject(box), box_(box), on_focus_(std::move(on_focus)), key_allowed_(std::move(key_allowed))
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Events of any other object pass through untouched.
        if (watched != box_)
            return false;
        if (event->type() == QEvent::FocusIn && on_focus_) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Focus that returns when the window is activated again, or when a popup closes, is
            // ignored, so coming back from a message box does not empty the box.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                on_focus_();
        } else if (event->type() == QEvent::KeyPress && key_allowed_) {
            // Returning true swallows the key, so a refused key never reaches the box.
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

QString from_std(const std::string& s) { return QString::fromStdString(s); }

// The read/write password shows the mask "*" while it is a real password.
void show_masked(QLineEdit* box, bool masked)
{
    box->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
}

// Fixed x positions of the read/write password label and box inside the auto-increase frame; they
// are used only when that frame exists.
constexpr int pass1_label_x = 380;
constexpr int pass1_box_x = 484;

}  // namespace

AlertsPage::AlertsPage(PageContext ctx, QObject* parent) : QObject(parent), ctx_(std::move(ctx)) {}

void AlertsPage::message(const QString& text, Icon icon) const
{
    show_message(ctx_.background ? ctx_.background->window() : nullptr, text, icon);
}

int AlertsPage::fill_step() const { return fill_step::entries; }

void AlertsPage::fill()
{
    read_pass();
    read_pass1();
    read_Prio_Word();
}

void AlertsPage::build()
{
    // Manual-write password: emptied on entry, stored after every key.
    {
        const ControlPlace* p = ctx_.layout ? ctx_.layout->place(QStringLiteral("txtPass")) : nullptr;
        QWidget* parent = p ? ctx_.layout->frame(p->frame) : nullptr;
        ControlPlace place = p ? *p : ControlPlace{};
        // Without a layout place, or without its frame, the label and box go to the next place of
        // the hidden group.
        if (!parent) {
            place = ctx_.layout->next_outside_place(true);
            parent = ctx_.outside;
        }
        make_label(parent, QStringLiteral("lbl_txtPass"), qs(manual_password_label), place.label_geometry,
                   qs(manual_password_tooltip));
        txtPass_ = make_entry(parent, QStringLiteral("txtPass"), manual_password_max_length, place.geometry,
                              qs(manual_password_tooltip));
        // Entering the box empties it, so the password is always typed afresh.
        attach_box_filter(txtPass_, [this] { txtPass_->clear(); });
        // The hooks clear entry_rejected, store the text after each released key and, last, read
        // the stored password back into the box.
        attach_entry_hooks(txtPass_, {ctx_.background, [this] { ctx_.st.entry_rejected = false; },
                                      [this] { pass_key_released(); }, [this] { read_pass(); }});
    }

    // Read/write password, in the frame it shares with "1st Capcode Auto Increase".
    {
        QWidget* parent = ctx_.layout ? ctx_.layout->frame(QString::fromLatin1(frame_auto_increase)) : nullptr;
        // Both sit in row 0 of the frame; the label's top is 2 pixels below the box's.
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
        // The box is masked from the start; read_pass1 switches the mask by the table's view.
        use_star_mask(txtPass1_);
        // Entering the box empties it and leaving it checks it: Tab passes it by.
        txtPass1_->setProperty(tab_skip_property, true);
        attach_box_filter(txtPass1_, [this] {
            txtPass1_->clear();
            // Entering also masks the box again, whatever read_pass1 last chose.
            show_masked(txtPass1_, true);
        });
        attach_entry_hooks(txtPass1_, {ctx_.background, {}, {}, [this] { pass1_left(); }});
    }

    // Filter match words, in the hidden group.
    for (int w = 0; w < filter_word_count; ++w) {
        const auto wi = static_cast<std::size_t>(w);
        // Each word takes two hidden-group places: one for the box and one for its length label.
        const ControlPlace word = ctx_.layout->next_outside_place(true);
        make_label(ctx_.outside, indexed_name("lblFilter", w), qs(filter_word_labels[wi]), word.label_geometry);
        auto* box = make_entry(ctx_.outside, indexed_name("txtFilter", w), filter_word_max_length, word.geometry);
        txtFilter_[wi] = box;
        const ControlPlace length = ctx_.layout->next_outside_place(true);
        make_label(ctx_.outside, indexed_name("lblLength", w), qs(filter_length_caption), length.label_geometry);
        lblLeng_[wi] = make_label(ctx_.outside, indexed_name("lblLeng", w), qs(filter_length_label("")), length.geometry);
        // The length label follows every text change, including the ones a fill makes.
        connect(box, &QLineEdit::textChanged, this,
                [this, wi](const QString& text) { lblLeng_[wi]->setText(from_std(filter_length_label(text.toStdString()))); });
        attach_box_filter(box, {}, [box](QKeyEvent* key) {
            const QString text = key->text();
            // Keys that do not carry exactly one character, such as the arrow keys, are let
            // through.
            if (text.size() != 1)
                return true;
            // A single character is judged against the box's text as it stands before the key is
            // applied.
            return filter_key_allowed(box->text().toStdString(), text.at(0).unicode());
        });
        attach_entry_hooks(box, {ctx_.background, [this] { ctx_.st.entry_rejected = false; }, {},
                                 [this, w] { filter_left(w); }});
    }
}

// ---- Fill steps

void AlertsPage::read_pass() { txtPass_->setText(from_std(rt593::read_pass(ctx_.st.table))); }

void AlertsPage::read_pass1()
{
    const RwPasswordView view = rt593::read_pass1(ctx_.st.table);
    txtPass1_->setText(from_std(view.text));
    show_masked(txtPass1_, view.masked);
    // Restricted users see it only when their password file allows the read password.
    const AccessSettings& a = ctx_.st.program.access;
    // Level 0 always sees the read/write password; other levels see it only when read_password_on
    // is set.
    const bool shown = a.user_level == 0 || a.read_password_on;
    lblPass1_->setVisible(shown);
    txtPass1_->setVisible(shown);
}

void AlertsPage::read_Prio_Word()
{
    const auto words = rt593::read_Prio_Word(ctx_.st.table);
    // Each returned word goes into the box of the same position.
    for (std::size_t w = 0; w < words.size(); ++w)
        txtFilter_[w]->setText(from_std(words[w]));
}

// ---- Handlers

void AlertsPage::pass_key_released()
{
    const QString text = txtPass_->text();
    const Outcome o = store_pass(ctx_.st.table, text.toStdString());
    if (o.ok())
        return;
    // On refusal the message comes first, then the stored password replaces what was typed, which
    // undoes the key.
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
    // The box is read again whether or not the store succeeded, so it shows the stored value with
    // its mask.
    read_pass1();
}

void AlertsPage::filter_left(int w)
{
    QLineEdit* box = txtFilter_[static_cast<std::size_t>(w)];
    const Outcome o = store_filter_word(ctx_.st.table, w, box->text().toStdString());
    if (o.ok())
        return;
    // Unlike a password, a refused word stays in the box for the user to correct, and the focus is
    // sent back to it.
    message(from_std(o.message), o.icon);
    ctx_.st.entry_rejected = true;
    refocus_later(box);
}

}  // namespace rt593::ui
