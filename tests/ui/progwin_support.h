// A main window with its programmer link, as the program puts them together, over the
// in-process simulated board (or a port path), with every box recorded together with what
// the programming window showed at that moment.
#pragma once

#include "ui_test_support.h"

#include "link/clock.h"

#include <QThread>

#include <atomic>
#include "settings/capcodes.h"
#include "ui/programming_window.h"
#include "ui/gui_operator.h"
#include "ui/pager_commands_link.h"

#include <QColor>
#include <QCoreApplication>
#include <QMap>
#include <QVariant>

#include <deque>
#include <optional>

namespace rt593::test {

// Time moves only when waited on, and every wait on the window's thread lets its events run, so a
// 5-second timeout or a 300 ms read pause costs no real time.
class PumpingClock final : public Clock {
public:
    std::int64_t now_ms() override { return us / 1000; }
    std::int64_t now_us() override { return us; }
    // A bus delay costs at least a microsecond, as on a real counter: a memory busy
    // storing a page is done after so many of them.
    void delay_us(std::int64_t d) override
    {
        us += d > 0 ? d : 1;
        ++(on_window_thread() ? window_thread_delays : other_thread_delays);
    }
    static bool on_window_thread() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }
    void wait_ms(std::int64_t ms) override
    {
        us += ms > 0 ? ms * 1000 : 0;
        // The bus work's own thread just waits; the window's thread lets its events run.
        if (on_window_thread())
            QCoreApplication::processEvents();
    }
    std::atomic<std::int64_t> us = 1'000'000'000;
    // Bus delays, by the thread that waited them: the bus work's own, or the window's.
    std::atomic<long> window_thread_delays = 0;
    std::atomic<long> other_thread_delays = 0;
};

// One message box or question, and the programming window as it was when it came up.
struct Box {
    QString text;
    Icon icon = Icon::None;
    bool question = false;
    bool over_programming_window = false;
    QString status;            // Label1
    int maximum = -1;          // PB1
    QColor bar;
    bool busy = false;
    bool main_window_enabled = true;
};

class BoxLog {
public:
    explicit BoxLog(MainWindow& form);
    ~BoxLog();
    BoxLog(const BoxLog&) = delete;
    BoxLog& operator=(const BoxLog&) = delete;

    std::vector<Box> boxes;
    std::deque<bool> answers;       // Yes/No answers in order, then No
    std::deque<std::optional<QString>> passwords;  // entries in order, then Cancel
    struct Asked {
        QString prompt;
        QString title;
    };
    std::vector<Asked> password_prompts;
    // Runs when a box comes up (e.g. to try closing the programming window).
    std::function<void(const Box&)> on_box;
    PagerCommands* commands = nullptr;

    std::vector<QString> texts() const;

private:
    Box record(QWidget* parent, const QString& text, Icon icon, bool question);

    MainWindow& form_;
    MessageSink old_message_;
    QuestionSink old_question_;
    PasswordSink old_password_;
};

// Values of every check box, combo box and line edit of the window, by objectName.
QMap<QString, QVariant> control_values(QWidget& window);

// The first capcode a table holds, as its box shows it.
std::string first_capcode(const PagerTable& t);

struct ProgWin {
    explicit ProgWin(const AccessSettings& access = {}, BoardOptions options = simulated());
    ~ProgWin();

    static BoardOptions simulated() { return simulated(InterfaceKind::Usb); }
    static BoardOptions simulated(InterfaceKind kind)
    {
        BoardOptions o;
        o.kind = kind;
        o.simulate = std::string();
        return o;
    }

    MainWindow& form() { return *window.form; }
    AppState& st() { return window.form->state(); }
    SimBoard& board() { return *link->board(); }
    SimEeprom& eeprom() { return *link->eeprom(); }
    SimParallelPort& parallel_board() { return *link->parallel_board(); }
    PagerCommands& commands() { return link->commands(); }
    bool start() { return window.start(); }

    TestWindow window;
    std::unique_ptr<WindowLink> link;
    std::unique_ptr<BoxLog> log;
};

}  // namespace rt593::test
