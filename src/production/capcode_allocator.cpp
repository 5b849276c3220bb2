/*
 * Shares one capcode series among several boards under one mutex. take() hands out returned
 * capcodes first, then fresh ones from next_ up to last_, and it blocks on changed_ while nothing
 * is free but pagers are still in flight. Each grant raises in_flight_. Exactly one of
 * programmed(), failed() or skipped() must follow each grant; each of them lowers in_flight_ and
 * wakes the waiters. summary() reads the same state for the final report.
 */
#include "production/capcode_allocator.h"

#include <algorithm>

namespace rt593 {

CapcodeAllocator::CapcodeAllocator(std::uint64_t first, std::uint64_t last, int count)
    : last_(last), count_(count), next_(first)
{
}

bool CapcodeAllocator::needs_more() const
{
    // In-flight pagers count as if they will succeed. With count 3, one programmed and two in
    // flight, this is false, so take() waits to see whether one fails instead of handing out a
    // fourth capcode.
    return !stopped_ && static_cast<int>(programmed_.size()) + in_flight_ < count_;
}

std::optional<CapcodeAllocator::Grant> CapcodeAllocator::take()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        if (needs_more()) {
            if (!returned_.empty()) {
                // returned_ is a std::map, so begin() is the lowest returned capcode.
                const auto first = returned_.begin();
                Grant g{first->first, first->second};
                returned_.erase(first);
                ++in_flight_;
                return g;
            }
            if (!exhausted()) {
                Grant g{next_, std::nullopt};
                // next_ is never moved past last_, which could overflow when last_ is the uint64
                // maximum; past_last_ records instead that last_ itself is gone. For next_ = last_
                // = 10, 10 is granted and exhausted() turns true.
                if (next_ >= last_)
                    past_last_ = true;
                else
                    ++next_;
                ++in_flight_;
                return g;
            }
            // Exhausted, nothing returned and nothing in flight: no report can free a capcode, so
            // waiting would never end.
            if (in_flight_ == 0)
                return std::nullopt;
        } else if (stopped_ || in_flight_ == 0) {
            return std::nullopt;
        }
        // Nothing to hand out right now, but a pager being programmed may still fail and
        // give its capcode back.
        changed_.wait(lock);
    }
}

bool CapcodeAllocator::may_have_more() const
{
    const std::lock_guard lock(mutex_);
    return needs_more() && (!returned_.empty() || !exhausted());
}

void CapcodeAllocator::programmed(std::uint64_t capcode)
{
    {
        const std::lock_guard lock(mutex_);
        --in_flight_;
        // upper_bound keeps programmed_ ascending, as Summary promises, without sorting again.
        programmed_.insert(std::upper_bound(programmed_.begin(), programmed_.end(), capcode), capcode);
    }
    changed_.notify_all();
}

void CapcodeAllocator::failed(std::uint64_t capcode, const std::string& board)
{
    {
        const std::lock_guard lock(mutex_);
        --in_flight_;
        // A capcode that fails twice keeps one entry, naming the board it failed on last.
        returned_[capcode] = board;
    }
    changed_.notify_all();
}

void CapcodeAllocator::skipped(std::uint64_t)
{
    {
        const std::lock_guard lock(mutex_);
        // The capcode is neither returned nor recorded, so it leaves the series for good.
        --in_flight_;
    }
    changed_.notify_all();
}

void CapcodeAllocator::stop()
{
    {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    changed_.notify_all();
}

bool CapcodeAllocator::stopped() const
{
    const std::lock_guard lock(mutex_);
    return stopped_;
}

CapcodeAllocator::Summary CapcodeAllocator::summary() const
{
    const std::lock_guard lock(mutex_);
    Summary s;
    s.programmed = programmed_;
    for (const auto& [capcode, board] : returned_)
        s.not_programmed.push_back(capcode);
    if (!exhausted())
        s.next = next_;
    // Said however the boards ended, also when none of them asked once more (a board
    // that waits for the next pager asks only while there is something to take).
    const std::size_t handed_out = programmed_.size() + returned_.size() + static_cast<std::size_t>(in_flight_);
    // For first 8, last 10 and count 5, three capcodes are handed out and programmed; handed_out 3
    // < 5, so the limit is reported.
    s.limit_reached = exhausted() && handed_out < static_cast<std::size_t>(count_);
    s.stopped = stopped_;
    return s;
}

}  // namespace rt593
