/*
 * Turns a record's log time into milliseconds for both registries.
 */
#include "production/registry_sql.h"

namespace rt593::registry_sql {

std::int64_t time_ms(const LogRecord& record)
{
    return parse_log_time(record.time).value_or(0);
}

}  // namespace rt593::registry_sql
