// Small text helpers shared by the command files: keys and values are read the same way
// everywhere.
#pragma once

#include "settings/catalogue_keys.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace rt593::cli {

using rt593::lower;
using rt593::trim;

// The one reading of a box's value: on/off, 1/0, yes/no, true/false, checked/unchecked,
// ticked/unticked (any letter case, spaces around).
std::optional<bool> parse_switch(std::string_view value);
// A whole number written with decimal digits only: no sign, nothing before or after it.
// Every position, value and index the command line names is read here, so that "-1" is
// never taken for 1 (or, counted from the end, for another entry).
std::optional<int> number(std::string_view s);
// "-1", "+2": a number with a sign, which no position or index is.
bool signed_number(std::string_view s);
inline QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace rt593::cli
