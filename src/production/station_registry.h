// The registry a station works with, as the window and rt593-cli both open it: the one
// named (--registry, or registry in rt593.conf), else the SQLite file beside the default
// programming log `default_log`. The log this station kept before it had a registry is
// taken over into it once.
#pragma once

#include "files/program_settings.h"
#include "production/capcode_registry.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt593 {

struct StationRegistry {
    std::shared_ptr<CapcodeRegistry> registry;  // nullptr when it cannot be opened
    std::string station;
    std::string error;               // why it cannot be opened; never holds a password
    std::vector<std::string> notes;  // e.g. how many records were taken over
};

StationRegistry open_station_registry(const std::optional<std::string>& named, const ProgramSettings& settings,
                                      const std::filesystem::path& default_log);

}  // namespace rt593
