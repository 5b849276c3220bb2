// Emptying the setup destination on real files, folders and links: everything inside
// goes, nothing outside is touched, and folders that must never be emptied are refused.
#include "access/destination_guard.h"
#include "access/folder_clear.h"
#include "setup_fixture.h"

#include <sys/stat.h>

namespace rt593::test {
namespace {

using FolderClear = ProgramFolder;

// The folder gets plain and read-only files, nested and read-only folders, links to a folder and a
// file outside, a dangling link, a link that climbs out of the program folder and a named pipe; a
// clear that followed any link would change the outside tree or the program folder, and the checks
// below compare both.
TEST_F(FolderClear, EmptiesFilesFoldersReadOnlyEntriesAndLinksWithoutFollowingAny)
{
    write_text(data() / "a.txt", "a");
    write_text(data() / "read-only.txt", "r");
    fs::permissions(data() / "read-only.txt", fs::perms(0444));
    write_text(data() / "sub" / "x.txt", "x");
    write_text(data() / "sub" / "deeper" / "y.txt", "y");
    write_text(data() / "read-only-folder" / "z.txt", "z");
    // With mode 0555 the folder cannot have entries unlinked while that mode stands, yet the test
    // still expects z.txt and the folder gone.
    fs::permissions(data() / "read-only-folder", fs::perms(0555));
    fs::create_directory_symlink(outside(), data() / "link-to-outside-folder");
    fs::create_symlink(outside() / "keep.txt", data() / "link-to-outside-file");
    fs::create_symlink(root.path() / "nowhere", data() / "dangling-link");
    // A relative target, resolved from data/sub: three levels up is above the program folder,
    // because data sits directly in it.
    fs::create_directory_symlink("../../..", data() / "sub" / "link-up");
    fs::create_directory_symlink(outside() / "deep", data() / "sub" / "deeper" / "link-deep");
    // ASSERT rather than EXPECT: without the pipe the test would not cover an entry that blocks a
    // reader until a writer opens it.
    ASSERT_EQ(::mkfifo((data() / "fifo").c_str(), 0600), 0);
    write_text(program() / "pager.dat", "program's own");
    const auto outside_before = tree(outside());

    std::vector<std::string> failures;
    // Every failure the clear reports is kept, so the check below can show the first one.
    EXPECT_TRUE(clear_folder(data(), [&](const std::string& f) {
        failures.push_back(f);
        return false;
    }));

    // Google Test evaluates the streamed message only when the check fails, so front() is reached
    // only when failures holds an entry.
    EXPECT_TRUE(failures.empty()) << failures.front();
    EXPECT_TRUE(fs::is_directory(data()));
    EXPECT_TRUE(tree(data()).empty());
    EXPECT_EQ(tree(outside()), outside_before);
    // tree() marks folders as "DIR": the program folder keeps the now empty data folder and its
    // own pager.dat, untouched.
    EXPECT_EQ(tree(program()), (std::map<std::string, std::string>{{"data", "DIR"}, {"pager.dat", "program's own"}}));
}

TEST_F(FolderClear, AnEmptyOrMissingFolder)
{
    // An empty folder counts as cleared.
    EXPECT_TRUE(clear_folder(data(), [](const std::string&) { return false; }));
    std::vector<std::string> failures;
    EXPECT_FALSE(clear_folder(data() / "missing", [&](const std::string& f) {
        failures.push_back(f);
        return false;
    }));
    ASSERT_EQ(failures.size(), 1u);
    // The one report carries the system's error text for a path that does not exist.
    EXPECT_NE(failures[0].find("No such file or directory"), std::string::npos) << failures[0];
}

TEST_F(FolderClear, ALinkInPlaceOfTheFolderIsRefusedEvenWithoutTheGuard)
{
    // The data folder is made real with content first, then replaced by a link to the outside
    // folder under the same name.
    write_text(data() / "a.txt", "a");
    fs::remove_all(data());
    fs::create_directory_symlink(outside(), data());
    const auto outside_before = tree(outside());

    std::vector<std::string> failures;
    EXPECT_FALSE(clear_folder(data(), [&](const std::string& f) {
        failures.push_back(f);
        return false;
    }));
    ASSERT_EQ(failures.size(), 1u);
    // The whole report is compared: the path itself is named, and nothing through the link is
    // removed.
    EXPECT_EQ(failures[0], data().string() + " is a symbolic link; it is not emptied.");
    EXPECT_EQ(tree(outside()), outside_before);
}

// The four folders handed to each case, in the order the test fills them: the temporary root, the
// program folder, data inside it, and the outside folder.
struct Paths {
    fs::path temp, program, data, outside;
};

struct GuardCase {
    const char* name;
    std::function<fs::path(const Paths&)> folder;
    // Matched as a substring of what refuse_to_clear returns, which is an empty string when the
    // folder may be emptied.
    const char* refusal;  // a part of the message; empty when the folder may be emptied
};

// Google Test finds this by argument-dependent lookup and prints only the case's name, as the
// std::function member has nothing readable to print.
void PrintTo(const GuardCase& c, std::ostream* os)
{
    *os << c.name;
}


class DestinationGuard : public ProgramFolder, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(DestinationGuard, RefusesEveryFolderButTheDataFolder)
{
    fs::create_directories(data() / "sub");
    fs::create_directory_symlink(outside(), program() / "link-to-outside");
    fs::create_directory_symlink(program(), root.path() / "link-to-program");
    fs::create_directory_symlink(data(), root.path() / "link-to-data");

