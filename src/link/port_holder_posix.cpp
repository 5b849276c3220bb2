#include "link/port_holder.h"

#include "files/regular_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fstream>
#include <signal.h>
#include <sys/stat.h>

namespace rt593 {

namespace fs = std::filesystem;

namespace {

// The names a lock file of `path` goes by: the path below /dev with "/" as "_"
// ("LCK..ttyUSB0", "LCK..pts_5"), as QSerialPort and the programs before it name them, for
// the path given and for the device it leads to.
std::vector<std::string> lock_names(const std::string& path)
{
    std::vector<std::string> names;
    auto add = [&](std::string name) {
        for (char& c : name)
            if (c == '/')
                c = '_';
        name = "LCK.." + name;
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(std::move(name));
    };
    const std::string dev = "/dev/";
    if (path.starts_with(dev))
        add(path.substr(dev.size()));
    // A link (/dev/serial/by-id/...) is locked by the device it leads to.
    std::error_code ec;
    const fs::path real = fs::canonical(path, ec);
    const std::string r = ec ? path : real.string();
    add(r.starts_with(dev) ? r.substr(dev.size()) : fs::path(r).filename().string());
    return names;
}

// The process number on the first line: decimal text, with blanks around it (the UUCP
// "%10d\n" form and QLockFile's "pid\napp\nhost\n" alike).
long lock_pid(const fs::path& file)
{
    // The lock folder is writable by everyone: whatever stands there is read with care (a
    // named pipe there must not stop the program).
    const FileBytes read = read_regular_file(file, 64);
    if (!read.ok())
        return 0;
    const std::string text(read.bytes.begin(), read.bytes.end());
    const std::string first = text.substr(0, text.find('\n'));
    const auto b = first.find_first_not_of(" \t");
    if (b == std::string::npos)
        return 0;
    long pid = 0;
    const auto [end, ec] = std::from_chars(first.data() + b, first.data() + first.size(), pid);
    if (ec != std::errc() || pid <= 0)
        return 0;
    return pid;
}

bool runs(long pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }

std::string program_of(long pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(in, name);
    return name;
}

// A process with the device open, found through /proc (only the user's own processes
// show unless the program runs as root).
long process_with_open(const std::string& path)
{
    struct stat dev {};
    if (::stat(path.c_str(), &dev) != 0 || !S_ISCHR(dev.st_mode))
        return 0;
    std::error_code ec;
    for (const auto& proc : fs::directory_iterator("/proc", ec)) {
        const std::string name = proc.path().filename().string();
        long pid = 0;
        const auto [end, err] = std::from_chars(name.data(), name.data() + name.size(), pid);
        if (err != std::errc() || end != name.data() + name.size())
            continue;
        std::error_code fd_ec;
        for (const auto& fd : fs::directory_iterator(proc.path() / "fd", fd_ec)) {
            struct stat st {};
            if (::stat(fd.path().c_str(), &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == dev.st_rdev)
                return pid;
        }
    }
    return 0;
}

}  // namespace

std::vector<fs::path> default_lock_dirs()
{
    return {"/var/lock", "/etc/locks", "/var/spool/locks", "/var/spool/uucp", "/tmp", "/var/tmp", "/var/lock/lockdev",
            "/run/lock"};
}

std::optional<PortHolder> find_lock_holder(const std::string& path, const std::vector<fs::path>& lock_dirs)
{
    for (const fs::path& dir : lock_dirs) {
        for (const std::string& name : lock_names(path)) {
            const fs::path file = dir / name;
            std::error_code ec;
            if (!fs::exists(fs::symlink_status(file, ec)))
                continue;
            PortHolder h;
            h.lock_file = file.string();
            h.pid = lock_pid(file);
            if (h.pid > 0) {
                h.stale = !runs(h.pid);
                if (!h.stale)
                    h.program = program_of(h.pid);
            }
            return h;
        }
    }
    return std::nullopt;
}

std::optional<PortHolder> find_port_holder(const std::string& path, const std::vector<fs::path>& lock_dirs)
{
    if (auto h = find_lock_holder(path, lock_dirs))
        return h;
    if (const long pid = process_with_open(path); pid > 0) {
        PortHolder h;
        h.pid = pid;
        h.program = program_of(pid);
        return h;
    }
    return std::nullopt;
}

std::string port_in_use_message(const std::string& path, const std::optional<PortHolder>& holder)
{
    const std::string head = path + " is in use by another program";
    if (!holder)
        return head + " (the system says it is busy; \"fuser -v " + path + "\" shows which): close that program and try again.";
    const PortHolder& h = *holder;
    const std::string process = h.pid > 0 ? "process " + std::to_string(h.pid) : std::string();
    if (h.lock_file.empty())
        return head + ": " + (h.program.empty() ? process : h.program + " (" + process + ")")
            + " has it open. Close that program and try again.";
    if (h.stale)
        return head + " by its lock file " + h.lock_file + ", but " + process
            + " that made it no longer runs: a program ended without removing it (a crashed \"sudo rt593-cli\" leaves "
              "one). Remove the stale lock with \"sudo rm "
            + h.lock_file + "\" and try again.";
    if (h.pid > 0)
        return head + ": " + (h.program.empty() ? process : h.program + " (" + process + ")") + " holds its lock file "
            + h.lock_file + ". Close that program and try again.";
    return head + ": the lock file " + h.lock_file
        + " says so but names no process. If no program uses the port, remove the lock with \"sudo rm " + h.lock_file
        + "\" and try again.";
}

}  // namespace rt593
