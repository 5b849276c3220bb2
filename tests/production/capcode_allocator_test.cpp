// The first capcodes of a series shared by several boards: in order, each once, a failed
// pager's capcode to the next pager, the limit for the whole series, and a clean stop.
#include "production/capcode_allocator.h"
#include "settings/capcodes_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <numeric>
#include <thread>
#include <vector>

namespace rt593::test {
namespace {

std::vector<std::uint64_t> range(std::uint64_t first, std::uint64_t last)
{
    std::vector<std::uint64_t> v(last - first + 1);
    std::iota(v.begin(), v.end(), first);
    return v;
}

TEST(CapcodeAllocator, HandsOutConsecutiveCapcodesUntilTheSeriesIsDone)
{
    CapcodeAllocator a(1000, short_capcode_max, 3);
    for (std::uint64_t expected : {1000u, 1001u, 1002u}) {
        const auto g = a.take();
        ASSERT_TRUE(g);
        EXPECT_EQ(g->capcode, expected);
        EXPECT_FALSE(g->failed_on);
        a.programmed(g->capcode);
    }
    EXPECT_FALSE(a.may_have_more());
    EXPECT_FALSE(a.take());
    const auto s = a.summary();
    EXPECT_EQ(s.programmed, range(1000, 1002));
    EXPECT_TRUE(s.not_programmed.empty());
    EXPECT_EQ(s.next, 1003u);
    EXPECT_FALSE(s.limit_reached);
}

TEST(CapcodeAllocator, AFailedPagersCapcodeGoesToTheNextPager)
{
    CapcodeAllocator a(500, short_capcode_max, 3);
    const auto first = a.take();
    const auto second = a.take();
    a.failed(first->capcode, "/dev/ttyUSB0");
    // The lowest capcode waiting comes first, with the board it failed on.
    const auto again = a.take();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->capcode, 500u);
    EXPECT_EQ(again->failed_on, "/dev/ttyUSB0");
    a.programmed(second->capcode);
    a.programmed(again->capcode);
    const auto third = a.take();
    ASSERT_TRUE(third);
    EXPECT_EQ(third->capcode, 502u);
    a.programmed(third->capcode);
    EXPECT_FALSE(a.take());
    EXPECT_EQ(a.summary().programmed, range(500, 502));
}

TEST(CapcodeAllocator, TheLimitHoldsForTheWholeSeries)
{
    struct Case {
        std::uint64_t first;
        std::uint64_t last;
        int count;
        std::vector<std::uint64_t> programmed;
        bool limit_reached;
    };
    const Case cases[] = {
        // The last capcode is still programmed; the series then ends short.
        {2031612, short_capcode_max, 5, range(2031612, 2031614), true},
        {2031612, short_capcode_max, 3, range(2031612, 2031614), false},
        {2031612, short_capcode_max, 4, range(2031612, 2031614), true},
        // A first capcode that is also the last is written once, as the window writes it.
        {2031614, short_capcode_max, 2, {2031614}, true},
        {2031614, short_capcode_max, 1, {2031614}, false},
        {4290999999, long_capcode_max, 4, range(4290999999, 4291000000), true},
        {4290999999, long_capcode_max, 2, range(4290999999, 4291000000), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        CapcodeAllocator a(c.first, c.last, c.count);
        // Three boards at once.
        std::vector<std::thread> boards;
        for (int b = 0; b < 3; ++b)
            boards.emplace_back([&a] {
                while (const auto g = a.take())
                    a.programmed(g->capcode);
            });
        for (auto& t : boards)
            t.join();
        const auto s = a.summary();
        EXPECT_EQ(s.programmed, c.programmed);
        EXPECT_EQ(s.limit_reached, c.limit_reached);
        EXPECT_FALSE(s.next && *s.next > c.last);
    }
}

TEST(CapcodeAllocator, AtTheLimitAFailureStillGetsItsCapcodeProgrammed)
{
    CapcodeAllocator a(2031613, short_capcode_max, 2);
    const auto g1 = a.take();
    const auto g2 = a.take();
    a.programmed(g1->capcode);
    a.failed(g2->capcode, "B");
    const auto again = a.take();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->capcode, 2031614u);
    a.programmed(again->capcode);
    EXPECT_FALSE(a.take());
    EXPECT_FALSE(a.summary().limit_reached);
}

TEST(CapcodeAllocator, TheLimitIsSaidAlsoWhenNoBoardAsksAgain)
{
    // Boards that wait for a person ask may_have_more() and never take() once it says no.
    CapcodeAllocator a(2031613, short_capcode_max, 5);
    while (a.may_have_more())
        a.programmed(a.take()->capcode);
    EXPECT_TRUE(a.summary().limit_reached);
    EXPECT_EQ(a.summary().programmed, range(2031613, 2031614));
    EXPECT_FALSE(a.summary().next);
}

TEST(CapcodeAllocator, StopHandsOutNothingMoreButPagersInProgressReport)
{
    CapcodeAllocator a(10, short_capcode_max, 10);
    const auto g1 = a.take();
    const auto g2 = a.take();
    a.stop();
    EXPECT_FALSE(a.take());
    EXPECT_FALSE(a.may_have_more());
    a.programmed(g1->capcode);
    a.failed(g2->capcode, "A");
    EXPECT_FALSE(a.take());
    const auto s = a.summary();
    EXPECT_TRUE(s.stopped);
    EXPECT_EQ(s.programmed, std::vector<std::uint64_t>{10});
    EXPECT_EQ(s.not_programmed, std::vector<std::uint64_t>{11});
    EXPECT_EQ(s.next, 12u);
}

TEST(CapcodeAllocator, ABoardWithNothingToTakeWaitsForAPagerThatMayStillFail)
{
    CapcodeAllocator a(1, short_capcode_max, 1);
    const auto g = a.take();
    std::optional<CapcodeAllocator::Grant> later;
    std::atomic<bool> returned{false};
    std::thread other([&] {
        later = a.take();
        returned = true;
    });
    // The other board cannot finish while the only pager may still fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(returned.load());
    a.failed(g->capcode, "A");
    other.join();
    ASSERT_TRUE(later);
    EXPECT_EQ(later->capcode, 1u);
    EXPECT_EQ(later->failed_on, "A");
}

TEST(CapcodeAllocator, ManyBoardsNeitherRepeatNorSkipACapcode)
{
    constexpr int boards = 8;
    constexpr int count = 400;
    CapcodeAllocator a(100000, short_capcode_max, count);
    std::mutex m;
    std::vector<std::uint64_t> programmed;
    std::vector<std::thread> threads;
    for (int b = 0; b < boards; ++b) {
        threads.emplace_back([&, b] {
            int n = 0;
            while (const auto g = a.take()) {
                // Every seventh pager of a board fails once and its capcode goes round.
                if (++n % 7 == 0 && !g->failed_on) {
                    a.failed(g->capcode, std::to_string(b));
                    continue;
                }
                {
                    const std::lock_guard lock(m);
                    programmed.push_back(g->capcode);
                }
                a.programmed(g->capcode);
            }
        });
    }
    for (auto& t : threads)
        t.join();
    std::sort(programmed.begin(), programmed.end());
    EXPECT_EQ(programmed, range(100000, 100000 + count - 1));
    EXPECT_EQ(a.summary().programmed, programmed);
    EXPECT_TRUE(a.summary().not_programmed.empty());
}

}  // namespace
}  // namespace rt593::test
