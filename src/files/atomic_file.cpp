/*
 * Replaces a file by writing the data to a hidden temporary file in the target's folder, flushing
 * it and renaming it over the target. Both public overloads call write_atomically and differ only
 * in whether the permission bits are given. Writing, flushing and renaming go through a FileOps
 * table, while chmod, close and unlink call the system directly.
 */
#include "files/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace rt593 {

namespace fs = std::filesystem;

// Built once and returned by reference, so every default argument shares one table.
const FileOps& system_file_ops()
{
    static const FileOps ops{
        [](int fd, const void* data, std::size_t size) -> long { return static_cast<long>(::write(fd, data, size)); },
        [](int fd) { return ::fsync(fd); },
        [](const char* from, const char* to) { return ::rename(from, to); },
    };
    return ops;
}

std::string describe_errno(const fs::path& path, int error_number)
{
    return path.string() + ": " + std::strerror(error_number);
}

namespace {

// With a umask of 022 this returns 0666 & ~022 = 0644.
mode_t mode_for_new_file()
{
    // umask can only be read by setting it; put it straight back.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

// A link that cannot be resolved is returned as given, so the rename then replaces the link
// itself.
fs::path resolve_target(const fs::path& path)
{
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(path, ec))) {
        const fs::path resolved = fs::canonical(path, ec);
        if (!ec)
            return resolved;
    }
    return path;
}

WriteResult write_atomically(const fs::path& path, std::span<const std::uint8_t> data, std::optional<mode_t> given_mode,
                             const FileOps& ops)
{
    const fs::path target = resolve_target(path);
    // A bare name has no parent, so the temporary file goes into the current folder; rename needs
    // both names on one file system.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");

    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        if (S_ISDIR(existing.st_mode))
            return {false, "cannot replace " + describe_errno(target, EISDIR)};
        return {false, "cannot replace " + target.string() + ": not a regular file; nothing was saved"};
    }
    // As editors do: the owner's read-only mark is respected, even by root.
    if (exists && (existing.st_mode & S_IWUSR) == 0)
        return {false, target.string() + ": the file is marked read-only, so it was not replaced; clear its "
                                          "read-only mark or save under another name"};

    // For /etc/rt593/pager.dat the pattern is /etc/rt593/.pager.dat.XXXXXX; mkstemp rewrites the
    // X's in place, hence the writable, nul-terminated copy.
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return {false, "cannot create a temporary file beside " + describe_errno(target, errno)};
    const std::string temp(name.data());

    auto fail = [&](int error_number, const char* step) {
        ::close(fd);
        ::unlink(temp.c_str());
        return WriteResult{false, std::string("cannot ") + step + " " + describe_errno(target, error_number)};
    };

    // Given bits win, else the existing file's 07777 bits, else 0666 less the umask; fchmod
    // applies them exactly, unaffected by the umask.
    const mode_t mode = given_mode ? *given_mode : exists ? (existing.st_mode & 07777) : mode_for_new_file();
    if (::fchmod(fd, mode) != 0)
        return fail(errno, "write");

    std::size_t done = 0;
    // A short write resumes at the offset reached, EINTR is retried, and a write of zero bytes
    // counts as EIO so the loop cannot spin.
    while (done < data.size()) {
        const long n = ops.write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno, "write");
        }
        if (n == 0)
            return fail(EIO, "write");
        done += static_cast<std::size_t>(n);
    }
    if (ops.fsync(fd) != 0)
        return fail(errno, "write");
    // From here on fail is not used, since it would close the descriptor again.
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(temp.c_str());
        return {false, "cannot write " + describe_errno(target, e)};
    }
    if (ops.rename(temp.c_str(), target.c_str()) != 0) {
        const int e = errno;
        ::unlink(temp.c_str());
        return {false, "cannot replace " + describe_errno(target, e)};
    }
    // Make the rename itself durable; a failure here no longer endangers either version.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

}  // namespace

WriteResult write_file_atomically(const fs::path& path, std::span<const std::uint8_t> data, const FileOps& ops)
{
    return write_atomically(path, data, std::nullopt, ops);
}

WriteResult write_file_atomically(const fs::path& path, std::span<const std::uint8_t> data, fs::perms mode,
                                  const FileOps& ops)
{
    // perms::mask keeps only the 07777 bits.
    return write_atomically(path, data, static_cast<mode_t>(mode & fs::perms::mask), ops);
}

}  // namespace rt593
