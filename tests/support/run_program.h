// Runs a built program the way a script does, without a shell in between: arguments
// reach it exactly as given, stdin is /dev/null, stdout and stderr are collected apart.
#pragma once

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rt593::test {

struct ProgramRun {
    int status = -1;  // the exit code; -1 when the program could not be started or was killed
    std::string out;
    std::string err;
};

namespace detail {

inline std::string_view env_name(std::string_view entry) { return entry.substr(0, entry.find('=')); }

inline void close_fd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

}  // namespace detail

// `env` entries are NAME=VALUE and replace any inherited value; names in `unset` are
// dropped from the inherited environment (for variables that would change what the
// program does when a developer happens to have them set).
inline ProgramRun run_program(const std::filesystem::path& program, const std::vector<std::string>& args,
                              const std::vector<std::string>& env = {}, const std::vector<std::string>& unset = {})
{
    ProgramRun r;

    // Everything the child uses is built before fork, so that nothing but dup2 and exec
    // runs between fork and exec.
    const std::string path = program.string();
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    std::vector<std::string> env_entries;
    for (char** e = environ; e && *e; ++e) {
        const std::string_view name = detail::env_name(*e);
        const bool dropped = std::find(unset.begin(), unset.end(), name) != unset.end()
                             || std::any_of(env.begin(), env.end(),
                                            [&](const std::string& s) { return detail::env_name(s) == name; });
        if (!dropped)
            env_entries.emplace_back(*e);
    }
    env_entries.insert(env_entries.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (auto& e : env_entries)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    int out_pipe[2] = {-1, -1};
    int err_pipe[2] = {-1, -1};
    int null_in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (null_in < 0 || ::pipe2(out_pipe, O_CLOEXEC) != 0 || ::pipe2(err_pipe, O_CLOEXEC) != 0) {
        for (int* fd : {&null_in, &out_pipe[0], &out_pipe[1], &err_pipe[0], &err_pipe[1]})
            detail::close_fd(*fd);
        return r;
    }

    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(null_in, 0);
        ::dup2(out_pipe[1], 1);
        ::dup2(err_pipe[1], 2);
        ::execve(path.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    detail::close_fd(null_in);
    detail::close_fd(out_pipe[1]);
    detail::close_fd(err_pipe[1]);
    if (pid < 0) {
        detail::close_fd(out_pipe[0]);
        detail::close_fd(err_pipe[0]);
        return r;
    }

    // Both pipes are drained together: a program that fills one while the other is being
    // waited on would otherwise block forever.
    pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&r.out, &r.err};
    char buf[4096];
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (std::size_t i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
            if (n > 0)
                sinks[i]->append(buf, static_cast<std::size_t>(n));
            else if (n == 0 || errno != EINTR)
                detail::close_fd(fds[i].fd);  // poll skips negative descriptors
        }
    }
    detail::close_fd(fds[0].fd);
    detail::close_fd(fds[1].fd);

    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace rt593::test
