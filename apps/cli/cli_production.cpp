/*
 * Glue between the pager commands and the production pieces. Settings are loaded from the system
 * folder with every problem printed. The log file and the capcode registry are picked from the
 * option first, then the settings, then a default. Records are turned into terminal-safe lines.
 * open_run_log opens the registry first and returns nullptr when that fails; otherwise it builds
 * the log through open_programming_log and attaches the registry and the station name to it.
 */
#include "cli_production.h"

#include "cli_common.h"

#include "files/file_places.h"
#include "production/capcode_registry.h"
#include "production/station_registry.h"

namespace rt593::cli {

std::string table_file_name(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

ProgramSettings cli_program_settings()
{
    ProgramSettings settings = load_program_settings(file_places().system_folder);
    for (const auto& problem : settings.problems)
        print_error(problem);
    return settings;
}

LogChoice choose_programming_log(const std::optional<std::string>& option, const ProgramSettings& settings)
{
    // The option beats the setting, and the setting beats the default; only the default is marked
    // is_default.
    if (option)
        return {*option, false};
    if (settings.programming_log)
        return {*settings.programming_log, false};
    return {file_places().programming_log(), true};
}

std::unique_ptr<ProgrammingLog> open_programming_log(const LogChoice& choice,
                                                     std::function<void(const std::string&)> say)
{
    // The write-error callback wraps the error in one sentence and sends it to `say` when that is
    // set, otherwise to stderr.
    return std::make_unique<ProgrammingLog>(choice.file, choice.is_default,
                                            [say = std::move(say)](const std::string& error) {
                                                const std::string text =
                                                    "the programming log cannot be written (" + error
                                                    + "); the pagers are programmed all the same, without log lines";
                                                if (say)
                                                    say(text);
                                                else
                                                    print_error(text);
                                            });
}

std::string station_name(const ProgramSettings& settings)
{
    return settings.station.value_or(default_station_name());
}

std::shared_ptr<CapcodeRegistry> open_capcode_registry(const std::optional<std::string>& option,
                                                       const ProgramSettings& settings)
{
    // The default log path is passed along so the registry can take that log over on first use.
    StationRegistry s = open_station_registry(option, settings, file_places().programming_log());
    for (const auto& note : s.notes)
        print_error(note);
    // Notes are printed in every case; the error only when no registry came back.
    if (!s.registry)
        print_error(s.error);
    return s.registry;
}

std::unique_ptr<ProgrammingLog> open_run_log(const std::optional<std::string>& log_option,
                                             const std::optional<std::string>& registry_option,
                                             const ProgramSettings& settings,
                                             std::function<void(const std::string&)> say)
{
    auto registry = open_capcode_registry(registry_option, settings);
    if (!registry)
        return nullptr;
    // Unlike choose_programming_log there is no default file: with neither option nor setting, an
    // empty path goes to the log, marked not default.
    std::optional<std::filesystem::path> file;
    if (log_option)
        file = *log_option;
    else if (settings.programming_log)
        file = *settings.programming_log;
    auto log = open_programming_log({file.value_or(std::filesystem::path()), false}, std::move(say));
    // make_unique never yields null, so the log can be used without a check.
    log->set_registry(std::move(registry), station_name(settings));
    return log;
}

std::string log_text_line(const LogRecord& r, std::string_view station)
{
    // Fields are separated by two spaces; the station column appears only when a station name is
    // given.
    std::string line = r.time + "  ";
    if (!station.empty())
        line += std::string(station) + "  ";
    line += r.operation + "  " + r.port + "  " + r.first_capcode + "  " + r.outcome + "  " + r.message;
    if (!r.file.empty())
        line += "  " + r.file;
    if (r.firmware)
        line += "  fw " + *r.firmware;
    // Only the first 16 characters of the hash are shown; a shorter string is kept whole by
    // substr.
    line += "  sha256 " + r.sha256.substr(0, 16);
    if (!r.note.empty())
        line += "  (" + r.note + ")";
    // Escaping is applied once to the finished line, so every field, the file name and note
    // included, passes through terminal_text.
    return terminal_text(line);
}

}  // namespace rt593::cli
