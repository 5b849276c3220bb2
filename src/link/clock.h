// Time as the link sees it. The GUI's clock lets window events run while it waits.
#pragma once

#include <cstdint>
#include <functional>

namespace rt593 {

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t now_ms() = 0;
    virtual void delay_us(std::int64_t us) = 0;
    // Waits `ms` milliseconds; in the GUI this lets pending window events run meanwhile.
    virtual void wait_ms(std::int64_t ms) = 0;
};

// Steady-clock implementation; `pump` (if set) runs between short sleeps while waiting,
// which is how the GUI keeps repainting during a transfer.
class SteadyClock final : public Clock {
public:
    explicit SteadyClock(std::function<void()> pump = {}) : pump_(std::move(pump)) {}
    std::int64_t now_ms() override;
    void delay_us(std::int64_t us) override;
    void wait_ms(std::int64_t ms) override;
    void set_pump(std::function<void()> pump) { pump_ = std::move(pump); }

private:
    std::function<void()> pump_;
};

}  // namespace rt593
