// Shared pieces of the serial link tests: a clock that only moves when waited on and a
// link wired to the in-process simulated board (the operator is the tests' shared one).
#pragma once

#include "link/clock.h"
#include "link/port_directory.h"
#include "link/usb_link.h"
#include "sim/sim_board.h"
#include "sim/sim_serial_port.h"
#include "support/scripted_operator.h"

#include <memory>
#include <string>
#include <vector>

namespace rt593::test {

// Time passes only through wait_ms, so a 5-second timeout costs no real time.
class FakeClock final : public Clock {
public:
    std::int64_t now_ms() override { return t; }
    void delay_us(std::int64_t us) override { t += us / 1000; }
    void wait_ms(std::int64_t ms) override
    {
        ++waits;
        t += ms;
    }
    std::int64_t t = 1'000'000;
    long waits = 0;
};

// Wraps a port to count what the link did with it.
class CountingPort final : public SerialPort {
public:
    CountingPort(std::unique_ptr<SerialPort> inner, int& opens, int& closes)
        : inner_(std::move(inner)), opens_(opens), closes_(closes) {}
    OpenResult open(const std::string& path) override
    {
        ++opens_;
        return inner_->open(path);
    }
    bool close() override
    {
        ++closes_;
        return inner_->close();
    }
    bool is_open() override { return inner_->is_open(); }
    bool flush() override { return inner_->flush(); }
    bool write(std::span<const std::uint8_t> b) override { return inner_->write(b); }
    int bytes_waiting() override { return inner_->bytes_waiting(); }
    int read(std::span<std::uint8_t> out) override { return inner_->read(out); }
    int read_byte() override { return inner_->read_byte(); }

private:
    std::unique_ptr<SerialPort> inner_;
    int& opens_;
    int& closes_;
};

// A link whose board is the in-process simulated board on "sim:".
struct SimLink {
    explicit SimLink(SimImage image = SimImage::Factory, bool paced = false) : board(image)
    {
        SerialDevice sim;
        sim.path = "sim:";
        sim.name = "sim";
        sim.description = std::string(prolific_description);
        ports.ports.push_back(sim);
        LinkHooks hooks;
        hooks.board_state = [this](BoardState s) { states.push_back(s); };
        hooks.timer = [this](bool run) { timer_runs.push_back(run); };
        link = std::make_unique<UsbLink>(
            [this, paced](const std::string& path) -> std::unique_ptr<SerialPort> {
                if (path != "sim:")
                    return nullptr;
                return std::make_unique<CountingPort>(std::make_unique<SimSerialPort>(board, clock, paced), opens, closes);
            },
            ports, clock, op, hooks);
        link->set_board_port("sim:");
    }

    // Everything the board was asked, as frames.
    const std::vector<std::vector<std::uint8_t>>& requests() const { return board.requests(); }

    SimBoard board;
    FakeClock clock;
    ScriptedOperator op;
    ListedPorts ports;
    std::vector<BoardState> states;
    std::vector<bool> timer_runs;
    int opens = 0;
    int closes = 0;
    std::unique_ptr<UsbLink> link;
};

}  // namespace rt593::test
