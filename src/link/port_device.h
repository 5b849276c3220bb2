// Which device a port's path leads to, so that one board named twice (/dev/ttyUSB0 and
// its /dev/serial/by-id/... link, or two links) is recognised by the device rather than
// by the text of the path. The system calls live in port_device_posix.cpp.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace rt593 {

struct PortDevice {
    bool is_device = false;   // a character or block device: `rdev` names it
    std::uint64_t rdev = 0;   // the device number of a device node
    std::uint64_t dev = 0;    // otherwise: the file system and the file in it
    std::uint64_t inode = 0;

    // Two device nodes with one device number are one device, whatever their names.
    friend bool operator==(const PortDevice& a, const PortDevice& b)
    {
        if (a.is_device != b.is_device)
            return false;
        return a.is_device ? a.rdev == b.rdev : a.dev == b.dev && a.inode == b.inode;
    }
};

// The device `path` leads to, through any links; nullopt when it leads nowhere.
std::optional<PortDevice> port_device(const std::string& path);

}  // namespace rt593
