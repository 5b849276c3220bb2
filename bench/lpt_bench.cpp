// Reads, writes and compares a whole pager through the parallel-port link against the
// simulated board, on the real clock (busy-wait bus delays, real 10 ms page pauses), and
// prints each time beside its floor: the bus delays alone (19 per byte read, 27 per byte
// written) plus, for a write, 255 page pauses of 10 ms. The goal is at most 1.10 x the
// floor. A second floor counts every wait the link really makes (the address phase of
// every page, the resting state's 100 ms): what is left above it is the code and the
// clock. It also prints what the bus code itself costs at a delay of 0, in bytes per
// second.
//
//   lpt_bench [--delay US] [--runs N]
#include "quiet_operator.h"

#include "link/clock.h"
#include "link/lpt_link.h"
#include "sim/sim_board.h"
#include "sim/sim_eeprom.h"
#include "sim/sim_parallel_port.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>

namespace {

using namespace rt593;


// The real clock, counting what is asked of it. With `pauses` off the page pause and the
// resting state's wait cost nothing: what is left is the bus code.
class CountingClock final : public Clock {
public:
    explicit CountingClock(bool pauses) : pauses_(pauses) {}
    std::int64_t now_ms() override { return inner.now_ms(); }
    std::int64_t now_us() override { return inner.now_us(); }
    void delay_us(std::int64_t us) override
    {
        ++delays;
        inner.delay_us(us);
    }
    void sleep_ms(std::int64_t ms) override
    {
        waited_ms += ms;
        if (pauses_)
            inner.sleep_ms(ms);
    }
    void wait_ms(std::int64_t ms) override
    {
        waited_ms += ms;
        if (pauses_)
            inner.wait_ms(ms);
    }
    void reset() { delays = waited_ms = 0; }
    SteadyClock inner;
    long delays = 0;
    long waited_ms = 0;

private:
    bool pauses_;
};

struct Board {
    explicit Board(Clock& clock, std::uint32_t delay, std::int64_t write_cycle_us)
        : eeprom(SimBoard(SimImage::Factory).memory(), clock), port(eeprom), link(port, clock, op)
    {
        eeprom.write_cycle_us = write_cycle_us;
        if (!link.lpt_find_board()) {
            std::fprintf(stderr, "lpt_bench: the simulated board was not found\n");
            std::exit(1);
        }
        link.set_bit_delay_us(delay);
    }
    QuietOperator op;
    SimEeprom eeprom;
    SimParallelPort port;
    LptLink link;
};

double seconds(const std::function<bool()>& work, const char* name, const QuietOperator& op, CountingClock& clock)
{
    clock.reset();
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = work();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!ok) {
        std::fprintf(stderr, "lpt_bench: %s failed: %s\n", name, op.last.c_str());
        std::exit(1);
    }
    return s;
}

PagerTable pattern()
{
    PagerTable t;
    for (int i = 0; i < tbl_size; ++i)
        t[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return t;
}

}  // namespace

int main(int argc, char** argv)
{
    std::uint32_t delay = 30;
    int runs = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--delay" && i + 1 < argc) {
            delay = static_cast<std::uint32_t>(std::atoi(argv[++i]));
        } else if (a == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else {
            std::cerr << "usage: lpt_bench [--delay US] [--runs N]\n";
            return 2;
        }
    }
    if (!SteadyClock::has_high_resolution_counter())
        std::printf("note: no high-resolution counter; every delay is the calibrated spin\n");

    constexpr double bytes = tbl_size;
    const double read_floor = bytes * 19 * delay / 1e6;
    const double write_floor = bytes * 27 * delay / 1e6 + (tbl_size / eeprom_page_size - 1) * 0.010;
    std::printf("bit_delay_us %u, simulated board, %d run(s); goal: at most 1.10 x the floor\n", delay, runs);
    std::printf("%-8s %9s %9s %7s   %9s %9s %7s\n", "", "time", "floor", "ratio", "delays", "all waits", "ratio");

    CountingClock clock(true);
    auto line = [&](const char* name, double t, double floor) {
        const double waits = static_cast<double>(clock.delays) * delay / 1e6 + static_cast<double>(clock.waited_ms) / 1e3;
        std::printf("%-8s %8.3fs %8.3fs %7.3f   %9ld %8.3fs %7.3f\n", name, t, floor, t / floor, clock.delays, waits,
                    t / waits);
    };
    for (int run = 0; run < runs; ++run) {
        Board board(clock, delay, 5000);
        PagerTable image = pattern();
        PagerTable into;
        const double w = seconds([&] { return board.link.lpt_write_pages(image, 0, tbl_last); }, "write", board.op, clock);
        line("write", w, write_floor);
        const double r = seconds([&] { return board.link.lpt_read_pages(into, 0, tbl_last); }, "read", board.op, clock);
        line("read", r, read_floor);
        const double c = seconds([&] { return board.link.lpt_compare(image, 0, tbl_last); }, "compare", board.op, clock);
        line("compare", c, read_floor);
        if (into != image) {
            std::fprintf(stderr, "lpt_bench: the read gave other bytes than were written\n");
            return 1;
        }
    }

    // The bus code alone: no delay, no pause or wait, a memory that stores at once.
    CountingClock fast(false);
    Board bare(fast, 0, 0);
    PagerTable image = pattern();
    PagerTable into;
    const double w0 = seconds([&] { return bare.link.lpt_write_pages(image, 0, tbl_last); }, "write", bare.op, fast);
    const double r0 = seconds([&] { return bare.link.lpt_read_pages(into, 0, tbl_last); }, "read", bare.op, fast);
    const double c0 = seconds([&] { return bare.link.lpt_compare(image, 0, tbl_last); }, "compare", bare.op, fast);
    std::printf("bus code at delay 0: read %.0f bytes/s, write %.0f bytes/s, compare %.0f bytes/s\n", bytes / r0,
                bytes / w0, bytes / c0);
    return 0;
}
