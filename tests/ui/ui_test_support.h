// Shared pieces of the window tests: the one QApplication of the test program and a
// recorder that stands in for every message box.
#pragma once

#include "ui/message_box.h"

#include <QApplication>
#include <QString>

#include <deque>
#include <vector>

namespace rt593::test {

// The test program's QApplication, created on first use (offscreen under ctest).
QApplication& app();

// Lets pending events run (posted events, deferred deletes, timers already due).
void pump_events();

struct RecordedBox {
    QString text;
    Icon icon;
    bool question;
};

// While alive, message boxes and questions are recorded instead of shown. Questions take
// their answers from `answers` in order, then `default_answer`.
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    std::vector<RecordedBox> boxes;
    std::deque<bool> answers;
    bool default_answer = false;

    std::vector<QString> texts() const;
    void clear() { boxes.clear(); }

private:
    MessageSink old_message_;
    QuestionSink old_question_;
};

}  // namespace rt593::test
