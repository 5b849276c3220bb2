#include "link/clock.h"

#include <algorithm>
#include <chrono>
#include <ratio>
#include <thread>

namespace rt593 {

namespace {

using steady = std::chrono::steady_clock;

// One iteration of the fallback loop; every 1000th reads the millisecond clock, so that an
// iteration costs the same during the calibration and during a delay.
inline std::int64_t spin_step(std::uint32_t i, std::int64_t last_ms)
{
    if (i % 1000 == 0)
        return std::chrono::duration_cast<std::chrono::milliseconds>(steady::now().time_since_epoch()).count();
    return last_ms;
}

}  // namespace

bool SteadyClock::has_high_resolution_counter()
{
    return std::ratio_less_equal_v<steady::period, std::micro>;
}

std::int64_t SteadyClock::now_ms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady::now().time_since_epoch()).count();
}

std::int64_t SteadyClock::now_us()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady::now().time_since_epoch()).count();
}

void SteadyClock::delay_us(std::int64_t us)
{
    if (!high_resolution_) {
        spin_delay();
        return;
    }
    // Until the elapsed time exceeds the delay; a delay of 0 ends at the first reading
    // past the start.
    const auto c0 = steady::now();
    const auto wanted = std::chrono::microseconds(std::max<std::int64_t>(us, 0));
    while (steady::now() - c0 <= wanted) {
    }
}

void SteadyClock::sleep_ms(std::int64_t ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void SteadyClock::calibrate_spin()
{
    constexpr std::int64_t window_ms = 25;
    volatile std::uint32_t iterations = 0;
    const std::int64_t start = now_ms();
    std::int64_t last = start;
    while (last - start <= window_ms) {
        last = spin_step(iterations, last);
        iterations = iterations + 1;
    }
    spin_count_ = iterations / 1000;
}

void SteadyClock::spin_delay()
{
    volatile std::uint32_t i = 0;
    std::int64_t last = 0;
    while (i <= spin_count_) {
        last = spin_step(i, last);
        i = i + 1;
    }
    (void)last;
}

void SteadyClock::wait_ms(std::int64_t ms)
{
    const auto end = now_ms() + ms;
    for (;;) {
        if (pump_)
            pump_();
        const auto left = end - now_ms();
        if (left <= 0)
            break;
        // Short slices so the window stays responsive while a transfer waits.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min<std::int64_t>(left, pump_ ? 5 : left)));
    }
}

}  // namespace rt593
