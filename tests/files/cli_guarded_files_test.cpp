// rt593-cli where the files around it are not what they should be: a table its owner
// marked read-only, a pipe where a table is expected, a settings file that leads nowhere.
#include "files/table_file.h"
#include "support/run_program.h"
#include "table/factory.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace rt593 {
namespace {

namespace fs = std::filesystem;

class CliFiles : public ::testing::Test {
protected:
    // Each test gets its own fresh temporary folder in `dir`. By default the installed rt593-cli
    // is run, and the two master password variable names are handed to run_program with every
    // call.
    test::ProgramRun run(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                         const fs::path& program = fs::path(RT593_BIN_DIR) / "rt593-cli")
    {
        return test::run_program(program, args, env, {"RT593_MASTER_PASSWORD", "RT593_NEW_MASTER_PASSWORD"});
    }
    test::TempDir dir;
};

TEST_F(CliFiles, SetAndFactoryKeepATableMarkedReadOnly)
{
    const fs::path file = dir / "locked.tbl";
    ASSERT_TRUE(save_table_file(file, build_factory_table()));
    // Mode 0444 takes the owner's write bit away; `before` keeps the bytes so each command can be
    // checked to have left the file as it was.
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    const auto before = test::read_bytes(file);
    // Both commands must end with status 1, name the file in the error together with "read-only",
    // and leave its bytes untouched.
    for (const auto& args : {std::vector<std::string>{"set", file.string(), "capcode.1=1234568"},
                             std::vector<std::string>{"factory", file.string()}}) {
        const test::ProgramRun r = run(args);
        EXPECT_EQ(r.status, 1) << args[0];
        EXPECT_NE(r.err.find(file.string()), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("read-only"), std::string::npos) << r.err;
        EXPECT_EQ(test::read_bytes(file), before) << args[0];
    }
}

TEST_F(CliFiles, ShowOfAPipeEndsAtOnceWithTheReason)
{
    const fs::path pipe = dir / "pipe.tbl";
    // Opening a named pipe for reading waits for a writer, and none ever comes here, so show has
    // to refuse the pipe before reading it or this run would never end. Nothing may reach standard
    // output.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const test::ProgramRun r = run({"show", pipe.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(pipe.string() + ": a named pipe, not a regular file"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
}

TEST_F(CliFiles, ASettingsFileThatLeadsNowhereDisablesTheMasterPasswordAndSaysSo)
{
    // The setting lives beside the program, so this test runs its own copy of it.
    const fs::path program = dir / "rt593-cli";
    // rt593.conf is looked up beside the program, so the copy in `dir` makes the link below the
    // settings file it finds.
    fs::copy_file(fs::path(RT593_BIN_DIR) / "rt593-cli", program);
    ::chmod(program.c_str(), 0755);
    // The link points at moved-away.conf, which is never created, so the settings file leads
    // nowhere.
    fs::create_symlink(dir / "moved-away.conf", dir / "rt593.conf");
    const fs::path out = dir / "pager.dat";
    const test::ProgramRun r = run({"passfile", "-o", out.string(), "--level", "1", "--password", "1A2345",
                                    "--delay", "30"},
                                   {"RT593_MASTER_PASSWORD=Teal_Vix"}, program);
    // Even with RT593_MASTER_PASSWORD given, the run must fail, name the link's path, say that the
    // master password is disabled and write no pager.dat.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find((dir / "rt593.conf").string()), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("the master password is disabled"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(out));
}

}  // namespace
}  // namespace rt593
