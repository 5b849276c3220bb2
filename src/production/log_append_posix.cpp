#include "production/log_append.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt593 {

namespace {

std::string failure(const std::filesystem::path& path, std::string_view reason)
{
    return path.string() + ": " + std::string(reason);
}

// Opens the log for appending; a new one is made readable and writable by its owner only,
// whatever the umask. An existing log keeps the mode its owner gave it.
int open_log(const std::filesystem::path& file)
{
    // O_NONBLOCK: a named pipe put at the path must not hang the programming.
    constexpr int flags = O_WRONLY | O_APPEND | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    for (;;) {
        const int fd = ::open(file.c_str(), flags);
        if (fd >= 0 || errno != ENOENT)
            return fd;
        const int made = ::open(file.c_str(), flags | O_CREAT | O_EXCL, 0600);
        if (made >= 0) {
            ::fchmod(made, 0600);
            return made;
        }
        if (errno != EEXIST)
            return made;
        // Another writer made it meanwhile: open that one.
    }
}

}  // namespace

std::string append_line(const std::filesystem::path& file, std::string_view line)
{
    const int fd = open_log(file);
    if (fd < 0) {
        const int e = errno;
        if (e == ELOOP)
            return failure(file, "is a symbolic link; the log is not written through links");
        if (e == ENXIO)
            return failure(file, "is not a regular file");
        return failure(file, std::strerror(e));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return failure(file, "is not a regular file");
    }
    ssize_t written = 0;
    do {
        written = ::write(fd, line.data(), line.size());
    } while (written < 0 && errno == EINTR);
    const int e = errno;
    const bool closed = ::close(fd) == 0;
    if (written < 0)
        return failure(file, std::strerror(e));
    if (static_cast<std::size_t>(written) != line.size())
        return failure(file, "only part of the line was written (is the disk full?)");
    if (!closed)
        return failure(file, std::strerror(errno));
    return {};
}

std::string make_private_folders(const std::filesystem::path& folder)
{
    std::filesystem::path built;
    for (const auto& part : folder) {
        built /= part;
        if (::mkdir(built.c_str(), 0700) != 0 && errno != EEXIST)
            return failure(built, std::strerror(errno));
    }
    return {};
}

}  // namespace rt593
