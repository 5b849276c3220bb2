/*
 * Reads the production settings from the settings file in the program folder into ProgramSettings.
 * Each line is split into key and value. On/off keys are matched against a table of member
 * pointers, and the path and text keys are handled one by one. A value that cannot be used leaves
 * the default in place and adds a message naming the file and key to problems. Lines with any
 * other key, the master password among them, are passed over here.
 */
#include "files/program_settings.h"

#include "files/file_places.h"
#include "files/settings_file.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace rt593 {

namespace fs = std::filesystem;

std::optional<bool> parse_switch(std::string_view text)
{
    std::string t(text);
    // The text is lower-cased first, so "YES" and "Off" match as well.
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (t == "yes" || t == "true" || t == "on" || t == "1")
        return true;
    if (t == "no" || t == "false" || t == "off" || t == "0")
        return false;
    return std::nullopt;
}

namespace {

// The on/off settings: where each goes, and what stands when its value is not one.
struct Switch {
    std::string_view key;
    bool ProgramSettings::*field;
    std::string_view otherwise;
};
// A key found here is set through its member pointer, so a new on/off setting needs only a field
// and one entry here.
constexpr Switch switches[] = {
    {fixed_read_pause_key, &ProgramSettings::fixed_read_pause, "reads take the reply as soon as it is complete"},
    {paged_read_key, &ProgramSettings::paged_read, "the parallel-port board reads in one pass"},
    {fixed_write_pause_key, &ProgramSettings::fixed_write_pause,
     "the parallel-port board asks the memory when a page is stored"},
};

}  // namespace

ProgramSettings load_program_settings(const fs::path& folder)
{
    ProgramSettings settings;
    const fs::path file = folder / settings_file_name;
    const SettingsLines read = read_settings_lines(file);
    // Lines are taken in order, so when a key appears twice the later usable value wins.
    for (const auto& line : read.lines) {
        std::string_view key, value;
        // A line that split_setting rejects is skipped without a message.
        if (!split_setting(line, key, value))
            continue;
        const auto on_off = std::find_if(std::begin(switches), std::end(switches),
                                         [key](const Switch& s) { return s.key == key; });
        if (on_off != std::end(switches)) {
            if (const auto on = parse_switch(value))
                settings.*(on_off->field) = *on;
            else
                settings.problems.push_back(file.string() + ": " + std::string(key) + " = " + std::string(value)
                                            + " is not yes or no; " + std::string(on_off->otherwise));
        } else if (key == programming_log_key) {
            if (value.empty()) {
                settings.problems.push_back(file.string() + ": " + std::string(key)
                                            + " names no file; the default log is used");
                continue;
            }
            const fs::path p{std::string(value)};
            // A relative path is joined to the program folder: "logs/run.jsonl" becomes
            // folder/logs/run.jsonl.
            settings.programming_log = p.is_absolute() ? p : folder / p;
        } else if (key == registry_key || key == station_key) {
            // An empty registry or station keeps the default rather than storing an empty string.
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
    // An unset variable is passed on as an empty string.
    const char* data_home = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    const fs::path data = user_data_folder(data_home ? data_home : "", home ? home : "");
    // When user_data_folder gives an empty path, the log goes into the program folder.
    return (data.empty() ? program_folder : data) / programming_log_file_name;
}

}  // namespace rt593
