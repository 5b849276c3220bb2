// What the SQLite and PostgreSQL registries share: the tables and the meaning of a row.
#pragma once

#include "production/capcode_registry.h"

#include <string_view>

namespace rt593::registry_sql {

inline constexpr std::string_view state_claimed = "claimed";
inline constexpr std::string_view state_programmed = "programmed";

// Columns of a step, in the order every SELECT of the registries gives them.
inline constexpr std::string_view step_columns =
    "station, time, port, operation, first_capcode, file, sha256, firmware, outcome, message, note";

// Milliseconds since 1970 of a record's time, for --since; 0 when it has none.
std::int64_t time_ms(const LogRecord& record);

}  // namespace rt593::registry_sql
