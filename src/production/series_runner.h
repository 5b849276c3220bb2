// A series of pagers programmed on several boards at once. Each board runs on a thread of
// its own with its own link (a serial port belongs to the thread that made it): it finds
// its board, then takes the next first capcode from the shared allocator, writes and
// verifies its pager, and goes on until the series has nothing left for it. Every pager
// is a line in the programming log.
#pragma once

#include "files/startup_password.h"
#include "link/clock.h"
#include "link/operator.h"
#include "link/programmer_link.h"
#include "production/capcode_allocator.h"
#include "production/programming_log.h"
#include "settings/capcodes.h"
#include "table/pager_table.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace rt593 {

// Where a series starts and where its increase ends, from the table's first capcode.
struct SeriesStart {
    std::uint64_t first = 0;
    std::uint64_t last = 0;   // the last capcode the table can store on the way up
    std::uint64_t limit = 0;  // as the increase names it: 2031615 Short, 4291000000 Long
};
// nullopt (with the message the window would show) when the first capcode box holds no
// number to increase.
std::optional<SeriesStart> series_start(const PagerTable& table, std::string& error);
// Puts `capcode` into the first capcode as the window's increase does (number and frame).
// False when the table cannot store it; the table then holds what it held.
bool set_first_capcode(PagerTable& table, CapcodeState& capcodes, std::uint64_t capcode);
// The first capcode an image holds, read as a pager's own memory is read.
std::optional<std::uint64_t> first_capcode_in(const PagerTable& table);

struct SeriesBoard {
    std::string name;  // shown and logged: the port, or "sim:2" for the second simulated board
    // Makes the board's link; runs on the board's thread. nullptr with `error` when it
    // cannot. The link lives as long as the pointer.
    std::function<std::shared_ptr<ProgrammerLink>(Clock& clock, Operator& op, std::string& error)> connect;
    // The board's messages, questions and progress; called from the board's thread.
    Operator* op = nullptr;
};

struct SeriesPlan {
    PagerTable table;       // the first capcode is replaced for every pager
    std::string file_name;  // for the log
    AccessSettings access;  // a restricted user's checks run on every pager
    bool contrast_changed = false;  // a restricted user's write takes the table's contrast
    int count = 1;          // pagers to program
    // How long a claim in the registry holds without its pager being programmed or
    // released: a station killed meanwhile gives its capcodes back after it.
    std::chrono::seconds claim_timeout{600};
};

// What a board is doing, told from its thread.
struct BoardReport {
    enum class Kind {
        Found,       // the board answered
        NotFound,    // `text` says why; the board takes no part
        Writing,     // a pager with `capcode`; `failed_on` when it comes round again
        Programmed,  // the pager with `capcode` is written and verified
        Failed,      // it was not; `text` is how it ended; the capcode goes to the next pager
                     // unless the series stopped
        Skipped,     // `capcode` is held in the registry; `text` says by whom
        Ended,       // the board has stopped; `text` says why
    };
    Kind kind = Kind::Found;
    std::uint64_t capcode = 0;
    std::string text;
    std::optional<std::string> failed_on;
};

struct SeriesHooks {
    // Before each pager after a board's first: the person puts the next pager on that
    // board. False ends the board. Unset: each board goes on at once (and a board whose
    // pager failed stops, since the same pager would be tried again).
    std::function<bool(int board)> next_pager;
    std::function<void(int board, const BoardReport& report)> report;
};

struct SeriesResult {
    std::string error;  // the series could not start at all
    CapcodeAllocator::Summary capcodes;
    std::string limit_message;  // "Capcode 1 > 2031615 so can not be increase!" when the limit ended it
    // Set when an image did not hold the capcode its pager was given: the series stopped.
    std::string capcode_mismatch;
    struct Skipped {
        std::uint64_t capcode = 0;
        std::string reason;  // "programmed on STATION (PORT) at TIME"
    };
    std::vector<Skipped> skipped;  // ascending
    // Set when the registry could not be reached: the series stopped before the next pager.
    std::string registry_error;
    struct Board {
        std::string name;
        bool found = false;
        int programmed = 0;
        int failed = 0;
    };
    std::vector<Board> boards;
    int count = 0;
    bool complete() const { return error.empty() && static_cast<int>(capcodes.programmed.size()) == count; }
    int failed() const
    {
        int n = 0;
        for (const auto& b : boards)
            n += b.failed;
        return n;
    }
    // Every pager asked for was programmed and none failed on the way: what a script may
    // take as success.
    bool all_went_well() const
    {
        return complete() && failed() == 0 && capcode_mismatch.empty() && registry_error.empty();
    }
};

class SeriesRunner {
public:
    SeriesRunner(SeriesPlan plan, std::vector<SeriesBoard> boards, ProgrammingLog* log, SeriesHooks hooks = {});

    // Runs every board to its end; returns when all have ended.
    SeriesResult run();
    // Stops the series: no further capcode is handed out, pagers being programmed finish
    // (or fail). Safe from any thread.
    void stop();
    bool stopped() const;

private:
    void run_board(int index, SeriesResult::Board& tally);
    void report(int board, BoardReport r);

    SeriesPlan plan_;
    std::vector<SeriesBoard> boards_;
    ProgrammingLog* log_;
    SeriesHooks hooks_;
    std::string error_;
    std::unique_ptr<CapcodeAllocator> allocator_;
    std::uint64_t limit_ = 0;
    std::mutex mismatch_mutex_;
    std::string capcode_mismatch_;
    std::string registry_error_;
    std::vector<SeriesResult::Skipped> skipped_;
    std::string holder_;  // this run's name on its claims
};

}  // namespace rt593
