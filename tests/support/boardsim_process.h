// A started rt593-boardsim with the pseudo-terminal path from the first line it prints.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace rt593::test {

// The constructor starts the program and waits for its first line; stop() or the destructor ends
// it, so each object owns one child process.
struct BoardsimProcess {
    // `quiet` sends the program's stderr to /dev/null.
    explicit BoardsimProcess(std::vector<std::string> args, bool quiet = false)
    {
        int out[2];
        if (::pipe(out) != 0)
            return;
        // Built once per test program from the build folder; being static, its buffer outlives
        // argv, which points into it.
        static std::string exe = std::string(RT593_BIN_DIR) + "/rt593-boardsim";
        std::vector<char*> argv{exe.data()};
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        pid = ::fork();
        if (pid == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            ::close(out[1]);
            if (quiet) {
                const int devnull = ::open("/dev/null", O_WRONLY);
                ::dup2(devnull, 2);
            }
            ::execv(exe.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        char c = 0;
        // Reads one byte at a time up to the first newline, so nothing after the path is taken; if
        // the program prints nothing, path stays empty once the pipe closes.
        while (::read(out[0], &c, 1) == 1 && c != '\n')
            path += c;
        ::close(out[0]);
    }
    BoardsimProcess(const BoardsimProcess&) = delete;
    BoardsimProcess& operator=(const BoardsimProcess&) = delete;

    // Ends the program; its wait status.
    int stop()
    {
        int status = 0;
        ::kill(pid, SIGTERM);
        ::waitpid(pid, &status, 0);
        pid = -1;
        return status;
    }
    ~BoardsimProcess()
    {
        // pid is -1 when the pipe failed or after stop(), so the program is not signalled twice.
        if (pid > 0)
            stop();
    }

    pid_t pid = -1;
    std::string path;
};

}  // namespace rt593::test
