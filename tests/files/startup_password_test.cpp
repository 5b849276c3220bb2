/*
 * Exercises check_startup_password, which decides from the entered text, a MasterPassword and
 * pager.dat whether the program opens and with what access, along with the master password setting
 * that load_master_password reads from rt593.conf and save_master_password writes there. The
 * fixture writes pager.dat into a fresh folder with the same fill and write routines the program
 * uses, and each test checks the status, message and access returned. The settings tests cover the
 * default without an entry, a salted pbkdf2 entry that replaces any earlier one, broken entries
 * that disable the master password, and stronger re-hashing on save.
 */
#include "files/startup_password.h"

#include "files/password_file.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

namespace rt593 {
namespace {

using Status = StartupPasswordCheck::Status;

class StartupPassword : public ::testing::Test {
protected:
    // Fills a fresh password-file buffer with the level, the two flags, the bit delay and the
    // password, in that order, and writes it. The ASSERT sits inside a void helper, so it ends
    // only this helper and the calling test goes on even if the write failed.
    void write_pager_dat(int level, const std::string& password, bool need_board, bool read_password_on,
                         std::uint32_t delay)
    {
        PasswordFileBytes b = new_password_file_buffer();
        fill_password_file(b, {level, need_board, read_password_on, delay, password});
        ASSERT_TRUE(write_password_file(pager_dat, b));
    }

