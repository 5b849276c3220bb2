// The serial programmer board: opening its port, the mode exchange, block reads and
// writes of the pager's memory, the board search and the connection monitor.
//
// Every exchange opens the board's port, flushes it, runs and closes it again. All waits go
// through Clock::wait_ms in short slices, so a GUI clock keeps the windows alive.
#pragma once

#include "link/clock.h"
#include "link/frames.h"
#include "link/link_messages.h"
#include "link/operator.h"
#include "link/port_directory.h"
#include "link/programmer_link.h"
#include "link/registry_access.h"
#include "link/serial_port.h"
#include "table/pager_table.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt593 {

// Messages of the serial board, exactly as the user sees them.
inline constexpr std::string_view msg_read_time_out = "Read Time Out!";
inline constexpr std::string_view msg_initial_error = "Programmer Initial Error !";
inline constexpr std::string_view status_connected = "  The Programmed Board Connect !";
inline constexpr std::string_view status_disconnected = "  The Programmed Board Disconnect !";

// Said when a read at wire speed went unanswered and the fixed pause takes over.
inline constexpr std::string_view status_read_pause =
    "No reply at wire speed: reads wait 300 ms for the board from now on";

// Times of the protocol, in milliseconds.
inline constexpr int read_pause_ms = 300;
inline constexpr int read_timeout_ms = 5000;
inline constexpr int write_timeout_ms = 2000;
inline constexpr int resync_timeout_ms = 500;  // mode and identify: "N", then the rest
// How long the connection monitor keeps looking at a port that appeared but could not be
// opened yet: udev hands a new adapter to its group a moment after it appears (root only
// until then), and services that probe new ports hold it for a moment.
inline constexpr int new_port_retry_ms = 5000;
// Slice of every polling wait: short enough to keep windows responsive.
inline constexpr int poll_slice_ms = 1;

// When a block read looks for its reply. The board only fills the program's receive
// queue, so taking the reply the moment it is complete costs the board nothing; a board
// that turns out to need the time gets the fixed pause back through a setting.
enum class ReadPacing {
    // Look at once, take the reply when all its bytes are there; give up 300 + 5000 ms
    // after the request.
    Wire,
    // Wait 300 ms after the request, then look; give up 5000 ms after the pause.
    FixedPause,
};

// What the main window shows about the board (status line `lblMsg` and Pager menu).
enum class BoardState { Connected, Disconnected };

// How the link reaches the main window.
struct LinkHooks {
    // Status line and Pager menu: connected (black, menu enabled) or disconnected (red, disabled).
    std::function<void(BoardState)> board_state;
    // Stops (false) or starts (true) the connection timer `Timer1`.
    std::function<void(bool run)> timer;
};

// One probed candidate of the last board search.
struct ProbeResult {
    SerialDevice device;
    bool opened = false;
    bool answered = false;
    std::string reason;  // why it was passed over
    bool permission_denied = false;
    bool in_use = false;  // another program holds it
};

class UsbLink final : public ProgrammerLink {
public:
    UsbLink(SerialPortFactory factory, PortDirectory& ports, Clock& clock, Operator& op,
            LinkHooks hooks = {});
    ~UsbLink() override;
    UsbLink(const UsbLink&) = delete;
    UsbLink& operator=(const UsbLink&) = delete;

    // Opens `port` and sets 9600 8N1; the port stays open on success.
    bool usb_open_port(const std::string& port);
    // Closes the board's port when it is open.
    void usb_close_port();
    // Reads pager addresses strt..stp into read_buffer() (cells 0..stp, all 0 before).
    bool usb_read_range(int strt, int stp, int block = usb_block_size);
    // Writes cells strt..stp of wri_tbl to the same pager addresses.
    bool usb_write_range(const PagerTable& wri_tbl, int strt, int stp, int block = usb_block_size);
    // Mode "s" with `value`, or with release mode "r" with 0. False when the board did not
    // acknowledge ("Programmer Initial Error !" has then been shown).
    bool usb_board_mode(std::uint8_t value, bool release);
    // Searches the candidate ports; on success board_port() names the board (port closed).
    bool usb_find_board();
    // Forgets the board and shows it as disconnected.
    void mark_board_disconnected();
    // One tick of the connection monitor (Timer1): searches when a port was added, else
    // checks that the board's port is still present; shows and returns the result.
    BoardState monitor_tick();
    // The exit command: releases the board (mode "r") when one is connected.
    void exit_command();
    void wait_ms(int ms) { clock_.wait_ms(ms); }
    // A block read at wire speed that times out is tried once more with the fixed pause,
    // which then stays for the rest of the run (said in the status line).
    void set_read_pacing(ReadPacing pacing) { read_pacing_ = pacing; }
    ReadPacing read_pacing() const { return read_pacing_; }

