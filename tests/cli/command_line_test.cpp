// How rt593-cli reads its command line, for every command alike: options before or after
// the command's name, both spellings of a value, options given once per board, the end of
// the options, and command lines that do not fit (exit status 2 with the reason).
#include "files/password_file.h"
#include "files/table_file.h"
#include "files/temp_dir.h"
#include "support/cli_program.h"
#include "table/factory.h"

#include "support/password_file_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace rt593 {
namespace {

namespace fs = std::filesystem;

using test::ProgramRun;

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(save_table_file(table, build_factory_table()));
        ASSERT_TRUE(test::write_test_password_file(passfile));
    }

    ProgramRun run(const std::vector<std::string>& args)
    {
        return test::run_cli(args, {"RT593_PASSWORD=1A2345"});
    }

    test::TempDir dir;
    const fs::path table = dir / "ward.tbl";
    const fs::path passfile = dir / "pager.dat";
};

TEST_F(CommandLine, OptionsStandBeforeOrAfterTheCommand)
{
    const ProgramRun after = run({"show", table.string(), "--json"});
    ASSERT_EQ(after.status, 0) << after.err;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--json", "show", table.string()}, {"show", "--json", table.string()},
          {"--json", "--", "show", table.string()}}) {
        const ProgramRun r = run(args);
        EXPECT_EQ(r.status, 0) << args[0] << ": " << r.err;
        EXPECT_EQ(r.out, after.out) << args[0];
    }
    // The options of the board are taken by every command, and ignored by those that
    // reach no board, so that a script may give them to each of its calls.
    const ProgramRun with_port = run({"--port", "/dev/null", "--log", (dir / "log").string(), "show", table.string()});
    EXPECT_EQ(with_port.status, 0) << with_port.err;
}

TEST_F(CommandLine, ValuesAfterASpaceOrAnEqualsSign)
{
    // A bare --simulate leaves the next argument alone: here the table to write.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"write", "--simulate", table.string(), "--passfile", passfile.string()},
          {"--passfile=" + passfile.string(), "--simulate=factory", "write", table.string()}}) {
        const ProgramRun r = run(args);
        EXPECT_EQ(r.status, 0) << args[1] << ": " << r.err;
    }
    const fs::path read = dir / "read.tbl";
    const fs::path read_too = dir / "read-too.tbl";
    EXPECT_EQ(run({"--simulate", "--passfile", passfile.string(), "read", "-o=" + read.string()}).status, 0);
    EXPECT_EQ(run({"--simulate", "--passfile", passfile.string(), "read", "--output", read_too.string()}).status, 0);
    EXPECT_TRUE(fs::exists(read));
    EXPECT_TRUE(fs::exists(read_too));
    // The value after a space is the next argument, whatever it looks like.
    EXPECT_EQ(run({"--port", "--simulate", "show", table.string()}).status, 0);
}

TEST_F(CommandLine, ArgumentsReachTheCommandByteForByte)
{
    // A file name need not be UTF-8.
    const fs::path odd = dir / "caf\xE9 \x01.tbl";
    const ProgramRun r = run({"factory", odd.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(odd));
    // After "--" nothing is an option: "-o" here is a second file name.
    EXPECT_EQ(run({"factory", "--", (dir / "a.tbl").string(), "-o"}).status, 2);
}

struct Misfit {
    const char* name;
    std::vector<std::string> args;  // "T" stands for the table file
    std::string error;
};

TEST_F(CommandLine, MisfitsExitWithTwoAndTheReason)
{
    const Misfit cases[] = {
        {"unknown", {"show", "T", "--bogus"}, "unknown option --bogus"},
        {"another command's option", {"show", "--series", "2", "T"}, "unknown option --series"},
        {"a pager command's switch", {"--yes", "show", "T"}, "unknown option --yes"},
        {"a value for a switch", {"show", "--json=yes", "T"}, "--json"},
        {"a value missing", {"log", "--since"}, "--since"},
        {"an unknown interface", {"--interface", "usb3", "firmware"}, "--interface takes usb or lpt, not usb3"},
        {"several boards for a read", {"--simulate", "--simulate", "read", "-o", "x.tbl"},
         "several boards at once are for write --series N"},
        {"a registry without a question", {"registry"}, "registry needs find CAPCODE or list"},
        {"a registry question it has not", {"registry", "count"}, "registry needs find CAPCODE or list, not count"},
        {"a capcode that is no number", {"registry", "find", "12a"}, "a capcode, 1 or more, not 12a"},
        {"capcode 0", {"registry", "find", "0"}, "a capcode, 1 or more, not 0"},
        {"a list of one capcode", {"registry", "list", "5"}, "unexpected argument 5"},
        {"a find as CSV", {"registry", "find", "5", "--csv"}, "--since and --csv belong to registry list"},
        {"a registry since no date", {"registry", "list", "--since", "monday"}, "--since takes a date"},
        {"a claim time-out of 0", {"--simulate", "write", "T", "--claim-timeout", "0"},
         "--claim-timeout needs a number of seconds, 1 or more"},
        {"a password file without its delay", {"passfile", "-o", "x.dat", "--level", "1", "--password", "123456"},
         "--delay US"},
    };
    for (const Misfit& c : cases) {
        std::vector<std::string> args;
        for (const std::string& a : c.args)
            args.push_back(a == "T" ? table.string() : a);
        const ProgramRun r = run(args);
        EXPECT_EQ(r.status, 2) << c.name;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find("--help"), std::string::npos) << c.name << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << c.name;
    }
}

TEST_F(CommandLine, HelpWinsOverAMisfit)
{
    for (const char* command : {"show", "set", "write"}) {
        const ProgramRun r = run({command, "--bogus", "--help"});
        EXPECT_EQ(r.status, 0) << command;
        EXPECT_EQ(r.out.rfind(std::string("Usage: rt593-cli "), 0), 0u) << command;
    }
}

}  // namespace
}  // namespace rt593
