// rt593-cli diff A.tbl B.tbl
#include "cli_common.h"
#include "cli_registry.h"
#include "table_diff.h"

#include <iostream>

namespace rt593::cli {
namespace {

constexpr std::string_view help =
    "Usage: rt593-cli diff A.tbl B.tbl\n"
    "\n"
    "Lists what differs between two table files (as loaded, so the cells every load\n"
    "sets are equal in both): every setting by the key `set` takes and the two values\n"
    "as `show` prints them (a password only by its key); the cells no setting shows by\n"
    "their address and the two bytes.\n"
    "\n"
    "Exit status: 0 when the tables are equal, 1 when they differ, 2 on an error.\n";

int run(const Args& o)
{
    // Anything but exactly two files, none included, is a usage error instead of a comparison.
    if (o.positional().size() != 2)
        return usage_error("diff", "diff takes two table files");
    PagerTable a, b;
    // The second file is loaded only after the first succeeds, and either failure exits with 2,
    // the error status the help gives.
    if (!load_table(o.positional()[0], a) || !load_table(o.positional()[1], b))
        return 2;

    const std::vector<std::string> lines = table_differences(a, b);
    for (const auto& line : lines)
        std::cout << line << '\n';
    // No lines means equal tables and exit 0; any printed line means exit 1.
    return lines.empty() ? 0 : 1;
}

const RegisterCommand registered({"diff", "list the differences of two table files", run, help});

}  // namespace
}  // namespace rt593::cli