    // Cells 0..stp of the last read, indexed by pager address.
    const std::vector<std::uint8_t>& read_buffer() const { return read_buffer_; }
    std::vector<std::uint8_t>& read_buffer() { return read_buffer_; }

    // The board's port path; empty when no board is connected.
    const std::string& board_port() const { return board_port_; }
    void set_board_port(std::string path) { board_port_ = std::move(path); }
    int known_port_count() const { return known_port_count_; }
    void set_known_port_count(int n) { known_port_count_ = n; }
    // Set while the main window's start-up searches: the search then drives Timer1 and
    // complains when no board answers.
    bool starting_up = false;

    // Candidate ports for the search: present ports that are communications ports or carry
    // `description`, ports named by the user first; at most 257.
    std::vector<SerialDevice> GetDevInfo(std::string_view description);
    // What each candidate of the last search did (for "ports" listings and diagnostics).
    const std::vector<ProbeResult>& last_search() const { return last_search_; }
    // Why the last usb_open_port failed (e.g. a missing permission and its fix).
    const std::string& last_open_error() const { return last_open_error_; }

    Operator& op() { return op_; }

    // ProgrammerLink: the serial board. Every read goes through read_buffer(); the board is
    // watched by the connection monitor, so an operation does not look for it again.
    InterfaceKind kind() const override { return InterfaceKind::Usb; }
    const LinkTraits& traits() const override;
    bool connect_board(bool at_start_up) override;
    bool board_for_operation() override { return true; }
    std::string board_location() const override { return board_port_; }
    std::vector<SearchReport> last_search_report() const override;
    bool read_cells(int strt, std::span<std::uint8_t> out) override;
    bool read_range(PagerTable& image, int strt, int stp) override;
    bool write_range(const PagerTable& wri_tbl, int strt, int stp) override;
    bool verify_range(const PagerTable& tbl, int strt, int stp) override;
    void park() override {}
    void tick() override { monitor_tick(); }
    void release() override { exit_command(); }
    Clock& clock() override { return clock_; }

private:
    struct LinkFailure {};

    SerialPort* port_for(const std::string& path);
    SerialPort* port();
    bool port_is_open();
    // Opens the board's port unless it is open, then flushes; false when the flush failed.
    bool open_transfer();
    bool wait_for_byte(std::uint8_t wanted, int timeout_ms);
    bool wait_for_bytes(int count, int timeout_ms);
    bool poll_for(SerialPort& p, int count, int timeout_ms);
    std::vector<std::uint8_t> read_exactly(SerialPort& p, int count);
    std::optional<std::vector<std::uint8_t>> take_reply(SerialPort& p, int count, std::uint8_t cls, std::uint8_t op,
                                                        int timeout_ms);
    bool port_vanished(SerialPort& p);
    void link_failure(std::string_view message);
    bool probe(const SerialDevice& device, ProbeResult& result);
    int count_present_ports(std::vector<RegistryValue>* values = nullptr);
    void show_board_state(BoardState s);
    void run_timer(bool run);

    SerialPortFactory factory_;
    PortDirectory& ports_;
    RegistryAccess registry_;
    Clock& clock_;
    Operator& op_;
    LinkHooks hooks_;

    std::unique_ptr<SerialPort> port_;
    std::string port_path_;  // which path port_ was made for
    std::string board_port_;
    int known_port_count_ = 0;
    std::vector<std::uint8_t> read_buffer_;
    std::vector<SerialDevice> last_candidates_;
    std::vector<MissingPort> last_missing_;
    std::vector<ProbeResult> last_search_;
    std::string last_open_error_;
    bool last_open_denied_ = false;
    bool last_open_in_use_ = false;
    ReadPacing read_pacing_ = ReadPacing::Wire;
    // Until when the monitor searches again for a new port it could not open yet.
    std::optional<std::int64_t> retry_new_port_until_;
};

}  // namespace rt593
