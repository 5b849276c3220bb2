// rt593-cli log [--log FILE] [--since DATE] [--csv]
#include "cli_common.h"
#include "cli_production.h"
#include "cli_registry.h"

#include "production/capcode_registry.h"
#include "production/programming_log.h"

#include <filesystem>
#include <iostream>

namespace rt593::cli {
namespace {

constexpr std::string_view help =
    "Usage: rt593-cli log [--log FILE | --registry URL] [--since DATE] [--csv]\n"
    "\n"
    "Prints the programming log: one line for every write, verify and series step of\n"
    "the window and of rt593-cli, oldest first, with the time, the board's port, the\n"
    "operation, the first capcode, the table file, how it ended, the pager's firmware\n"
    "and the SHA-256 of the 4096 bytes written or compared (its first 16 digits here).\n"
    "\n"
    "  --log FILE     a JSON Lines log to print (written by --log FILE or by\n"
    "                 programming_log in rt593.conf) instead of this station's\n"
    "                 records in the capcode registry\n"
    "  --registry URL the registry (default: registry in rt593.conf, else\n"
    "                 ~/.local/share/rt593/capcode-registry.sqlite); 'rt593-cli\n"
    "                 registry list' shows every station's records\n"
    "  --since DATE   only lines from DATE on: 2025-03-04 (local midnight),\n"
    "                 2025-03-04T09:15 (local time), or with a zone (Z, +01:00)\n"
    "  --csv          comma-separated values with a header line and every field whole;\n"
    "                 a field that starts with = + - or @ gets a leading ' so that a\n"
    "                 spreadsheet shows it as text instead of running it as a formula\n"
    "\n"
    "Exit status: 0, 1 when the log cannot be read (or the log named by --log does not\n"
    "exist), 2 on a bad command line.\n";


int run(const Args& o)
{
    // log takes no positional words; the first stray one is named in the error.
    if (!o.positional().empty())
        return usage_error("log", "unexpected argument " + o.positional().front());
    std::optional<std::int64_t> since;
    // --since is parsed once, before any log is opened; a date parse_log_time cannot read is a
    // usage error and quotes the text given.
    if (const auto text = o.value("--since")) {
        since = parse_log_time(*text);
        if (!since)
            return usage_error("log", "--since takes a date such as 2025-03-04 or 2025-03-04T09:15, not " + *text);
    }
    const bool csv = o.has("--csv");
    const ProgramSettings settings = cli_program_settings();
    // Without --log the records come from the capcode registry, chosen by --registry or the
    // settings; a registry that cannot be opened ends the command with exit_failed.
    if (!o.value("--log")) {
        const auto registry = open_capcode_registry(o.value("--registry"), settings);
        if (!registry)
            return exit_failed;
        std::vector<RegistryEntry> entries;
        // Registry failures arrive as RegistryError exceptions; catching them turns them into a
        // message and exit_failed instead of ending the program.
        try {
            entries = registry->list(since);
        } catch (const RegistryError& e) {
            print_error(e.what());
            return exit_failed;
        }
        // The header is printed before filtering, so a station without records still gets a header
        // line.
        if (csv)
            std::cout << csv_header() << '\n';
        // The registry holds every station's records, while the time filter is left to
        // list(since); only entries whose station equals this station's name are printed.
        const std::string station = station_name(settings);
        for (const auto& e : entries)
            if (e.station == station)
                std::cout << (csv ? to_csv_line(e.record) : log_text_line(e.record)) << '\n';
        return exit_ok;
    }
    const LogChoice choice = choose_programming_log(o.value("--log"), settings);
    // The default log appears with the first pager programmed; a log named on purpose that
    // is not there is a mistake to be told (a typing error would otherwise look like an
    // empty log).
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling symlink counts as present and its
    // failure comes from the reader; the error_code overload keeps a status error from throwing.
    if (!choice.is_default && !std::filesystem::exists(std::filesystem::symlink_status(choice.file, ec))) {
        print_error(choice.file.string() + ": no such file");
        return exit_failed;
    }
    std::string error;
    const auto contents = read_programming_log(choice.file, error);
    if (!contents) {
        print_error(error);
        return exit_failed;
    }
    if (csv)
        std::cout << csv_header() << '\n';
    // Here the file's records are filtered one by one: once --since is given, a record whose time
    // cannot be parsed is dropped, and so is one older than since.
    for (const LogRecord& r : contents->records) {
        if (since) {
            const auto when = parse_log_time(r.time);
            if (!when || *when < *since)
                continue;
        }
        std::cout << (csv ? to_csv_line(r) : log_text_line(r)) << '\n';
    }
    // Skipped lines are reported on stderr after the output, and the command still exits with
    // exit_ok.
    if (contents->unreadable > 0)
        print_error(std::to_string(contents->unreadable) + " line(s) of " + choice.file.string()
                    + " are not log records and were skipped");
    return exit_ok;
}

const RegisterCommand command{{"log", "print the programming log (as text or CSV)", run, help,
                                {value({"--log"}), value({"--registry"}), value({"--since"}), flag({"--csv"})}}};

}  // namespace
}  // namespace rt593::cli
