// What differs between two tables, one line per difference, as `diff` and a failed
// `verify` list them: every setting by its key and the two values as `show` prints them
// ("capcode.3: 1234567 -> 1000042"), a password only by its key; the cells no setting
// shows by their address and the two bytes.
#pragma once

#include "table/pager_table.h"

#include <string>
#include <vector>

namespace rt593::cli {

std::vector<std::string> table_differences(const PagerTable& a, const PagerTable& b);

}  // namespace rt593::cli
