#include "link/private_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt593 {

std::FILE* create_private_file(const std::string& path, std::string& error)
{
    // O_NONBLOCK: a named pipe at the path must not hold the program until someone reads.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY,
                          0600);
    if (fd < 0) {
        error = path + ": " + (errno == ELOOP ? std::string("is a symbolic link; name the file itself")
                                              : std::string(std::strerror(errno)));
        return nullptr;
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = path + ": not a regular file";
        ::close(fd);
        return nullptr;
    }
    // A file that was there already keeps no wider rights than a new one.
    if ((st.st_mode & 077) != 0 && ::fchmod(fd, 0600) != 0) {
        error = path + ": " + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, "w");
    if (!file) {
        error = path + ": " + std::strerror(errno);
        ::close(fd);
    }
    return file;
}

}  // namespace rt593
