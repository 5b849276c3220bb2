// The production settings of "rt593.conf" beside the program:
//
//   fixed_read_pause = yes       block reads wait 300 ms before they look for the reply
//   paged_read = yes             the parallel-port board reads page by page, each page
//                                with its own address phase
//   fixed_write_pause = yes      the parallel-port board pauses 10 ms after each page
//                                written before it asks the memory whether it is done
//   programming_log = PATH       where the programming log goes (relative: to the program
//                                folder)
//   registry = URL               the capcode registry: postgresql://... for several
//                                stations, or sqlite:PATH
//   station = NAME               this station's name in the registry (default: host name)
//
// All are optional. The master password of the same file has its own reader.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt593 {

inline constexpr std::string_view fixed_read_pause_key = "fixed_read_pause";
inline constexpr std::string_view paged_read_key = "paged_read";
inline constexpr std::string_view fixed_write_pause_key = "fixed_write_pause";
inline constexpr std::string_view programming_log_key = "programming_log";
inline constexpr std::string_view programming_log_file_name = "programming-log.jsonl";
inline constexpr std::string_view registry_key = "registry";
inline constexpr std::string_view station_key = "station";

struct ProgramSettings {
    bool fixed_read_pause = false;
    bool paged_read = false;
    bool fixed_write_pause = false;
    std::optional<std::filesystem::path> programming_log;
    std::optional<std::string> registry;
    std::optional<std::string> station;
    // Lines whose value could not be used, each naming the file and the key; the
    // defaults stand for them. (A file that cannot be read at all is reported by the
    // master password's reader.)
    std::vector<std::string> problems;
};

ProgramSettings load_program_settings(const std::filesystem::path& program_folder);

// "yes"/"no", "true"/"false", "on"/"off", "1"/"0", in any case.
std::optional<bool> parse_switch(std::string_view text);

// Where the log goes when nothing chooses it: the user's data folder,
// $XDG_DATA_HOME/rt593 (or ~/.local/share/rt593), since the program folder of an
// installed program is not the user's to write. The program folder only when neither
// variable is set.
std::filesystem::path default_programming_log(const std::filesystem::path& program_folder);

}  // namespace rt593
