// Making a setup disk in a real program folder, the person answering from a script.
#include "access/setup_disk.h"
#include "setup_fixture.h"

#include <functional>

#include <sys/stat.h>

namespace rt593::test {
namespace {

using Result = SetupOutcome::Result;

// The same numbers every time, so that two openings can be made to draw alike.
RandomSource counting_random(std::uint32_t start)
{
    // Each call moves n to n × 1103515245 + 12345, wrapping modulo 2^32 in the unsigned type; from
    // start 7 the first value is 7724619060 − 4294967296 = 3429651764.
    return [n = start]() mutable { return n = n * 1103515245u + 12345u; };
}

unsigned mode_of(const fs::path& p)
{
    struct stat st {};
    // The permission bits, including setuid, setgid and sticky; 0 when stat fails, so a missing
    // file matches none of the modes the tests expect.
    return ::stat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0u;
}

class SetupDiskTest : public ProgramFolder {
protected:
    // The base SetUp runs first, then an installer, an old machine password file and old entries
    // in data are written, so every test starts with something to delete and something to replace.
    void SetUp() override
    {
        ProgramFolder::SetUp();
        write_text(program() / "csins.dat", installer);
        write_text(program() / "pager.dat", old_password_file);
        write_text(data() / "old.txt", "old");
        write_text(data() / "old-folder" / "inner.txt", "inner");
    }

    // A request with only the password set; every other field keeps its default, which the
    // defaults test checks.
    SetupRequest request(std::string password = "1A2345") const
    {
        SetupRequest r;
        r.password = std::move(password);
        return r;
    }
    // Reads the file as bytes and decodes it, so checks compare the contents and not the drawn
    // bytes.
    PasswordFileContents decoded(const fs::path& p) const { return decode_password_file(read_bytes(p)); }
    std::string text(const fs::path& p) const
    {
        const auto b = read_bytes(p);
        return {b.begin(), b.end()};
    }

