#include "files/save_target.h"

#include "files/atomic_file.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace rt593 {

namespace fs = std::filesystem;

std::optional<std::string> save_target_problem(const fs::path& path)
{
    if (path.empty() || path.filename().empty())
        return "\"" + path.string() + "\" names no file";

    // A save follows a symbolic link and replaces the file it points to.
    fs::path target = path;
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(path, ec))) {
        const fs::path resolved = fs::weakly_canonical(path, ec);
        if (!ec)
            target = resolved;
    }

    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return describe_errno(path, EISDIR);
        if (!S_ISREG(st.st_mode))
            return path.string() + ": not a regular file; a table is saved into a file of its own";
        // Someone made the file read-only: it is not replaced behind their back.
        if ((st.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0)
            return path.string() + ": the file is read-only";
    } else if (errno != ENOENT && errno != ENOTDIR) {  // ENOTDIR: the folder part is a file, said below
        return describe_errno(path, errno);
    }

    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    struct stat fst {};
    if (::stat(folder.c_str(), &fst) != 0)
        return "cannot save " + path.string() + ": the folder " + folder.string()
               + (errno == ENOENT ? " does not exist" : std::string(" cannot be reached (") + describe_errno(folder, errno) + ")");
    if (!S_ISDIR(fst.st_mode))
        return "cannot save " + path.string() + ": " + folder.string() + " is not a folder";

    // The one sure test that the folder takes a new file is to make one; the save makes its
    // temporary file the same way, and this one goes again at once.
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return "cannot save " + path.string() + ": " + describe_errno(folder, errno);
    ::close(fd);
    ::unlink(name.data());
    return std::nullopt;
}

}  // namespace rt593
