// The registry reader. The program only ever lists the values of the key that names the
// present serial ports; here that key is served from the port directory.
#pragma once

#include "link/port_directory.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rt593 {

inline constexpr std::string_view serialcomm_key = "HKLM\\HARDWARE\\DEVICEMAP\\SERIALCOMM";

// Registry value types the reader distinguishes.
inline constexpr int reg_sz = 1;
inline constexpr int reg_binary = 3;
inline constexpr int reg_dword = 4;

// A listed value: empty, a string or a number.
using RegistryValue = std::variant<std::monostate, std::string, std::uint32_t>;

struct RegistryPath {
    std::string root;      // four-letter short name in upper case ("HKLM"), or what stood there
    std::string sub_path;  // everything after the first "\"
};

// Full root names become short names (ignoring case); the root is the first four
// characters in upper case when the path holds a "\", else the whole path.
RegistryPath split_registry_path(std::string_view path);
// True when `root` is one of the seven short names.
bool is_known_root(std::string_view root);

class RegistryAccess {
public:
    explicit RegistryAccess(PortDirectory& ports) : ports_(ports) {}

    // Lists the values of `path`; -1 (arrays untouched) when the key cannot be opened.
    // Each serial port is a string value: name = its short name, data = its path.
    int EnumValues(std::string_view path, std::vector<std::string>& names,
                   std::vector<RegistryValue>& values, int only_type = -1);

    bool CreateKeyIfDoesntExists = true;  // used only by writing operations, which nothing calls

private:
    PortDirectory& ports_;
};

}  // namespace rt593
