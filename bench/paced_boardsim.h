// `rt593-boardsim --wire --factory` as a child process: a board paced at 9600 baud on a
// pseudo-terminal, stopped when this goes.
#pragma once

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace rt593 {

struct Boardsim {
    pid_t pid = -1;
    std::string path;
    bool start(const std::string& exe)
    {
        int out[2];
        if (::pipe(out) != 0)
            return false;
        pid = ::fork();
        if (pid == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            ::close(out[1]);
            ::execl(exe.c_str(), exe.c_str(), "--wire", "--factory", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        char c = 0;
        while (::read(out[0], &c, 1) == 1 && c != '\n')
            path += c;
        ::close(out[0]);
        return !path.empty();
    }
    ~Boardsim()
    {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

}  // namespace rt593
