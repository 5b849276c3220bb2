// Hands out the first capcodes of a series to several boards at once, in order: each
// number once, none skipped, except that a pager that fails gives its capcode back, and
// the next pager on any board gets it. The last capcode holds for the whole series; the
// caller makes it the last one the table can store (last_increase), so that no number in
// the gap or past the Long maximum is ever handed out.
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
    // `first` goes to the first pager; then one more for each, up to `last` (which is
    // still programmed). `count` pagers in all.
    CapcodeAllocator(std::uint64_t first, std::uint64_t last, int count);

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
    // `capcode` was handed out but no pager will get it (another station holds it); the
    // series goes on with the next number.
    void skipped(std::uint64_t capcode);
    // No more capcodes are handed out; pagers being programmed still report.
    void stop();
    bool stopped() const;

    struct Summary {
        std::vector<std::uint64_t> programmed;      // ascending
        std::vector<std::uint64_t> not_programmed;  // handed out, their pagers failed
        std::optional<std::uint64_t> next;          // the first number never handed out
        bool limit_reached = false;  // the series wanted more than `last` allows
        bool stopped = false;
    };
    Summary summary() const;

    std::uint64_t last() const { return last_; }

private:
    bool exhausted() const { return next_ > last_ || past_last_; }
    bool needs_more() const;

    const std::uint64_t last_;
    const int count_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t next_;
    bool past_last_ = false;  // `last` itself has been handed out
    int in_flight_ = 0;
    std::vector<std::uint64_t> programmed_;
    std::map<std::uint64_t, std::string> returned_;  // capcode -> board it failed on
    bool stopped_ = false;
};

}  // namespace rt593
