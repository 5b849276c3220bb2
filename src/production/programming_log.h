// The programming log: one writer per program run, shared by every board. Records are
// appended as whole lines, one at a time; a record that cannot be written never stops the
// programming, and the first such failure is told once.
#pragma once

#include "production/log_record.h"

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace rt593 {

class ProgrammingLog {
public:
    // `make_folder`: the folder of `file` is made when missing (for the default log in
    // the user's data folder; a file the user named must have its folder already).
    // `on_failure` hears the first failure, with the file and the reason.
    ProgrammingLog(std::filesystem::path file, bool make_folder, std::function<void(const std::string&)> on_failure);

    // Safe from several threads. False when the record was not written.
    bool append(const LogRecord& record);

    const std::filesystem::path& file() const { return file_; }
    // Tells `on_failure` about a record that was lost, unless a failure was told before.
    void tell_failure(const std::string& error);

private:
    std::filesystem::path file_;
    bool make_folder_;
    std::function<void(const std::string&)> on_failure_;
    std::mutex mutex_;
    bool failure_told_ = false;
};

// The lines of a log file as records, oldest first; `unreadable` counts the lines that
// were not records. nullopt (with `error`) when the file cannot be read; a missing file is
// an empty log.
struct LogContents {
    std::vector<LogRecord> records;
    int unreadable = 0;
};
std::optional<LogContents> read_programming_log(const std::filesystem::path& file, std::string& error);

}  // namespace rt593
