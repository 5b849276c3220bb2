// The simulated board reached as a serial port, in-process. With pacing on, bytes travel
// at 9600 baud (1.04 ms a byte) by the given clock, both ways.
#pragma once

#include "link/clock.h"
#include "link/serial_port.h"
#include "sim/sim_board.h"
#include "sim/wire_line.h"

#include <deque>

namespace rt593 {

class SimSerialPort final : public SerialPort {
public:
    SimSerialPort(SimBoard& board, Clock& clock, bool paced = false)
        : board_(board), clock_(clock), line_(paced) {}

    OpenResult open(const std::string& path) override;
    bool close() override;
    bool is_open() override;
    bool flush() override;
    bool write(std::span<const std::uint8_t> bytes) override;
    int bytes_waiting() override;
    int read(std::span<std::uint8_t> out) override;
    int read_byte() override;

private:
    struct InFlight {
        std::uint8_t byte;
        double arrives_us;
    };
    bool usable() { return open_ && board_.plugged(); }
    int arrived();

    SimBoard& board_;
    Clock& clock_;
    WireLine line_;
    bool open_ = false;
    std::deque<InFlight> rx_;
};

}  // namespace rt593
