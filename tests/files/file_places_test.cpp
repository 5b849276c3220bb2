// Where the program's files live: beside a program folder the user may write, else in
// the system folder and the user's data folder.
#include "files/file_places.h"

#include <gtest/gtest.h>

namespace rt593::test {
namespace {

namespace fs = std::filesystem;

struct PlacesCase {
    const char* name;
    PlacesInputs in;
    PlacesMode mode;
    const char* system;     // pager.dat, rt593.conf
    const char* user;       // default.tbl, pager1.dat, data/
    const char* log;        // programming log folder
    const char* installer;  // csins.dat
};

const PlacesCase places_cases[] = {
    {"WritableBuildFolder", {"/home/dealer/rt593/build/bin", true, "", "/home/dealer"}, PlacesMode::ProgramFolder,
     "/home/dealer/rt593/build/bin", "/home/dealer/rt593/build/bin", "/home/dealer/.local/share/rt593",
     "/home/dealer/rt593/build/bin/csins.dat"},
    {"WritableFolderWithoutHomeKeepsTheLogBesideIt", {"/srv/rt593", true, "", ""}, PlacesMode::ProgramFolder,
     "/srv/rt593", "/srv/rt593", "/srv/rt593", "/srv/rt593/csins.dat"},
    {"InstalledInUsrBin", {"/usr/bin", false, "", "/home/dealer"}, PlacesMode::Installed, "/etc/rt593",
     "/home/dealer/.local/share/rt593", "/home/dealer/.local/share/rt593", "/usr/lib/rt593/csins.dat"},
    // root may write /usr/bin, but table files and password files do not belong there.
    {"UsrBinWritableByRootIsStillInstalled", {"/usr/bin/", true, "", "/root"}, PlacesMode::Installed, "/etc/rt593",
     "/root/.local/share/rt593", "/root/.local/share/rt593", "/usr/lib/rt593/csins.dat"},
    // An unpacked package: the system folder of the same tree.
    {"ScratchRoot", {"/tmp/root/usr/bin", false, "/tmp/home/data", "/tmp/home"}, PlacesMode::Installed,
     "/tmp/root/etc/rt593", "/tmp/home/data/rt593", "/tmp/home/data/rt593", "/tmp/root/usr/lib/rt593/csins.dat"},
    {"ReadOnlyFolderElsewhere", {"/opt/rt593", false, "relative/ignored", "/home/dealer"}, PlacesMode::Installed,
     "/etc/rt593", "/home/dealer/.local/share/rt593", "/home/dealer/.local/share/rt593",
     "/usr/lib/rt593/csins.dat"},
    {"InstalledWithoutHomeHasNoUserFolder", {"/usr/bin", false, "", ""}, PlacesMode::Installed, "/etc/rt593", "",
     "", "/usr/lib/rt593/csins.dat"},
};

class Places : public ::testing::TestWithParam<PlacesCase> {};

TEST_P(Places, DecideEveryFilesFolder)
{
    const PlacesCase& c = GetParam();
    const FilePlaces p = decide_places(c.in);
    EXPECT_EQ(p.mode, c.mode);
    EXPECT_EQ(p.system_folder, fs::path(c.system));
    EXPECT_EQ(p.user_folder, fs::path(c.user));
    EXPECT_EQ(p.log_folder, fs::path(c.log));
    EXPECT_EQ(p.installer, fs::path(c.installer));
    EXPECT_EQ(p.password_file(), fs::path(c.system) / "pager.dat");
    EXPECT_EQ(p.settings_file(), fs::path(c.system) / "rt593.conf");
    if (std::string(c.user).empty()) {
        // Nothing of the user's is written anywhere else instead; the reason is kept.
        EXPECT_EQ(p.default_table(), fs::path());
        EXPECT_EQ(p.new_password_file(), fs::path());
        EXPECT_EQ(p.setup_folder(), fs::path());
        EXPECT_EQ(p.programming_log(), fs::path());
        EXPECT_NE(p.problem.find("neither XDG_DATA_HOME nor HOME"), std::string::npos);
    } else {
        EXPECT_EQ(p.default_table(), fs::path(c.user) / "default.tbl");
        EXPECT_EQ(p.new_password_file(), fs::path(c.user) / "pager1.dat");
        EXPECT_EQ(p.setup_folder(), fs::path(c.user) / "data");
        EXPECT_EQ(p.programming_log(), fs::path(c.log) / "programming-log.jsonl");
        EXPECT_EQ(p.problem, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, Places, ::testing::ValuesIn(places_cases),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

}  // namespace
}  // namespace rt593::test
