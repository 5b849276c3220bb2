/*
 * Reads the small settings file into lines and splits "key = value" lines. read_settings_lines
 * fetches the bytes with a size cap and reports a missing, unreadable or oversized file
 * separately. Callers then pass each line to split_setting, which trims with trim_blanks.
 */
#include "files/settings_file.h"

#include "files/regular_file.h"

#include <sstream>

namespace rt593 {

namespace {

// Settings files are a few lines; anything far larger is not one.
constexpr std::size_t max_settings_size = 64 * 1024;

}  // namespace

std::string_view trim_blanks(std::string_view s)
{
    // Blanks are space, tab, CR and LF; an empty or all-blank view gives an empty view, and "  a b
    // \r" gives "a b".
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

bool split_setting(std::string_view line, std::string_view& key, std::string_view& value)
{
    const std::string_view t = trim_blanks(line);
    // "#" marks a comment only as the first non-blank character, so "a = b # c" keeps "b # c" as
    // its value.
    if (t.empty() || t.front() == '#')
        return false;
    // Only the first "=" splits: "k = a=b" gives key "k" and value "a=b", and "= x" gives an empty
    // key.
    const auto eq = t.find('=');
    if (eq == std::string_view::npos)
        return false;
    key = trim_blanks(t.substr(0, eq));
    value = trim_blanks(t.substr(eq + 1));
    return true;
}

SettingsLines read_settings_lines(const std::filesystem::path& file)
{
    SettingsLines result;
    const FileBytes read = read_regular_file(file, max_settings_size);
    if (read.status == FileBytes::Status::Missing) {
        result.missing = true;
        return result;
    }
    if (!read.ok()) {
        result.error = read.error;
        return result;
    }
    if (read.truncated) {
        result.error = file.string() + ": larger than a settings file can be";
        return result;
    }
    // Lines split on '\n' only; a trailing CR stays in the line until split_setting trims it.
    std::istringstream in(std::string(read.bytes.begin(), read.bytes.end()));
    std::string line;
    while (std::getline(in, line))
        result.lines.push_back(line);
    return result;
}

}  // namespace rt593
