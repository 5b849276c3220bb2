/*
 * Test helpers for the programming window. BoxLog swaps the global message, question and password
 * sinks for recorders while it lives, and ProgWin builds the window, its board link and a BoxLog
 * wired to the link's commands. Each recorded box keeps the main window's enabled state and, while
 * a programming window is open, that window's status, bar and busy state. Questions take their
 * answers from answers and password prompts from passwords, front first.
 */
#include "progwin_support.h"

#include "production/step_log.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QTimer>

namespace rt593::test {

BoxLog::BoxLog(MainWindow& form) : form_(form)
{
    // The previous sinks are kept so that the destructor can put them back.
    old_message_ = set_message_sink([this](QWidget* parent, const QString& text, Icon icon) {
        const Box b = record(parent, text, icon, false);
        if (on_box)
            on_box(b);
    });
    old_question_ = set_question_sink([this](QWidget* parent, const QString& text, Icon icon) {
        const Box b = record(parent, text, icon, true);
        if (on_box)
            on_box(b);
        // With no answer queued, the question gets false, that is no.
        if (answers.empty())
            return false;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    });
    old_password_ = set_password_sink([this](QWidget*, const QString& prompt, const QString& title) {
        password_prompts.push_back({prompt, title});
        // With no password queued, the prompt returns no value.
        if (passwords.empty())
            return std::optional<QString>();
        auto entry = passwords.front();
        passwords.pop_front();
        return entry;
    });
}

BoxLog::~BoxLog()
{
    set_message_sink(old_message_);
    set_question_sink(old_question_);
    set_password_sink(old_password_);
}

Box BoxLog::record(QWidget* parent, const QString& text, Icon icon, bool question)
{
    Box b;
    b.text = text;
    b.icon = icon;
    b.question = question;
    b.main_window_enabled = form_.centralWidget()->isEnabled() && form_.menuBar()->isEnabled();
    // commands stays null until ProgWin sets it, and window() is null when no programming window
    // is open. In either case the box keeps Box's defaults for these fields.
    if (ProgrammingWindow* w = commands ? commands->window() : nullptr) {
        b.over_programming_window = parent == w;
        b.status = w->Label1->text();
        b.maximum = w->PB1->maximum();
        b.bar = w->bar_colour();
        b.busy = w->busy();
    }
    boxes.push_back(b);
    return b;
}

std::vector<QString> BoxLog::texts() const
{
    std::vector<QString> out;
    for (const Box& b : boxes)
        out.push_back(b.text);
    return out;
}

QMap<QString, QVariant> control_values(QWidget& window)
{
    QMap<QString, QVariant> out;
    // Keys are object names, so widgets that share a name keep only the last value inserted: line
    // edits overwrite combo boxes, which overwrite check boxes.
    for (auto* c : window.findChildren<QCheckBox*>())
        out.insert(c->objectName(), c->isChecked());
    for (auto* c : window.findChildren<QComboBox*>())
        out.insert(c->objectName(), c->currentIndex());
    for (auto* c : window.findChildren<QLineEdit*>())
        out.insert(c->objectName(), c->text());
    return out;
}

std::string first_capcode(const PagerTable& t)
{
    return first_capcode_text(t);
}

ProgWin::ProgWin(const AccessSettings& access, BoardOptions options) : window(access, options.kind)
{
    // Only a simulated board gets a PumpingClock; a real port is given no clock from here.
    const bool pumped = options.simulate.has_value();
    link = std::make_unique<WindowLink>(form(), options, pumped ? std::make_unique<PumpingClock>() : nullptr);
    log = std::make_unique<BoxLog>(form());
    log->commands = &link->commands();
}

ProgWin::~ProgWin()
{
    // The log is reset first so the earlier sinks are back before the window is torn down.
    // Stopping Timer1 keeps its tick from firing during the rest of the teardown.
    log.reset();
    form().Timer1->stop();
}

}  // namespace rt593::test
