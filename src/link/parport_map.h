// Which parallel ports the kernel knows and at which I/O base address each answers, so
// that the board search's three addresses (0x378, 0x278, 0x3BC) reach /dev/parportN.
// Read from /proc/sys/dev/parport/parportN/base-addr, or failing that from sysfs, where a
// port of the PC's own chipset hangs under the platform device "parport_pc.<base>".
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rt593 {

struct ParportDevice {
    std::string name;                   // "parport0"
    std::string path;                   // "/dev/parport0"
    std::optional<std::uint16_t> base;  // nullopt when the kernel does not say
};

struct ParportRoots {
    std::filesystem::path proc = "/proc/sys/dev/parport";
    std::filesystem::path sys = "/sys/bus/parport/devices";
    std::filesystem::path dev = "/dev";
};

// The ports in name order (parport0 first).
std::vector<ParportDevice> list_parports(const ParportRoots& roots = {});

// "888\t1912\n" (base, high base) -> 888; nullopt when it does not start with a number
// that fits an I/O address.
std::optional<std::uint16_t> parse_base_addr(const std::string& text);

}  // namespace rt593