    const GuardCase& c = GetParam();
    // Links are made before the case's folder is computed, so cases can reach the program, data
    // and outside folders through them.
    const std::string refusal = refuse_to_clear(c.folder({root.path(), program(), data(), outside()}), program());
    if (std::string(c.refusal).empty())
        EXPECT_EQ(refusal, "");
    else
        EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
}

// Spellings that normalise to an allowed or refused folder are judged by where they lead:
// "/tmp/../" counts as the root, and data/".." as the program folder; a link that reaches data is
// still refused because the path itself is a link.
const GuardCase guard_cases[] = {
    {"DataFolder", [](const Paths& p) { return p.data; }, ""},
    {"DataFolderWithSeparator", [](const Paths& p) { return p.data / ""; }, ""},
    {"DataFolderSpeltRoundabout", [](const Paths& p) { return p.program / "." / "x" / ".." / "data"; }, ""},
    {"FolderInsideData", [](const Paths& p) { return p.data / "sub"; }, ""},
    {"EmptyPath", [](const Paths&) { return fs::path(); }, "No destination folder"},
    {"Root", [](const Paths&) { return fs::path("/"); }, "is the root folder"},
    {"RootSpeltRoundabout", [](const Paths&) { return fs::path("/tmp/../"); }, "is the root folder"},
    {"ProgramFolder", [](const Paths& p) { return p.program; }, "program folder itself"},
    {"ParentOfData", [](const Paths& p) { return p.data / ".."; }, "program folder itself"},
    {"ProgramFolderThroughALink", [](const Paths& p) { return p.temp / "link-to-program"; }, "program folder itself"},
    {"LinkToTheDataFolder", [](const Paths& p) { return p.temp / "link-to-data"; }, "is a symbolic link"},
    {"FolderOutside", [](const Paths& p) { return p.outside; }, "is not inside"},
    {"OutsideThroughALinkInTheProgramFolder", [](const Paths& p) { return p.program / "link-to-outside" / "deep"; },
     "is not inside"},
    // A chosen folder that is not there yet becomes the disk.
    {"MissingFolderBesideData", [](const Paths& p) { return p.program / "data2"; }, ""},
    {"FolderHoldingOtherFiles", [](const Paths& p) { return p.outside / "deep"; }, "holds more than a setup disk"},
};

// Each instantiated test is named after its case, e.g.
// Folders/DestinationGuard.RefusesEveryFolderButTheDataFolder/Root.
INSTANTIATE_TEST_SUITE_P(Folders, DestinationGuard, ::testing::ValuesIn(guard_cases),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(FolderClear, ADataFolderThatIsALinkIsRefusedWithWhatToDo)
{
    fs::remove_all(data());
    fs::create_directory_symlink(outside(), data());
    // For the data folder itself the refusal goes on to say what to do, naming the program folder
    // where the real "data" folder belongs.
    EXPECT_EQ(refuse_to_clear(data(), program()),
              data().string() + " is a symbolic link; it is not emptied. Make it a real folder named \"data\" in "
                  + program().string() + ".");
}

}  // namespace
}  // namespace rt593::test
