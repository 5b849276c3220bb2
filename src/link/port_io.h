// Byte access to the parallel port's registers, as the parallel-port board needs it: the
// data register at the port's base address (written, and read back) and the status
// register at base + 1. The real backend on Linux is ppdev; the simulated board and the
// bus trace implement the same calls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rt593 {

// The three base addresses a parallel port of a PC answers at, in the order they are
// searched.
inline constexpr std::uint16_t lpt_bases[] = {0x378, 0x278, 0x3BC};

class PortIO {
public:
    virtual ~PortIO() = default;
    // The byte at an I/O address (status register; data register read back). An address
    // where no port answers reads 0xFF.
    virtual std::uint8_t in(std::uint16_t address) = 0;
    // Writes a byte to the data register at once.
    virtual void out(std::uint16_t address, std::uint8_t value) = 0;

    // Base addresses the user named (e.g. --lpt /dev/parport1), searched before the
    // three standard ones.
    virtual std::vector<std::uint16_t> named_bases() const { return {}; }
    // Base addresses of the machine's other ports, as the system reports them (a PCI or
    // PCIe card at 0xD010, for one): searched after the three standard ones.
    virtual std::vector<std::uint16_t> reported_bases() const { return {}; }
    // How a base address is shown: "0x378", or "0x378 (/dev/parport0)".
    virtual std::string describe(std::uint16_t base) const;
    // The pager cell whose data bits the bus carries next (nullopt: none, e.g. during an
    // address phase). Only a trace listens.
    virtual void carrying(std::optional<int> address) { (void)address; }
    // Why ports cannot be reached on this machine and what fixes it (no parallel port,
    // no permission, a missing kernel module); empty when nothing is known to be wrong.
    virtual std::string problem() const { return {}; }
};

std::string hex_address(std::uint16_t address);

}  // namespace rt593
