// The production settings of rt593.conf, the default place of the programming log, and the
// SHA-256 the log records.
#include "support/scoped_env.h"
#include "temp_dir.h"

#include "files/master_password.h"
#include "files/program_settings.h"
#include "files/sha256.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace rt593::test {
namespace {

namespace fs = std::filesystem;

// Replaces rt593.conf in the folder on each call, since the stream truncates, so one folder can
// hold several versions in turn.
void write_conf(const TempDir& dir, const std::string& text)
{
    std::ofstream(dir / "rt593.conf") << text;
}

TEST(ProgramSettings, FixedReadPauseSwitch)
{
    struct Case {
        const char* text;
        bool pause;
        bool problem;
    };
    // Values are read in any case with spaces around them; yes, on and 1 switch on, no and false
    // switch off, the last line wins, a line starting with # is skipped, and any other value keeps
    // the default off and records one problem.
    const Case cases[] = {
        {"", false, false},
        {"fixed_read_pause = yes\n", true, false},
        {"  fixed_read_pause=ON  \n", true, false},
        {"fixed_read_pause = 1\n", true, false},
        {"fixed_read_pause = no\n", false, false},
        {"fixed_read_pause = yes\nfixed_read_pause = false\n", false, false},
        {"# fixed_read_pause = yes\n", false, false},
        {"fixed_read_pause = sometimes\n", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TempDir dir;
        write_conf(dir, c.text);
        const ProgramSettings s = load_program_settings(dir.path());
        EXPECT_EQ(s.fixed_read_pause, c.pause);
        ASSERT_EQ(s.problems.size(), c.problem ? 1u : 0u);
        if (c.problem) {
            EXPECT_NE(s.problems[0].find("fixed_read_pause = sometimes is not yes or no"), std::string::npos);
        }
    }
}

TEST(ProgramSettings, TheParallelPortBoardsOldWays)
{
    struct Case {
        const char* text;
        bool paged_read;
        bool fixed_write_pause;
        const char* problem;  // nullptr: none
    };
    // These two keys take the same yes or no words; each bad value gets its own message saying how
    // the parallel-port board works instead.
    const Case cases[] = {
        {"", false, false, nullptr},
        {"paged_read = yes\n", true, false, nullptr},
        {"fixed_write_pause = on\n", false, true, nullptr},
        {"paged_read = 1\nfixed_write_pause = TRUE\n", true, true, nullptr},
        {"paged_read = yes\npaged_read = no\n", false, false, nullptr},
        {"paged_read = pages\n", false, false, "paged_read = pages is not yes or no; the parallel-port board reads in one pass"},
        {"fixed_write_pause = 10ms\n", false, false,
         "fixed_write_pause = 10ms is not yes or no; the parallel-port board asks the memory when a page is stored"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TempDir dir;
        write_conf(dir, c.text);
        const ProgramSettings s = load_program_settings(dir.path());
        EXPECT_EQ(s.paged_read, c.paged_read);
        EXPECT_EQ(s.fixed_write_pause, c.fixed_write_pause);
        // The read pause stays off, so neither of these keys sets it.
        EXPECT_FALSE(s.fixed_read_pause);
        ASSERT_EQ(s.problems.size(), c.problem ? 1u : 0u);
        if (c.problem) {
            EXPECT_NE(s.problems[0].find(c.problem), std::string::npos) << s.problems[0];
        }
    }
}

TEST(ProgramSettings, ProgrammingLogPathIsTakenRelativeToTheProgramFolder)
{
    TempDir dir;
    // A relative log path is joined to the folder passed in, an absolute one is kept as is, and an
    // empty value gives no path and one problem; a master_password line beside it does not change
    // the log path.
    write_conf(dir, "master_password = x\nprogramming_log = logs/shop.jsonl\n");
    EXPECT_EQ(load_program_settings(dir.path()).programming_log, dir.path() / "logs/shop.jsonl");
    write_conf(dir, "programming_log = /var/log/rt593.jsonl\n");
    EXPECT_EQ(load_program_settings(dir.path()).programming_log, fs::path("/var/log/rt593.jsonl"));
    write_conf(dir, "programming_log =\n");
    const ProgramSettings empty = load_program_settings(dir.path());
    EXPECT_FALSE(empty.programming_log);
    EXPECT_EQ(empty.problems.size(), 1u);
}

TEST(ProgramSettings, RegistryAndStation)
{
    TempDir dir;
    // Registry and station are kept exactly as written, with no problem reported.
    write_conf(dir, "registry = postgresql://rt593:s3cret@db/orders\nstation = bench-2\n");
    const ProgramSettings s = load_program_settings(dir.path());
    EXPECT_EQ(s.registry, "postgresql://rt593:s3cret@db/orders");
    EXPECT_EQ(s.station, "bench-2");
    EXPECT_TRUE(s.problems.empty());
    write_conf(dir, "registry =\nstation =\n");
    const ProgramSettings empty = load_program_settings(dir.path());
    EXPECT_FALSE(empty.registry);
    EXPECT_FALSE(empty.station);
    // Each empty value gives no setting and its own problem, two in all.
    EXPECT_EQ(empty.problems.size(), 2u);
}

TEST(ProgramSettings, NoFileMeansTheDefaults)
{
    TempDir dir;
    // With no rt593.conf every switch is off, no log path is set and nothing is reported.
    const ProgramSettings s = load_program_settings(dir.path());
    EXPECT_FALSE(s.fixed_read_pause);
    EXPECT_FALSE(s.paged_read);
    EXPECT_FALSE(s.fixed_write_pause);
    EXPECT_FALSE(s.programming_log);
    EXPECT_TRUE(s.problems.empty());
}

TEST(ProgramSettings, TheMasterPasswordReaderIgnoresTheProductionLines)
{
    TempDir dir;
    write_conf(dir, "fixed_read_pause = yes\nprogramming_log = a.jsonl\n");
    // The production lines are not a master_password line, so this reader reports no error and no
    // password taken from the file.
    const MasterPasswordSetting master = load_master_password(dir.path());
    EXPECT_TRUE(master.error.empty());
    EXPECT_FALSE(master.from_file);
}


TEST(ProgramSettings, TheDefaultLogLivesInTheUsersDataFolder)
{
    {
        // An absolute XDG_DATA_HOME wins over HOME and gets an rt593 folder of its own.
        ScopedEnv data("XDG_DATA_HOME", "/home/dealer/.data");
        ScopedEnv home("HOME", "/home/dealer");
        EXPECT_EQ(default_programming_log("/opt/rt593"), fs::path("/home/dealer/.data/rt593/programming-log.jsonl"));
    }
    {
        // A relative XDG_DATA_HOME is ignored and HOME/.local/share is used instead.
        ScopedEnv data("XDG_DATA_HOME", "relative/is/ignored");
        ScopedEnv home("HOME", "/home/dealer");
        EXPECT_EQ(default_programming_log("/opt/rt593"),
                  fs::path("/home/dealer/.local/share/rt593/programming-log.jsonl"));
    }
    {
        // With neither variable given, the log goes beside the program, in the folder passed in.
        ScopedEnv data("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", nullptr);
        EXPECT_EQ(default_programming_log("/opt/rt593"), fs::path("/opt/rt593/programming-log.jsonl"));
    }
}

TEST(Sha256, KnownValues)
{
    const std::string abc = "abc";
    EXPECT_EQ(sha256_hex({reinterpret_cast<const std::uint8_t*>(abc.data()), abc.size()}),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // Empty input has its own fixed digest, so zero bytes are hashed, not refused.
    EXPECT_EQ(sha256_hex({}), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    const std::vector<std::uint8_t> erased(4096, 0xFF);
    // 64 hex characters are the 32 bytes of a digest; an erased table and a zeroed one must hash
    // differently.
    EXPECT_EQ(sha256_hex(erased).size(), 64u);
    EXPECT_NE(sha256_hex(erased), sha256_hex(std::vector<std::uint8_t>(4096, 0x00)));
}

}  // namespace
}  // namespace rt593::test
