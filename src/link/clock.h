// Time as the link sees it. The GUI's clock lets window events run while it waits.
#pragma once

#include <cstdint>
#include <functional>

namespace rt593 {

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t now_ms() = 0;
    // The same clock in microseconds, as finely as it goes.
    virtual std::int64_t now_us() { return now_ms() * 1000; }
    // Waits `us` microseconds without letting window events run: the pause after every
    // line change of the parallel-port bus.
    virtual void delay_us(std::int64_t us) = 0;
    // Blocks `ms` milliseconds without letting window events run (a memory storing a page).
    virtual void sleep_ms(std::int64_t ms) { delay_us(ms * 1000); }
    // Waits `ms` milliseconds; in the GUI this lets pending window events run meanwhile.
    virtual void wait_ms(std::int64_t ms) = 0;
    // Start-up: measures the fallback delay loop of a clock without a high-resolution
    // counter. Nothing to do for the others.
    virtual void calibrate_delay() {}
};

// Steady-clock implementation; `pump` (if set) runs between short sleeps while waiting,
// which is how the GUI keeps repainting during a transfer.
//
// delay_us busy-waits on the monotonic high-resolution counter, so that a pause of a few
// microseconds is honoured (a sleep would take tens of microseconds more). Without such a
// counter it falls back to a loop calibrated at start-up to about 25 microseconds,
// whatever was asked.
class SteadyClock final : public Clock {
public:
    // True when the monotonic clock counts in microseconds or finer.
    static bool has_high_resolution_counter();

    explicit SteadyClock(std::function<void()> pump = {}, bool high_resolution = has_high_resolution_counter())
        : pump_(std::move(pump)), high_resolution_(high_resolution) {}
    std::int64_t now_ms() override;
    std::int64_t now_us() override;
    void delay_us(std::int64_t us) override;
    void sleep_ms(std::int64_t ms) override;
    void wait_ms(std::int64_t ms) override;
    void calibrate_delay() override { calibrate_spin(); }
    void set_pump(std::function<void()> pump) { pump_ = std::move(pump); }

    // The fallback: `spin_count` iterations take about 25 microseconds.
    void calibrate_spin();
    void spin_delay();
    std::uint32_t spin_count() const { return spin_count_; }

private:
    std::function<void()> pump_;
    bool high_resolution_;
    std::uint32_t spin_count_ = 25;
};

}  // namespace rt593
