// The microsecond delay of the parallel-port bus: a busy wait on the monotonic counter,
// or without one the calibrated loop, which ignores what was asked.
#include "link/clock.h"

#include <gtest/gtest.h>

#include <chrono>

namespace rt593 {
namespace {

using steady = std::chrono::steady_clock;

double elapsed_ms(steady::time_point since)
{
    return std::chrono::duration<double, std::milli>(steady::now() - since).count();
}

TEST(SteadyClock, TheDelayWaitsAtLeastWhatWasAsked)
{
    SteadyClock clock;
    ASSERT_TRUE(SteadyClock::has_high_resolution_counter());
    const auto t0 = steady::now();
    clock.delay_us(3000);
    EXPECT_GE(elapsed_ms(t0), 3.0);
    // A delay of 0 ends at the first reading past its start.
    clock.delay_us(0);
}

TEST(SteadyClock, WithoutAHighResolutionCounterEveryDelayIsTheCalibratedLoop)
{
    SteadyClock clock({}, false);
    clock.calibrate_delay();
    EXPECT_GT(clock.spin_count(), 0u);
    // Ten seconds asked; the loop of about 25 microseconds does not look at that.
    const auto t0 = steady::now();
    clock.delay_us(10'000'000);
    EXPECT_LT(elapsed_ms(t0), 5000.0);
}

}  // namespace
}  // namespace rt593
