// The real QSerialPort backend end to end: the simulated board on a pseudo-terminal, served
// by a thread of the test or by the rt593-boardsim program.
#include "support/boardsim_process.h"
#include "link_test_support.h"

#include "link/qt_serial_port.h"
#include "sim/pty_board.h"
#include "table/factory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace rt593::test {
namespace {

// A board on a pty, served by a thread for the life of the object.
struct ServedBoard {
    // board is declared before pty, so it is fully built when pty(board) is bound to it.
    explicit ServedBoard(SimImage image = SimImage::Factory) : board(image), pty(board) {}
    void start()
    {
        std::string error;
        // A failed assertion here returns from start() only, and no serving thread is started.
        ASSERT_TRUE(pty.open(error)) << error;
        // The result of serve() lands in hung_up. A test reads it only after joining the thread.
        thread = std::thread([this] { hung_up = pty.serve(); });
    }
    ~ServedBoard()
    {
        // stop() comes before the join because join() waits for serve() to return. A thread the
        // test already joined is no longer joinable and is skipped.
        pty.stop();
        if (thread.joinable())
            thread.join();
    }
    SimBoard board;
    PtyBoard pty;
    std::thread thread;
    bool hung_up = false;
};

// A link on the machine's real serial port code, reaching `path` only.
struct RealLink {
    // Lists the one path as named by the user, so the board search can reach only it. Board-state
    // changes reported through the hooks are recorded in states.
    explicit RealLink(const std::string& path)
    {
        SerialDevice d;
        d.path = path;
        d.named_by_user = true;
        ports.ports.push_back(d);
        LinkHooks hooks;
        hooks.board_state = [this](BoardState s) { states.push_back(s); };
        // link is declared last, so it is destroyed before the clock, operator and port list it
        // was handed.
        link = std::make_unique<UsbLink>(system_port_factory(), ports, clock, op, hooks);
    }
    SteadyClock clock;
    ScriptedOperator op;
    ListedPorts ports;
    std::vector<BoardState> states;
    std::unique_ptr<UsbLink> link;
};

TEST(PtyLink, FindWriteReadAndReleaseTheBoard)
{
    ServedBoard served(SimImage::Erased);
    served.start();
    RealLink real(served.pty.slave_path());

    // Finding the board also puts it in mode 's' 1, as checked next.
    ASSERT_TRUE(real.link->usb_find_board());
    EXPECT_EQ(real.link->board_port(), served.pty.slave_path());
    EXPECT_EQ(served.board.mode_letter(), 's');
    EXPECT_EQ(served.board.mode_value(), 1);

    // A whole-table write followed by a whole-table read must give the factory table back cell for
    // cell.
    const PagerTable t = build_factory_table();
    ASSERT_TRUE(real.link->usb_write_range(t, 0, tbl_last));
    ASSERT_TRUE(real.link->usb_read_range(0, tbl_last));
    EXPECT_TRUE(std::equal(t.cells().begin(), t.cells().end(), real.link->read_buffer().begin()));

    // exit_command releases the board to mode 'r' 0. The run shows no message and reports no state
    // change.
    real.link->exit_command();
    EXPECT_EQ(served.board.mode_letter(), 'r');
    EXPECT_EQ(served.board.mode_value(), 0);
    EXPECT_TRUE(real.op.shown.empty());
    EXPECT_TRUE(real.states.empty());
}

TEST(PtyLink, ReplyWithNoiseInsideIsAReadError)
{
    ServedBoard served;
    served.board.faults.garbage_inside = true;
    served.start();
    RealLink real(served.pty.slave_path());
    // Naming the port skips the search, so the first exchange is the noisy read of cells
    // 2016..2027: twelve cells in one block.
    real.link->set_board_port(served.pty.slave_path());
    EXPECT_FALSE(real.link->usb_read_range(2016, 2027));
    EXPECT_EQ(real.op.texts(), std::vector<std::string>{"Read error!"});
    // A noisy reply is a read error but does not give the board up, so the port stays named.
    EXPECT_EQ(real.link->board_port(), served.pty.slave_path());
    // The port was closed: the next exchange opens it again and works.
    served.board.faults.garbage_inside = false;
    EXPECT_TRUE(real.link->usb_read_range(2016, 2027));
}

TEST(PtyLink, HangUpMidReadMarksTheBoardDisconnected)
{
    ServedBoard served;
    served.board.faults.hang_up_after_block = 1;
    served.start();
    RealLink real(served.pty.slave_path());
    real.link->set_board_port(served.pty.slave_path());
    // 3 * 128 - 1 = 383 asks for three blocks. The board hangs up after the first one, so the
    // second fails.
    EXPECT_FALSE(real.link->usb_read_range(0, 3 * 128 - 1));
    EXPECT_EQ(real.op.texts(), std::vector<std::string>{"Read error!"});
    // A hang-up clears the board port and reports Disconnected exactly once.
    EXPECT_EQ(real.link->board_port(), "");
    EXPECT_EQ(real.states, std::vector<BoardState>{BoardState::Disconnected});
    // The serving thread ends by itself on the hang-up. Joining it here makes hung_up safe to read
    // and leaves the destructor nothing to join.
    served.thread.join();
    EXPECT_TRUE(served.hung_up);
}

TEST(QtSerialPortBackend, OpenFailuresSayWhy)
{
    // After a failed open, every call on the port reports failure, -1 or a negative count instead
    // of acting.
    QtSerialPort port;
    const OpenResult missing = port.open("/dev/rt593-no-such-port");
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.permission_denied);
    EXPECT_NE(missing.reason.find("/dev/rt593-no-such-port"), std::string::npos);
    EXPECT_FALSE(port.is_open());
    EXPECT_FALSE(port.close());
    EXPECT_FALSE(port.flush());
    EXPECT_LT(port.bytes_waiting(), 0);
    EXPECT_EQ(port.read_byte(), -1);
}

