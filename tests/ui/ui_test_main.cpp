#include "ui_test_support.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

namespace rt593::test {

QApplication& app()
{
    // Never destroyed: widgets of static fixtures may outlive a static QApplication.
    static QApplication* instance = [] {
        static int argc = 1;
        static char name[] = "rt593-ui-tests";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return *instance;
}

void pump_events()
{
    app();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

MessageRecorder::MessageRecorder()
{
    old_message_ = set_message_sink([this](QWidget*, const QString& text, Icon icon) {
        boxes.push_back({text, icon, false});
    });
    old_question_ = set_question_sink([this](QWidget*, const QString& text, Icon icon) {
        boxes.push_back({text, icon, true});
        if (answers.empty())
            return default_answer;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    });
}

MessageRecorder::~MessageRecorder()
{
    set_message_sink(old_message_);
    set_question_sink(old_question_);
}

std::vector<QString> MessageRecorder::texts() const
{
    std::vector<QString> out;
    for (const auto& b : boxes)
        out.push_back(b.text);
    return out;
}

namespace {

class AppEnvironment : public ::testing::Environment {
public:
    void SetUp() override { app(); }
};

[[maybe_unused]] ::testing::Environment* const app_environment =
    ::testing::AddGlobalTestEnvironment(new AppEnvironment);

}  // namespace

}  // namespace rt593::test
