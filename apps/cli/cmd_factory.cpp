// rt593-cli factory OUT.tbl
#include "cli_common.h"
#include "cli_registry.h"

#include "table/factory.h"

namespace rt593::cli {
namespace {

constexpr std::string_view help =
    "Usage: rt593-cli factory OUT.tbl\n"
    "\n"
    "Writes the factory table (the configuration a new pager receives) to OUT.tbl,\n"
    "replacing the file atomically if it exists.\n";

int run(const Args& o)
{
    // Exactly one output name is taken; the factory table is built fresh on each run and saved at
    // once, and save_table's result alone decides the status.
    if (o.positional().size() != 1)
        return usage_error("factory", "factory takes exactly one file name");
    return save_table(o.positional()[0], build_factory_table()) ? exit_ok : exit_failed;
}

const RegisterCommand registered({"factory", "write the factory table to a file", run, help});

}  // namespace
}  // namespace rt593::cli
