// The programmer link of the main window, put together from the command line: the board
// the program was started for (an explicit port first, or the built-in simulated board of
// --simulate), a clock whose waits let window events run, the operator of message boxes
// and programming window, the connection monitor and the Pager commands.
#pragma once

#include "boards/board_setup.h"
#include "link/clock.h"
#include "ui/gui_operator.h"
#include "ui/pager_commands.h"

#include <QPointer>
#include <QString>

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

private:
    std::unique_ptr<Clock> clock_;
    GuiOperator op_;
    std::unique_ptr<BoardSetup> setup_;
    std::unique_ptr<PagerCommands> commands_;
    QPointer<MainWindow> form_;
    QString error_;
};

}  // namespace rt593
