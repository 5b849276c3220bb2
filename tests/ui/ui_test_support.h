// Shared pieces of the window tests: the one QApplication of the test program and a
// recorder that stands in for every message box.
#pragma once

#include "ui/app_state.h"
#include "ui/binding.h"
#include "ui/main_window.h"
#include "ui/message_box.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QString>
#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace rt593::test {

// The test program's QApplication, created on first use (offscreen under ctest).
QApplication& app();

// Lets pending events run (posted events, deferred deletes, timers already due).
void pump_events();

// Writes `bytes` to `path`, replacing it; false when that failed.
bool write_bytes(const QString& path, const QByteArray& bytes);
QByteArray read_bytes(const QString& path);

// Input as a user gives it, on a shown window. A widget the user cannot reach (not
// visible, or disabled) gets nothing and the answer is false.
// A mouse click on the box's indicator.
bool click_box(QCheckBox* box);
// The keyboard: Alt+Down opens the list, Home and Down move to `position`, Return chooses.
bool choose_entry(QComboBox* list, int position);

struct RecordedBox {
    QString text;
    Icon icon;
    bool question;
    // The buttons of a question other than Yes/No (OK/Cancel, Retry/Cancel).
    std::optional<Choice> choice;
};

// While alive, message boxes and questions are recorded instead of shown. Questions take
// their answers from `answers` in order (Yes, OK and Retry are true), then
// `default_answer`; `on_question` runs before each is answered.
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    std::vector<RecordedBox> boxes;
    std::deque<bool> answers;
    bool default_answer = false;
    std::function<void(const RecordedBox&)> on_question;

    std::vector<QString> texts() const;
    void clear() { boxes.clear(); }

private:
    bool answer(const RecordedBox& box);

    MessageSink old_message_;
    QuestionSink old_question_;
    ChoiceSink old_choice_;
};

// A main window in a fresh program folder, its binding attached, with the password
// dialog and the board search answered by the test (level 0, board found).
struct TestWindow {
    explicit TestWindow(const AccessSettings& access = {}, InterfaceKind interface_kind = InterfaceKind::Usb,
                        bool with_binding = true);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    // Runs after the binding built its controls and before the layout capture.
    void also_build(std::function<void(MainWindow&)> extra);
    // Start-up, then shows the window; false when start-up said the program ends.
    bool start(bool show = true);
    QString folder_file(const QString& name) const;
    // Resizes so that the window's inner area becomes w x h, and lets the resize happen.
    void resize_inner(int w, int h);
    template <class W>
    W* find(const QString& name) const
    {
        return form->findChild<W*>(name);
    }

    QTemporaryDir dir;
    std::unique_ptr<MainWindow> form;
    std::unique_ptr<Binding> binding;
};

}  // namespace rt593::test
