// Any 4096 cells, as a pager read or a table file may hold them, through every reader
// behind `rt593-cli show`.
#include "table_readers.h"

#include <algorithm>
#include <cstdint>

using namespace rt593;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PagerTable t;
    t.fill(0);
    std::copy_n(data, std::min<std::size_t>(size, static_cast<std::size_t>(tbl_size)), t.cells().begin());
    fuzz::read_as_show_does(t);
    return 0;
}
