/*
 * Presents the simulated board as a serial port: written bytes reach the board at once, and each
 * reply byte waits in a queue with the arrival time the WireLine gives it, so reads see only bytes
 * whose time has passed on the clock.
 */
#include "sim/sim_serial_port.h"

#include <algorithm>

namespace rt593 {

OpenResult SimSerialPort::open(const std::string&)
{
    if (!board_.plugged())
        return {false, "the simulated board is unplugged", false};
    if (open_)
        return {false, "the port is already open", false};
    // The path is ignored; a fresh open starts with an empty queue.
    open_ = true;
    rx_.clear();
    return {true, {}, false};
}

bool SimSerialPort::close()
{
    // Closing an unplugged port reports false, since usable needs both the open flag and the plug.
    const bool was_usable = usable();
    open_ = false;
    rx_.clear();
    return was_usable;
}

bool SimSerialPort::is_open()
{
    return usable();
}

bool SimSerialPort::flush()
{
    if (!usable())
        return false;
    rx_.clear();
    return true;
}

bool SimSerialPort::write(std::span<const std::uint8_t> bytes)
{
    if (!usable())
        return false;
    // Milliseconds scaled to the WireLine's microseconds.
    const double now = static_cast<double>(clock_.now_ms()) * 1000.0;
    const double in = line_.to_board(now, bytes.size());
    const auto reply = board_.receive(bytes);
    const auto arrivals = line_.from_board(in, reply.size());
    for (std::size_t i = 0; i < reply.size(); ++i)
        rx_.push_back({reply[i], arrivals[i]});
    return true;
}

int SimSerialPort::arrived()
{
    const double now = static_cast<double>(clock_.now_ms()) * 1000.0;
    // Arrival times never decrease along the queue, so counting stops at the first byte still in
    // flight.
    const auto it = std::find_if(rx_.begin(), rx_.end(), [now](const InFlight& f) { return f.arrives_us > now; });
    return static_cast<int>(it - rx_.begin());
}

int SimSerialPort::bytes_waiting()
{
    if (!usable())
        return -1;
    return arrived();
}

int SimSerialPort::read(std::span<std::uint8_t> out)
{
    if (!usable())
        return -1;
    const int n = std::min(static_cast<int>(out.size()), arrived());
    for (int i = 0; i < n; ++i) {
        out[static_cast<std::size_t>(i)] = rx_.front().byte;
        rx_.pop_front();
    }
    return n;
}

int SimSerialPort::read_byte()
{
    if (!usable() || arrived() == 0)
        return -1;
    const std::uint8_t b = rx_.front().byte;
    rx_.pop_front();
    return b;
}

}  // namespace rt593
