// The folder walk works on open descriptors (openat, fstatat, unlinkat) and opens every
// folder with O_NOFOLLOW, so that a link swapped in while it runs is never followed and
// no path outside the folder is ever looked up.
#include "access/folder_clear.h"

#include "files/atomic_file.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace rt593 {

namespace fs = std::filesystem;

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

enum class Lookup { Gone, Found, Failed };

Lookup look(int dir, const std::string& name, struct stat& st)
{
    if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return Lookup::Found;
    return errno == ENOENT ? Lookup::Gone : Lookup::Failed;
}

// A folder that is the root of a mount, a bind mount of the same filesystem included.
bool is_mount_root(int dir, const std::string& name)
{
#if defined(STATX_ATTR_MOUNT_ROOT)
    struct statx sx {};
    if (::statx(dir, name.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_TYPE, &sx) == 0)
        return (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) && (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT);
#else
    (void)dir;
    (void)name;
#endif
    return false;
}

// A read-only folder keeps its entries; as a forced delete would, give its owner the
// right to remove them. False when it was writable already (the cause is elsewhere).
bool make_writable(int dir)
{
    struct stat st {};
    if (::fstat(dir, &st) != 0 || (st.st_mode & S_IWUSR))
        return false;
    return ::fchmod(dir, (st.st_mode & 07777) | S_IWUSR | S_IXUSR) == 0;
}

// unlinkat, once more after making the folder writable when that is what stopped it.
std::string remove_at(int dir, const std::string& name, int flags, const fs::path& shown)
{
    if (::unlinkat(dir, name.c_str(), flags) == 0 || errno == ENOENT)
        return {};
    int error = errno;
    if ((error == EACCES || error == EPERM) && make_writable(dir)) {
        if (::unlinkat(dir, name.c_str(), flags) == 0 || errno == ENOENT)
            return {};
        error = errno;
    }
    return "cannot delete " + describe_errno(shown, error);
}

class Clearer {
public:
    explicit Clearer(const ClearFailure& on_failure) : on_failure_(on_failure) {}

    // Empties the open folder `dir` (shown as `shown`); every folder entered must be
    // on the filesystem `device`.
    bool clear(int dir, dev_t device, const fs::path& shown)
    {
        std::vector<std::string> names;
        if (!retry([&] { return list(dir, shown, names); }))
            return false;
        // Files (and links, and anything else that is not a folder) first.
        for (const std::string& name : names) {
            if (!retry([&] { return remove_non_folder(dir, name, shown / name); }))
                return false;
        }
        for (const std::string& name : names) {
            bool cancelled = false;
            if (!retry([&] { return remove_folder(dir, device, name, shown / name, cancelled); }) || cancelled)
                return false;
        }
        return true;
    }

private:
    template <class Step>
    bool retry(Step step)
    {
        for (;;) {
            const std::string failure = step();
            if (failure.empty())
                return true;
            if (!on_failure_(failure))
                return false;
        }
    }

    static std::string list(int dir, const fs::path& shown, std::vector<std::string>& names)
    {
        names.clear();
        // fdopendir takes the descriptor over; give it a copy of its own.
        const int copy = ::fcntl(dir, F_DUPFD_CLOEXEC, 0);
        DIR* stream = copy >= 0 ? ::fdopendir(copy) : nullptr;
        if (!stream) {
            const int error = errno;
            if (copy >= 0)
                ::close(copy);
            return "cannot read " + describe_errno(shown, error);
        }
        ::rewinddir(stream);
        int error = 0;
        for (;;) {
            errno = 0;
            const dirent* entry = ::readdir(stream);
            if (!entry) {
                error = errno;
                break;
            }
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(stream);
        if (error != 0)
            return "cannot read " + describe_errno(shown, error);
        return {};
    }

    static std::string remove_non_folder(int dir, const std::string& name, const fs::path& shown)
    {
        struct stat st {};
        switch (look(dir, name, st)) {
        case Lookup::Gone: return {};
        case Lookup::Failed: return "cannot read " + describe_errno(shown, errno);
        case Lookup::Found: break;
        }
        if (S_ISDIR(st.st_mode))
            return {};
        return remove_at(dir, name, 0, shown);
    }

    std::string remove_folder(int dir, dev_t device, const std::string& name, const fs::path& shown, bool& cancelled)
    {
        struct stat st {};
        switch (look(dir, name, st)) {
        case Lookup::Gone: return {};
        case Lookup::Failed: return "cannot read " + describe_errno(shown, errno);
        case Lookup::Found: break;
        }
        // Something else may have taken the folder's place since the files were done.
        if (!S_ISDIR(st.st_mode))
            return remove_at(dir, name, 0, shown);
        if (st.st_dev != device || is_mount_root(dir, name))
            return shown.string() + ": another filesystem is mounted here; it is left as it is. "
                   "Unmount it, then retry.";
        const Descriptor sub(::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (sub.get() < 0)
            return "cannot open " + describe_errno(shown, errno);
        struct stat opened {};
        if (::fstat(sub.get(), &opened) != 0)
            return "cannot read " + describe_errno(shown, errno);
        if (opened.st_dev != st.st_dev || opened.st_ino != st.st_ino)
            return shown.string() + ": the folder changed while it was being emptied; nothing in it is deleted.";
        if (!clear(sub.get(), device, shown)) {
            cancelled = true;
            return {};
        }
        return remove_at(dir, name, AT_REMOVEDIR, shown);
    }

    const ClearFailure& on_failure_;
};

std::string open_top(const fs::path& folder, int& fd, struct stat& st)
{
    fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        struct stat link {};
        if (::lstat(folder.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
            return folder.string() + " is a symbolic link; it is not emptied.";
        return "cannot open " + describe_errno(folder, error);
    }
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        fd = -1;
        return "cannot read " + describe_errno(folder, error);
    }
    return {};
}

}  // namespace

bool clear_folder(const fs::path& folder, const ClearFailure& on_failure)
{
    for (;;) {
        int fd = -1;
        struct stat st {};
        const std::string failure = open_top(folder, fd, st);
        if (failure.empty()) {
            const Descriptor top(fd);
            return Clearer(on_failure).clear(top.get(), st.st_dev, folder);
        }
        if (!on_failure(failure))
            return false;
    }
}

}  // namespace rt593