    test::TempDir dir;
    // Built from dir, which must stay declared above it so that it is constructed first.
    const std::filesystem::path pager_dat = dir / "pager.dat";
    const MasterPassword master = MasterPassword::builtin();
};

TEST_F(StartupPassword, MasterPasswordGivesFullUseAndTheFilesDelay)
{
    write_pager_dat(2, "AB1234", true, true, 4321);
    // The file grants level 2 with both flags set, yet the master password gets level 0 with both
    // flags clear; only the 4321 µs bit delay is taken from the file.
    const StartupPasswordCheck r = check_startup_password("Teal_Vix", master, pager_dat);
    ASSERT_EQ(r.status, Status::Accepted);
    EXPECT_EQ(r.access.user_level, 0);
    EXPECT_FALSE(r.access.need_board);
    EXPECT_FALSE(r.access.read_password_on);
    EXPECT_EQ(r.access.bit_delay_us, 4321u);
    EXPECT_EQ(r.box_text, "Teal_Vix");
}

TEST_F(StartupPassword, MasterPasswordStillNeedsThePasswordFile)
{
    // No pager.dat was written, and the master password alone is not enough: the check ends the
    // program.
    const StartupPasswordCheck r = check_startup_password("Teal_Vix", master, pager_dat);
    EXPECT_EQ(r.status, Status::NoPasswordTable);
    EXPECT_EQ(r.message, "No password table!Program will be end!");
    EXPECT_TRUE(r.ends_program());
}

TEST_F(StartupPassword, MasterPasswordWorksWithADamagedFileAndTakesItsDelay)
{
    // A 101-byte file of zeros with byte 39 set to 25; the master password check reads this back
    // as a 25 µs delay, while an ordinary password gets a table error.
    std::vector<std::uint8_t> bytes(101, 0);
    bytes[39] = 25;
    test::write_bytes(pager_dat, bytes);
    const StartupPasswordCheck r = check_startup_password("Teal_Vix", master, pager_dat);
    ASSERT_EQ(r.status, Status::Accepted);
    EXPECT_EQ(r.access.bit_delay_us, 25u);

    const StartupPasswordCheck other = check_startup_password("123456", master, pager_dat);
    EXPECT_EQ(other.status, Status::PasswordTableError);
    EXPECT_EQ(other.message, "Password Table Error!Program will be end!");
    EXPECT_TRUE(other.ends_program());
}

TEST_F(StartupPassword, RestrictedPasswords)
{
    write_pager_dat(1, "AB1234", true, true, 50);
    struct Case {
        const char* entered;
        Status status;
        const char* box_text;
    };
    // Level 1, password AB1234. A changed digit, an empty entry and a seventh character are each
    // refused with the password-error message, and none of the refusals ends the program.
    const Case cases[] = {
        {"AB1234", Status::Accepted, "AB1234"},
        {"ab1234", Status::Accepted, "AB1234"},  // upper-cased before the comparison
        {"AB1235", Status::PasswordError, ""},
        {"", Status::PasswordError, ""},
        {"AB12345", Status::PasswordError, ""},
        // Not the master password in another case: checked against the file instead.
        {"teal_vix", Status::PasswordError, ""},
        {"TEAL_VIX", Status::PasswordError, ""},
    };
    for (const auto& c : cases) {
        const StartupPasswordCheck r = check_startup_password(c.entered, master, pager_dat);
        EXPECT_EQ(r.status, c.status) << c.entered;
        EXPECT_EQ(r.box_text, c.box_text) << c.entered;
        EXPECT_FALSE(r.ends_program()) << c.entered;
        if (c.status == Status::PasswordError) {
            EXPECT_EQ(r.message, "Password Error!");
        }
        if (c.status == Status::Accepted) {
            EXPECT_EQ(r.access.user_level, 1);
            EXPECT_TRUE(r.access.need_board);
            EXPECT_TRUE(r.access.read_password_on);
            EXPECT_EQ(r.access.bit_delay_us, 50u);
        }
    }
}

TEST_F(StartupPassword, EachLevelReadsItsOwnPasswordField)
{
    // Level 2 with a password made of hex-like characters; the lower-case entry still matches, and
    // both flags come back clear as the file set them.
    write_pager_dat(2, "0F0042", false, false, 10);
    const StartupPasswordCheck r = check_startup_password("0f0042", master, pager_dat);
    ASSERT_EQ(r.status, Status::Accepted);
    EXPECT_EQ(r.access.user_level, 2);
    EXPECT_FALSE(r.access.need_board);
    EXPECT_FALSE(r.access.read_password_on);
}

TEST_F(StartupPassword, UnreadablePasswordFileIsATableError)
{
    // A folder standing at pager.dat is present but unreadable, which counts as a table error
    // naming the file rather than as a missing table.
    std::filesystem::create_directory(pager_dat);
    const StartupPasswordCheck r = check_startup_password("Teal_Vix", master, pager_dat);
    EXPECT_EQ(r.status, Status::PasswordTableError);
    EXPECT_NE(r.detail.find("pager.dat"), std::string::npos);
}

TEST(MasterPasswordSetting, DefaultAcceptsOnlyTheDefault)
{
    const MasterPassword m = MasterPassword::builtin();
    EXPECT_FALSE(m.is_disabled());
    EXPECT_TRUE(m.matches("Teal_Vix"));
    // Matching is exact: a change of case, a missing or extra character and a trailing space each
    // fail.
    for (const char* other : {"", "teal_vix", "Teal_Vi", "Teal_Vix ", "Teal_Vixx", "TEAL_VIX"})
        EXPECT_FALSE(m.matches(other)) << other;
}

TEST(MasterPasswordSetting, WithoutASettingsFileTheDefaultHolds)
{
    test::TempDir dir;
    const MasterPasswordSetting s = load_master_password(dir.path());
    // With no rt593.conf the built-in value holds and no error is reported.
    EXPECT_FALSE(s.from_file);
    EXPECT_TRUE(s.error.empty());
    EXPECT_TRUE(s.password.matches("Teal_Vix"));
}

TEST(MasterPasswordSetting, ChangedSettingAcceptsTheNewPasswordOnly)
{
    test::TempDir dir;
    // Lines already in the file before the first save, which the saves must keep.
    test::write_bytes(dir / "rt593.conf", std::string("# kept\nother = 1\n"));
    ASSERT_TRUE(save_master_password(dir.path(), "N3w-pass"));

    const MasterPasswordSetting s = load_master_password(dir.path());
    EXPECT_TRUE(s.from_file);
    EXPECT_TRUE(s.error.empty()) << s.error;
    EXPECT_TRUE(s.password.matches("N3w-pass"));
    EXPECT_FALSE(s.password.matches("Teal_Vix"));
    EXPECT_FALSE(s.password.matches("n3w-pass"));

    // Stored as a salted hash, next to the lines that were there.
    const std::vector<std::uint8_t> raw = test::read_bytes(dir / "rt593.conf");
    const std::string text(raw.begin(), raw.end());
    EXPECT_EQ(text.find("N3w-pass"), std::string::npos);
    EXPECT_NE(text.find("# kept\nother = 1\n"), std::string::npos);
    EXPECT_NE(text.find("master_password = pbkdf2-sha256$"), std::string::npos);

    // Changing it again replaces the entry rather than adding a second one.
    ASSERT_TRUE(save_master_password(dir.path(), "Second"));
    const std::vector<std::uint8_t> raw2 = test::read_bytes(dir / "rt593.conf");
    const std::string text2(raw2.begin(), raw2.end());
    // find and rfind agree only when the key appears at most once; the load below shows it is
    // there, so exactly one entry remains.
    EXPECT_EQ(text2.find("master_password"), text2.rfind("master_password"));
    EXPECT_TRUE(load_master_password(dir.path()).password.matches("Second"));
    EXPECT_FALSE(load_master_password(dir.path()).password.matches("N3w-pass"));

    // The check of the dialog uses the setting in force.
    PasswordFileBytes b = new_password_file_buffer();
    fill_password_file(b, {1, false, false, 30, "111111"});
    ASSERT_TRUE(write_password_file(dir / "pager.dat", b));
    const MasterPassword m = load_master_password(dir.path()).password;
    // The new password opens pager.dat even though the file's password is 111111. The built-in one
    // is now checked against the file like any other entry and fails as a password error.
    EXPECT_TRUE(check_startup_password("Second", m, dir / "pager.dat").accepted());
    EXPECT_EQ(check_startup_password("Teal_Vix", m, dir / "pager.dat").status,
              StartupPasswordCheck::Status::PasswordError);
}

TEST(MasterPasswordSetting, BrokenSettingDisablesTheMasterPassword)
{
    test::TempDir dir;
    // A plain-text value, a zero round count, a non-hex third field and an unknown scheme name are
    // each rejected. The master password is then disabled and matches nothing, not even the empty
    // entry, and the error names rt593.conf.
    for (const char* broken : {"master_password = Teal_Vix\n", "master_password = pbkdf2-sha256$0$00$00\n",
                               "master_password = pbkdf2-sha256$10$zz$0011\n",
                               "master_password = sha1$10$0011$0011\n"}) {
        test::write_bytes(dir / "rt593.conf", std::string(broken));
        const MasterPasswordSetting s = load_master_password(dir.path());
        EXPECT_TRUE(s.password.is_disabled()) << broken;
        EXPECT_FALSE(s.password.matches("Teal_Vix")) << broken;
        EXPECT_FALSE(s.password.matches("")) << broken;
        EXPECT_NE(s.error.find("rt593.conf"), std::string::npos) << broken;
    }
    // A settings file without the entry keeps the default.
    test::write_bytes(dir / "rt593.conf", std::string("# nothing here\n"));
    EXPECT_TRUE(load_master_password(dir.path()).password.matches("Teal_Vix"));
}

TEST(MasterPasswordSetting, NewPasswordsMustFitThePasswordBox)
{
    test::TempDir dir;
    // An empty entry, nine characters and a tab are each refused with a message, while eight
    // printable characters pass; a refused save creates no settings file.
    EXPECT_FALSE(check_new_master_password("").empty());
    EXPECT_FALSE(check_new_master_password("123456789").empty());
    EXPECT_FALSE(check_new_master_password("ab\tcd").empty());
    EXPECT_TRUE(check_new_master_password("12345678").empty());
    EXPECT_FALSE(save_master_password(dir.path(), ""));
    EXPECT_FALSE(std::filesystem::exists(dir / "rt593.conf"));
}

// The rounds an entry of the settings file was made with.
std::uint32_t stored_rounds(const std::filesystem::path& conf)
{
    // Reads the decimal number right after the first pbkdf2-sha256$ prefix; stoul stops at the
    // next $, and a file with no such entry gives 0.
    const std::vector<std::uint8_t> raw = test::read_bytes(conf);
    const std::string text(raw.begin(), raw.end());
    const std::string key = "pbkdf2-sha256$";
    const auto at = text.find(key);
    if (at == std::string::npos)
        return 0;
    return static_cast<std::uint32_t>(std::stoul(text.substr(at + key.size())));
}

TEST(MasterPasswordSetting, AnOlderWeakerHashStillOpensAndIsReplacedWhenThePasswordIsSet)
{
    test::TempDir dir;
    // As the program stored it before: 20,000 rounds.
    const std::string old_entry = MasterPassword::from_password("Old-pass", 20000).encoded();
    // rfind from position 0 tests only for a prefix: the entry must start with the scheme and
    // 20000 rounds.
    ASSERT_EQ(old_entry.rfind("pbkdf2-sha256$20000$", 0), 0u);
    test::write_bytes(dir / "rt593.conf", "master_password = " + old_entry + "\n");
    EXPECT_TRUE(load_master_password(dir.path()).password.matches("Old-pass"));
    EXPECT_FALSE(load_master_password(dir.path()).password.matches("Teal_Vix"));

    // Set again (the same password or another): stored with at least 600,000 rounds.
    ASSERT_TRUE(save_master_password(dir.path(), "Old-pass"));
    EXPECT_GE(stored_rounds(dir / "rt593.conf"), 600'000u);
    EXPECT_TRUE(load_master_password(dir.path()).password.matches("Old-pass"));
}

TEST(MasterPasswordSetting, EncodedFormRoundTrips)
{
    // Only three rounds, which is enough to show that the encoded text parses back into a value
    // matching the same password.
    const MasterPassword m = MasterPassword::from_password("abc", 3);
    const auto parsed = MasterPassword::from_encoded(m.encoded());
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(parsed->matches("abc"));
    EXPECT_NE(MasterPassword::from_password("abc", 3).encoded(), m.encoded()) << "fresh salt each time";
}

}  // namespace
}  // namespace rt593
