// The simulated board served on a pseudo-terminal, so that programs reach it through their
// real serial port code: open the slave path like any serial device.
#pragma once

#include "sim/sim_board.h"
#include "sim/wire_line.h"

#include <atomic>
#include <functional>
#include <string>

namespace rt593 {

class PtyBoard {
public:
    // `wire` paces both directions at 9600 baud, 1.04 ms a byte.
    explicit PtyBoard(SimBoard& board, bool wire = false);
    ~PtyBoard();
    PtyBoard(const PtyBoard&) = delete;
    PtyBoard& operator=(const PtyBoard&) = delete;

    // Creates the pseudo-terminal in raw mode; false with `error` set when it cannot.
    bool open(std::string& error);
    // The path a program opens, e.g. "/dev/pts/3".
    const std::string& slave_path() const { return slave_path_; }

    // Answers frames until stop() is called or the board hangs up (the terminal is then
    // gone, as a pulled adapter is). Returns true when it ended by a hang-up.
    bool serve();
    // Ends serve(); safe from another thread and from a signal handler.
    void stop();

private:
    void send_paced(const std::vector<std::uint8_t>& reply, double request_in_us);
    void close_all();

    SimBoard& board_;
    WireLine line_;
    int master_ = -1;
    int slave_ = -1;  // held open so the line stays up between the program's opens
    int wake_[2] = {-1, -1};
    std::string slave_path_;
    std::atomic<bool> stop_{false};
};

}  // namespace rt593
