// The programming log: one writer per program run, shared by every board. Records go to
// the capcode registry when there is one, and as whole lines to a JSON Lines file when
// one is named; a record that cannot be written never stops a single operation, and the
// first such failure is told once. (A series asks whether its record was kept and stops
// when not: see SeriesRunner.)
#pragma once

#include "production/capcode_registry.h"
#include "production/log_record.h"

#include <filesystem>
#include <functional>
#include <memory>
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
    // An empty `file`: records go to the registry only.
    ProgrammingLog(std::filesystem::path file, bool make_folder, std::function<void(const std::string&)> on_failure);

    // Records go to `registry` too, under `station`.
    void set_registry(std::shared_ptr<CapcodeRegistry> registry, std::string station);
    CapcodeRegistry* registry() const { return registry_.get(); }
    const std::string& station() const { return station_; }

    // Safe from several threads. False when the record was not written.
    bool append(const LogRecord& record);
    struct Appended {
        bool registry = true;  // kept in the registry (true without one)
        bool file = true;      // written to the file (true without one)
    };
    Appended append_to_each(const LogRecord& record);

    const std::filesystem::path& file() const { return file_; }
    // Tells `on_failure` about a record that was lost, unless a failure was told before.
    void tell_failure(const std::string& error);

private:
    std::filesystem::path file_;
    std::shared_ptr<CapcodeRegistry> registry_;
    std::string station_;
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
