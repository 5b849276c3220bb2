// `--bus-trace FILE.vcd`: the two lines of the parallel-port board's bus as a Value Change
// Dump, for people debugging a board with PulseView/sigrok or GTKWave. It wraps the port:
// every value written to a data register becomes the clock and data levels on the wire
// (the board inverts the register bits, so 1 in the register is a low line), and every
// status read adds the data level the program saw, which is where the memory's
// acknowledges and data bits show. Timestamps are microseconds from the start of the trace.
//
// The pager's own read/write password is a secret: while the bus carries one of its six
// cells, both data signals show as unknown (x); the clock stays visible.
#pragma once

#include "link/clock.h"
#include "link/port_io.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace rt593 {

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
    std::string describe(std::uint16_t base) const override { return inner_.describe(base); }
    std::string problem() const override { return inner_.problem(); }
    void carrying(std::optional<int> address) override;

private:
    BusTrace(std::FILE* file, PortIO& inner, Clock& clock);
    void header();
    // Writes a signal's new value when it differs from the one written last (nullopt: x).
    void show(char id, std::optional<bool>& shown, std::optional<bool> value);
    void show_data();
    void stamp();

    std::FILE* file_;
    PortIO& inner_;
    Clock& clock_;
    std::int64_t start_us_;
    std::int64_t stamped_us_ = -1;
    std::optional<std::uint16_t> data_port_;  // the register last written
    bool masked_ = false;
    // The levels as they are, and as the file shows them last.
    std::optional<bool> sda_level_;
    std::optional<bool> sda_read_level_;
    std::optional<bool> scl_shown_;
    std::optional<bool> sda_shown_;
    std::optional<bool> sda_read_shown_;
};

}  // namespace rt593