    const std::string installer = "#!/bin/sh\necho installer\n";
    const std::string old_password_file = "the program's old password file";
    // Records each call as a line of text, which the tests compare in order.
    ScriptedSetupOperator op;
};

TEST_F(SetupDiskTest, MakesTheDiskAndReplacesTheProgramsPasswordFileLast)
{
    SetupDisk disk(program());
    SetupRequest r = request("ab1234");
    r.user_level = 2;
    r.need_board = true;
    r.read_password_on = false;
    r.delay = "100000";
    EXPECT_EQ(disk.create(r, op).result, Result::Done);

    // Appending an empty part adds the trailing separator that the question shows after the
    // folder.
    const std::string dest = (data() / "").string();
    // The question names what goes and that this machine's own password file is replaced.
    const std::string question = "ok-cancel: This will delete all files on the " + dest
                                 + "\nIt holds:\n  old-folder\n  old.txt\nThen this machine's own "
                                 + (program() / "pager.dat").string()
                                 + " is replaced by the new one: from the next start, the restricted password of "
                                   "this disk replaces the one in use here.";
    // Only the question reaches the person before anything is deleted: after "started" comes the
    // question, then the progress steps and the final message.
    EXPECT_EQ(op.calls, (std::vector<std::string>{"started", question,
                                                  "progress 20", "progress 50", "progress 75", "progress 100",
                                                  "message: Disks have been copied successfully."}));
    // pager1.dat is the new file in the program folder; the disk's copy and the machine's
    // pager.dat must match it byte for byte.
    const auto written = read_bytes(program() / "pager1.dat");
    ASSERT_EQ(written.size(), password_file_size);
    // The old entries are gone: the disk holds just the installer, renamed setup.sh, and the new
    // password file.
    EXPECT_EQ(tree(data()), (std::map<std::string, std::string>{{"setup.sh", installer},
                                                               {"pager.dat", std::string(written.begin(), written.end())}}));
    EXPECT_EQ(read_bytes(program() / "pager.dat"), written);

    const PasswordFileContents c = decoded(program() / "pager.dat");
    EXPECT_TRUE(c.valid);
    EXPECT_EQ(c.user_level, 2);
    // Given as "ab1234", stored upper-cased.
    EXPECT_EQ(c.password, "AB1234");
    EXPECT_TRUE(c.need_board);
    EXPECT_FALSE(c.read_password_on);
    EXPECT_EQ(c.bit_delay_us, 100000u);

    // Every user of the program reads pager.dat; only its owner may replace it.
    EXPECT_EQ(mode_of(program() / "pager.dat"), 0644u);
    EXPECT_EQ(mode_of(data() / "pager.dat"), 0644u);
    EXPECT_EQ(mode_of(data() / "setup.sh"), 0755u);
    // The working copy in the program folder is readable only by its owner.
    EXPECT_EQ(mode_of(program() / "pager1.dat"), 0600u);
}

// With only a password given, the request's defaults give level 1, no board, read-password on and
// a 30 µs bit delay.
TEST_F(SetupDiskTest, TheWindowsDefaultsGiveALevelOneFileWithReadPasswordAndDelay30)
{
    SetupDisk disk(program());
    EXPECT_EQ(disk.create(request(), op).result, Result::Done);
    const PasswordFileContents c = decoded(program() / "pager.dat");
    EXPECT_EQ(c.user_level, 1);
    EXPECT_EQ(c.password, "1A2345");
    EXPECT_FALSE(c.need_board);
    EXPECT_TRUE(c.read_password_on);
    EXPECT_EQ(c.bit_delay_us, 30u);
}

struct RefusalCase {
    const char* name;
    const char* password;
    const char* delay;
    const char* message;
    // Which input the window is to put focus on after the message.
    SetupInputCheck::Focus focus;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}


class SetupRefusal : public SetupDiskTest, public ::testing::WithParamInterface<RefusalCase> {};

// Unlike a declined or unready creation, a refused one writes nothing at all, not even pager1.dat:
// the whole program tree is compared before and after.
TEST_P(SetupRefusal, ShowsTheMessageAndChangesNothingOnDisk)
{
    const RefusalCase& c = GetParam();
    const auto before = tree(program());
    SetupDisk disk(program());
    SetupRequest r = request(c.password);
    r.delay = c.delay;
    const SetupOutcome outcome = disk.create(r, op);
    EXPECT_EQ(outcome.result, Result::Refused);
    EXPECT_EQ(outcome.focus, c.focus);
    EXPECT_EQ(op.calls, (std::vector<std::string>{"message: " + std::string(c.message)}));
    EXPECT_EQ(tree(program()), before);
}

using Focus = SetupInputCheck::Focus;
// Password cases cover length (five characters, none) before the character rules (a non-hex first
// pair, a letter among the last four); delay cases cover both ends of 10..100000, a letter O in
// place of a zero, and an empty field.
const RefusalCase refusal_cases[] = {
    {"FiveCharacters", "1A234", "30", "Password must 6 digits only!", Focus::Password},
    {"Empty", "", "30", "Password must 6 digits only!", Focus::Password},
    {"NotHexFirstPair", "G12345", "30", "First two digits Must Hex and last four digits must Dec!", Focus::Password},
    {"LetterAmongTheLastFour", "1A23B5", "30", "First two digits Must Hex and last four digits must Dec!",
     Focus::Password},
    {"DelayNine", "1A2345", "9", "Delay Time is numeric between 10 and 100000.", Focus::Delay},
    {"Delay100001", "1A2345", "100001", "Delay Time is numeric between 10 and 100000.", Focus::Delay},
    {"DelayNotANumber", "1A2345", "3O", "Delay Time is numeric between 10 and 100000.", Focus::Delay},
    {"DelayEmpty", "1A2345", "", "Delay Time is numeric between 10 and 100000.", Focus::Delay},
};

// Each test is named after its case, e.g.
// Inputs/SetupRefusal.ShowsTheMessageAndChangesNothingOnDisk/DelayNine.
INSTANTIATE_TEST_SUITE_P(Inputs, SetupRefusal, ::testing::ValuesIn(refusal_cases),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(SetupDiskTest, CancelAtTheQuestionLeavesTheFolderAndThePasswordFileButPager1IsWritten)
{
    const auto data_before = tree(data());
    op.ok_answer = false;
    SetupDisk disk(program());
    EXPECT_EQ(disk.create(request(), op).result, Result::Declined);
    // Just "started" and the question.
    EXPECT_EQ(op.calls.size(), 2u);
    EXPECT_EQ(tree(data()), data_before);
    EXPECT_EQ(text(program() / "pager.dat"), old_password_file);
    // pager1.dat is written before the question is asked, so a cancel still leaves it with the new
    // password.
    EXPECT_EQ(decoded(program() / "pager1.dat").password, "1A2345");
}

// One SetupDisk gives byte-identical files on every create; a second SetupDisk with its own random
// draw gives other bytes that decode to the same password.
TEST_F(SetupDiskTest, OneOpeningWritesIdenticalFilesAndANewOpeningDrawsNewBytes)
{
    SetupDisk first(program());
    ASSERT_EQ(first.create(request(), op).result, Result::Done);
    const auto a = read_bytes(program() / "pager.dat");
    ASSERT_EQ(first.create(request(), op).result, Result::Done);
    EXPECT_EQ(read_bytes(program() / "pager.dat"), a);

    SetupDisk second(program());
    ASSERT_EQ(second.create(request(), op).result, Result::Done);
    const auto b = read_bytes(program() / "pager.dat");
    EXPECT_NE(b, a);
    EXPECT_EQ(decode_password_file(b).password, decode_password_file(a).password);
}

// Both openings start the counting source at 7 and so draw alike; the one that made a level-1 file
// first must still give the same level-2 file as the fresh one.
TEST_F(SetupDiskTest, TheOtherLevelsFieldHoldsFillerNotAnEarlierPassword)
{
    // Two openings that draw the same bytes: one makes a level-1 file first.
    SetupDisk used(program(), counting_random(7));
    SetupDisk fresh(program(), counting_random(7));
    SetupRequest level2 = request("3F9876");
    level2.user_level = 2;

    ASSERT_EQ(used.create(request("1A2345"), op).result, Result::Done);
    ASSERT_EQ(used.create(level2, op).result, Result::Done);
    const auto after_level1 = read_bytes(program() / "pager.dat");
    ASSERT_EQ(fresh.create(level2, op).result, Result::Done);
    EXPECT_EQ(read_bytes(program() / "pager.dat"), after_level1);
}

TEST_F(SetupDiskTest, AMissingInstallerCanBeRetriedOnceItIsThere)
{
    fs::remove(program() / "csins.dat");
    op.retry_answers = {true};
    // Runs before the scripted "yes" to the retry, so the retried attempt finds the installer back
    // in place.
    op.before_retry_answer = [&](const std::string&) { write_text(program() / "csins.dat", installer); };
    SetupDisk disk(program());
    EXPECT_EQ(disk.create(request(), op).result, Result::Done);
    ASSERT_EQ(op.failures().size(), 1u);
    // The failure quotes the installer's path and the system's error text.
    EXPECT_EQ(op.failures()[0],
              "cannot open " + (program() / "csins.dat").string() + ": No such file or directory");
    EXPECT_EQ(text(data() / "setup.sh"), installer);
    EXPECT_EQ(decoded(program() / "pager.dat").password, "1A2345");
}

// Nothing is deleted before every source and the destination are known to serve: each
// of these disks cannot be made, and the folder and this machine's pager.dat stay.
struct UnreadyCase {
    const char* name;
    std::function<void(const fs::path& program)> spoil;
    const char* failure;  // part of the reason shown
};

// Each case spoils a single source or target, and the expected text names the file at fault.
const UnreadyCase unready_cases[] = {
    {"MissingInstaller", [](const fs::path& p) { fs::remove(p / "csins.dat"); }, "csins.dat: No such file"},
    {"EmptyInstaller", [](const fs::path& p) { write_text(p / "csins.dat", ""); }, "is empty; it is not the installer"},
    {"InstallerIsAFolder",
     [](const fs::path& p) {
         fs::remove(p / "csins.dat");
         fs::create_directory(p / "csins.dat");
     },
     "csins.dat"},
    {"DestinationIsAFile",
     [](const fs::path& p) {
         fs::remove_all(p / "data");
         write_text(p / "data", "a file where the folder belongs");
     },
     "data"},
    {"MachinesPasswordFileCannotBeReplaced",
     [](const fs::path& p) {
         fs::remove(p / "pager.dat");
         fs::create_directory(p / "pager.dat");
     },
     "pager.dat"},
};

class SetupUnready : public SetupDiskTest, public ::testing::WithParamInterface<UnreadyCase> {};

TEST_P(SetupUnready, DeletesNothingAndAsksNoQuestion)
{
    // Spoiled before the snapshot, so the comparison below sees only what the creation itself
    // changed.
    GetParam().spoil(program());
    const auto before = tree(program());
    SetupDisk disk(program());
    EXPECT_EQ(disk.create(request(), op).result, Result::Unready);
    // PrintToString shows every recorded call when the count is off.
    ASSERT_EQ(op.failures().size(), 1u) << ::testing::PrintToString(op.calls);
    EXPECT_NE(op.failures()[0].find(GetParam().failure), std::string::npos) << op.failures()[0];
    // rfind with position 0 is npos exactly when the call does not begin with the question's
    // prefix, so no question was asked.
    for (const auto& call : op.calls)
        EXPECT_EQ(call.rfind("ok-cancel:", 0), std::string::npos) << call;
    // Only the new password file of this creation was written.
    auto after = tree(program());
    after.erase("pager1.dat");
    EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(Sources, SetupUnready, ::testing::ValuesIn(unready_cases),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(SetupDiskTest, AnInstallerThatIsNoFileIsRefusedInsteadOfWaitedFor)
{
    fs::remove(program() / "csins.dat");
    // Opening a named pipe for reading would wait for a writer; the creation has to reject it as
    // not a regular file instead.
    ASSERT_EQ(::mkfifo((program() / "csins.dat").c_str(), 0600), 0);
    SetupDisk disk(program());
    EXPECT_EQ(disk.create(request(), op).result, Result::Unready);
    ASSERT_EQ(op.failures().size(), 1u);
    EXPECT_EQ(op.failures()[0], "cannot open " + (program() / "csins.dat").string() + ": a named pipe, not a regular file");
}

TEST_F(SetupDiskTest, AFailedWriteOfPager1IsReportedAndNothingElseHappens)
{
    // A folder in its place: the new file cannot be renamed over it.
    fs::create_directory(program() / "pager1.dat");
    const auto data_before = tree(data());
    SetupDisk disk(program());
    EXPECT_EQ(disk.create(request(), op).result, Result::NotWritten);
    // The retry offer is the only call; nothing is asked, deleted or copied after it.
    ASSERT_EQ(op.calls.size(), 1u);
    // Only the prefix is compared; the rest is the system's error text for renaming over a folder.
    EXPECT_EQ(op.calls[0].rfind("retry: cannot replace " + (program() / "pager1.dat").string() + ": ", 0), 0u)
        << op.calls[0];
    EXPECT_EQ(tree(data()), data_before);
    EXPECT_EQ(text(program() / "pager.dat"), old_password_file);
}

TEST_F(SetupDiskTest, ADataFolderThatIsALinkIsRefusedAndRetriedOnceMended)
{
    fs::remove_all(data());
    fs::create_directory_symlink(outside(), data());
    const auto outside_before = tree(outside());

    op.retry_answers = {true};
    // Checks that nothing outside moved before the retry, then puts a real folder in place of the
    // link.
    op.before_retry_answer = [&](const std::string&) {
        EXPECT_EQ(tree(outside()), outside_before);
        fs::remove(data());
        fs::create_directory(data());
    };
    SetupDisk disk(program());
    EXPECT_EQ(disk.create(request(), op).result, Result::Done);
    ASSERT_EQ(op.failures().size(), 1u);
    EXPECT_NE(op.failures()[0].find("is a symbolic link; it is not emptied"), std::string::npos);
    EXPECT_EQ(tree(outside()), outside_before);
    // The mended folder ends up holding the two files of the disk.
    EXPECT_EQ(tree(data()).size(), 2u);
}

TEST_F(SetupDiskTest, AMissingDataFolderIsCreated)
{
    fs::remove_all(data());
    SetupDisk disk(program());
    // prepare_destination alone creates the data folder; it is removed again to show that create
    // makes it too.
    disk.prepare_destination();
    EXPECT_TRUE(fs::is_directory(data()));
    fs::remove_all(data());
    EXPECT_EQ(disk.create(request(), op).result, Result::Done);
    EXPECT_EQ(tree(data()).size(), 2u);
}

// A folder the person chose instead of "data": used when it is missing, empty or holds
// an earlier disk; any other content keeps it from being emptied.
TEST_F(SetupDiskTest, AChosenFolderIsUsedOnlyWhenItHoldsNoOtherFiles)
{
    SetupDisk disk(program());
    // The parent exists but rt593 does not, so the chosen folder is missing and gets created.
    const fs::path chosen = root.path() / "usb-stick" / "rt593";
    fs::create_directories(chosen.parent_path());
    disk.choose_destination(chosen);
    ASSERT_EQ(disk.create(request(), op).result, Result::Done) << ::testing::PrintToString(op.calls);
    EXPECT_EQ(tree(chosen).size(), 2u);
    EXPECT_EQ(text(chosen / "setup.sh"), installer);
    // Made again over the earlier disk.
    ASSERT_EQ(disk.create(request("2B3456"), op).result, Result::Done);
    EXPECT_EQ(decoded(chosen / "pager.dat").password, "2B3456");

    // The folder outside holds someone's files: refused, nothing deleted.
    const auto outside_before = tree(outside());
    disk.choose_destination(outside());
    op.calls.clear();
    EXPECT_EQ(disk.create(request(), op).result, Result::Unready);
    ASSERT_EQ(op.failures().size(), 1u);
    // The refusal lists the entries that keep the folder from being emptied.
    EXPECT_NE(op.failures()[0].find("holds more than a setup disk (deep, keep.txt)"), std::string::npos)
        << op.failures()[0];
    EXPECT_EQ(tree(outside()), outside_before);
}

// An installed program whose system folder the user may not write makes the disk and
// leaves this machine's pager.dat, and says so before anything is deleted.
TEST_F(SetupDiskTest, AnInstalledProgramLeavesTheMachinesPasswordFileItMayNotWrite)
{
    const fs::path system = root.path() / "etc-rt593";
    // A folder named pager.dat cannot be replaced by a file, as the machine's file of an installed
    // program would be for this user.
    fs::create_directories(system / "pager.dat");  // stands for a file this user may not replace
    // Places for a program in root/usr/bin with root/home as home; the system folder and the
    // installer are then pointed into the test tree.
    FilePlaces places = decide_places({root.path() / "usr" / "bin", false, {}, (root.path() / "home").string()});
    places.system_folder = system;
    places.installer = program() / "csins.dat";
    fs::create_directories(places.user_folder);
    SetupDisk disk(places);
    ASSERT_EQ(disk.create(request(), op).result, Result::Done) << ::testing::PrintToString(op.calls);
    // The disk goes into the user folder's data, not beside the program.
    EXPECT_EQ(disk.destination(), places.user_folder / "data");
    EXPECT_EQ(tree(places.user_folder / "data").size(), 2u);
    EXPECT_TRUE(fs::is_directory(system / "pager.dat"));
    ASSERT_GE(op.calls.size(), 2u);
    // The second call is the question, and it already tells the person that the machine's file
    // stays as it is.
    EXPECT_NE(op.calls[1].find("This machine's own " + (system / "pager.dat").string()
                               + " stays as it is (only an administrator may replace it)."),
              std::string::npos)
        << op.calls[1];
}

}  // namespace
}  // namespace rt593::test
