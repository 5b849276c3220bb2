// One line of the programming log: which pager was programmed or compared, with what, on
// which board, and how it ended. The log is JSON Lines, one record a line, fields in the
// order below; `rt593-cli log` prints it as text or CSV.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt593 {

inline constexpr std::string_view outcome_ok = "ok";
inline constexpr std::string_view outcome_failed = "failed";

struct LogRecord {
    std::string time;           // ISO 8601 with the zone, e.g. 2025-03-04T09:15:02.120+01:00
    std::string port;           // the board: "/dev/ttyUSB0", "sim:"
    std::string operation;      // "write", "verify", "series"
    std::string first_capcode;  // as the capcode box shows it
    std::string file;           // the table file's name; empty when the table has none
    std::string sha256;         // of the 4096 bytes written or compared, 64 hex digits
    std::optional<std::string> firmware;  // "2.3", "old version", or unknown
    std::string outcome;        // outcome_ok or outcome_failed
    std::string message;        // how it ended, as the person was told
    std::string note;           // e.g. what became of a failed pager's capcode
    bool operator==(const LogRecord&) const = default;
};

// One line of JSON without the line end. Text that is not UTF-8 is repaired with U+FFFD.
std::string to_json_line(const LogRecord& record);
// nullopt for a line that is not a record.
std::optional<LogRecord> from_json_line(std::string_view line);

// One CSV field, quoted where it needs it; text a spreadsheet would run as a formula
// gets a leading '.
std::string csv_field(std::string_view text);
// CSV with a header line, fields quoted where they need it (RFC 4180).
std::string csv_header();
std::string to_csv_line(const LogRecord& record);

// The time now as the log writes it.
std::string log_time_now();
// Milliseconds since 1970 (UTC) of a time as the log writes it, or of a --since value:
// "2025-03-04" (local midnight), "2025-03-04T09:15[:02[.120]]" (local time), or either
// with a zone ("Z", "+01:00", "+0100"). nullopt when it is neither.
std::optional<std::int64_t> parse_log_time(std::string_view text);

}  // namespace rt593
