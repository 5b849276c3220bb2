// Finding the board among the serial ports, the connection monitor's tick, the exit
// command and the registry view of the present ports.
#include "link_test_support.h"
#include "support/scoped_env.h"

#include "link/frames.h"
#include "link/qt_serial_port.h"
#include "link/registry_access.h"
#include "sim/simulated_link.h"
#include "sim/pty_board.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <thread>

namespace rt593::test {
namespace {

// Builds a listed port whose name is the text after the last '/', so "/dev/ttyUSB0" becomes
// "ttyUSB0"; with no '/', find_last_of gives npos and npos + 1 wraps to 0, so the name is the
// whole path.
SerialDevice device(std::string path, std::string description, bool named = false)
{
    SerialDevice d;
    d.path = path;
    d.name = path.substr(path.find_last_of('/') + 1);
    d.description = std::move(description);
    d.named_by_user = named;
    return d;
}

// A port that cannot be opened, for the reason given.
class ClosedPort final : public SerialPort {
public:
    // Every open returns the stored result, and every other call reports failure (false or -1), so
    // a search that tries this port records the given reason and moves on.
    explicit ClosedPort(OpenResult why) : why_(std::move(why)) {}
    OpenResult open(const std::string&) override { return why_; }
    bool close() override { return false; }
    bool is_open() override { return false; }
    bool flush() override { return false; }
    bool write(std::span<const std::uint8_t>) override { return false; }
    int bytes_waiting() override { return -1; }
    int read(std::span<std::uint8_t>) override { return -1; }
    int read_byte() override { return -1; }

private:
    OpenResult why_;
};

// Several ports, each with its own simulated board (or none: nothing can be opened there).
struct Bench {
    // The hooks append each reported board state and each timer stop or start in order, so tests
    // can compare whole sequences. The factory and hooks capture this, so a Bench must stay where
    // it was built while the link lives.
    Bench()
    {
        LinkHooks hooks;
        hooks.board_state = [this](BoardState s) { states.push_back(s); };
        hooks.timer = [this](bool run) { timer_runs.push_back(run); };
        link = std::make_unique<UsbLink>(
            [this](const std::string& path) -> std::unique_ptr<SerialPort> {
                // Lookup order: a simulated board at the path wins, then a scripted refusal, and
                // otherwise the open fails with "<path>: no such device".
                if (const auto it = boards.find(path); it != boards.end())
                    return std::make_unique<SimSerialPort>(*it->second, clock);
                if (const auto it = refusals.find(path); it != refusals.end())
                    return std::make_unique<ClosedPort>(it->second);
                return std::make_unique<ClosedPort>(OpenResult{false, path + ": no such device", false});
            },
            ports, clock, op, hooks);
    }
    // Lists the port and gives it a factory-image board; the returned reference lets a test set
    // faults. The default description is the adapter's, which the candidate filter keeps.
    SimBoard& add_board(const std::string& path, std::string description = std::string(prolific_description))
    {
        // Calling again with the same path replaces the board but lists the port a second time.
        auto& b = boards[path];
        b = std::make_unique<SimBoard>(SimImage::Factory);
        ports.ports.push_back(device(path, std::move(description)));
        return *b;
    }
    std::map<std::string, std::unique_ptr<SimBoard>> boards;
    std::map<std::string, OpenResult> refusals;
    FakeClock clock;
    ScriptedOperator op;
    ListedPorts ports;
    std::vector<BoardState> states;
    std::vector<bool> timer_runs;
    std::unique_ptr<UsbLink> link;
};

// Long and short root names map to the upper-case short form in any case; an unknown root such as
// "Foo" is upper-cased and keeps its trailing backslash, and a root alone gives an empty sub-path.
TEST(RegistryPath, RootNamesAreShortenedIgnoringCase)
{
    struct Case {
        const char* path;
        const char* root;
        const char* sub;
    };
    const Case cases[] = {
        {"HKLM\\HARDWARE\\DEVICEMAP\\SERIALCOMM", "HKLM", "HARDWARE\\DEVICEMAP\\SERIALCOMM"},
        {"hkey_local_machine\\HARDWARE\\DEVICEMAP\\SERIALCOMM", "HKLM", "HARDWARE\\DEVICEMAP\\SERIALCOMM"},
        {"HKEY_CURRENT_USER\\Software\\x", "HKCU", "Software\\x"},
        {"HKEY_CURRENT_CONFIG", "HKCC", ""},
        {"hkus", "HKUS", ""},
        {"hkcr\\.tbl", "HKCR", ".tbl"},
        {"HKEY_DYN_DATA\\a", "HKDD", "a"},
        {"Hkey_Performance_Data\\a\\b", "HKPD", "a\\b"},
        {"Foo\\Bar", "FOO\\", "Bar"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const RegistryPath p = split_registry_path(c.path);
        EXPECT_EQ(p.root, c.root);
        EXPECT_EQ(p.sub_path, c.sub);
    }
    // is_known_root is case-sensitive: "HKLM" is known, "hklm" is not.
    EXPECT_TRUE(is_known_root("HKLM"));
    EXPECT_FALSE(is_known_root("FOO\\"));
    EXPECT_FALSE(is_known_root("hklm"));
}

// The serial-comm key lists each present port as name -> path; -1 and reg_sz both list the string
// values.
TEST(RegistryAccess, SerialPortKeyListsThePresentPorts)
{
    ListedPorts ports;
    ports.ports = {device("/dev/ttyS0", "Communications Port"), device("/dev/ttyUSB0", "Prolific USB-to-Serial Comm Port")};
    RegistryAccess reg(ports);
    std::vector<std::string> names;
    std::vector<RegistryValue> values;
    EXPECT_EQ(reg.EnumValues("HKLM\\HARDWARE\\DEVICEMAP\\SERIALCOMM", names, values, -1), 2);
    EXPECT_EQ(names, (std::vector<std::string>{"ttyS0", "ttyUSB0"}));
    EXPECT_EQ(values, (std::vector<RegistryValue>{std::string("/dev/ttyS0"), std::string("/dev/ttyUSB0")}));

    // The key is matched in any case, both the root and the rest of the path.
    EXPECT_EQ(reg.EnumValues("hkey_local_machine\\hardware\\devicemap\\serialcomm", names, values, -1), 2);
    EXPECT_EQ(reg.EnumValues(serialcomm_key, names, values, reg_sz), 2);
    // Only string values exist there: asking for numbers lists nothing.
    EXPECT_EQ(reg.EnumValues(serialcomm_key, names, values, reg_dword), 0);
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(values.empty());

    // The view is read at each call: emptying ports.ports after reg was built makes the next call
    // return 0, and a successful call clears the output arrays even when nothing is found.
    ports.ports.clear();
    names = {"kept"};
    values = {std::string("kept")};
    EXPECT_EQ(reg.EnumValues(serialcomm_key, names, values, -1), 0);
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(values.empty());
}

// Unlike the serial-comm key, which clears the arrays, a failed open returns -1 and leaves both
// arrays exactly as they were.
TEST(RegistryAccess, AnyOtherKeyFailsToOpenAndLeavesTheArrays)
{
    ListedPorts ports;
    ports.ports = {device("/dev/ttyS0", "Communications Port")};
    RegistryAccess reg(ports);
    for (const char* path : {"HKLM\\HARDWARE\\DEVICEMAP", "HKCU\\HARDWARE\\DEVICEMAP\\SERIALCOMM", "HKLM",
                             "XKLM\\HARDWARE\\DEVICEMAP\\SERIALCOMM", "SERIALCOMM", ""}) {
        SCOPED_TRACE(path);
        std::vector<std::string> names = {"kept"};
        std::vector<RegistryValue> values = {std::uint32_t{7}};
        EXPECT_EQ(reg.EnumValues(path, names, values, -1), -1);
        EXPECT_EQ(names, std::vector<std::string>{"kept"});
        EXPECT_EQ(values, std::vector<RegistryValue>{std::uint32_t{7}});
    }
}

// Kept, in listing order: "Communications Port" in any case, the adapter's own description, and
// any port the user named even with an empty description. The FT232R port and the lower-case copy
// of the adapter text are dropped.
TEST(Candidates, CommunicationsPortsTheAdapterAndNamedPorts)
{
    Bench b;
    b.ports.ports = {
        device("/dev/ttyS0", "Communications Port"),
        device("/dev/ttyUSB1", "FT232R USB UART"),
        device("/dev/ttyS1", "COMMUNICATIONS PORT"),
        device("/dev/ttyUSB0", "Prolific USB-to-Serial Comm Port"),
        device("/dev/ttyUSB2", "prolific usb-to-serial comm port"),
        device("/dev/pts/4", "", true),
    };
    std::vector<std::string> paths;
    for (const auto& d : b.link->GetDevInfo(prolific_description))
        paths.push_back(d.path);
    EXPECT_EQ(paths, (std::vector<std::string>{"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyUSB0", "/dev/pts/4"}));

    // 300 entries with the same path give 257 candidates, so the list is capped and repeats are
    // not merged.
    b.ports.ports.assign(300, device("/dev/ttyS9", "Communications Port"));
    EXPECT_EQ(b.link->GetDevInfo(prolific_description).size(), 257u);
}

// Order of trial: ttyS0 never answers, ttyS1 cannot be opened, ttyUSB0 answers wrongly, ttyUSB1
// answers after noise. The found board is then set to mode 's' with value 1, and the identify
// request is the first thing it receives.
TEST(BoardSearch, SkipsASilentPortAndTakesTheNextThatAnswers)
{
    Bench b;
    b.add_board("/dev/ttyS0", "Communications Port").faults.silent = true;
    b.ports.ports.push_back(device("/dev/ttyS1", "Communications Port"));  // cannot be opened
    b.add_board("/dev/ttyUSB0").faults.garbage_inside = true;             // answers wrongly
    SimBoard& good = b.add_board("/dev/ttyUSB1");
    good.faults.garbage_before = true;  // noise before the "N" is skipped

    const auto start = b.clock.now_ms();
    ASSERT_TRUE(b.link->usb_find_board());
    EXPECT_EQ(b.link->board_port(), "/dev/ttyUSB1");
    EXPECT_EQ(good.mode_letter(), 's');
    EXPECT_EQ(good.mode_value(), 1);
    EXPECT_EQ(good.requests().front(), identify_request());
    // The silent port costs its 500 ms wait for the "N", no more than the two waits.
    EXPECT_GE(b.clock.now_ms() - start, resync_timeout_ms);
    EXPECT_LE(b.clock.now_ms() - start, 2 * resync_timeout_ms + 20);

    // One entry for each port tried, in trial order, up to and including the one that answered.
    const auto& searched = b.link->last_search();
    ASSERT_EQ(searched.size(), 4u);
    EXPECT_TRUE(searched[0].opened);
    EXPECT_FALSE(searched[0].answered);
    EXPECT_FALSE(searched[1].opened);
    EXPECT_EQ(searched[1].reason, "/dev/ttyS1: no such device");
    EXPECT_FALSE(searched[2].answered);
    EXPECT_TRUE(searched[3].answered);
    EXPECT_TRUE(b.op.shown.empty());
    EXPECT_TRUE(b.timer_runs.empty());  // not at start-up: the timer is the tick's business
}

// At start-up a failed search stops and then restarts the timer (false, true), forgets the
// previous port "/dev/old", shows the not-responding message and then the refusal's reason, and
// reports no board state.
TEST(BoardSearch, AtStartUpComplainsAndRestartsTheTimer)
{
    Bench b;
    b.add_board("/dev/ttyS0", "Communications Port").faults.silent = true;
    b.ports.ports.push_back(device("/dev/ttyUSB0", std::string(prolific_description)));
    // The refusal carries the permission advice as its reason; that text is what the second
    // message shows.
    b.refusals["/dev/ttyUSB0"] = OpenResult{false, permission_advice("/dev/ttyUSB0"), true};
    b.link->set_board_port("/dev/old");
    b.link->starting_up = true;

    EXPECT_FALSE(b.link->usb_find_board());
    EXPECT_EQ(b.link->board_port(), "");
    EXPECT_EQ(b.timer_runs, (std::vector<bool>{false, true}));
    ASSERT_EQ(b.op.shown.size(), 2u);
    EXPECT_EQ(b.op.shown[0], (Shown{"The Programmed Board is not responding!", Icon::Exclamation}));
    // The port that was there but could not be opened says why and what fixes it.
    EXPECT_NE(b.op.shown[1].text.find("Permission denied opening /dev/ttyUSB0"), std::string::npos);
    EXPECT_TRUE(b.states.empty());
}

// Missing named ports come first in the report, the --port one at index 0 and the environment's
// presumably at 1, before the candidates, so ttyUSB0 is at index 2.
TEST(BoardSearch, APortTheUserNamedThatDoesNotExistIsSaidAtStartUpAndListed)
{
    Bench b;
    b.add_board("/dev/ttyUSB0");
    b.ports.missing = {{"/dev/ttyUSB9", "--port"}, {"/dev/pts/99", "RT593_SERIAL_PORTS"}};
    b.link->starting_up = true;
    // Said even when the board answers elsewhere: the technician meant that port.
    EXPECT_TRUE(b.link->usb_find_board());
    ASSERT_EQ(b.op.shown.size(), 2u);
    EXPECT_EQ(b.op.shown[0],
              (Shown{"The port /dev/ttyUSB9 named by --port does not exist; the board search leaves it out.",
                     Icon::Exclamation}));
    EXPECT_EQ(b.op.shown[1].text,
              "The port /dev/pts/99 named by RT593_SERIAL_PORTS does not exist; the board search leaves it out.");
    const auto report = b.link->last_search_report();
    ASSERT_GE(report.size(), 3u);
    EXPECT_EQ(report[0].port, "/dev/ttyUSB9");
    EXPECT_EQ(report[0].verdict, "does not exist (named by --port)");
    EXPECT_FALSE(report[0].answered);
    EXPECT_EQ(report[2].port, "/dev/ttyUSB0");
    EXPECT_TRUE(report[2].answered);

    // The connection monitor's searches stay quiet about it.
    b.op.shown.clear();
    b.link->starting_up = false;
    EXPECT_TRUE(b.link->usb_find_board());
    EXPECT_TRUE(b.op.shown.empty());
}

// A successful start-up search also pauses and restarts the timer once and shows nothing. A later
// failure outside start-up is silent but still clears the board port.
TEST(BoardSearch, StartUpSuccessAndSilentFailureLater)
{
    Bench b;
    b.add_board("/dev/ttyUSB0");
    b.link->starting_up = true;
    EXPECT_TRUE(b.link->usb_find_board());
    EXPECT_EQ(b.timer_runs, (std::vector<bool>{false, true}));
    EXPECT_TRUE(b.op.shown.empty());

    b.link->starting_up = false;
    b.boards["/dev/ttyUSB0"]->faults.silent = true;
    EXPECT_FALSE(b.link->usb_find_board());
    EXPECT_TRUE(b.op.shown.empty());
    EXPECT_EQ(b.link->board_port(), "");
}

// Answers the identify probe and nothing else.
class IdentifyOnlyPort final : public SerialPort {
public:
    // Opening always succeeds. The port only answers a write that is byte-for-byte the identify
    // request, so the board is found but the following mode request gets no reply.
    OpenResult open(const std::string&) override
    {
        open_ = true;
        return {true, {}, false};
    }
    bool close() override { return std::exchange(open_, false); }
    bool is_open() override { return open_; }
    // Flushing drops any reply not yet read.
    bool flush() override
    {
        rx_.clear();
        return open_;
    }
    bool write(std::span<const std::uint8_t> bytes) override
    {
        const Frame probe = identify_request();
        if (std::equal(bytes.begin(), bytes.end(), probe.begin(), probe.end()))
            rx_ = identify_reply(0, 0);
        return open_;
    }
    int bytes_waiting() override { return static_cast<int>(rx_.size()); }
    // Hands out up to out.size() pending bytes and removes them from the front of the reply.
    int read(std::span<std::uint8_t> out) override
    {
        const auto n = std::min(out.size(), rx_.size());
        std::copy_n(rx_.begin(), n, out.begin());
        rx_.erase(rx_.begin(), rx_.begin() + static_cast<std::ptrdiff_t>(n));
        return static_cast<int>(n);
    }
    int read_byte() override
    {
        if (rx_.empty())
            return -1;
        const int b = rx_.front();
        rx_.erase(rx_.begin());
        return b;
    }

private:
    bool open_ = false;
    std::vector<std::uint8_t> rx_;
};

// A board that answers the identify probe but not the mode setting is still taken as found. The
// operator is told once, with "Programmer Initial Error !". No hooks are passed, so the link runs
// with default ones.
TEST(BoardSearch, UnacknowledgedModeStillCountsAsFound)
{
    FakeClock clock;
    ScriptedOperator op;
    ListedPorts ports;
    ports.ports = {device("/dev/ttyUSB0", std::string(prolific_description))};
    UsbLink link([](const std::string&) { return std::make_unique<IdentifyOnlyPort>(); }, ports, clock, op);
    EXPECT_TRUE(link.usb_find_board());
    EXPECT_EQ(link.board_port(), "/dev/ttyUSB0");
    EXPECT_EQ(op.texts(), std::vector<std::string>{"Programmer Initial Error !"});
}

// With no ports every tick reports Disconnected through the hook. Each tick also stops and
// restarts the timer around its own work, which gives one false, true pair per tick, and the known
// count stays 0.
TEST(Monitor, NoPortsNeverSearches)
{
    Bench b;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(b.link->monitor_tick(), BoardState::Disconnected);
    EXPECT_EQ(b.states, std::vector<BoardState>(3, BoardState::Disconnected));
    EXPECT_EQ(b.timer_runs, (std::vector<bool>{false, true, false, true, false, true}));
    EXPECT_EQ(b.link->known_port_count(), 0);
}

// The tick reports a state every time, even a Connected tick that made no search. Hence five
// states for five ticks.
TEST(Monitor, PlugInUnplugAndPlugInAgain)
{
    Bench b;
    EXPECT_EQ(b.link->monitor_tick(), BoardState::Disconnected);

    // The adapter appears: the count grows, the tick searches and finds the board.
    SimBoard& board = b.add_board("/dev/ttyUSB0");
    EXPECT_EQ(b.link->monitor_tick(), BoardState::Connected);
    EXPECT_EQ(b.link->board_port(), "/dev/ttyUSB0");
    EXPECT_EQ(b.link->known_port_count(), 1);
    const auto probes = board.requests().size();

    // While the port is present the tick leaves the board alone.
    EXPECT_EQ(b.link->monitor_tick(), BoardState::Connected);
    EXPECT_EQ(board.requests().size(), probes);

    // Unplugged: the port is gone from the list.
    b.ports.ports.clear();
    EXPECT_EQ(b.link->monitor_tick(), BoardState::Disconnected);
    EXPECT_EQ(b.link->board_port(), "");
    EXPECT_EQ(b.link->known_port_count(), 0);

    b.ports.ports.push_back(device("/dev/ttyUSB0", std::string(prolific_description)));
    EXPECT_EQ(b.link->monitor_tick(), BoardState::Connected);
    EXPECT_EQ(b.states, (std::vector<BoardState>{BoardState::Disconnected, BoardState::Connected, BoardState::Connected,
                                                 BoardState::Disconnected, BoardState::Connected}));
    EXPECT_TRUE(b.op.shown.empty());
}

// Setting the known count to 0 makes the first tick see 1 as growth and search once while the
// board is unpowered. After plug() the count is still 1, so there is no search. Adding ttyUSB1
// raises it to 2, and that search takes ttyUSB0, the first in the listing.
TEST(Monitor, BoardOnAnAdapterAlreadyThereIsNotFoundUntilTheCountGrows)
{
    Bench b;
    SimBoard& board = b.add_board("/dev/ttyUSB0");
    board.unplug();  // board without power: the adapter is there, nothing answers
    b.link->set_known_port_count(0);
    EXPECT_EQ(b.link->monitor_tick(), BoardState::Disconnected);  // searched once, silently
    board.plug();
    EXPECT_EQ(b.link->monitor_tick(), BoardState::Disconnected);  // same count: no search
    EXPECT_TRUE(board.requests().empty());
    b.add_board("/dev/ttyUSB1");
    EXPECT_EQ(b.link->monitor_tick(), BoardState::Connected);
    EXPECT_EQ(b.link->board_port(), "/dev/ttyUSB0");  // the first candidate that answers
    EXPECT_TRUE(b.op.shown.empty());
}

// mark_board_disconnected clears the port, stores the present count (2) as known and reports
// Disconnected. The next tick therefore sees no growth and sends the boards nothing.
TEST(Monitor, LinkFailureRemembersThePortCount)
{
    Bench b;
    b.add_board("/dev/ttyUSB0");
    b.add_board("/dev/ttyUSB1");
    b.link->set_board_port("/dev/ttyUSB0");
    b.link->mark_board_disconnected();
    EXPECT_EQ(b.link->board_port(), "");
    EXPECT_EQ(b.link->known_port_count(), 2);
    EXPECT_EQ(b.states, std::vector<BoardState>{BoardState::Disconnected});
    // Nothing was added since: the next tick does not search.
    EXPECT_EQ(b.link->monitor_tick(), BoardState::Disconnected);
    EXPECT_TRUE(b.boards["/dev/ttyUSB0"]->requests().empty());
}

// Without a board port, exit_command sends nothing. With one, it sends the mode request 'r' 0
// exactly once, and a board that does not answer it brings the initial-error message.
TEST(ExitCommand, ReleasesOnlyAConnectedBoard)
{
    Bench b;
    SimBoard& board = b.add_board("/dev/ttyUSB0");
    b.link->exit_command();
    EXPECT_TRUE(board.requests().empty());

    b.link->set_board_port("/dev/ttyUSB0");
    b.link->exit_command();
    ASSERT_EQ(board.requests().size(), 1u);
    EXPECT_EQ(board.requests()[0], mode_request('r', 0));

    board.faults.silent = true;
    b.link->exit_command();
    EXPECT_EQ(b.op.texts(), std::vector<std::string>{"Programmer Initial Error !"});
}

// Entries are comma-separated with spaces trimmed; empty entries, including a trailing one, are
// dropped.
TEST(PortList, SplitsTheEnvironmentList)
{
    EXPECT_EQ(SystemPortDirectory::split_port_list(" /dev/pts/3 ,, /dev/ttyUSB0,"),
              (std::vector<std::string>{"/dev/pts/3", "/dev/ttyUSB0"}));
    EXPECT_TRUE(SystemPortDirectory::split_port_list("").empty());
    EXPECT_TRUE(SystemPortDirectory::split_port_list(" , ").empty());
}


// A pseudo-terminal serves the simulated board on its own thread until stop(), and join waits for
// that thread. The inner block ends the link and the directory before the server is stopped.
TEST(PortList, EnvironmentPortsComeFirstAndAreFoundOnAPty)
{
    SimBoard board(SimImage::Factory);
    PtyBoard pty(board);
    std::string error;
    ASSERT_TRUE(pty.open(error)) << error;
    std::thread serving([&] { pty.serve(); });

    {
        ScopedEnv env("RT593_SERIAL_PORTS", "/dev/rt593-gone, " + pty.slave_path());
        SystemPortDirectory ports;
        // The environment's ports are read when present_ports is called; the path that does not
        // exist is left out but reported as missing.
        auto present = ports.present_ports();
        ASSERT_FALSE(present.empty());
        EXPECT_EQ(present[0].path, pty.slave_path());
        EXPECT_TRUE(present[0].named_by_user);
        for (const auto& p : present)
            EXPECT_NE(p.path, "/dev/rt593-gone");  // a named port that does not exist is not present
        // ... and is named as missing, with where it was named.
        ports.set_explicit_port("/dev/rt593-typo");
        // Missing ports are listed with where they were named: --port first, then the environment
        // variable.
        const auto missing = ports.missing_named_ports();
        ASSERT_EQ(missing.size(), 2u);
        EXPECT_EQ(missing[0].path, "/dev/rt593-typo");
        EXPECT_EQ(missing[0].named_by, "--port");
        EXPECT_EQ(missing[1].path, "/dev/rt593-gone");
        EXPECT_EQ(missing[1].named_by, "RT593_SERIAL_PORTS");

        // An explicit --port goes before the environment's ports.
        char tmp[] = "/tmp/rt593-port-XXXXXX";
        // mkstemp creates a real file, so the explicit port exists and is listed first, ahead of
        // the environment's pty.
        const int fd = ::mkstemp(tmp);
        ASSERT_GE(fd, 0);
        ::close(fd);
        ports.set_explicit_port(tmp);
        present = ports.present_ports();
        ASSERT_GE(present.size(), 2u);
        EXPECT_EQ(present[0].path, tmp);
        EXPECT_EQ(present[1].path, pty.slave_path());
        ::unlink(tmp);

        SteadyClock clock;
        ScriptedOperator op;
        SystemPortDirectory fresh;
        // A fresh directory with no --port, the system port factory and a real clock find the
        // board across the pty, as a real serial device would be found.
        UsbLink link(system_port_factory(), fresh, clock, op);
        ASSERT_TRUE(link.usb_find_board());
        EXPECT_EQ(link.board_port(), pty.slave_path());
        EXPECT_EQ(board.mode_letter(), 's');
        EXPECT_EQ(link.monitor_tick(), BoardState::Connected);
    }
    pty.stop();
    serving.join();
}

TEST(SimulatedBoard, AttachedAsThePortSim)
{
    // The environment list is emptied so that only the simulated port is added;
    // attach_simulated_board puts "sim:" first among the present ports.
    ScopedEnv env("RT593_SERIAL_PORTS", "");
    SimBoard board(SimImage::Factory);
    FakeClock clock;
    ScriptedOperator op;
    SystemPortDirectory ports;
    const auto factory = attach_simulated_board(ports, board, clock, system_port_factory());
    std::vector<BoardState> states;
    LinkHooks hooks;
    hooks.board_state = [&](BoardState s) { states.push_back(s); };
    UsbLink link(factory, ports, clock, op, hooks);

    EXPECT_EQ(ports.present_ports().front().path, "sim:");
    link.starting_up = true;
    ASSERT_TRUE(link.usb_find_board());
    EXPECT_EQ(link.board_port(), "sim:");
    // Cells 2016 to 2027 are 12 bytes. The buffer ends right after 2027, so begin() + 2016 to
    // end() is exactly the text read.
    ASSERT_TRUE(link.usb_read_range(2016, 2027));
    EXPECT_EQ(std::string(link.read_buffer().begin() + 2016, link.read_buffer().end()), "RT593 V01.09");
    EXPECT_EQ(link.monitor_tick(), BoardState::Connected);

    // Unplugging removes "sim:" from the present ports. Plugging it back raises the count, so the
    // next tick searches and connects again.
    board.unplug();
    EXPECT_NE(ports.present_ports().empty() ? std::string() : ports.present_ports().front().path, "sim:");
    EXPECT_EQ(link.monitor_tick(), BoardState::Disconnected);
    board.plug();
    EXPECT_EQ(link.monitor_tick(), BoardState::Connected);  // the count grew again
}

}  // namespace
}  // namespace rt593::test
