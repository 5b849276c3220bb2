// Numbers in `set`: a position, a stored value or an index after a key is written with
// digits only. "-1" is never read as 1, nor does "-2" reach the entry "2" by dropping its
// sign; every such edit is refused and leaves the file as it was.
#include "table_cli_fixture.h"

namespace rt593 {
namespace {

using test::CliRun;

class SetNumbers : public test::TableCli {};

TEST_F(SetNumbers, SignedNumbersAreRefusedInEveryFamily)
{
    struct Case {
        const char* edit;
        const char* says;
    };
    const Case cases[] = {
        // Positions of a list's entries.
        {"type.2=-1", "has no entry \"-1\""},
        {"type.2=-0", "has no entry \"-0\""},
        {"cboCtl(8)=-1", "has no entry \"-1\""},
        {"cboCtl(4)=-2", "has no entry \"-2\""},  // its entries are "1" to "5"
        {"cboCtl(2)=-2", "has no entry \"-2\""},
        {"prompt-control=+1", "has no entry \"+1\""},
        {"language=-1", "has no entry \"-1\""},
        {"logo-font=-0", "has no entry \"-0\""},
        {"sequential-lockout=-1", "has no entry \"-1\""},
        {"music.1.type=-1", "has no entry \"-1\""},
        {"cboMusicType(3)=+1", "has no entry \"+1\""},
        {"mail-alert.2=-1", "has no entry \"-1\""},
        // Values the entries store.
        {"reminder=-0", "has no entry \"-0\""},
        {"reminder=-86", "has no entry \"-86\""},
        {"out-of-range=-86", "has no entry \"-86\""},
        {"battery.low=-162", "has no entry \"-162\""},
        {"lamp=-14", "has no entry \"-14\""},
        {"personal-alert=-2", "has no entry \"-2\""},
        // Numbers in the key.
        {"enable.-1=on", "enable.-1: the number after the key is 1 to 16"},
        {"type.-2=Group", "type.-2: the number after the key is 1 to 16"},
        {"capcode.-1=5", "capcode.-1: the number after the key is 1 to 16"},
        {"length.-1=long", "length.-1: the number after the key is 1 to 8"},
        {"mail-alert.-2=Beep", "mail-alert.-2: the number after the key is 1 to 16"},
        {"source-prompt.-1=on", "source-prompt.K takes a capcode K from 1 to 16."},
        {"music.-0.type=User", "music.R takes a row R from 0 to 19."},
        {"music.-1.melody=01", "music.R takes a row R from 0 to 19."},
        {"prompt.-0=HI", "There is no prompt box -0."},
        // Other numbers.
        {"contrast=-3", "the Screen Contrast is a level from 1 to 8"},
        {"band=-1", "band: use 0, 1, 2"},
    };
    const auto before = bytes();
    for (const Case& c : cases) {
        const CliRun r = set({"--yes", c.edit});
        EXPECT_EQ(r.status, 1) << c.edit << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.edit << ": " << r.err;
        EXPECT_NE(r.err.find("is unchanged"), std::string::npos) << c.edit << ": " << r.err;
        EXPECT_EQ(bytes(), before) << c.edit;
    }
}

TEST_F(SetNumbers, UnsignedNumbersStillNameTheirEntry)
{
    ASSERT_EQ(set({"cboCtl(4)=2", "type.2=1", "reminder=86"}).status, 0) << stderr_text();
    const std::string shown = run({"show", file.string()}).out;
    // The window hides the list with this table; it still holds the entry "2".
    EXPECT_NE(shown.find("Alert Volume Level(5=Max): 2 (not shown)\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Cap #02: 1234567 short, disabled, Mail drop,"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Reminder Duration Control: 1 minute\n"), std::string::npos) << shown;
}

}  // namespace
}  // namespace rt593
