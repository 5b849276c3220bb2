// The 9600-baud line between the program and a simulated board, both ways. A request is in
// only when its last byte has crossed the wire (bytes handed over while earlier ones are
// still on their way queue behind them), and a reply starts once the request is in and the
// board's transmitter has finished the previous reply. Times are in microseconds on
// whatever clock the caller keeps.
#pragma once

#include <cstddef>
#include <vector>

namespace rt593 {

inline constexpr double wire_us_per_byte = 10.0 * 1'000'000.0 / 9600.0;  // 1041.67

class WireLine {
public:
    // An unpaced line moves every byte at once.
    explicit WireLine(bool paced) : paced_(paced) {}

    bool paced() const { return paced_; }
    // `count` bytes handed to the line at `now_us`; when the last of them reaches the board.
    double to_board(double now_us, std::size_t count);
    // A reply of `count` bytes the board has ready at `now_us`: when each byte reaches the
    // program.
    std::vector<double> from_board(double now_us, std::size_t count);

private:
    bool paced_;
    double to_board_free_us_ = 0;    // when the bytes sent so far have all arrived
    double from_board_free_us_ = 0;  // when the board's transmitter is free again
};

}  // namespace rt593
