// Whatever stands where a table file, "pager.dat" or "rt593.conf" is expected, a read
// returns at once: a named pipe no one writes, a device, a folder or a link that leads
// nowhere is refused with the file's name, never waited on or read as settings.
#include "files/master_password.h"
#include "files/password_file.h"
#include "files/startup_password.h"
#include "files/table_file.h"
#include "support/as_ordinary_user.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace rt593 {
namespace {

namespace fs = std::filesystem;

struct Special {
    const char* what;
    void (*make)(const fs::path& at);
    const char* reason;
};

// Readable test names in ctest's list.
void PrintTo(const Special& s, std::ostream* os) { *os << s.what; }

const Special specials[] = {
    {"named pipe", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }, "named pipe"},
    {"device", [](const fs::path& at) { fs::create_symlink("/dev/zero", at); }, "device"},
    {"folder", [](const fs::path& at) { fs::create_directory(at); }, "Is a directory"},
    {"dangling link", [](const fs::path& at) { fs::create_symlink(at.parent_path() / "gone", at); },
     "does not exist"},
};

class SpecialFiles : public ::testing::TestWithParam<Special> {
protected:
    test::TempDir dir;
};

TEST_P(SpecialFiles, TableLoadRefusesAndKeepsTheTable)
{
    const fs::path path = dir / "pager.tbl";
    GetParam().make(path);
    PagerTable table;
    table.fill(7);
    const PagerTable before = table;
    const TableLoad r = load_table_file(path, table);
    EXPECT_EQ(r.status, TableLoad::Status::ReadError);
    EXPECT_NE(r.message.find(path.string()), std::string::npos) << r.message;
    EXPECT_NE(r.message.find(GetParam().reason), std::string::npos) << r.message;
    EXPECT_EQ(table, before);
}

TEST_P(SpecialFiles, PasswordFileIsThereButUnusable)
{
    const fs::path path = dir / "pager.dat";
    GetParam().make(path);
    const PasswordFileRead r = read_password_file(path);
    EXPECT_FALSE(r.bytes);
    EXPECT_FALSE(r.missing);
    EXPECT_NE(r.error.find(path.string()), std::string::npos) << r.error;

    // Even the master password does not open the program on it.
    const StartupPasswordCheck check = check_startup_password("Teal_Vix", MasterPassword::builtin(), path);
    EXPECT_EQ(check.status, StartupPasswordCheck::Status::PasswordTableError);
    EXPECT_NE(check.detail.find(GetParam().reason), std::string::npos) << check.detail;
}

TEST_P(SpecialFiles, SettingsFileCountsAsBroken)
{
    GetParam().make(dir / "rt593.conf");
    const MasterPasswordSetting s = load_master_password(dir.path());
    EXPECT_TRUE(s.password.is_disabled());
    EXPECT_FALSE(s.password.matches("Teal_Vix"));
    EXPECT_TRUE(s.from_file);
    EXPECT_NE(s.error.find("rt593.conf"), std::string::npos) << s.error;
    EXPECT_NE(s.error.find(GetParam().reason), std::string::npos) << s.error;
    EXPECT_NE(s.error.find("the master password is disabled"), std::string::npos) << s.error;

    // Nor is it replaced by a new setting, which would lose whatever it held.
    EXPECT_FALSE(save_master_password(dir.path(), "N3w-pass"));
}

std::string kind_name(const ::testing::TestParamInfo<Special>& kind)
{
    std::string name = kind.param.what;
    for (auto& c : name)
        if (c == ' ')
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpecialFiles, ::testing::ValuesIn(specials), kind_name);

TEST(SettingsFile, UnreadableIsBroken)
{
    test::TempDir dir;
    test::write_bytes(dir / "rt593.conf", std::string("# nothing here\n"));
    ASSERT_EQ(::chmod((dir / "rt593.conf").c_str(), 0), 0);
    MasterPasswordSetting s;
    {
        const test::AsOrdinaryUser user({dir.path(), dir / "rt593.conf"});
        ASSERT_EQ(user.error(), "");
        s = load_master_password(dir.path());
    }
    EXPECT_TRUE(s.password.is_disabled());
    EXPECT_NE(s.error.find("Permission denied"), std::string::npos) << s.error;
}

TEST(SettingsFile, FarTooLargeIsBroken)
{
    test::TempDir dir;
    test::write_bytes(dir / "rt593.conf", std::string(100 * 1024, '#'));
    const MasterPasswordSetting s = load_master_password(dir.path());
    EXPECT_TRUE(s.password.is_disabled());
    EXPECT_NE(s.error.find("rt593.conf"), std::string::npos) << s.error;
}

}  // namespace
}  // namespace rt593
