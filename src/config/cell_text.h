// How cells read in a configuration document: a key "0x1F0" (or "0x03E/F0" for some bits
// of one cell) and a value of hexadecimal bytes, "00 1A FF", where "FF*40" stands for 40
// bytes of FF. An exact correction may add the bytes it replaces: "00 1A for 01 1B".
#pragma once

#include "config/config_document.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace rt593::config {

std::string cell_key(int address, std::uint8_t mask = 0xFF);
std::string bytes_text(std::span<const std::uint8_t> bytes);
// The value of a run: its bytes, and " for " and the bytes it replaces when it names them.
std::string run_text(const CellRun& run);

// The run a key and value give, or nothing with `why` set.
std::optional<CellRun> parse_cells(std::string_view key, std::string_view value, std::string& why);

}  // namespace rt593::config
