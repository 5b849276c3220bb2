// Hands out the first capcodes of a series to several boards at once, in order: each
// number once, none skipped, except that a pager that fails gives its capcode back, and
// the next pager on any board gets it. The limit of the increase holds for the whole
// series: 2031615 when the first capcode is Short, 4291000000 when it is Long.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace rt593 {

class CapcodeAllocator {
public:
    // `first` goes to the first pager; then one more for each, up to `limit` (which is
    // still programmed). `count` pagers in all.
    CapcodeAllocator(std::uint64_t first, std::uint64_t limit, int count);

    struct Grant {
        std::uint64_t capcode = 0;
        // Set when the capcode comes round again: the board whose pager failed with it.
        std::optional<std::string> failed_on;
    };
    // The capcode for the next pager. While nothing is free but pagers are still being
    // programmed elsewhere (one of them may fail and give its capcode back), it waits.
    // nullopt when the series has nothing left for this board: all pagers programmed, the
    // limit reached, or stopped.
    std::optional<Grant> take();
    // Whether take() has something for another pager right now (before the person is
    // asked to put one on the board).
    bool may_have_more() const;
    void programmed(std::uint64_t capcode);
    // The pager with `capcode` failed on `board`: the capcode goes to the next pager.
    void failed(std::uint64_t capcode, const std::string& board);
    // No more capcodes are handed out; pagers being programmed still report.
    void stop();
    bool stopped() const;

    struct Summary {
        std::vector<std::uint64_t> programmed;      // ascending
        std::vector<std::uint64_t> not_programmed;  // handed out, their pagers failed
        std::optional<std::uint64_t> next;          // the first number never handed out
        bool limit_reached = false;  // the series wanted more than the limit allows
        bool stopped = false;
    };
    Summary summary() const;

    std::uint64_t limit() const { return limit_; }

private:
    bool exhausted() const { return next_ > limit_ || past_limit_; }
    bool needs_more() const;

    const std::uint64_t limit_;
    const int count_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t next_;
    bool past_limit_ = false;  // the limit itself has been handed out
    int in_flight_ = 0;
    std::vector<std::uint64_t> programmed_;
    std::map<std::uint64_t, std::string> returned_;  // capcode -> board it failed on
    bool limit_reached_ = false;
    bool stopped_ = false;
};

}  // namespace rt593
