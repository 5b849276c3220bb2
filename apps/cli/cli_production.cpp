#include "cli_production.h"

#include "cli_common.h"

#include "files/file_places.h"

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
    if (option)
        return {*option, false};
    if (settings.programming_log)
        return {*settings.programming_log, false};
    return {file_places().programming_log(), true};
}

std::unique_ptr<ProgrammingLog> open_programming_log(const LogChoice& choice,
                                                     std::function<void(const std::string&)> say)
{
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

}  // namespace rt593::cli
