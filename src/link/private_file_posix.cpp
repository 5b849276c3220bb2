#include "link/private_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt593 {

namespace {

std::string open_error(int error_number)
{
    switch (error_number) {
    case ELOOP:
        return "is a symbolic link; name the file itself";
    case ENXIO:  // a named pipe that nobody reads
        return "not a regular file";
    default:
        return std::strerror(error_number);
    }
}

}  // namespace

std::FILE* create_private_file(const std::string& path, std::string& error)
{
    // Nothing is emptied before it is known to be a regular file that is already private:
    // no O_TRUNC here. O_NOFOLLOW: a link at the path never leads into another file.
    // O_NONBLOCK: a named pipe at the path must not hold the program until someone reads.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) {
        error = path + ": " + open_error(errno);
        return nullptr;
    }
    auto fail = [&](const std::string& reason) -> std::FILE* {
        error = path + ": " + reason;
        ::close(fd);
        return nullptr;
    };
    struct stat st{};
    if (::fstat(fd, &st) != 0)
        return fail(std::strerror(errno));
    if (!S_ISREG(st.st_mode))
        return fail("not a regular file");
    // A file that was there already keeps no wider rights than a new one, whatever the
    // umask made of the new one, before anything is written into it.
    if ((st.st_mode & 07777) != 0600 && ::fchmod(fd, 0600) != 0)
        return fail(std::string("cannot make it readable by its owner only: ") + std::strerror(errno));
    if (::ftruncate(fd, 0) != 0)
        return fail(std::strerror(errno));
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, "w");
    if (!file)
        return fail(std::strerror(errno));
    return file;
}

}  // namespace rt593
