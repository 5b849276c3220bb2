// Which programmer board a run talks to, put together once where a program starts: the
// interface kind (serial or parallel-port board), the ports to try first, the simulated
// board of --simulate, and what wraps the serial port (the command line's frame trace).
// Nothing after this point asks which kind of board it is: it holds a ProgrammerLink.
#pragma once

#include "link/bus_trace.h"
#include "link/clock.h"
#include "link/operator.h"
#include "link/port_io.h"
#include "link/port_directory.h"
#include "link/programmer_link.h"
#include "link/serial_port.h"
#include "link/usb_link.h"
#include "sim/sim_board.h"
#include "sim/sim_eeprom.h"
#include "sim/sim_parallel_port.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace rt593 {

struct BoardOptions {
    InterfaceKind kind = InterfaceKind::Usb;
    std::optional<std::string> port;      // --port PATH: the serial port tried before every other
    std::optional<std::string> lpt;       // --lpt /dev/parportN: the parallel port searched first
    std::optional<std::string> bus_trace;  // --bus-trace FILE.vcd: the parallel-port bus as a VCD
    // --simulate[=IMAGE]: "" or "factory", "erased", or a 4096-byte table file.
    std::optional<std::string> simulate;
    bool paced = false;                   // the simulated serial line runs at 9600 baud
    // Block reads wait a fixed 300 ms before they look for the reply (for a board that
    // needs it); otherwise they take the reply the moment it is complete.
    bool fixed_read_pause = false;
    // The parallel-port board: page reads with an address phase each, and a fixed 10 ms
    // pause after each page written (otherwise one-pass reads and polled page writes).
    bool paged_read = false;
    bool fixed_write_pause = false;
    // One of several boards programmed at once: the search tries this board's port (or
    // its simulated board) only, never a port another board's thread may be using.
    bool only_named_port = false;
};

// The help line of --simulate, shared by the programs that take it.
inline constexpr const char* simulate_help =
    "Use the built-in simulated board; IMAGE is factory (default), erased, or a 4096-byte table file.";

// The pager memory a simulated board starts with; nullopt (with `error`) when IMAGE is
// neither a known name nor a 4096-byte file.
std::optional<PagerTable> simulated_memory(const std::string& image, std::string& error);

// Wraps the serial port factory (e.g. to trace every frame).
using SerialWrap = std::function<SerialPortFactory(SerialPortFactory)>;

class BoardSetup {
public:
    BoardSetup(const BoardOptions& options, Clock& clock, Operator& op, LinkHooks hooks = {},
               SerialWrap wrap_serial = {});
    ~BoardSetup();
    BoardSetup(const BoardSetup&) = delete;
    BoardSetup& operator=(const BoardSetup&) = delete;

    // False when the options could not be used; error() says why.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    InterfaceKind kind() const { return kind_; }
    // The link of this run; nullptr when this kind of board cannot be reached here.
    ProgrammerLink* link() { return link_.get(); }
    // The simulated serial board of --simulate, or nullptr.
    SimBoard* serial_board() { return serial_board_.get(); }
    // The simulated parallel-port board of --simulate and its memory, or nullptr.
    SimParallelPort* parallel_board() { return parallel_board_.get(); }
    SimEeprom* eeprom() { return eeprom_.get(); }
    SystemPortDirectory& serial_ports() { return serial_ports_; }

private:
    InterfaceKind kind_;
    SystemPortDirectory serial_ports_;
    std::unique_ptr<PortDirectory> search_ports_;  // the ports the search sees, when narrowed
    std::unique_ptr<SimBoard> serial_board_;
    std::unique_ptr<SimEeprom> eeprom_;
    std::unique_ptr<SimParallelPort> parallel_board_;
    std::unique_ptr<PortIO> port_io_;
    std::unique_ptr<BusTrace> bus_trace_;
    std::unique_ptr<ProgrammerLink> link_;
    std::string error_;
};

}  // namespace rt593
