// The programmer link of the main window, put together from the command line: the board
// the program was started for (an explicit port first, or the built-in simulated board of
// --simulate), a clock whose waits let window events run, the operator of message boxes
// and programming window, the connection monitor and the Pager commands.
#pragma once

#include "boards/board_setup.h"
#include "link/clock.h"
#include "production/step_log.h"
#include "ui/gui_operator.h"
#include "ui/pager_commands.h"

#include <QPointer>
#include <QString>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace rt593 {

class MainWindow;

// Splits "--simulate" / "--simulate=IMAGE" out of the arguments (QCommandLineParser has no
// optional values); what is left goes to the parser.
QStringList take_simulate_option(const QStringList& arguments, std::optional<std::string>& simulate);

// A clock whose waits let the window's events run, in slices short enough that the event
// loop is never held for long.
std::unique_ptr<Clock> window_clock();

class WindowLink {
public:
    // `clock`: nullptr for window_clock().
    WindowLink(MainWindow& form, const BoardOptions& options, std::unique_ptr<Clock> clock = nullptr);
    ~WindowLink();
    WindowLink(const WindowLink&) = delete;
    WindowLink& operator=(const WindowLink&) = delete;

    // False when the options could not be used (error() says why).
    bool ok() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }

    // The board of this program; only valid while has_link().
    bool has_link() const { return setup_->link() != nullptr; }
    ProgrammerLink& link() { return *setup_->link(); }
    GuiOperator& op() { return op_; }
    PagerCommands& commands() { return *commands_; }
    Clock& clock() { return *clock_; }
    // The simulated serial board of --simulate, or nullptr.
    SimBoard* board() { return setup_->serial_board(); }
    // The simulated parallel-port board of --simulate and its memory, or nullptr.
    SimParallelPort* parallel_board() { return setup_->parallel_board(); }
    SimEeprom* eeprom() { return setup_->eeprom(); }

    // Every write, verify and series step is added to the log at `file` from now on
    // (`make_folder` for the default in the user's data folder). A log that cannot be
    // written is said once, in a message box; the pagers are programmed all the same.
    void set_programming_log(const std::filesystem::path& file, bool make_folder);
    const ProgrammingLog* programming_log() const { return log_.get(); }
    // The steps go to `registry` too, and a single write of a capcode a pager already
    // holds asks first. A registry that cannot be read refuses the write.
    void set_registry(std::shared_ptr<CapcodeRegistry> registry, std::string station);

private:
    std::unique_ptr<Clock> clock_;
    GuiOperator op_;
    // What the link and the operations talk to: the operator, with the last message kept
    // for the log.
    MessageTap tap_{op_};
    // The same, answered on the window's thread when the link calls from the bus work's.
    std::unique_ptr<WindowThreadOperator> link_op_;
    std::unique_ptr<ProgrammingLog> log_;
    std::unique_ptr<StepLogger> step_log_;
    std::unique_ptr<BoardSetup> setup_;
    std::unique_ptr<PagerCommands> commands_;
    QPointer<MainWindow> form_;
    std::string last_port_;  // where the board was last seen, for the log
    QString error_;
};

}  // namespace rt593
