// What differs between two tables, one line per difference, as `diff` and a failed
// `verify` list them: a setting by its control, caption and the two values; any other
// cell by its address and the two bytes, with the control whose code uses it.
#pragma once

#include "table/pager_table.h"

#include <string>
#include <vector>

namespace rt593::cli {

std::vector<std::string> table_differences(const PagerTable& a, const PagerTable& b);

}  // namespace rt593::cli
