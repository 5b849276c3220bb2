// "rt593.conf" in the program folder: "key = value" lines, blank lines and "#" comments.
// The master password and the production settings are read from it line by line.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rt593 {

inline constexpr std::string_view settings_file_name = "rt593.conf";

struct SettingsLines {
    bool missing = false;
    std::string error;  // set when the file is there but cannot be used
    std::vector<std::string> lines;
};

// Only a regular file is read; anything far larger than a settings file is refused.
SettingsLines read_settings_lines(const std::filesystem::path& file);

// Splits "key = value" (blanks around both trimmed); false for blank lines and comments.
bool split_setting(std::string_view line, std::string_view& key, std::string_view& value);

std::string_view trim_blanks(std::string_view s);

}  // namespace rt593
