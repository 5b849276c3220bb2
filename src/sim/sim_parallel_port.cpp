#include "sim/sim_parallel_port.h"

namespace rt593 {

namespace {

// Status bits that the board leaves alone read as the port's reserved bits do.
constexpr std::uint8_t status_rest = 0x07;
constexpr std::uint8_t status_sda_low = 0x08;

}  // namespace

std::uint8_t SimParallelPort::in(std::uint16_t address)
{
    if (!base_)
        return 0xFF;
    if (address == *base_)
        return data_;
    if (address == *base_ + 1)
        return static_cast<std::uint8_t>(status_rest | (eeprom_.sda_high() ? 0 : status_sda_low));
    return 0xFF;
}

void SimParallelPort::out(std::uint16_t address, std::uint8_t value)
{
    if (!base_ || address != *base_)
        return;
    data_ = value;
    ++writes_;
    // A 1 pulls the line low through the board's inverter.
    eeprom_.drive(!(value & 0x01), !(value & 0x02));
}

std::string SimParallelPort::describe(std::uint16_t base) const
{
    return hex_address(base) + (base_ && base == *base_ ? " (simulated board)" : std::string());
}

}  // namespace rt593
