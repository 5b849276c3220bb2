/*
 * Builds the window's controls with a shared setup: object name, window font, geometry and
 * tooltip. It adds helpers for names, captions and item lists, a Tag property, an upper-casing
 * validator and a deferred refocus. An event filter, owned by its line edit, turns focus changes
 * and key presses into the hooks the caller passes in.
 */
#include "ui/controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVariant>

namespace rt593::ui {

QFont window_font(double point_size)
{
    // The family is chosen once, on the first call, and reused afterwards. The listed names are
    // tried in order; if neither is installed, the system's fixed font is used.
    static const QString family = [] {
        const QStringList families = QFontDatabase::families();
        for (const char* name : {"Courier New", "Liberation Mono"}) {
            if (families.contains(QString::fromLatin1(name), Qt::CaseInsensitive))
                return QString::fromLatin1(name);
        }
        return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    }();
    QFont f(family);
    f.setStyleHint(QFont::Monospace);
    f.setPointSizeF(point_size);
    // Stated in full so that a control never inherits the bold caption of its frame.
    f.setWeight(QFont::Normal);
    f.setItalic(false);
    return f;
}

QString qs(std::string_view text)
{
    // The size is passed explicitly, so `text` need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

namespace {

class UpperCase final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        // The input is rewritten in place and always accepted: nothing is refused, only
        // upper-cased.
        input = input.toUpper();
        return Acceptable;
    }
};

}  // namespace

QValidator* upper_case_validator(QObject* parent)
{
    return new UpperCase(parent);
}

QString indexed_name(std::string_view array, int index)
{
    if (index < 0)
        return qs(array);
    // ("chkCtl", 37) gives "chkCtl(37)".
    return QStringLiteral("%1(%2)").arg(qs(array)).arg(index);
}

QString label_text(std::string_view caption)
{
    QString t = qs(caption);
    // Only doubled ampersands collapse: "Save && Exit" becomes "Save & Exit", and a single "&"
    // stays as written.
    t.replace(QStringLiteral("&&"), QStringLiteral("&"));
    return t;
}

QStringList entry_list(std::span<const std::string_view> entries)
{
    QStringList out;
    for (auto e : entries)
        out << qs(e);
    return out;
}

namespace {
template <class W>
W* prepared(W* w, const QString& name, QRect geometry, const QString& tooltip)
{
    w->setObjectName(name);
    // Each control is given the window font directly, so it does not take the font of the frame it
    // sits in.
    w->setFont(window_font());
    w->setGeometry(geometry);
    if (!tooltip.isEmpty())
        w->setToolTip(tooltip);
    return w;
}
}  // namespace

QCheckBox* make_check(QWidget* parent, const QString& name, const QString& caption, QRect geometry,
                      const QString& tooltip)
{
    return prepared(new QCheckBox(caption, parent), name, geometry, tooltip);
}

QComboBox* make_combo(QWidget* parent, const QString& name, const QStringList& entries, QRect geometry,
                      std::span<const int> item_data)
{
    auto* c = prepared(new QComboBox(parent), name, geometry, {});
    // When `item_data` is shorter than `entries`, the remaining items get no data; extra data
    // values are ignored.
    for (int i = 0; i < entries.size(); ++i) {
        if (static_cast<std::size_t>(i) < item_data.size())
            c->addItem(entries[i], item_data[static_cast<std::size_t>(i)]);
        else
            c->addItem(entries[i]);
    }
    // A combo shows the stored value only; nothing is selected until the table fills it.
    c->setCurrentIndex(-1);
    c->setMaxVisibleItems(16);
    return c;
}

QLabel* make_label(QWidget* parent, const QString& name, const QString& text, QRect geometry,
                   const QString& tooltip)
{
    auto* l = prepared(new QLabel(text, parent), name, geometry, tooltip);
    // Plain text, so a caption containing '<' is never read as markup.
    l->setTextFormat(Qt::PlainText);
    return l;
}

QLineEdit* make_entry(QWidget* parent, const QString& name, int max_length, QRect geometry,
                      const QString& tooltip)
{
    auto* e = prepared(new QLineEdit(parent), name, geometry, tooltip);
    e->setMaxLength(max_length);
    return e;
}

QGroupBox* make_frame(QWidget* parent, const QString& name, const QString& caption, QRect geometry)
{
    return prepared(new QGroupBox(caption, parent), name, geometry, {});
}

void set_tag(QWidget* w, const QString& tag) { w->setProperty("Tag", tag); }
QString tag_of(const QWidget* w) { return w->property("Tag").toString(); }

namespace {
class EntryFilter final : public QObject {
public:
    // The filter is a child of its box and is destroyed with it.
    EntryFilter(QLineEdit* box, EntryHooks hooks) : QObject(box), box_(box), hooks_(std::move(hooks)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != box_)
            return false;
        switch (event->type()) {
        case QEvent::FocusIn:
            // Selecting is deferred to a zero timer so it runs after the box has handled the focus
            // event itself. The guard skips it if the box was deleted or lost the focus meanwhile.
            QTimer::singleShot(0, box_, [b = QPointer<QLineEdit>(box_)] {
                if (b && b->hasFocus())
                    b->selectAll();
            });
            break;
        case QEvent::FocusOut: {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // A switch to another window or an opened popup is not a real leave, so on_leave does
            // not run for those.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && hooks_.on_leave)
                hooks_.on_leave();
            break;
        }
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            // on_key runs before the Enter check, so Enter counts as a key press too.
            if (hooks_.on_key)
                hooks_.on_key();
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                if (hooks_.background)
                    hooks_.background->setFocus(Qt::OtherFocusReason);
                // Returning true swallows Enter, so the box itself never receives it.
                return true;
            }
            break;
        }
        case QEvent::KeyRelease:
            if (hooks_.on_key_release)
                hooks_.on_key_release();
            break;
        default:
            break;
        }
        // Every other event goes on to the box.
        return false;
    }

private:
    QLineEdit* box_;
    EntryHooks hooks_;
};
}  // namespace

void attach_entry_hooks(QLineEdit* box, EntryHooks hooks)
{
    box->installEventFilter(new EntryFilter(box, std::move(hooks)));
}

void refocus_later(QWidget* w)
{
    // Deferred until the current event has been handled; skipped if the widget is gone or hidden.
    QTimer::singleShot(0, w, [p = QPointer<QWidget>(w)] {
        if (p && p->isVisible())
            p->setFocus(Qt::OtherFocusReason);
    });
}

void use_star_mask(QLineEdit* box)
{
    // Character code 42 is '*'; the style sheet replaces the mask character the style would draw.
    box->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
}

}  // namespace rt593::ui
