// rt593-cli registry find CAPCODE | list [--since DATE] [--csv]
#include "cli_common.h"
#include "cli_production.h"
#include "cli_registry.h"

#include "production/capcode_registry.h"

#include <charconv>
#include <iostream>

namespace rt593::cli {
namespace {

constexpr std::string_view help =
    "Usage: rt593-cli registry find CAPCODE [--registry URL]\n"
    "       rt593-cli registry list [--since DATE] [--csv] [--registry URL]\n"
    "\n"
    "Looks into the capcode registry that every station's writes, verifies and series\n"
    "steps go to (default: registry in rt593.conf, else\n"
    "~/.local/share/rt593/capcode-registry.sqlite).\n"
    "\n"
    "  find CAPCODE   the pagers a verified write put CAPCODE into: when, the station,\n"
    "                 its board and the table file\n"
    "  list           every step, oldest first, with the station that ran it\n"
    "  --since DATE   only steps from DATE on: 2025-03-04 (local midnight),\n"
    "                 2025-03-04T09:15 (local time), or with a zone (Z, +01:00)\n"
    "  --csv          comma-separated values with a header line; a field that starts\n"
    "                 with = + - or @ gets a leading ' so that a spreadsheet shows it as\n"
    "                 text instead of running it as a formula\n"
    "  --registry URL sqlite:PATH or postgresql://USER@HOST/DB\n"
    "\n"
    "Exit status: 0, 1 when find finds no pager or the registry cannot be read, 2 on a\n"
    "bad command line.\n";

// Every field may come from another station: each is made safe for the terminal.
std::string text_line(const RegistryEntry& e)
{
    // Uses the programming log's text layout, with the entry's station passed along as the extra
    // field.
    return log_text_line(e.record, e.station);
}

std::string csv_line(const RegistryEntry& e)
{
    // The station first, then the programming log's own columns.
    return csv_field(e.station) + "," + to_csv_line(e.record);
}

int run(const Args& o)
{
    const auto& words = o.positional();
    if (words.empty())
        return usage_error("registry", "registry needs find CAPCODE or list");
    const std::string& what = words.front();
    // Only find sets capcode, and its presence later selects the find branch over list.
    std::optional<std::uint64_t> capcode;
    if (what == "find") {
        if (words.size() != 2)
            return usage_error("registry", "registry find needs one capcode");
        std::uint64_t v = 0;
        const std::string& s = words[1];
        // from_chars into an unsigned type refuses a sign, leading spaces and overflow, and the
        // end test refuses trailing text such as "12x"; the v < 1 test refuses 0.
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (ec != std::errc() || end != s.data() + s.size() || v < 1)
            return usage_error("registry", "registry find needs a capcode, 1 or more, not " + s);
        capcode = v;
        // find refuses --since and --csv outright instead of ignoring them.
        if (o.has("--since") || o.has("--csv"))
            return usage_error("registry", "--since and --csv belong to registry list");
    } else if (what == "list") {
        // list takes no further word; the first extra one is named.
        if (words.size() != 1)
            return usage_error("registry", "unexpected argument " + words[1]);
    } else {
        return usage_error("registry", "registry needs find CAPCODE or list, not " + what);
    }
    // Only list reaches this parse with --since, because find has already refused it.
    std::optional<std::int64_t> since;
    if (const auto text = o.value("--since")) {
        since = parse_log_time(*text);
        if (!since)
            return usage_error("registry", "--since takes a date such as 2025-03-04 or 2025-03-04T09:15, not " + *text);
    }
    const auto registry = open_capcode_registry(o.value("--registry"), cli_program_settings());
    if (!registry)
        return exit_failed;
    // find and list may both throw RegistryError; one handler covers both and ends with
    // exit_failed.
    try {
        if (capcode) {
            const auto held = registry->find(*capcode);
            for (const auto& e : held)
                std::cout << text_line(e) << '\n';
            // With no match nothing goes to stdout, the error goes to stderr, and the command
            // fails, as the help states for find.
            if (held.empty())
                print_error("no pager holds capcode " + std::to_string(*capcode));
            return held.empty() ? exit_failed : exit_ok;
        }
        const bool csv = o.has("--csv");
        // The CSV header puts a station column before the log's columns, matching the layout of
        // csv_line.
        if (csv)
            std::cout << "station," << csv_header() << '\n';
        for (const auto& e : registry->list(since))
            std::cout << (csv ? csv_line(e) : text_line(e)) << '\n';
        return exit_ok;
    } catch (const RegistryError& e) {
        print_error(e.what());
        return exit_failed;
    }
}

const RegisterCommand command{{"registry", "look up the capcode registry (find a capcode, list the steps)", run, help,
                                {value({"--registry"}), value({"--since"}), flag({"--csv"})}}};

}  // namespace
}  // namespace rt593::cli
