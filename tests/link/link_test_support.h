// Shared pieces of the serial link tests: a clock that only moves when waited on, an
// operator that records every call, and a link wired to the in-process simulated board.
#pragma once

#include "link/clock.h"
#include "link/operator.h"
#include "link/port_directory.h"
#include "link/usb_link.h"
#include "sim/sim_board.h"
#include "sim/sim_serial_port.h"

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

struct Shown {
    std::string text;
    Icon icon;
    bool operator==(const Shown&) const = default;
};

class RecordingOperator final : public Operator {
public:
    void message(std::string_view text, Icon icon) override { messages.push_back({std::string(text), icon}); }
    bool ask_yes_no(std::string_view text, Icon icon) override
    {
        messages.push_back({std::string(text), icon});
        return yes;
    }
    std::optional<std::string> ask_password(std::string_view, std::string_view) override { return std::nullopt; }
    void progress_maximum(int m) override { maximum = m; }
    void progress_position(int p) override { positions.push_back(p); }
    void progress_colour(BarColour c) override { colour = c; }
    void status(std::string_view text) override { statuses.emplace_back(text); }

    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (const auto& m : messages)
            out.push_back(m.text);
        return out;
    }

    bool yes = false;
    std::vector<Shown> messages;
    int maximum = -1;
    std::vector<int> positions;
    std::optional<BarColour> colour;
    std::vector<std::string> statuses;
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
    RecordingOperator op;
    ListedPorts ports;
    std::vector<BoardState> states;
    std::vector<bool> timer_runs;
    int opens = 0;
    int closes = 0;
    std::unique_ptr<UsbLink> link;
};

}  // namespace rt593::test
