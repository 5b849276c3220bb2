// The programmer link of the main window, put together from the command line: the
// machine's serial ports (an explicit --port first), optionally the built-in simulated
// board (--simulate), a clock whose waits let window events run, the operator of message
// boxes and programming window, the connection monitor and the Pager commands.
#pragma once

#include "link/clock.h"
#include "link/port_directory.h"
#include "link/usb_link.h"
#include "sim/sim_board.h"
#include "ui/gui_operator.h"
#include "ui/pager_commands.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <string>

namespace rt593 {

class MainWindow;

struct BoardOptions {
    std::optional<std::string> port;      // --port PATH: tried before every other port
    // --simulate[=IMAGE]: "" or "factory", "erased", or a 4096-byte table file.
    std::optional<std::string> simulate;
    bool paced = false;                   // the simulated line runs at 9600 baud
};

// The help line of --simulate, shared by the programs that take it.
inline constexpr const char* simulate_help =
    "Use the built-in simulated board; IMAGE is factory (default), erased, or a 4096-byte table file.";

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

    UsbLink& link() { return *link_; }
    GuiOperator& op() { return op_; }
    PagerCommands& commands() { return *commands_; }
    SystemPortDirectory& ports() { return ports_; }
    Clock& clock() { return *clock_; }
    // The simulated board of --simulate, or nullptr.
    SimBoard* board() { return board_.get(); }

private:
    std::unique_ptr<Clock> clock_;
    SystemPortDirectory ports_;
    std::unique_ptr<SimBoard> board_;
    GuiOperator op_;
    std::unique_ptr<UsbLink> link_;
    std::unique_ptr<PagerCommands> commands_;
    QPointer<MainWindow> form_;
    QString error_;
};

}  // namespace rt593
