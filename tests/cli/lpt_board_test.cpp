// rt593-cli --interface lpt against the built-in simulated parallel-port board, run the
// way a script runs it.
#include "files/password_file.h"
#include "files/temp_dir.h"
#include "support/cli_program.h"
#include "sim/sim_board.h"

#include "support/password_file_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>

namespace rt593::test {
namespace {

namespace fs = std::filesystem;

class LptCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A level-1 user; no bus delay, so that the simulated board answers at full speed.
        ASSERT_TRUE(test::write_test_password_file(dir.path() / "pager.dat", {.read_password_on = false, .bit_delay_us = 0}));
    }
    // Puts --interface lpt and the password file before the caller's arguments; the user password
    // comes from RT593_PASSWORD in the environment.
    ProgramRun lpt(std::vector<std::string> args)
    {
        std::vector<std::string> all{"--interface", "lpt", "--passfile", (dir.path() / "pager.dat").string()};
        all.insert(all.end(), args.begin(), args.end());
        return run_cli(all, {"RT593_PASSWORD=1A2345"});
    }
    TempDir dir;
};

TEST_F(LptCli, ReadWriteAndVerifyTheSimulatedPager)
{
    const fs::path read = dir.path() / "read.tbl";
    const ProgramRun r = lpt({"--simulate", "read", "-o", read.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("Read success!"), std::string::npos);
    const std::string image = read_text(read);
    // The image is 4096 bytes, and each must equal the simulated board's factory memory.
    ASSERT_EQ(image.size(), 4096u);
    const PagerTable factory = SimBoard(SimImage::Factory).memory();
    // Each char is turned into uint8_t first, so bytes above 127 compare equal to the cells.
    EXPECT_TRUE(std::equal(image.begin(), image.end(), factory.cells().begin(),
                           [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; }));

    // The simulated memory starts erased: a restricted user is asked, and --yes answers.
    const ProgramRun w = lpt({"--simulate=erased", "--yes", "write", read.string()});
    EXPECT_EQ(w.status, 0) << w.err;
    EXPECT_NE(w.err.find("The program data is empty ! "), std::string::npos);
    EXPECT_NE(w.err.find("Verify Success!"), std::string::npos);

    // --simulate=FILE starts the board with that table, so verifying the same table must succeed.
    const ProgramRun v = lpt({"--simulate=" + read.string(), "verify", read.string()});
    EXPECT_EQ(v.status, 0) << v.err;
    EXPECT_NE(v.err.find("Verify Success!"), std::string::npos);
}

TEST_F(LptCli, FirmwareAndPorts)
{
    const ProgramRun f = lpt({"--simulate", "firmware"});
    EXPECT_EQ(f.status, 0) << f.err;
    EXPECT_EQ(f.out, "The version is 2.3\n");

    const ProgramRun p = lpt({"--simulate", "ports"});
    EXPECT_EQ(p.status, 0) << p.err;
    EXPECT_EQ(p.out, "0x378 (simulated board)  -  board answers\n");
}

TEST_F(LptCli, ABusTraceOnRequest)
{
    const fs::path vcd = dir.path() / "bus.vcd";
    const ProgramRun f = lpt({"--simulate", "--bus-trace", vcd.string(), "firmware"});
    ASSERT_EQ(f.status, 0) << f.err;
    const std::string text = read_text(vcd);
    // rfind with position 0 tests that the trace begins with "$version".
    EXPECT_EQ(text.rfind("$version", 0), 0u);
    EXPECT_NE(text.find("$timescale 1us $end"), std::string::npos);
    struct stat st{};
    ASSERT_EQ(::stat(vcd.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// START conditions in a bus trace: the data line falling while the clock is high.
int starts_in(const std::string& vcd)
{
    // Only the value changes after the header are scanned.
    std::istringstream in(vcd.substr(vcd.find("$enddefinitions")));
    std::string line;
    // Both lines are unknown ('x') until their first change, so a fall before that is never
    // counted.
    char scl = 'x', sda = 'x';
    int starts = 0;
    while (std::getline(in, line)) {
        // A change is a two-character line, value then identifier; here '!' is the clock and '"'
        // the data line, and other lines, such as short time stamps, are skipped.
        if (line.size() != 2)
            continue;
        if (line[1] == '!')
            scl = line[0];
        if (line[1] == '"') {
            // Counted only when data was 1, falls to 0 and the clock is 1: clock "1!", then data
            // "1\"", then "0\"" counts one START.
            starts += scl == '1' && sda == '1' && line[0] == '0' ? 1 : 0;
            sda = line[0];
        }
    }
    return starts;
}

TEST_F(LptCli, PagedReadsAndFixedWritePausesOnRequest)
{
    const fs::path table = dir.path() / "t.tbl";
    ASSERT_EQ(lpt({"--simulate", "read", "-o", table.string()}).status, 0);
    // Each run writes the same trace file, read back right after that run.
    const auto starts = [&](std::vector<std::string> args) {
        const fs::path vcd = dir.path() / "bus.vcd";
        std::vector<std::string> all{"--simulate", "--bus-trace", vcd.string()};
        all.insert(all.end(), args.begin(), args.end());
        const ProgramRun r = lpt(all);
        EXPECT_EQ(r.status, 0) << r.err;
        return starts_in(read_text(vcd));
    };
    // A page read starts every one of the 256 pages with an address phase (START and a
    // repeated START); the pass reads them after one.
    const int one_pass = starts({"read", "-o", table.string()});
    const int paged = starts({"--paged-read", "read", "-o", table.string()});
    // A paged read has an address phase for every one of the 256 pages, and the pass has one, so
    // at least two STARTs for each of the other 255.
    EXPECT_GE(paged - one_pass, 2 * 255);
    // Polling asks the busy memory many times after each page; the fixed pause outlasts
    // its write cycle, so it is asked once.
    const int polled = starts({"write", table.string()});
    const int fixed = starts({"--fixed-write-pause", "write", table.string()});
    // Each of the 256 pages is polled at least twice, against once after a fixed pause, so at
    // least 256 STARTs fewer.
    EXPECT_GE(polled - fixed, 256);
}

TEST_F(LptCli, OptionsThatDoNotFitTheBoard)
{
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--interface", "serial", "firmware"}, "--interface takes usb or lpt"},
        {{"--interface", "lpt", "--port", "/dev/ttyUSB0", "firmware"}, "--port names a serial port"},
        {{"--interface", "lpt", "--trace", "t.log", "firmware"}, "--trace logs the serial board's frames"},
        {{"--lpt", "/dev/parport0", "firmware"}, "--lpt belongs to the parallel-port board"},
        {{"--bus-trace", "b.vcd", "firmware"}, "--bus-trace records the parallel-port board's bus"},
        {{"--interface", "lpt", "--lpt", "/dev/parport0", "--simulate", "firmware"}, "--lpt and --simulate"},
        {{"--paged-read", "read"}, "--paged-read belongs to the parallel-port board"},
        {{"--fixed-write-pause", "firmware"}, "--fixed-write-pause belongs to the parallel-port board"},
    };
    for (const Case& c : cases) {
        // run_cli is called without lpt(), so each case chooses its own interface or none.
        std::vector<std::string> all{"--passfile", (dir.path() / "pager.dat").string()};
        all.insert(all.end(), c.args.begin(), c.args.end());
        const ProgramRun r = run_cli(all, {"RT593_PASSWORD=1A2345"});
        // Each combination is refused as a command line that does not fit: status 2, with its
        // reason.
        EXPECT_EQ(r.status, 2) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

TEST_F(LptCli, ANamedPortThatIsNoParallelPortSaysSo)
{
    const fs::path not_a_port = dir.path() / "parport9";
    // An empty regular file is no parallel port; this fails while the program runs (status 1), not
    // on the command line.
    std::ofstream(not_a_port) << "";
    const ProgramRun r = lpt({"--lpt", not_a_port.string(), "firmware"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("The Programmed Board is not responding!"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(not_a_port.string() + " is not a parallel port."), std::string::npos) << r.err;
}

}  // namespace
}  // namespace rt593::test
