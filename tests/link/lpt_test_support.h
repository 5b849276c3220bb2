// The parallel-port link against the simulated board: a clock counted in microseconds
// that moves only when the bus waits, the simulated EEPROM behind the simulated port, and
// an operator that records every call.
#pragma once

#include "link_test_support.h"

#include "link/lpt_link.h"
#include "sim/sim_board.h"
#include "sim/sim_eeprom.h"
#include "sim/sim_parallel_port.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace rt593::test {

// Every bus delay costs at least a microsecond, as a delay that ends at the first
// counter reading past its start does; waits and sleeps cost their length and no real time.
class MicroClock final : public Clock {
public:
    std::int64_t now_ms() override { return us / 1000; }
    std::int64_t now_us() override { return us; }
    void delay_us(std::int64_t d) override
    {
        us += std::max<std::int64_t>(d, 1);
        ++delays;
        if (after_delay)
            after_delay();
    }
    void sleep_ms(std::int64_t ms) override
    {
        us += ms * 1000;
        sleeps.push_back(ms);
    }
    void wait_ms(std::int64_t ms) override
    {
        us += ms * 1000;
        waits.push_back(ms);
        // What the window's event loop would run meanwhile (its timer, for one).
        if (during_wait)
            during_wait();
    }
    void calibrate_delay() override { ++calibrations; }

    std::int64_t us = 1'000'000'000;
    long delays = 0;
    std::vector<std::int64_t> sleeps;
    std::vector<std::int64_t> waits;
    int calibrations = 0;
    std::function<void()> after_delay;
    std::function<void()> during_wait;
};

// The board on 0x378 with the factory image (unless told otherwise) and the link over it.
// The link tells `person` (the rig's own recorder unless another is given).
struct LptRig {
    explicit LptRig(SimImage image = SimImage::Factory, std::optional<std::uint16_t> base = std::uint16_t{0x378},
                    Operator* person = nullptr, LptProtocol protocol = {})
        : eeprom(SimBoard(image).memory(), clock), port(eeprom, base), link(port, clock, person ? *person : op)
    {
        link.set_protocol(protocol);
    }
    // The search, as the programming window starts its work.
    bool found() { return link.lpt_find_board(); }

    MicroClock clock;
    SimEeprom eeprom;
    SimParallelPort port;
    ScriptedOperator op;
    LptLink link;
};

}  // namespace rt593::test
