// A table file of any content through the real load: the regular-file reader, the
// model check and the forced cells. A refused file must leave the table untouched.
#include "files/table_file.h"
#include "fuzz_support.h"

using namespace rt593;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto path = fuzz::scratch_folder() / "in.tbl";
    fuzz::put_file(path, {data, size});

    PagerTable table;
    table.fill(0x5A);
    const PagerTable before = table;
    const TableLoad load = load_table_file(path, table);
    if (!load.ok()) {
        fuzz::require(table == before, "a refused load changed the table");
        fuzz::require(!load.message.empty(), "a refused load gave no message");
        return 0;
    }
    fuzz::require(has_model_code(table), "a loaded table lacks the model code");
    // A load of what a save wrote gives the same table again.
    PagerTable again;
    fuzz::require(save_table_file(path, table).ok, "saving the loaded table failed");
    fuzz::require(load_table_file(path, again).ok() && again == table, "save and load do not round-trip");
    return 0;
}
