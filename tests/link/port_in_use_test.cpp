// A serial port that another program holds, or whose lock file a crashed program left
// behind, is said as "in use by another program" with the lock file, its process and how to
// clear a stale lock - not as a missing group membership. Through the real QSerialPort on
// the simulated board's pseudo-terminal, and the lock files of other programs in a folder
// of the test's own.
#include "files/temp_dir.h"
#include "support/as_ordinary_user.h"
#include "support/boardsim_process.h"
#include "link_test_support.h"

#include "link/port_holder.h"
#include "link/qt_serial_port.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rt593::test {
namespace {

namespace fs = std::filesystem;

// A process number that no process has: a child that has ended and been reaped.
long ended_process()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// QSerialPort's name for the lock file of a pseudo-terminal ("/dev/pts/5": "LCK..pts_5").
std::string qt_lock_name(const std::string& pty)
{
    std::string name = pty.substr(std::string("/dev/").size());
    for (char& c : name)
        if (c == '/')
            c = '_';
    return "LCK.." + name;
}

TEST(PortInUse, AnotherOpenerIsNamedWithItsLockFileAndProcess)
{
    BoardsimProcess sim({"--factory"});
    ASSERT_FALSE(sim.path.empty());
    QtSerialPort first;
    ASSERT_TRUE(first.open(sim.path)) << "the first open";
    // A pseudo-terminal has no modem lines: the open does not depend on them.
    EXPECT_FALSE(first.modem_lines_set());

    QtSerialPort second;
    const OpenResult r = second.open(sim.path);
    ASSERT_FALSE(r.ok);
    EXPECT_TRUE(r.in_use);
    EXPECT_FALSE(r.permission_denied);
    EXPECT_NE(r.reason.find(sim.path + " is in use by another program"), std::string::npos) << r.reason;
    EXPECT_NE(r.reason.find("(process " + std::to_string(::getpid()) + ")"), std::string::npos) << r.reason;
    EXPECT_NE(r.reason.find(qt_lock_name(sim.path)), std::string::npos) << r.reason;
    EXPECT_EQ(r.reason.find("dialout"), std::string::npos) << r.reason;
    EXPECT_EQ(r.reason.find("add your user"), std::string::npos) << r.reason;

    // Once the first closes, the port is free again.
    EXPECT_TRUE(first.close());
    EXPECT_TRUE(second.open(sim.path));
}

// A program of the old school (minicom and its like) that holds the port with a lock file
// in the UUCP form: respected even by root, and its lock file left as it is, also when the
// port is given by a link to it.
TEST(PortInUse, AnotherProgramsLockFileIsRespected)
{
    BoardsimProcess sim({"--factory"});
    ASSERT_FALSE(sim.path.empty());
    const fs::path lock = fs::path("/var/lock") / qt_lock_name(sim.path);
    if (!fs::is_directory("/var/lock") || ::access("/var/lock", W_OK) != 0)
        GTEST_SKIP() << "/var/lock cannot take a lock file here";
    // The other program: a child that waits until it is ended.
    const pid_t other = ::fork();
    if (other == 0) {
        ::pause();
        ::_exit(0);
    }
    char content[16];
    std::snprintf(content, sizeof content, "%10ld\n", static_cast<long>(other));
    std::ofstream(lock) << content;
    // Given as a link to the device, as /dev/serial/by-id names an adapter: the lock file
    // is the device's.
    test::TempDir dir;
    const fs::path by_id = dir / "usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-port0";
    fs::create_symlink(sim.path, by_id);
    QtSerialPort port;
    const OpenResult r = port.open(by_id.string());
    std::error_code ec;
    const bool left = fs::exists(lock, ec);
    fs::remove(lock, ec);
    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
    EXPECT_TRUE(left) << "the other program's lock file was removed";
    ASSERT_FALSE(r.ok);
    EXPECT_TRUE(r.in_use);
    EXPECT_NE(r.reason.find("(process " + std::to_string(other) + ") holds its lock file " + lock.string()),
              std::string::npos)
        << r.reason;
}

// A lock file left by a `sudo rt593-cli` that crashed: root's, in the shared lock folder,
// naming a process that has ended. The user cannot remove it, so the port stays refused;
// the message says how to clear it.
TEST(PortInUse, AStaleLockFileOfACrashedRunSaysHowToRemoveIt)
{
    BoardsimProcess sim({"--factory"});
    ASSERT_FALSE(sim.path.empty());
    ASSERT_EQ(::chmod(sim.path.c_str(), 0666), 0);  // the user may use the device itself
    const fs::path lock = fs::path("/var/lock") / qt_lock_name(sim.path);
    if (::geteuid() != 0 || !fs::is_directory("/var/lock"))
        GTEST_SKIP() << "needs root to leave a lock file the user cannot remove";
    const long pid = ended_process();
    std::ofstream(lock) << pid << "\nrt593-cli\n" << [] {
        char host[256] = {};
        ::gethostname(host, sizeof host - 1);
        return std::string(host);
    }() << "\n";
    OpenResult r;
    {
        const AsOrdinaryUser user;
        ASSERT_EQ(user.error(), "");
        QtSerialPort port;
        r = port.open(sim.path);
    }
    std::error_code ec;
    const bool left = fs::exists(lock, ec);
    fs::remove(lock, ec);
    ASSERT_TRUE(left) << "the lock file was removed by the user";
    ASSERT_FALSE(r.ok);
    EXPECT_TRUE(r.in_use);
    EXPECT_NE(r.reason.find("by its lock file " + lock.string()), std::string::npos) << r.reason;
    EXPECT_NE(r.reason.find("process " + std::to_string(pid) + " that made it no longer runs"), std::string::npos)
        << r.reason;
    EXPECT_NE(r.reason.find("sudo rm " + lock.string()), std::string::npos) << r.reason;
}

// The lock files other programs leave, in every form they take.
TEST(PortHolder, LockFilesOfEveryKind)
{
    test::TempDir dir;
    const long dead = ended_process();
    const std::string self = std::to_string(::getpid());
    struct Case {
        const char* name;
        std::string content;  // of dir/LCK..ttyUSB7
        bool found;
        long pid;
        bool stale;
        const char* says;
    };
    const Case cases[] = {
        {"qt_form_running", self + "\nrt593\nhost\n", true, ::getpid(), false, "holds its lock file"},
        {"uucp_ascii_running", "     " + self + "\n", true, ::getpid(), false, "holds its lock file"},
        {"qt_form_ended", std::to_string(dead) + "\nrt593-cli\nhost\n", true, dead, true, "sudo rm"},
        {"uucp_ascii_ended", "    " + std::to_string(dead) + "\n", true, dead, true, "no longer runs"},
        {"empty", "", true, 0, false, "names no process"},
        {"not_a_number", "minicom\n", true, 0, false, "names no process"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path lock = dir / "LCK..ttyUSB7";
        std::ofstream(lock) << c.content;
        const auto h = find_port_holder("/dev/ttyUSB7", {dir / "not-there", dir.path()});
        ASSERT_EQ(h.has_value(), c.found);
        EXPECT_EQ(h->lock_file, lock.string());
        EXPECT_EQ(h->pid, c.pid);
        EXPECT_EQ(h->stale, c.stale);
        if (c.pid > 0 && !c.stale) {
            EXPECT_FALSE(h->program.empty());
        }
        const std::string message = port_in_use_message("/dev/ttyUSB7", h);
        EXPECT_TRUE(message.starts_with("/dev/ttyUSB7 is in use by another program")) << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        EXPECT_NE(message.find(lock.string()), std::string::npos) << message;
        fs::remove(lock);
    }
    // A named pipe where the lock file would be (the folder is everyone's): no wait.
    ASSERT_EQ(::mkfifo((dir / "LCK..ttyUSB7").c_str(), 0644), 0);
    const auto pipe = find_port_holder("/dev/ttyUSB7", {dir.path()});
    ASSERT_TRUE(pipe);
    EXPECT_EQ(pipe->pid, 0);
    fs::remove(dir / "LCK..ttyUSB7");

    // No lock file and no process with it open.
    EXPECT_FALSE(find_port_holder("/dev/ttyUSB7", {dir.path()}));
    EXPECT_NE(port_in_use_message("/dev/ttyUSB7", std::nullopt).find("fuser -v /dev/ttyUSB7"), std::string::npos);
}

// A port that turns up root-only for a moment (before udev hands it to its group) or held
// by a program probing new ports: the monitor tries it again on its next ticks for a few
// seconds, and finds the board once the port can be opened.
class NotReadyYet final : public SerialPort {
public:
    NotReadyYet(SimBoard& board, FakeClock& clock, const bool& ready, int& opens, bool busy)
        : inner_(board, clock), ready_(ready), opens_(opens), busy_(busy)
    {
    }
    OpenResult open(const std::string& path) override
    {
        ++opens_;
        if (ready_)
            return inner_.open(path);
        OpenResult r{false, busy_ ? path + " is in use by another program" : permission_advice(path), !busy_};
        r.in_use = busy_;
        return r;
    }
    bool close() override { return inner_.close(); }
    bool is_open() override { return inner_.is_open(); }
    bool flush() override { return inner_.flush(); }
    bool write(std::span<const std::uint8_t> b) override { return inner_.write(b); }
    int bytes_waiting() override { return inner_.bytes_waiting(); }
    int read(std::span<std::uint8_t> out) override { return inner_.read(out); }
    int read_byte() override { return inner_.read_byte(); }

private:
    SimSerialPort inner_;
    const bool& ready_;
    int& opens_;
    bool busy_;
};

struct Monitor {
    explicit Monitor(bool busy)
    {
        link = std::make_unique<UsbLink>(
            [this, busy](const std::string&) -> std::unique_ptr<SerialPort> {
                return std::make_unique<NotReadyYet>(board, clock, ready, opens, busy);
            },
            ports, clock, op);
        link->mark_board_disconnected();
    }
    // The adapter is plugged in: its port appears.
    void plug()
    {
        SerialDevice d;
        d.path = "/dev/ttyUSB0";
        d.name = "ttyUSB0";
        d.description = std::string(prolific_description);
        ports.ports.push_back(d);
    }
    // One tick of Timer1, a second after the last.
    BoardState tick()
    {
        clock.t += 1000;
        return link->monitor_tick();
    }
    SimBoard board{SimImage::Factory};
    FakeClock clock;
    ScriptedOperator op;
    ListedPorts ports;
    bool ready = false;
    int opens = 0;
    std::unique_ptr<UsbLink> link;
};

TEST(ConnectionMonitor, ANewPortNotReadyYetIsTriedAgainForAFewSeconds)
{
    for (const bool busy : {false, true}) {
        SCOPED_TRACE(busy ? "held by a prober" : "root only for a moment");
        {
            Monitor m(busy);
            m.plug();
            EXPECT_EQ(m.tick(), BoardState::Disconnected);
            EXPECT_EQ(m.opens, 1);
            m.ready = true;  // udev has handed it to the group
            EXPECT_EQ(m.tick(), BoardState::Connected);
            EXPECT_EQ(m.link->board_port(), "/dev/ttyUSB0");
            EXPECT_TRUE(m.op.shown.empty());
        }
        {
            // Never ready: tried on the ticks within the few seconds, then left alone
            // (until another port appears) rather than probed every second for ever.
            Monitor m(busy);
            m.plug();
            for (int i = 0; i < 10; ++i)
                EXPECT_EQ(m.tick(), BoardState::Disconnected);
            EXPECT_EQ(m.opens, 1 + new_port_retry_ms / 1000);
        }
    }
}

TEST(ConnectionMonitor, APortThatCouldNotBeOpenedForOtherReasonsIsNotRetried)
{
    Monitor m(false);
    m.ready = true;
    m.board.faults.silent = true;  // opens, never answers
    m.plug();
    EXPECT_EQ(m.tick(), BoardState::Disconnected);
    const int opens = m.opens;
    m.board.faults.silent = false;
    EXPECT_EQ(m.tick(), BoardState::Disconnected);
    EXPECT_EQ(m.opens, opens);
}

}  // namespace
}  // namespace rt593::test
