// `--bus-trace FILE.vcd`: the two lines of the parallel-port board's bus as a Value Change
// Dump, for people debugging a board with PulseView/sigrok or GTKWave. It wraps the port:
// every value written to a data register becomes the clock and data levels the program
// drives (the board inverts the register bits, so 1 in the register is a low line).
//
// SDA is the line as the bus carries it: low when the program or the memory pulls it low.
// The memory's side is seen only where the program reads the line (status bit 3); the
// memory changes its side only while the clock is low, so what a read shows holds from the
// clock's last falling edge on. Each clock period is therefore written once it is over,
// with the memory's level from its falling edge, and an I2C decoder reads acknowledges and
// the bytes read as the memory sent them. Timestamps are microseconds from the start of
// the trace.
//
// The pager's secrets (the read/write password and the manual-write password): while the
// bus carries one of their cells, SDA shows as unknown (x); the clock stays visible.
#pragma once

#include "link/clock.h"
#include "link/port_io.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt593 {

// Whether a pager cell holds part of a password: what no trace may show.
bool secret_cell(int address);

class BusTrace final : public PortIO {
public:
    // Creates the file (owner-only, never through a symbolic link); nullptr with `error` set.
    static std::unique_ptr<BusTrace> create(const std::string& path, PortIO& inner, Clock& clock, std::string& error);
    ~BusTrace() override;
    BusTrace(const BusTrace&) = delete;
    BusTrace& operator=(const BusTrace&) = delete;

    std::uint8_t in(std::uint16_t address) override;
    void out(std::uint16_t address, std::uint8_t value) override;
    std::vector<std::uint16_t> named_bases() const override { return inner_.named_bases(); }
    std::vector<std::uint16_t> reported_bases() const override { return inner_.reported_bases(); }
    std::string describe(std::uint16_t base) const override { return inner_.describe(base); }
    std::string problem() const override { return inner_.problem(); }
    void carrying(std::optional<int> address) override;

private:
    // The program's side of the lines at one moment of the clock period being recorded.
    struct Moment {
        std::int64_t t;
        std::optional<bool> scl;      // nullopt: not driven yet
        std::optional<bool> sda_low;  // the program pulls the data line low
        bool masked;
    };

    BusTrace(std::FILE* file, PortIO& inner, Clock& clock);
    void header();
    std::int64_t now();
    void note(std::int64_t t);
    // Writes the clock period noted so far, with the memory's level as read in it.
    void flush();
    void show(std::int64_t t, char id, std::optional<bool>& shown, std::optional<bool> value);
    void stamp(std::int64_t t);

    std::FILE* file_;
    PortIO& inner_;
    Clock& clock_;
    std::int64_t start_us_;
    std::int64_t stamped_us_ = -1;
    std::int64_t last_us_ = 0;
    std::optional<std::uint16_t> data_port_;  // the register last written
    // The program's side now.
    std::optional<bool> scl_;
    std::optional<bool> sda_low_;
    bool masked_ = false;
    // The clock period since the last falling edge, and what the memory did in it: pulls
    // the line low (true), leaves it (false), not seen (nullopt); seen while a secret
    // passed (then it shows nowhere).
    std::vector<Moment> period_;
    std::optional<bool> memory_low_;
    bool memory_seen_masked_ = false;
    std::optional<bool> scl_shown_;
    std::optional<bool> sda_shown_;
};

}  // namespace rt593
