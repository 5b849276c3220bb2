/*
 * Implements both readers of regular_file.h on POSIX calls, through one read_file. The file is
 * opened without blocking, and fstat on the descriptor confirms that the thing opened is a regular
 * file. When asked, a file already over the limit is refused; otherwise at most limit bytes are
 * read, plus one probe byte to learn whether more follow. Every way out after the open closes the
 * descriptor, either directly or through fail.
 */
#include "files/regular_file.h"

#include "files/atomic_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt593 {

namespace fs = std::filesystem;

namespace {

std::string not_regular_reason(const fs::path& path, mode_t mode)
{
    if (S_ISDIR(mode))
        return describe_errno(path, EISDIR);
    // Anything that is neither a folder, a pipe nor a socket is called a device, which covers
    // character and block devices.
    const char* kind = S_ISFIFO(mode) ? "a named pipe" : S_ISSOCK(mode) ? "a socket" : "a device";
    return path.string() + ": " + kind + ", not a regular file";
}

std::string too_large(const fs::path& path, std::size_t limit, std::string_view what)
{
    return "cannot read " + path.string() + ": larger than " + std::to_string(limit) + " bytes, so not "
        + std::string(what);
}

// `refuse_larger`: a file over `limit` is refused whole instead of read in part.
FileBytes read_file(const fs::path& path, std::size_t limit, bool refuse_larger, std::string_view what)
{
    FileBytes r;
    // O_NONBLOCK: opening a named pipe for reading would otherwise wait for a writer
    // forever. O_NOCTTY: a terminal device must never become ours.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        struct stat link {};
        // open gives ENOENT both when nothing is there and when a link's target is gone; lstat
        // tells these apart, and the dangling link stays Failed rather than Missing.
        if (e == ENOENT && ::lstat(path.c_str(), &link) == 0) {
            r.error = "cannot open " + path.string() + ": a symbolic link to a file that does not exist";
            return r;
        }
        r.status = e == ENOENT ? FileBytes::Status::Missing : FileBytes::Status::Failed;
        r.error = "cannot open " + describe_errno(path, e);
        return r;
    }
    // Closes the descriptor and drops any bytes read, so a refused file returns no partial
    // contents.
    auto fail = [&](FileBytes::Status status, std::string error) {
        ::close(fd);
        r.status = status;
        r.error = std::move(error);
        r.bytes.clear();
        return r;
    };
    struct stat st {};
    // fstat on the open descriptor checks the very file that was opened, not whatever the path
    // names a moment later.
    if (::fstat(fd, &st) != 0)
        return fail(FileBytes::Status::Failed, "cannot open " + describe_errno(path, errno));
    if (!S_ISREG(st.st_mode))
        return fail(FileBytes::Status::NotRegular, "cannot open " + not_regular_reason(path, st.st_mode));
    if (refuse_larger && static_cast<std::uintmax_t>(st.st_size) > limit)
        return fail(FileBytes::Status::TooLarge, too_large(path, limit, what));
    // A regular file never makes a read wait; back to ordinary reads all the same.
    if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);

    // The buffer is filled in place and shrunk to what actually arrived at the end.
    r.bytes.resize(limit);
    std::size_t filled = 0;
    for (;;) {
        std::uint8_t extra = 0;
        const bool full = filled == limit;
        // Once limit bytes are in, one more byte is asked for: with a limit of 101, a 101-byte
        // file then reads 0 and ends untruncated, while a 150-byte file gives a byte and is marked
        // truncated.
        const ssize_t n = full ? ::read(fd, &extra, 1) : ::read(fd, r.bytes.data() + filled, limit - filled);
        if (n < 0) {
            // A read cut short by a signal is simply retried.
            if (errno == EINTR)
                continue;
            return fail(FileBytes::Status::Failed, "cannot read " + describe_errno(path, errno));
        }
        if (n == 0)
            break;
        if (full) {
            r.truncated = true;
            break;
        }
        filled += static_cast<std::size_t>(n);
    }
    // This catches a file that grew past the limit after fstat let it through.
    if (refuse_larger && r.truncated)
        return fail(FileBytes::Status::TooLarge, too_large(path, limit, what));
    ::close(fd);
    r.bytes.resize(filled);
    r.status = FileBytes::Status::Read;
    return r;
}

}  // namespace

FileBytes read_regular_file(const fs::path& path, std::size_t limit)
{
    return read_file(path, limit, false, {});
}

FileBytes read_outside_file(const fs::path& path, std::size_t limit, std::string_view what)
{
    return read_file(path, limit, true, what);
}

}  // namespace rt593
