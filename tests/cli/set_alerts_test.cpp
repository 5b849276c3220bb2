// The alert, menu, password and filter keys of rt593-cli on real table files.
#include "table_cli_fixture.h"

namespace rt593 {
namespace {

using AlertsCli = test::TableCli;
using test::CliRun;

// Each case applies one edit, then checks expected.size() cells starting at `cell` and the show
// JSON value at json_path. The table carries each edit into the next case. A value may be given as
// a label or as its stored number: "battery.high=157" stores 157 and shows "1.53V", and "cboRDC"
// edits the same cell as "reminder".
TEST_F(AlertsCli, SelectorsStoreTheirItemValues)
{
    struct Case {
        std::string edit;
        int cell;
        std::vector<int> expected;
        std::vector<std::string_view> json_path;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"reminder=10 minutes", 964, {89, 3}, {"reminder", "item"}, "10 minutes"},
        {"reminder=5143", 964, {23, 20}, {"reminder", "item"}, "60 minutes"},
        {"cboRDC=2 minutes", 964, {172, 0}, {"reminder", "item"}, "2 minutes"},
        {"personal-alert=32 seconds", 899, {32}, {"personal_alert", "item"}, "32 seconds"},
        {"out-of-range=2 min", 1493, {172}, {"out_of_range", "item"}, "2 Min"},
        {"lamp=120 sec", 1472, {171}, {"lamp", "item"}, "120 sec"},
        {"battery.med=1.23V", 947, {126}, {"med", "item"}, "1.23V"},
        {"battery.high=157", 948, {157}, {"high", "item"}, "1.53V"},
        {"contrast=7", 873, {7}, {"contrast"}, "7"},
    };
    for (const Case& c : cases) {
        const CliRun r = set({c.edit});
        ASSERT_EQ(r.status, 0) << c.edit << ": " << r.err;
        EXPECT_EQ(cells(c.cell, static_cast<int>(c.expected.size())), c.expected) << c.edit;
        EXPECT_EQ(json_value(show_json(), c.json_path), c.shown) << c.edit;
    }
}

// "175 seconds" and "Disable" set the checked bits; "0" and "1 Min" clear them, and "1 Min" also
// stores 86 at cell 1493.
TEST_F(AlertsCli, SequentialLockoutAndOutOfRangeBits)
{
    ASSERT_EQ(set({"sequential-lockout=175 seconds", "out-of-range=Disable"}).status, 0);
    const auto b = bytes();
    EXPECT_EQ(b[60] & 0x0B, 0x0B);
    EXPECT_EQ(b[1430] & 0x10, 0x10);
    ASSERT_EQ(set({"sequential-lockout=0", "out-of-range=1 Min"}).status, 0);
    EXPECT_EQ(bytes()[60] & 0x08, 0);
    EXPECT_EQ(bytes()[1430] & 0x10, 0);
    EXPECT_EQ(bytes()[1493], 86);
}

TEST_F(AlertsCli, RefusedValuesLeaveTheFileAlone)
{
    // Each refused edit must fail and leave every byte equal to the snapshot taken before the
    // loop.
    const auto before = bytes();
    for (const std::string edit : {"reminder=45", "lamp=11 sec", "battery.low=1.60V", "contrast=9", "contrast=0",
                                   "menu.set-time-off=maybe", "filter.1=&x", "filter.2=|x",
                                   "filter.3=123456789012345678901", "default-alert-type=Tone 1"}) {
        const CliRun r = set({edit});
        EXPECT_NE(r.status, 0) << edit;
        EXPECT_EQ(bytes(), before) << edit;
    }
}

TEST_F(AlertsCli, BatteryLevelsOutOfOrderAreStoredWithTheWarning)
{
    // A low level above the medium one is still stored (142 at cell 946) with status 0; only a
    // warning is printed, and show reports rising as false.
    const CliRun r = set({"battery.low=1.39V"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(cells(946, 1), std::vector<int>{142});
    EXPECT_NE(r.err.find("Waring ! You must let ( Level-High > Level-Med > Level-Low )."), std::string::npos) << r.err;
    EXPECT_EQ(json_value(show_json(), {"battery", "rising"}), "false");
}

TEST_F(AlertsCli, MenuBoxesRebuildTheList)
{
    ASSERT_EQ(set({"menu.auto-sleep-off=1"}).status, 0);
    // Ticking a box rebuilds the seven-cell list at 248, and clearing menu.2 rebuilds it again.
    EXPECT_EQ(cells(248, 7), (std::vector<int>{32, 7, 8, 10, 12, 13, 14}));
    ASSERT_EQ(set({"menu.2=0"}).status, 0);
    EXPECT_EQ(cells(248, 7), (std::vector<int>{7, 8, 9, 10, 12, 13, 14}));

    const auto before = bytes();
    // Clearing the box again is refused with the message, and the file stays as it was.
    const CliRun r = set({"menu.auto-sleep-off=0"});
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("You must disable one option"), std::string::npos) << r.err;
    EXPECT_EQ(bytes(), before);
}

TEST_F(AlertsCli, AllEightItemsLeaveTheFrequencyAlone)
{
    // After these three edits the four cells at 244 still hold 0, 23, 88 and 144; the text after
    // << is only the failure label.
    ASSERT_EQ(set({"alert-volume-and-length-off=off", "menu.set-alert-type-off=1", "menu.set-time-off=0"}).status, 0);
    EXPECT_EQ(cells(244, 4), (std::vector<int>{0, 23, 88, 144})) << "pager frequency 1530000";
    EXPECT_EQ(cells(248, 7), (std::vector<int>{8, 9, 10, 11, 12, 13, 14}));
    EXPECT_EQ(bytes()[50] & 0x40, 0x40);
    EXPECT_EQ(json_value(show_json(), {"menu_all_items"}), "true");
}

TEST_F(AlertsCli, AlwaysVibrateTicksSetAlertTypeOff)
{
    // Turning always-vibrate on clears the two low bits of cell 51 and sets bit 1 of cell 1429.
    // Afterwards, turning Set Alert Type back on is refused.
    const CliRun r = set({"always-vibrate=on"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("Set Alert Type Feature Will Be Disable!"), std::string::npos);
    const auto b = bytes();
    EXPECT_EQ(b[51] & 0x03, 0) << "Set Alert Type off and Silent off Alert Disable ticked";
    EXPECT_EQ(b[1429] & 0x02, 0x02);
    EXPECT_NE(set({"menu.set-alert-type-off=0"}).status, 0);
}

TEST_F(AlertsCli, ManualWritePasswordIsStoredRightAlignedAndNeverShown)
{
    // "42" is stored as the cells 2, 4, 0, 0, and show prints four asterisks instead of the
    // digits.
    ASSERT_EQ(set({"password=42"}).status, 0);
    EXPECT_EQ(cells(876, 4), (std::vector<int>{2, 4, 0, 0}));
    const std::string json = show_json();
    EXPECT_EQ(json_value(json, {"manual_write_password"}), "****");

    const auto before = bytes();
    // Five digits or a letter is refused; -1 fails with the range message. None of the three
    // changes the file.
    for (const std::string edit : {"password=12345", "password=4a"})
        EXPECT_NE(set({edit}).status, 0) << edit;
    EXPECT_NE(set({"password=-1"}).err.find("Please insert a number between 0000 to 9999"), std::string::npos);
    EXPECT_EQ(bytes(), before);
}

TEST_F(AlertsCli, RwPasswordNeedsSixCharactersAndIsMasked)
{
    const auto before = bytes();
    // A three-character value is refused, with the file unchanged.
    const CliRun r = set({"rw-password=abc"});
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("Please input 6 Charcter!"), std::string::npos) << r.err;
    EXPECT_EQ(bytes(), before);

    // Six characters, two of them trailing spaces, are stored exactly at 951..956, and show masks
    // them.
    ASSERT_EQ(set({"rw-password=ab12  "}).status, 0);
    const auto b = bytes();
    EXPECT_EQ(std::string(b.begin() + 951, b.begin() + 957), "ab12  ");
    EXPECT_EQ(json_value(show_json(), {"rw_password"}), "******");
    ASSERT_EQ(set({"rw-password=731946"}).status, 0);
    EXPECT_EQ(json_value(show_json(), {"rw_password"}), "731946");
}

TEST_F(AlertsCli, RwPasswordTakesPrintableAsciiOnly)
{
    ASSERT_EQ(set({"rw-password=Ab3 ~x"}).status, 0);
    const auto before = bytes();
    // Each value holds a non-ASCII byte, a control byte or DEL. Each is refused with status 1 and
    // the key's name, the value never appears on stderr, and the file is unchanged.
    for (const std::string& secret : {std::string("abcd\xC3\xA9" "1"), std::string("\xE2\x82\xAC" "12345"),
                                      std::string("abc\x01" "ef"), std::string("abc\x7F" "ef"),
                                      std::string("abcd\xE9" "1")}) {
        const CliRun r = set({"rw-password=" + secret});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("may hold only printable ASCII characters"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("rw-password: refused"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find(secret), std::string::npos) << r.err;
        EXPECT_EQ(bytes(), before);
    }
    // "731946" stays the pager's "no password".
    ASSERT_EQ(set({"rw-password=731946"}).status, 0);
    EXPECT_EQ(json_value(show_json(), {"rw_password"}), "731946");
}

TEST_F(AlertsCli, RefusalsNameTheKeyButNeverEchoTheValue)
{
    // The error names the key followed by ": refused", and the value after '=' never appears on
    // stderr.
    for (const std::string edit : {"rw-password=s3cr7", "password=98765"}) {
        const auto eq = edit.find('=');
        const CliRun r = set({edit});
        EXPECT_NE(r.status, 0) << edit;
        EXPECT_NE(r.err.find(edit.substr(0, eq) + ": refused"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find(edit.substr(eq + 1)), std::string::npos) << r.err;
    }
}

TEST_F(AlertsCli, ShowListsTheReminderAsTheWindowShowsIt)
{
    // Only 964..965 change; the list's Tag bits (60 bits 7..6) keep the factory value.
    for (const std::string item : {"10 minutes", "1 minute", "Disable"}) {
        ASSERT_EQ(set({"reminder=" + item}).status, 0) << item;
        const std::string text = run({"show", file.string(), "--controls"}).out;
        const auto generic = text.find("\n  cboRDC ");
        ASSERT_NE(generic, std::string::npos);
        // The line runs from the character after the newline to the next newline, and its value
        // follows the last ": ".
        const std::string line = text.substr(generic + 1, text.find('\n', generic + 1) - generic - 1);
        EXPECT_EQ(line.substr(line.rfind(": ") + 2), item) << line;
        // In the "Alerts" frame of its page.
        const auto frame = text.find("\nAlerts\n");
        ASSERT_NE(frame, std::string::npos);
        // The labelled line must come after the "Alerts" heading.
        EXPECT_GT(text.find("\n  Reminder Duration Control: " + item + "\n"), frame) << item;
    }
}

TEST_F(AlertsCli, FilterWordsAndTheirLengths)
{
    // filter.2 stores its length 10 at cell 2048 and its text at 2050..2059; filter.3 stores
    // length 3, for "x|y", at 2049. The JSON lists a length label of "Disable" beside the stored
    // length_byte values.
    ASSERT_EQ(set({"filter.2=FIRE&SMOKE", "filter.3=x|y"}).status, 0);
    const auto b = bytes();
    EXPECT_EQ(b[2048], 10);
    EXPECT_EQ(std::string(b.begin() + 2050, b.begin() + 2060), "FIRE&SMOKE");
    EXPECT_EQ(b[2049], 3);
    const std::string json = show_json();
    EXPECT_NE(json.find("\"text\": \"FIRE&SMOKE\""), std::string::npos);
    EXPECT_EQ(json_value(json, {"filters", "length"}), "Disable");
    // The length byte as it is stored, beside the label the window shows.
    EXPECT_NE(json.find("\"length_byte\": 10"), std::string::npos) << json;
    EXPECT_NE(json.find("\"length_byte\": 3"), std::string::npos);
}

}  // namespace
}  // namespace rt593
