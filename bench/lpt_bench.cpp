// Reads, writes (+ verify) and compares a whole pager through the parallel-port link
// against the simulated board on the real clock (busy-wait bus delays, the memory's write
// cycle of 5 ms in real time), in both protocols:
//
//   link      what the link does by default: one-pass reads, page writes that poll until
//             the memory has stored the page
//   paged     page reads (an address phase per 16-byte page) and a fixed 10 ms pause
//             after every page written (--paged-read --fixed-write-pause)
//
// Each time is printed beside its floor, counted from the bus protocol that run used: the
// bus delays of every START, STOP and byte it sends (3, 3, 27 per byte written, 19 per
// byte read) times the delay, plus for a write either the memory's write cycle after
// every page (polling cannot end before the memory is done) or the fixed pauses. What is
// above the floor is the code, the clock and the polling's granularity. CPU time is the
// process's for that transfer. The last lines compare the two protocols in the same run.
//
//   lpt_bench [--delay US]... [--runs N]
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
#include <ctime>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace rt593;

constexpr std::int64_t write_cycle_us = 5000;  // the simulated memory's, as a 24LC32A's tWR
constexpr int pages = tbl_size / eeprom_page_size;

// Delays of the protocol pieces.
constexpr long address_phase_delays = lpt_start_delays + 3 * lpt_write_byte_delays + lpt_start_delays
                                      + lpt_write_byte_delays;
constexpr long page_write_delays =
    lpt_start_delays + 3 * lpt_write_byte_delays + eeprom_page_size * lpt_write_byte_delays + lpt_stop_delays;

struct Floors {
    double read, write, compare;
};

Floors floors(const LptProtocol& p, std::uint32_t delay)
{
    const double d = delay / 1e6;
    const long one_pass = address_phase_delays + tbl_size * lpt_read_byte_delays + lpt_stop_delays;
    const long paged = pages * address_phase_delays + tbl_size * lpt_read_byte_delays + lpt_stop_delays;
    Floors f;
    f.read = static_cast<double>(p.paged_read ? paged : one_pass) * d;
    f.compare = static_cast<double>(one_pass) * d;
    if (p.fixed_write_pause) {
        // Every page, then 10 ms after each (the last one's before the compare).
        f.write = static_cast<double>(pages * page_write_delays) * d + pages * lpt_page_pause_ms / 1e3;
    } else {
        // Every page and the memory's write cycle after it; the last one ends with the
        // select code it acknowledges and a STOP.
        f.write = static_cast<double>(pages * page_write_delays) * d + pages * write_cycle_us / 1e6
                  + static_cast<double>(lpt_start_delays + lpt_write_byte_delays + lpt_stop_delays) * d;
    }
    return f;
}

struct Board {
    Board(Clock& clock, std::uint32_t delay, LptProtocol protocol)
        : eeprom(SimBoard(SimImage::Factory).memory(), clock), port(eeprom), link(port, clock, op)
    {
        eeprom.write_cycle_us = write_cycle_us;
        if (!link.lpt_find_board()) {
            std::fprintf(stderr, "lpt_bench: the simulated board was not found\n");
            std::exit(1);
        }
        link.set_bit_delay_us(delay);
        link.set_protocol(protocol);
    }
    QuietOperator op;
    SimEeprom eeprom;
    SimParallelPort port;
    LptLink link;
};

struct Timed {
    double seconds;
    double cpu_seconds;
};

double cpu_now()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

Timed timed(const std::function<bool()>& work, const char* name, const QuietOperator& op)
{
    const double cpu0 = cpu_now();
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = work();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!ok) {
        std::fprintf(stderr, "lpt_bench: %s failed: %s\n", name, op.last.c_str());
        std::exit(1);
    }
    return {s, cpu_now() - cpu0};
}

PagerTable pattern(int seed)
{
    PagerTable t;
    for (int i = 0; i < tbl_size; ++i)
        t[i] = static_cast<std::uint8_t>(i * 7 + seed);
    return t;
}

struct Times {
    Timed read, write_verify, compare;
};

Times run(std::uint32_t delay, LptProtocol protocol, const char* name, int seed)
{
    SteadyClock clock;
    Board board(clock, delay, protocol);
    const PagerTable image = pattern(seed);
    PagerTable into;
    Times t{};
    t.write_verify = timed(
        [&] { return board.link.lpt_write_pages(image, 0, tbl_last) && board.link.lpt_compare(image, 0, tbl_last); },
        "write + verify", board.op);
    t.read = timed([&] { return board.link.lpt_read_pages(into, 0, tbl_last); }, "read", board.op);
    t.compare = timed([&] { return board.link.lpt_compare(image, 0, tbl_last); }, "compare", board.op);
    if (into != image) {
        std::fprintf(stderr, "lpt_bench: the read gave other bytes than were written\n");
        std::exit(1);
    }
    const Floors f = floors(protocol, delay);
    // The compare inside write + verify ends with the resting state's 100 ms wait, as the
    // verify's own message does; it belongs to its floor.
    const double park = lpt_park_wait_ms / 1e3;
    const auto line = [&](const char* op, const Timed& x, double floor) {
        char ratio[16] = "     -";  // no floor to divide by at a delay of 0
        if (floor > 0)
            std::snprintf(ratio, sizeof ratio, "%6.3f", x.seconds / floor);
        std::printf("%4u us  %-6s %-14s %8.3f s %8.3f s %s %8.3f s\n", delay, name, op, x.seconds, floor, ratio,
                    x.cpu_seconds);
    };
    line("read", t.read, f.read);
    line("write + verify", t.write_verify, f.write + f.compare + park);
    line("compare", t.compare, f.compare + park);
    return t;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::uint32_t> delays;
    int runs = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--delay" && i + 1 < argc) {
            delays.push_back(static_cast<std::uint32_t>(std::atoi(argv[++i])));
        } else if (a == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else {
            std::cerr << "usage: lpt_bench [--delay US]... [--runs N]\n";
            return 2;
        }
    }
    if (delays.empty())
        delays = {30, 10, 0};
    if (!SteadyClock::has_high_resolution_counter())
        std::printf("note: no high-resolution counter; every delay is the calibrated spin\n");

    std::printf("simulated board, memory write cycle %lld us, %d run(s)\n", static_cast<long long>(write_cycle_us), runs);
    std::printf("%-7s %-6s %-14s %10s %10s %6s %10s\n", "delay", "proto", "transfer", "time", "floor", "ratio", "cpu");
    bool goals = true;
    for (const std::uint32_t delay : delays) {
        for (int r = 0; r < runs; ++r) {
            const Times link = run(delay, {}, "link", 3 + r);
            const Times paged = run(delay, {.paged_read = true, .fixed_write_pause = true}, "paged", 5 + r);
            const double read_ratio = link.read.seconds / paged.read.seconds;
            const double write_ratio = link.write_verify.seconds / paged.write_verify.seconds;
            std::printf("%4u us  link / paged: read %.3f (goal <= 0.75), write + verify %.3f (goal <= 0.80)\n",
                        delay, read_ratio, write_ratio);
            goals = goals && read_ratio <= 0.75 && write_ratio <= 0.80;
        }
    }
    std::printf("goals %s\n", goals ? "met" : "NOT met");
    return 0;
}
