// Every message box of the window goes through here, so that the title " RT593" is never
// forgotten and tests can record the messages instead of blocking on a modal box.
#pragma once

#include "table/user_prompt.h"

#include <QString>

#include <functional>
#include <string_view>

class QWidget;

namespace rt593 {

// Shows a modal message with a single OK button.
using MessageSink = std::function<void(QWidget* parent, const QString& text, Icon icon)>;
// Asks a modal Yes/No question; true means Yes.
using QuestionSink = std::function<bool(QWidget* parent, const QString& text, Icon icon)>;

// The two-button boxes other than Yes/No.
enum class Choice { OkCancel, RetryCancel };
// Asks a modal OK/Cancel or Retry/Cancel question; true means OK or Retry.
using ChoiceSink = std::function<bool(QWidget* parent, const QString& text, Icon icon, Choice buttons)>;

// What to do with edits not yet kept anywhere, asked when the window closes.
enum class SaveAnswer { Save, Discard, Cancel };
using SaveChangesSink = std::function<SaveAnswer(QWidget* parent, const QString& text)>;

// Install a replacement (tests); an empty function restores the QMessageBox default.
// Each returns the sink that was installed before.
MessageSink set_message_sink(MessageSink sink);
QuestionSink set_question_sink(QuestionSink sink);
ChoiceSink set_choice_sink(ChoiceSink sink);
SaveChangesSink set_save_changes_sink(SaveChangesSink sink);

void show_message(QWidget* parent, const QString& text, Icon icon = Icon::None);
bool ask_yes_no(QWidget* parent, const QString& text, Icon icon = Icon::Question);
bool ask_choice(QWidget* parent, const QString& text, Icon icon, Choice buttons);
// Save / Discard / Cancel; Escape and closing the box are Cancel.
SaveAnswer ask_save_changes(QWidget* parent, const QString& text);

// The title every box carries.
QString message_title();
// The width a window needs for the window manager to show its title uncut, beside the
// title bar's icon and buttons. Every message box is at least this wide.
int title_room(const QWidget& window);

// Lets the Qt-free rules (settings, files) talk to the user through the same sinks.
class MessageBoxPrompt final : public UserPrompt {
public:
    explicit MessageBoxPrompt(QWidget* parent) : parent_(parent) {}
    void message(std::string_view text, Icon icon) override;
    bool ask_yes_no(std::string_view text, Icon icon) override;

private:
    QWidget* parent_;
};

}  // namespace rt593
