// Who holds a serial port that would not open. Programs that use a port leave a lock file
// of the UUCP kind ("LCK..ttyUSB0" in /var/lock and the like, holding the process number;
// QSerialPort writes one too), and a crashed program - a `sudo rt593-cli` killed mid-run -
// leaves it behind, owned by root where the user cannot remove it. Without a lock file the
// process that has the device open is looked for. The system calls live in
// port_holder_posix.cpp.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rt593 {

struct PortHolder {
    std::string lock_file;  // empty when no lock file names the port
    long pid = 0;           // 0 when no process is known
    std::string program;    // the process's name while it runs
    bool stale = false;     // the lock file names a process that no longer runs
};

// Where programs put their lock files, in the order QSerialPort looks.
std::vector<std::filesystem::path> default_lock_dirs();

// The lock file of `path` and the process it names; nullopt when there is none.
std::optional<PortHolder> find_lock_holder(const std::string& path,
                                           const std::vector<std::filesystem::path>& lock_dirs = default_lock_dirs());

// The lock file and process that hold `path`, or a process that has it open; nullopt
// when nothing is found.
std::optional<PortHolder> find_port_holder(const std::string& path,
                                           const std::vector<std::filesystem::path>& lock_dirs = default_lock_dirs());

// "PATH is in use by another program: ..." with the lock file, its process and, for a lock
// left behind, how to remove it. `holder` empty: the system said the port is busy, and
// nothing more is known.
std::string port_in_use_message(const std::string& path, const std::optional<PortHolder>& holder);

}  // namespace rt593
