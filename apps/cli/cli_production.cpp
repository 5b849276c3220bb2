#include "cli_production.h"

#include "cli_common.h"

#include "production/capcode_registry.h"

#include "files/master_password.h"
#include "production/log_append.h"

#include <system_error>

namespace rt593::cli {

std::string table_file_name(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

ProgramSettings cli_program_settings()
{
    ProgramSettings settings = load_program_settings(program_folder());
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
    return {default_programming_log(program_folder()), true};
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

std::string station_name(const ProgramSettings& settings)
{
    return settings.station.value_or(default_station_name());
}

namespace {

// The log this station kept before it had a registry: its records go into the registry
// once, under this station's name; the file itself is left as it was.
void take_over_old_log(CapcodeRegistry& registry, const std::filesystem::path& file, const std::string& station)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return;
    std::string error;
    const auto contents = read_programming_log(file, error);
    if (!contents) {
        print_error(error + "; it was not taken over into the registry");
        return;
    }
    std::vector<RegistryEntry> entries;
    for (const auto& r : contents->records)
        entries.push_back({station, r});
    const auto absolute = std::filesystem::absolute(file, ec);
    if (registry.take_over(station + ":" + (ec ? file : absolute).string(), entries))
        print_error(std::to_string(entries.size()) + " record(s) of " + file.string()
                    + " were taken over into the registry " + registry.where());
}

}  // namespace

std::shared_ptr<CapcodeRegistry> open_capcode_registry(const std::optional<std::string>& option,
                                                       const ProgramSettings& settings)
{
    const std::filesystem::path old_log = settings.programming_log.value_or(default_programming_log(program_folder()));
    std::optional<std::string> named = option ? option : settings.registry;
    RegistryLocation location;
    if (named) {
        std::string error;
        const auto parsed = parse_registry_location(*named, error);
        if (!parsed) {
            print_error(error);
            return nullptr;
        }
        location = *parsed;
    } else {
        const auto file = default_programming_log(program_folder()).parent_path() / registry_file_name;
        if (const std::string error = make_private_folders(file.parent_path()); !error.empty()) {
            print_error("the registry cannot be made: " + error);
            return nullptr;
        }
        location = {RegistryLocation::Engine::Sqlite, file.string()};
    }
    try {
        std::shared_ptr<CapcodeRegistry> registry = open_registry(location);
        take_over_old_log(*registry, old_log, station_name(settings));
        return registry;
    } catch (const RegistryError& e) {
        print_error(e.what());
        return nullptr;
    }
}

std::unique_ptr<ProgrammingLog> open_run_log(const std::optional<std::string>& log_option,
                                             const std::optional<std::string>& registry_option,
                                             const ProgramSettings& settings,
                                             std::function<void(const std::string&)> say)
{
    auto registry = open_capcode_registry(registry_option, settings);
    if (!registry)
        return nullptr;
    std::optional<std::filesystem::path> file;
    if (log_option)
        file = *log_option;
    else if (settings.programming_log)
        file = *settings.programming_log;
    auto log = open_programming_log({file.value_or(std::filesystem::path()), false}, std::move(say));
    log->set_registry(std::move(registry), station_name(settings));
    return log;
}

}  // namespace rt593::cli
