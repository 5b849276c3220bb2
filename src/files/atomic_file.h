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

// A symbolic link at `path` is followed, so the file it points to is replaced and the
// link stays. An existing file's permission bits carry over to the new one. Refused,
// keeping the old file: a target that is not a regular file (a folder, pipe or device),
// and one whose owner marked it read-only (no owner write bit), as editors refuse it.
WriteResult write_file_atomically(const std::filesystem::path& path, std::span<const std::uint8_t> data,
                                  const FileOps& ops = system_file_ops());
// The same with the new file's permission bits given, whatever the old file had and
// whatever the umask says (for files that other users must be able to read, or must not).
// The files that decide who may do what ("pager.dat", "rt593.conf") are written so.
inline constexpr std::filesystem::perms guard_file_mode = std::filesystem::perms(0644);
WriteResult write_file_atomically(const std::filesystem::path& path, std::span<const std::uint8_t> data,
                                  std::filesystem::perms mode, const FileOps& ops = system_file_ops());

// "path: reason" with the reason taken from errno's text.
std::string describe_errno(const std::filesystem::path& path, int error_number);

}  // namespace rt593
