// rt593-cli setup-disk, run from a copy of the program in a temporary program folder
// (the command always works on the folder of the program itself).
#include "files/password_file.h"
#include "access/setup_fixture.h"
#include "support/cli_program.h"

namespace rt593::test {
namespace {

// Builds on the program-folder fixture. It copies the built CLI into the temporary program folder
// and seeds an installer, an old pager.dat and an old file in the data folder, so each test can
// see what was replaced or deleted.
class SetupDiskCli : public ProgramFolder {
protected:
    void SetUp() override
    {
        ProgramFolder::SetUp();
        // The command works on the folder of the running program, so the copy must be the one that
        // runs.
        fs::copy_file(cli_program(), program() / "rt593-cli");
        write_text(program() / "csins.dat", "installer");
        write_text(program() / "pager.dat", "old");
        write_text(data() / "old" / "file.txt", "old");
    }

    // Puts "setup-disk" first and runs the copied program. By default both passwords come from the
    // environment, so no prompt is needed. A test that passes `env` replaces the whole list, not
    // just one entry.
    ProgramRun run(std::vector<std::string> args, std::vector<std::string> env = {
                                                      "RT593_MASTER_PASSWORD=Teal_Vix", "RT593_USER_PASSWORD=1a2345"})
    {
        args.insert(args.begin(), "setup-disk");
        return run_cli(args, env, program() / "rt593-cli");
    }
    // Decodes the pager.dat that the command leaves in the program folder.
    PasswordFileContents installed() const { return decode_password_file(read_bytes(program() / "pager.dat")); }
};

TEST_F(SetupDiskCli, MakesTheDiskWithTheGivenSettings)
{
    // Every setting is given. "--yes" answers the delete question, so the run does not wait on a
    // terminal.
    const ProgramRun r = run({"--level", "2", "--need-board", "--no-read-password", "--delay", "250", "--yes"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string dest = (data() / "").string();
    EXPECT_EQ(r.out, "Setup disk made in " + dest + " (setup.sh, pager.dat)\nThis machine's "
                         + (program() / "pager.dat").string() + " is replaced by the new one.\n");
    // The warning names the data folder and lists what it holds ("old") before asking, then says
    // the program folder's pager.dat will be replaced too.
    EXPECT_NE(r.err.find("This will delete all files on the " + dest + "\nIt holds:\n  old\nThen this machine's own "
                         + (program() / "pager.dat").string()),
              std::string::npos)
        << r.err;
    // The progress lines follow the "--yes" answer in this order and end with the success message.
    EXPECT_NE(r.err.find(" -> OK (--yes)\n"
                         "progress 20%\nprogress 50%\nprogress 75%\nprogress 100%\n"
                         "Disks have been copied successfully.\n"),
              std::string::npos)
        << r.err;
    // The disk gets a pager.dat byte-equal to the pager1.dat left in the program folder, plus
    // setup.sh holding the installer text. The tree must hold exactly these two files, so the old
    // folder is gone.
    const auto file = read_bytes(program() / "pager1.dat");
    EXPECT_EQ(tree(data()), (std::map<std::string, std::string>{{"pager.dat", std::string(file.begin(), file.end())},
                                                               {"setup.sh", "installer"}}));
    const PasswordFileContents c = installed();
    EXPECT_EQ(c.user_level, 2);
    // The user password given in lower case is stored in upper case: "1a2345" becomes "1A2345".
    EXPECT_EQ(c.password, "1A2345");
    EXPECT_TRUE(c.need_board);
    EXPECT_FALSE(c.read_password_on);
    EXPECT_EQ(c.bit_delay_us, 250u);
}

TEST_F(SetupDiskCli, DefaultsAreThoseOfTheWindow)
{
    // With only "--yes", the level, board, read-password and delay settings fall back to 1, off,
    // on and 30.
    const ProgramRun r = run({"--yes"});
    ASSERT_EQ(r.status, 0) << r.err;
    const PasswordFileContents c = installed();
    EXPECT_EQ(c.user_level, 1);
    EXPECT_FALSE(c.need_board);
    EXPECT_TRUE(c.read_password_on);
    EXPECT_EQ(c.bit_delay_us, 30u);
}

TEST_F(SetupDiskCli, WithoutYesOrATerminalTheQuestionIsAnsweredCancel)
{
    const auto before = tree(data());
    // There are no options, and under the test runner stdin is not a terminal, so the question is
    // answered Cancel and the status is 1.
    const ProgramRun r = run({});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("This will delete all files on the " + (data() / "").string()), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(" -> Cancel (not a terminal; answer OK with --yes)"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("nothing was deleted or copied"), std::string::npos);
    EXPECT_EQ(tree(data()), before);
    // pager1.dat is already written with the new password when the question is cancelled. The disk
    // folder and the program's pager.dat keep their old content.
    EXPECT_EQ(decode_password_file(read_bytes(program() / "pager1.dat")).password, "1A2345");
    EXPECT_EQ(read_bytes(program() / "pager.dat"), std::vector<std::uint8_t>({'o', 'l', 'd'}));
}

TEST_F(SetupDiskCli, AMissingInstallerIsFoundBeforeAnythingIsDeleted)
{
    // Without the installer, the failed open is reported and the retry question is answered
    // Cancel. The delete warning never appears.
    fs::remove(program() / "csins.dat");
    const auto before = tree(data());
    const ProgramRun r = run({"--yes"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("rt593-cli: cannot open " + (program() / "csins.dat").string()
                         + ": No such file or directory\nRetry the failed step? -> Cancel"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("This will delete"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("nothing was deleted or copied"), std::string::npos) << r.err;
    EXPECT_EQ(tree(data()), before);
    EXPECT_EQ(read_bytes(program() / "pager.dat"), std::vector<std::uint8_t>({'o', 'l', 'd'}));
}

TEST_F(SetupDiskCli, ToMakesTheDiskInAChosenFolderAndKeepsAnyOtherFolderWhole)
{
    // A folder under the test root that the fixture did not create. It ends up with the two disk
    // files, and the default data folder is left alone.
    const fs::path chosen = root.path() / "stick";
    const auto data_before = tree(data());
    ProgramRun r = run({"--to", chosen.string(), "--yes"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("Setup disk made in " + (chosen / "").string() + " (setup.sh, pager.dat)\n", 0), 0u) << r.out;
    EXPECT_EQ(tree(chosen).size(), 2u);
    EXPECT_EQ(tree(data()), data_before);

    const auto outside_before = tree(outside());
    // `outside()` already holds other content, so it is refused as more than a setup disk and
    // stays unchanged.
    r = run({"--to", outside().string(), "--yes"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("holds more than a setup disk"), std::string::npos) << r.err;
    EXPECT_EQ(tree(outside()), outside_before);
}

// One refused run: its name, arguments, environment, expected exit status and a fragment of
// stderr.
struct RefusedRun {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> env;
    int status;
    const char* error;
};

void PrintTo(const RefusedRun& c, std::ostream* os)
{
    *os << c.name;
}

class SetupDiskCliRefusal : public SetupDiskCli, public ::testing::WithParamInterface<RefusedRun> {};

TEST_P(SetupDiskCliRefusal, WritesNothing)
{
    const RefusedRun& c = GetParam();
    // The snapshot covers the whole program folder, so a refusal may not write even pager1.dat
    // there.
    const auto before = tree(program());
    const ProgramRun r = run(c.args, c.env);
    // Refused values end with status 1 and bad usage with status 2.
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    EXPECT_EQ(tree(program()), before);
}

// Both passwords, with the user password already in upper case.
const std::vector<std::string> both = {"RT593_MASTER_PASSWORD=Teal_Vix", "RT593_USER_PASSWORD=1A2345"};
// The rows cover: the master password differing only in letter case; each password missing with no
// terminal; a non-digit in the user password's last four; a delay one above 100000; level 3; an
// empty --to, which is refused with status 2 even with no passwords set; and an unknown option.
const RefusedRun refused_runs[] = {
    {"WrongMasterPassword", {"--yes"}, {"RT593_MASTER_PASSWORD=teal_vix", "RT593_USER_PASSWORD=1A2345"}, 1,
     "Password Error!"},
    {"NoMasterPasswordAndNoTerminal", {"--yes"}, {"RT593_USER_PASSWORD=1A2345"}, 1,
     "no terminal to ask for the password; set RT593_MASTER_PASSWORD"},
    {"NoUserPasswordAndNoTerminal", {"--yes"}, {"RT593_MASTER_PASSWORD=Teal_Vix"}, 1,
     "no terminal to ask for the password; set RT593_USER_PASSWORD"},
    {"UserPasswordRefused", {"--yes"}, {"RT593_MASTER_PASSWORD=Teal_Vix", "RT593_USER_PASSWORD=1A23B5"}, 1,
     "First two digits Must Hex and last four digits must Dec!"},
    {"DelayRefused", {"--delay", "100001", "--yes"}, both, 1, "Delay Time is numeric between 10 and 100000."},
    {"WrongLevel", {"--level", "3"}, both, 2, "--level must be 1 or 2"},
    {"EmptyTo", {"--to", "", "--yes"}, {}, 2, "--to needs a folder"},
    {"UnknownOption", {"--destination", "/"}, both, 2, "unknown option --destination"},
};

// Each case is named by its `name` field.
INSTANTIATE_TEST_SUITE_P(Runs, SetupDiskCliRefusal, ::testing::ValuesIn(refused_runs),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

}  // namespace
}  // namespace rt593::test
