#include "files/program_settings.h"

#include "files/settings_file.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace rt593 {

namespace fs = std::filesystem;

std::optional<bool> parse_switch(std::string_view text)
{
    std::string t(text);
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (t == "yes" || t == "true" || t == "on" || t == "1")
        return true;
    if (t == "no" || t == "false" || t == "off" || t == "0")
        return false;
    return std::nullopt;
}

ProgramSettings load_program_settings(const fs::path& folder)
{
    ProgramSettings settings;
    const fs::path file = folder / settings_file_name;
    const SettingsLines read = read_settings_lines(file);
    for (const auto& line : read.lines) {
        std::string_view key, value;
        if (!split_setting(line, key, value))
            continue;
        if (key == fixed_read_pause_key) {
            if (const auto on = parse_switch(value))
                settings.fixed_read_pause = *on;
            else
                settings.problems.push_back(file.string() + ": " + std::string(key) + " = " + std::string(value)
                                            + " is not yes or no; reads take the reply as soon as it is complete");
        } else if (key == programming_log_key) {
            if (value.empty()) {
                settings.problems.push_back(file.string() + ": " + std::string(key)
                                            + " names no file; the default log is used");
                continue;
            }
            const fs::path p{std::string(value)};
            settings.programming_log = p.is_absolute() ? p : folder / p;
        } else if (key == registry_key || key == station_key) {
            if (value.empty()) {
                settings.problems.push_back(file.string() + ": " + std::string(key) + " is empty; the default is used");
                continue;
            }
            (key == registry_key ? settings.registry : settings.station) = std::string(value);
        }
    }
    return settings;
}

fs::path default_programming_log(const fs::path& program_folder)
{
    const char* data_home = std::getenv("XDG_DATA_HOME");
    if (data_home && *data_home && fs::path(data_home).is_absolute())
        return fs::path(data_home) / "rt593" / programming_log_file_name;
    const char* home = std::getenv("HOME");
    if (home && *home)
        return fs::path(home) / ".local" / "share" / "rt593" / programming_log_file_name;
    return program_folder / programming_log_file_name;
}

}  // namespace rt593
