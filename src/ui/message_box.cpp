#include "ui/message_box.h"

#include <QMessageBox>

#include <utility>

namespace rt593 {

namespace {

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

void default_message(QWidget* parent, const QString& text, Icon icon)
{
    QMessageBox box(to_qt(icon), message_title(), text, QMessageBox::Ok, parent);
    box.exec();
}

bool default_question(QWidget* parent, const QString& text, Icon icon)
{
    QMessageBox box(to_qt(icon), message_title(), text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

bool default_choice(QWidget* parent, const QString& text, Icon icon, Choice buttons)
{
    const bool retry = buttons == Choice::RetryCancel;
    const QMessageBox::StandardButton yes = retry ? QMessageBox::Retry : QMessageBox::Ok;
    QMessageBox box(to_qt(icon), message_title(), text, yes | QMessageBox::Cancel, parent);
    box.setDefaultButton(yes);
    return box.exec() == yes;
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

QString from_view(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QString message_title()
{
    return from_view(app_title);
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

void show_message(QWidget* parent, const QString& text, Icon icon)
{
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
    show_message(parent_, from_view(text), icon);
}

bool MessageBoxPrompt::ask_yes_no(std::string_view text, Icon icon)
{
    return rt593::ask_yes_no(parent_, from_view(text), icon);
}

}  // namespace rt593
