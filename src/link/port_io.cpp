/*
 * Formats an I/O address as uppercase hex of at least three digits: 0x378 gives "0x378", 0xD010
 * gives "0xD010".
 */
#include "link/port_io.h"

#include <cstdio>

namespace rt593 {

std::string hex_address(std::uint16_t address)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%03X", static_cast<unsigned>(address));
    return text;
}

std::string PortIO::describe(std::uint16_t base) const
{
    return hex_address(base);
}

}  // namespace rt593
