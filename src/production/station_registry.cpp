/*
 * Opens the capcode registry a station uses and carries the station's older programming log into
 * it. open_station_registry picks the location named by the caller, else the settings, else a
 * SQLite file beside the default log. take_over_old_log then reads that log and passes its records
 * to the registry's take_over, keyed by station and absolute path, and notes how many were taken
 * over.
 */
#include "production/station_registry.h"

#include "production/log_append.h"
#include "production/programming_log.h"

#include <system_error>

namespace rt593 {

namespace {

void take_over_old_log(StationRegistry& s, const std::filesystem::path& file)
{
    std::error_code ec;
    // A missing log, or a path that is not a regular file, is skipped silently with no note.
    if (!std::filesystem::is_regular_file(file, ec))
        return;
    std::string error;
    const auto contents = read_programming_log(file, error);
    if (!contents) {
        s.notes.push_back(error + "; it was not taken over into the registry");
        return;
    }
    std::vector<RegistryEntry> entries;
    for (const auto& r : contents->records)
        entries.push_back({s.station, r});
    const auto absolute = std::filesystem::absolute(file, ec);
    // Uses the path as given when it cannot be made absolute. A note is added only when take_over
    // reports that records were taken.
    if (s.registry->take_over(s.station + ":" + (ec ? file : absolute).string(), entries))
        s.notes.push_back(std::to_string(entries.size()) + " record(s) of " + file.string()
                          + " were taken over into the registry " + s.registry->where());
}

}  // namespace

StationRegistry open_station_registry(const std::optional<std::string>& named, const ProgramSettings& settings,
                                      const std::filesystem::path& default_log)
{
    StationRegistry s;
    s.station = settings.station.value_or(default_station_name());
    // A name passed by the caller overrides the one in the settings.
    const std::optional<std::string> chosen = named ? named : settings.registry;
    RegistryLocation location;
    if (chosen) {
        const auto parsed = parse_registry_location(*chosen, s.error);
        // parse_registry_location has already put the reason into s.error, and the registry stays
        // null.
        if (!parsed)
            return s;
        location = *parsed;
    } else {
        const auto file = default_log.parent_path() / registry_file_name;
        if (const std::string error = make_private_folders(file.parent_path()); !error.empty()) {
            s.error = "the registry cannot be made: " + error;
            return s;
        }
        location = {RegistryLocation::Engine::Sqlite, file.string()};
    }
    try {
        s.registry = open_registry(location);
        take_over_old_log(s, settings.programming_log.value_or(default_log));
    } catch (const RegistryError& e) {
        // Reset so that a registry which opened but then failed during take-over is never returned
        // together with an error.
        s.registry.reset();
        s.error = e.what();
    }
    return s;
}

}  // namespace rt593
