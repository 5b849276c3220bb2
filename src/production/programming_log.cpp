/*
 * Sends each log record to the capcode registry when one is set, and as one JSON line to the file
 * when one is named; it also reads such a file back. append_to_each tries the registry first and
 * the file second, so a registry failure still leaves the file line, and it reports each target on
 * its own; append folds both results into one flag. Folder making and appending run under one
 * mutex, so threads from different boards write whole lines one at a time. Only the first failure
 * of either kind reaches on_failure_.
 */
#include "production/programming_log.h"

#include "production/log_append.h"

#include <fstream>
#include <system_error>

namespace rt593 {

ProgrammingLog::ProgrammingLog(std::filesystem::path file, bool make_folder,
                               std::function<void(const std::string&)> on_failure)
    : file_(std::move(file)), make_folder_(make_folder), on_failure_(std::move(on_failure))
{
}

void ProgrammingLog::set_registry(std::shared_ptr<CapcodeRegistry> registry, std::string station)
{
    registry_ = std::move(registry);
    station_ = std::move(station);
}

bool ProgrammingLog::append(const LogRecord& record)
{
    const Appended a = append_to_each(record);
    return a.registry && a.file;
}

ProgrammingLog::Appended ProgrammingLog::append_to_each(const LogRecord& record)
{
    Appended done;
    if (registry_) {
        try {
            registry_->add({station_, record});
        } catch (const RegistryError& e) {
            tell_failure(e.what());
            done.registry = false;
        }
    }
    if (file_.empty())
        return done;
    const std::string line = to_json_line(record) + "\n";
    std::string error;
    {
        const std::lock_guard lock(mutex_);
        // This runs on every append, not once, so a folder removed while the program runs is made
        // again.
        if (make_folder_ && file_.has_parent_path())
            error = make_private_folders(file_.parent_path());
        if (error.empty())
            error = append_line(file_, line);
    }
    if (error.empty())
        return done;
    tell_failure(error);
    done.file = false;
    return done;
}

void ProgrammingLog::tell_failure(const std::string& error)
{
    {
        const std::lock_guard lock(mutex_);
        if (failure_told_)
            return;
        failure_told_ = true;
    }
    // Outside the lock: the window shows this in a message box, whose event loop must
    // not find the log locked.
    if (on_failure_)
        on_failure_(error);
}

std::optional<LogContents> read_programming_log(const std::filesystem::path& file, std::string& error)
{
    LogContents contents;
    std::error_code ec;
    // symlink_status does not follow links, so only a path with nothing at all there counts as an
    // empty log; a dangling link goes on to the regular-file test and is reported as an error.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec)))
        return contents;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = file.string() + ": is not a regular file";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        if (auto r = from_json_line(line))
            contents.records.push_back(std::move(*r));
        else
            ++contents.unreadable;
    }
    return contents;
}

}  // namespace rt593
