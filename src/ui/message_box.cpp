/*
 * Shows every message box and question through replaceable sinks. Each public function calls its
 * sink when one is installed and otherwise builds a TitledBox, a QMessageBox titled with
 * message_title(), held at least title_room wide and centred on the screen when its owner window
 * is not visible. The sinks live in function-local statics, and each setter swaps one in and
 * returns the one before. MessageBoxPrompt forwards the UserPrompt calls to the same functions
 * with the widget it was given.
 */
#include "ui/message_box.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>

#include <algorithm>
#include <utility>

namespace rt593 {

namespace {

// Icon::None and any value not listed give a box without an icon.
QMessageBox::Icon to_qt(Icon icon)
{
    switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// A message box wide enough for the window manager to show its title whole, and in the
// middle of the screen when the window it belongs to is not on the screen yet (the board
// search at start-up runs before the main window is shown).
class TitledBox final : public QMessageBox {
public:
    // The QMessageBox base sets the window title before this body runs, so title_room measures
    // message_title(). The spacer's row is added below every existing row and spans at least one
    // column.
    TitledBox(rt593::Icon icon, const QString& text, QMessageBox::StandardButtons buttons, QWidget* parent)
        : QMessageBox(to_qt(icon), message_title(), text, buttons, parent)
    {
        setObjectName(QStringLiteral("messageBox"));
        // The box sizes itself from its layout; a row of the title's width holds it open.
        if (auto* grid = qobject_cast<QGridLayout*>(layout()))
            grid->addItem(new QSpacerItem(title_room(*this), 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                          grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);  // takes its final size here
        // A visible owner window keeps Qt's own placement over it.
        const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
        if (owner && owner->isVisible())
            return;
        // A hidden owner still names its screen; without an owner the primary screen is used, and
        // with no screen at all the box stays where Qt put it.
        QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        // For an available area of 1920 by 1040 at the origin and a box of 400 by 150, the centre
        // is (959, 519) and the box lands at (759, 444).
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    }
};

void default_message(QWidget* parent, const QString& text, Icon icon)
{
    TitledBox box(icon, text, QMessageBox::Ok, parent);
    box.exec();
}

bool default_question(QWidget* parent, const QString& text, Icon icon)
{
    TitledBox box(icon, text, QMessageBox::Yes | QMessageBox::No, parent);
    // Yes is the default, so Enter answers Yes.
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

bool default_choice(QWidget* parent, const QString& text, Icon icon, Choice buttons)
{
    // OkCancel gives OK, RetryCancel gives Retry; only that button returns true, and Cancel or
    // Escape return false.
    const bool retry = buttons == Choice::RetryCancel;
    const QMessageBox::StandardButton yes = retry ? QMessageBox::Retry : QMessageBox::Ok;
    TitledBox box(icon, text, yes | QMessageBox::Cancel, parent);
    box.setDefaultButton(yes);
    return box.exec() == yes;
}

SaveAnswer default_save_changes(QWidget* parent, const QString& text)
{
    TitledBox box(Icon::Exclamation, text, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    // Any other result, including Escape and closing the box, both mapped to the Cancel button, is
    // Cancel.
    switch (box.exec()) {
    case QMessageBox::Save: return SaveAnswer::Save;
    case QMessageBox::Discard: return SaveAnswer::Discard;
    default: return SaveAnswer::Cancel;
    }
}

SaveChangesSink& save_changes_sink()
{
    static SaveChangesSink sink;
    return sink;
}

MessageSink& message_sink()
{
    static MessageSink sink;
    return sink;
}

QuestionSink& question_sink()
{
    static QuestionSink sink;
    return sink;
}

ChoiceSink& choice_sink()
{
    static ChoiceSink sink;
    return sink;
}

// The length is passed explicitly, so the view need not end in a null character.
QString from_view(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QString message_title()
{
    return from_view(app_title);
}

int title_room(const QWidget& window)
{
    // Window managers draw titles in a bold font somewhat larger than the application's,
    // beside an icon and up to four buttons, each about as wide as the bar is high.
    QFont font = window.font();
    font.setBold(true);
    // For a 10-point font the title is measured at 12 points, bold. With a title 100 pixels wide
    // and a line height of 20, the room is 100 + 8 × 20 = 260 pixels.
    font.setPointSizeF(font.pointSizeF() * 1.2);
    const QFontMetrics fm(font);
    return fm.horizontalAdvance(window.windowTitle()) + 8 * fm.height();
}

MessageSink set_message_sink(MessageSink sink)
{
    return std::exchange(message_sink(), std::move(sink));
}

QuestionSink set_question_sink(QuestionSink sink)
{
    return std::exchange(question_sink(), std::move(sink));
}

ChoiceSink set_choice_sink(ChoiceSink sink)
{
    return std::exchange(choice_sink(), std::move(sink));
}

SaveChangesSink set_save_changes_sink(SaveChangesSink sink)
{
    return std::exchange(save_changes_sink(), std::move(sink));
}

SaveAnswer ask_save_changes(QWidget* parent, const QString& text)
{
    if (save_changes_sink())
        return save_changes_sink()(parent, text);
    return default_save_changes(parent, text);
}

void show_message(QWidget* parent, const QString& text, Icon icon)
{
    // An installed sink replaces the box entirely; no QMessageBox is built.
    if (message_sink())
        message_sink()(parent, text, icon);
    else
        default_message(parent, text, icon);
}

bool ask_yes_no(QWidget* parent, const QString& text, Icon icon)
{
    if (question_sink())
        return question_sink()(parent, text, icon);
    return default_question(parent, text, icon);
}

bool ask_choice(QWidget* parent, const QString& text, Icon icon, Choice buttons)
{
    if (choice_sink())
        return choice_sink()(parent, text, icon, buttons);
    return default_choice(parent, text, icon, buttons);
}

void MessageBoxPrompt::message(std::string_view text, Icon icon)
{
    // The widget given at construction becomes the owner of every box.
    show_message(parent_, from_view(text), icon);
}

bool MessageBoxPrompt::ask_yes_no(std::string_view text, Icon icon)
{
    // Qualified, because the unqualified name inside the class would find this member itself.
    return rt593::ask_yes_no(parent_, from_view(text), icon);
}

}  // namespace rt593
