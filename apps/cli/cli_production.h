// What the pager commands of rt593-cli take from "rt593.conf" and from their own options
// for production work: the fixed read pause and the programming log.
#pragma once

#include "files/program_settings.h"
#include "production/programming_log.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace rt593::cli {

// The name a table file is logged under: the file's name without its folders.
std::string table_file_name(const std::string& path);

// The settings beside the program; values that cannot be used are reported on stderr.
ProgramSettings cli_program_settings();

// The log a run writes and `log` prints: --log FILE, else rt593.conf's programming_log,
// else the default in the user's data folder (made when missing).
struct LogChoice {
    std::filesystem::path file;
    bool is_default = false;
};
LogChoice choose_programming_log(const std::optional<std::string>& option, const ProgramSettings& settings);

// The writer of a run. A failed write is reported once, through `say` (stderr when
// unset); the pagers are programmed all the same.
std::unique_ptr<ProgrammingLog> open_programming_log(const LogChoice& choice,
                                                     std::function<void(const std::string&)> say = {});

}  // namespace rt593::cli
