// The parallel-port programmer board in software: a PortIO whose data register drives the
// two bus lines through the board's inverters (bit 0 low pulls the clock high, bit 1 the
// data line) and whose status bit 3 reports the data line inverted, with a simulated
// EEPROM on the bus. Only the board's base address answers; every other address reads
// 0xFF, as an empty slot does.
#pragma once

#include "link/port_io.h"
#include "sim/sim_eeprom.h"

#include <optional>

namespace rt593 {

class SimParallelPort final : public PortIO {
public:
    // `board_base`: where the board sits; nullopt for a machine with no board at all.
    explicit SimParallelPort(SimEeprom& eeprom, std::optional<std::uint16_t> board_base = std::uint16_t{0x378})
        : eeprom_(eeprom), base_(board_base) {}

    std::uint8_t in(std::uint16_t address) override;
    void out(std::uint16_t address, std::uint8_t value) override;
    std::string describe(std::uint16_t base) const override;

    void move_board(std::optional<std::uint16_t> base) { base_ = base; }
    std::optional<std::uint16_t> board_base() const { return base_; }
    // Every value written to the board's data register, in order (for tests).
    std::uint8_t data_register() const { return data_; }
    long writes() const { return writes_; }

private:
    SimEeprom& eeprom_;
    std::optional<std::uint16_t> base_;
    std::uint8_t data_ = 0xFF;
    long writes_ = 0;
};

}  // namespace rt593
