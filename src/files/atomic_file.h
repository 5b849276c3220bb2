// Replacing a file so that a reader sees either the old contents or the new, never a
// mixture: the data go to a temporary file in the same folder, are flushed to the disk
// and only then renamed over the target.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

namespace rt593 {

// The system calls a save makes, replaceable so that tests can make a save fail at any
// step (a full disk halfway through, a failing flush or rename).
struct FileOps {
    std::function<long(int fd, const void* data, std::size_t size)> write;
    std::function<int(int fd)> fsync;
    std::function<int(const char* from, const char* to)> rename;
};
const FileOps& system_file_ops();

struct WriteResult {
    bool ok = true;
    std::string error;  // names the file and the reason when !ok
    explicit operator bool() const { return ok; }
};

// What a file is for decides the rights a save gives it.
enum class FileUse {
    // A table file: a new one gets what the umask leaves of read-write for everyone, as
    // any editor's file; a replaced one keeps its permission bits.
    Document,
    // A file that decides who may do what ("pager.dat", "rt593.conf"): a new one is
    // owner read-write, others read (0644) whatever the umask, and a replaced one never
    // keeps write or execute rights for anyone but its owner.
    Guard,
};

// A symbolic link at `path` is followed, so the file it points to is replaced and the
// link stays. Refused, keeping the old file: a target that is not a regular file (a
// folder, pipe or device), and one whose owner marked it read-only (no owner write bit),
// as editors refuse to overwrite it.
WriteResult write_file_atomically(const std::filesystem::path& path, std::span<const std::uint8_t> data, FileUse use,
                                  const FileOps& ops = system_file_ops());

// "path: reason" with the reason taken from errno's text.
std::string describe_errno(const std::filesystem::path& path, int error_number);

}  // namespace rt593
