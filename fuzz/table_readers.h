// Everything `rt593-cli show` reads from a table, without Qt: the one place the readers
// harness names the settings readers, so that a rename means one edit here.
#pragma once

#include "table/pager_table.h"

#include <cstddef>

namespace rt593::fuzz {

// Reads every shown value of `t`; returns a count of what was read so that nothing is
// optimised away.
std::size_t read_as_show_does(const PagerTable& t);

}  // namespace rt593::fuzz
