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
#include <string_view>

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

// The capcode registry of a run: --registry, else rt593.conf's registry, else the SQLite
// file beside the default log in the user's data folder (made when missing). The default
// log (or rt593.conf's programming_log) is taken over into it the first time. nullptr
// (told on stderr) when it cannot be opened.
std::shared_ptr<CapcodeRegistry> open_capcode_registry(const std::optional<std::string>& option,
                                                       const ProgramSettings& settings);
// The name records of this station carry: rt593.conf's station, else the host name.
std::string station_name(const ProgramSettings& settings);

// The writer of a run: the registry, and the JSON Lines file named by --log or
// rt593.conf (none by default). nullptr when the registry cannot be opened.
std::unique_ptr<ProgrammingLog> open_run_log(const std::optional<std::string>& log_option,
                                             const std::optional<std::string>& registry_option,
                                             const ProgramSettings& settings,
                                             std::function<void(const std::string&)> say = {});

// The writer of a run. A failed write is reported once, through `say` (stderr when
// unset); the pagers are programmed all the same.
std::unique_ptr<ProgrammingLog> open_programming_log(const LogChoice& choice,
                                                     std::function<void(const std::string&)> say = {});

// One record as `log` and `registry` print it, after the station when one is given. Every
// field may come from outside (a table file's name, a port, a log edited by hand): the
// line is made safe for the terminal.
std::string log_text_line(const LogRecord& r, std::string_view station = {});

}  // namespace rt593::cli
