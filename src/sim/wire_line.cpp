/*
 * Derives arrival times from when each direction is next free; unpaced, all times equal now.
 */
#include "sim/wire_line.h"

#include <algorithm>

namespace rt593 {

double WireLine::to_board(double now_us, std::size_t count)
{
    if (!paced_)
        return now_us;
    // Three bytes handed over at 0 arrive at 3125 us; a two-byte reply then lands near 4167 and
    // 5208 us.
    to_board_free_us_ = std::max(now_us, to_board_free_us_) + static_cast<double>(count) * wire_us_per_byte;
    return to_board_free_us_;
}

std::vector<double> WireLine::from_board(double now_us, std::size_t count)
{
    std::vector<double> arrivals(count, now_us);
    if (!paced_)
        return arrivals;
    double t = std::max({now_us, to_board_free_us_, from_board_free_us_});
    for (double& a : arrivals) {
        t += wire_us_per_byte;
        a = t;
    }
    from_board_free_us_ = t;
    return arrivals;
}

}  // namespace rt593