TEST(QtSerialPortBackend, PermissionAdviceNamesTheOwningGroup)
{
    // A regular file named ttyUSB0 in a fresh directory is given the group dialout, or tty where
    // dialout does not exist, so the advice has a real group to name.
    char dir_template[] = "/tmp/rt593-perm-XXXXXX";
    ASSERT_NE(::mkdtemp(dir_template), nullptr);
    const std::string path = std::string(dir_template) + "/ttyUSB0";
    std::ofstream(path).put('x');
    const group* g = ::getgrnam("dialout");
    if (!g)
        g = ::getgrnam("tty");
    ASSERT_NE(g, nullptr);
    const std::string group_name = g->gr_name;
    ASSERT_EQ(::chown(path.c_str(), ::getuid(), g->gr_gid), 0);

    const std::string advice = permission_advice(path);
    EXPECT_NE(advice.find("Permission denied"), std::string::npos) << advice;
    EXPECT_NE(advice.find("add your user to the group '" + group_name + "' that owns " + path), std::string::npos)
        << advice;

    // A path that does not exist has no owning group, so the advice falls back to asking for read
    // and write access.
    const std::string unknown = permission_advice(std::string(dir_template) + "/gone");
    EXPECT_NE(unknown.find("ask for read and write access"), std::string::npos) << unknown;
    ::unlink(path.c_str());
    ::rmdir(dir_template);
}

TEST(BoardsimProgram, ServesThePtyAndSavesTheMemory)
{
    char dir_template[] = "/tmp/rt593-boardsim-XXXXXX";
    ASSERT_NE(::mkdtemp(dir_template), nullptr);
    const std::string saved = std::string(dir_template) + "/pager.tbl";

    // --save-to makes the program write its memory to that file when it stops. The pty it serves
    // must lie under /dev/pts/.
    BoardsimProcess sim({"--erased", "--save-to", saved});
    ASSERT_GT(sim.pid, 0);
    ASSERT_EQ(sim.path.rfind("/dev/pts/", 0), 0u) << sim.path;

    RealLink real(sim.path);
    ASSERT_TRUE(real.link->usb_find_board());
    PagerTable t = build_factory_table();
    // The last cell is set to 0x5A, so the saved file is checked through to address 4095.
    t[4095] = 0x5A;
    ASSERT_TRUE(real.link->usb_write_range(t, 0, tbl_last));
    ASSERT_TRUE(real.link->usb_read_range(2016, 2027));
    // A read ending at 2027 leaves a 2028-cell buffer, so the slice from 2016 is exactly the
    // twelve cells read.
    EXPECT_EQ(std::string(real.link->read_buffer().begin() + 2016, real.link->read_buffer().end()), "RT593 V01.09");

    // stop() yields the wait status. The program must exit 0 and leave exactly 4096 bytes equal to
    // t.
    const int status = sim.stop();
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(saved, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 4096u);
    EXPECT_TRUE(std::equal(t.cells().begin(), t.cells().end(), bytes.begin(),
                           [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }));
    ::unlink(saved.c_str());
    ::rmdir(dir_template);
}

TEST(BoardsimProgram, FaultsAndBadArguments)
{
    // A silent board still opens: the single search entry is marked opened but not answered.
    BoardsimProcess silent({"--fault", "silent"});
    RealLink real(silent.path);
    EXPECT_FALSE(real.link->usb_find_board());
    EXPECT_EQ(real.link->last_search().size(), 1u);
    EXPECT_TRUE(real.link->last_search()[0].opened);
    EXPECT_FALSE(real.link->last_search()[0].answered);
    EXPECT_EQ(WEXITSTATUS(silent.stop()), 0);

    // Each bad argument list must end the program with status 2 before any pty path is given.
    for (std::vector<std::string> bad : {std::vector<std::string>{"--fault", "loud"},
                                         std::vector<std::string>{"--erased", "--factory"},
                                         std::vector<std::string>{"--image"},
                                         std::vector<std::string>{"--bogus"}}) {
        BoardsimProcess p(bad);
        int status = 0;
        ::waitpid(p.pid, &status, 0);
        // The child was reaped by this waitpid, so pid is cleared on the object.
        p.pid = -1;
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2) << bad[0];
        EXPECT_TRUE(p.path.empty());
    }
    // An image file that cannot be read ends with status 1, not the 2 of bad arguments.
    BoardsimProcess missing({"--image", "/nonexistent/pager.tbl"});
    int status = 0;
    ::waitpid(missing.pid, &status, 0);
    missing.pid = -1;
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

}  // namespace
}  // namespace rt593::test
