// Secrets that rt593-cli asks on a terminal: a real pseudo-terminal, the program's own
// prompts, and what the terminal shows while the secret is typed.
#include "files/password_file.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace rt593 {
namespace {

namespace fs = std::filesystem;

// rt593-cli on the slave side of a pseudo-terminal, driven line by line.
class Terminal {
public:
    Terminal(std::vector<std::string> args, const std::vector<std::string>& env)
    {
        const std::string program = std::string(RT593_BIN_DIR) + "/rt593-cli";
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_ = ::forkpty(&master_, nullptr, nullptr, nullptr);
        if (pid_ == 0) {
            for (const char* name : {"RT593_MASTER_PASSWORD", "RT593_NEW_MASTER_PASSWORD", "RT593_USER_PASSWORD"})
                ::unsetenv(name);
            for (const auto& kv : env) {
                const auto eq = kv.find('=');
                ::setenv(kv.substr(0, eq).c_str(), kv.substr(eq + 1).c_str(), 1);
            }
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
    }
    ~Terminal()
    {
        if (pid_ > 0 && status_ < -1) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0)
            ::close(master_);
    }

    bool started() const { return pid_ > 0; }

    // Reads what the terminal shows until `text` appeared; false when the program ended
    // or stayed silent for a long while first.
    bool wait_for(const std::string& text)
    {
        while (shown_.find(text, seen_) == std::string::npos) {
            if (!read_some())
                return false;
        }
        seen_ = shown_.find(text, seen_) + text.size();
        return true;
    }

    void type(const std::string& line)
    {
        const std::string with_enter = line + "\r";
        EXPECT_EQ(::write(master_, with_enter.data(), with_enter.size()), static_cast<ssize_t>(with_enter.size()));
    }

    // Waits for the end and returns the exit code.
    int finish()
    {
        while (read_some()) {
        }
        int status = 0;
        ::waitpid(pid_, &status, 0);
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return status_;
    }

    const std::string& shown() const { return shown_; }

private:
    bool read_some()
    {
        pollfd p{master_, POLLIN, 0};
        // Far longer than the program ever needs; only there so a fault cannot hang the run.
        if (::poll(&p, 1, 30'000) <= 0)
            return false;
        char buffer[256];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0)
            return false;  // EIO: the program closed the terminal
        shown_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    int master_ = -1;
    pid_t pid_ = -1;
    int status_ = -2;
    std::string shown_;
    std::size_t seen_ = 0;
};

class PassfileOnATerminal : public ::testing::Test {
protected:
    std::vector<std::string> args() { return {"passfile", "-o", out.string(), "--level", "1", "--delay", "30"}; }

    // Types the user's password at its two prompts; the exit code, -1 when a prompt
    // never came.
    int enter(const std::string& first, const std::string& second)
    {
        Terminal t(args(), {"RT593_MASTER_PASSWORD=Teal_Vix"});
        shown.clear();
        if (!t.started())
            return -1;
        for (const auto& [prompt, typed] : {std::pair{"New password of the restricted user: ", first},
                                            std::pair{"Repeat the new password of the restricted user: ", second}}) {
            if (!t.wait_for(prompt)) {
                shown = t.shown();
                return -1;
            }
            t.type(typed);
        }
        const int status = t.finish();
        shown = t.shown();
        return status;
    }

    std::string shown;  // everything the terminal showed
    test::TempDir dir;
    const fs::path out = dir / "pager.dat";
};

TEST_F(PassfileOnATerminal, AsksTheUsersPasswordTwiceWithoutEcho)
{
    EXPECT_EQ(enter("b71234", "b71234"), 0) << shown;
    EXPECT_EQ(shown.find("b71234"), std::string::npos) << "echoed: " << shown;

    const PasswordFileRead read = read_password_file(out);
    ASSERT_TRUE(read.bytes) << read.error;
    const PasswordFileContents c = decode_password_file(*read.bytes);
    ASSERT_TRUE(c.valid);
    EXPECT_EQ(c.password, "B71234");
}

TEST_F(PassfileOnATerminal, TwoDifferentEntriesWriteNothing)
{
    EXPECT_EQ(enter("b71234", "b71235"), 1) << shown;
    EXPECT_NE(shown.find("the two entries of the new password of the restricted user differ"), std::string::npos)
        << shown;
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(PassfileOnATerminal, TheVariableIsTakenWithoutAsking)
{
    Terminal t(args(), {"RT593_MASTER_PASSWORD=Teal_Vix", "RT593_USER_PASSWORD=0f9876"});
    ASSERT_TRUE(t.started());
    EXPECT_EQ(t.finish(), 0) << t.shown();
    EXPECT_EQ(t.shown().find("password of the restricted user"), std::string::npos) << t.shown();
    const PasswordFileRead read = read_password_file(out);
    ASSERT_TRUE(read.bytes) << read.error;
    EXPECT_EQ(decode_password_file(*read.bytes).password, "0F9876");
}

}  // namespace
}  // namespace rt593
