#include "link/clock.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace rt593 {

std::int64_t SteadyClock::now_ms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SteadyClock::delay_us(std::int64_t us)
{
    std::this_thread::sleep_for(std::chrono::microseconds(us));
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
