// The Pager menu's Read, Write and Verfy and Help > Check Firmware: the programming
// window opened modally over the main window, running the link's operations with the
// window's own table, flags and controls.
#pragma once

#include "link/operations.h"
#include "ui/programming_window.h"
#include "ui/gui_operator.h"
#include "ui/window_thread.h"

#include <QPointer>

#include <functional>
#include <memory>

namespace rt593 {

class MainWindow;

class PagerCommands final {
public:
    // `operations_op` (when given) is what the operations talk to instead of `op`, e.g. one
    // that also tells the programming log how a step ended; `step_done` hears every write,
    // verify and series step.
    PagerCommands(MainWindow& form, ProgrammerLink& link, GuiOperator& op, Operator* operations_op = nullptr,
                  std::function<void(const PagerStep&)> step_done = {});
    ~PagerCommands();
    PagerCommands(const PagerCommands&) = delete;
    PagerCommands& operator=(const PagerCommands&) = delete;

    // Plugs the programming window into the Pager menu and Check Firmware into Help.
    void install();

    // The programming window for `action` (0 read, 1 write, 2 verify), shown modally; returns
    // when it has closed. The main window's menu command wraps this with Timer1 and the
    // entry check.
    void run(int action);
    // Help > Check Firmware: reads the version record and shows what it says.
    void check_firmware();

    // The programming window while it is open.
    ProgrammingWindow* window() const { return window_.data(); }
    // Called whenever the open window waits for the user (series mode: after it opened and
    // after every Write click). Tests drive the window from here.
    std::function<void(ProgrammingWindow&)> waiting;
    // Asked before a single write; false: nothing is written (the window ends).
    std::function<bool(const PagerTable&)> confirm_write;

    // The Write button of the series mode, callable directly.
    void write_click();

private:
    void activate();
    void finish();  // the action is over: the window closes
    bool board_found();
    void refresh_after_read(PagerTable& table);
    void refill_after_contrast(PagerTable& table);
    void show_increased_capcode(const CapcodeState& capcodes);
    void show_next_capcode(ProgrammingWindow& w);
    void set_main_window_enabled(bool enabled);
    // The link's work off the window's thread (see window_thread.h).
    void on_bus(const std::function<void()>& work);

    MainWindow& form_;
    ProgrammerLink& link_;
    GuiOperator& op_;
    std::unique_ptr<WindowThreadOperator> window_op_;
    std::unique_ptr<PagerOperations> ops_;
    QPointer<ProgrammingWindow> window_;
};

}  // namespace rt593
