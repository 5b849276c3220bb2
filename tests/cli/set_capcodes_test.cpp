// The capcode keys of rt593-cli on real table files: edits read back from the saved bytes
// and from `show`, refusals leave the file byte-identical.
#include "table_cli_fixture.h"

#include <cstdio>
#include <string>

namespace {

// Adds a view of one capcode slot's saved bytes to the shared table-file fixture; every run goes
// through the fixture's real program on a fresh factory file.
class CapcodeCli : public rt593::test::TableCli {
protected:
    // Reads the file again and formats the three bytes after a slot's first byte as upper-case hex
    // pairs. Slot 4 starts at 176 + 4 * 4 = 192, so bytes 193 to 195 are printed. Slots count from
    // 0 here, while the command keys count from 1. The 16-byte buffer holds the 8 characters and
    // the terminator.
    std::string slot_hex(int slot) const
    {
        const auto b = bytes();
        char text[16];
        const std::size_t at = 176 + 4 * static_cast<std::size_t>(slot);
        std::snprintf(text, sizeof text, "%02X %02X %02X", b[at + 1], b[at + 2], b[at + 3]);
        return text;
    }
};

TEST_F(CapcodeCli, LongCapcodeThroughSetIsSavedAndShown)
{
    // The long capcode changes both slots of pair 1, so slots 0 and 1 are both checked. Then `show
    // --json` must report the whole number and its frame.
    ASSERT_EQ(run({"set", file.string(), "length.1=long", "capcode.1=3223326721"}).status, 0) << stderr_text();
    EXPECT_EQ(slot_hex(0), "5F 80 01");
    EXPECT_EQ(slot_hex(1), "5E 00 01");
    const auto shown = run({"show", file.string(), "--json"});
    ASSERT_EQ(shown.status, 0);
    EXPECT_NE(shown.out.find("\"capcode\": \"3223326721\""), std::string::npos);
    EXPECT_NE(shown.out.find("\"frame\": \"0001\""), std::string::npos);
}

TEST_F(CapcodeCli, ShortCapcodesAndSettingsOfOtherSlots)
{
    // Four keys in one command: a capcode, its enable switch, its type and its priority, written
    // with a dash instead of a dot.
    ASSERT_EQ(run({"set", file.string(), "capcode.5=2031614", "enable.5=on", "type.5=mail drop", "pri-5=on"}).status, 0)
        << stderr_text();
    EXPECT_EQ(slot_hex(4), "1F 7F FE");
    const auto b = bytes();
    EXPECT_EQ(b[115], 0x11);        // capcodes 1 and 5 enabled
    EXPECT_EQ(b[56] & 0x10, 0x10);  // mail drop
    EXPECT_EQ(b[900] & 0x10, 0x10);
    EXPECT_EQ(b[52] & 0x10, 0x00);  // priority on is stored as 0
    EXPECT_EQ(b[146], 0x81);        // frames 15 and 8
    EXPECT_EQ(b[175], 0x00);
    EXPECT_EQ(b[174], 0x81);
}

TEST_F(CapcodeCli, ChoosingTheLengthAPairAlreadyHasChangesNothing)
{
    const auto before = bytes();
    // The factory pair 3 is already short, so this edit must leave every byte as it was.
    ASSERT_EQ(run({"set", file.string(), "length.3=short"}).status, 0) << stderr_text();
    EXPECT_EQ(bytes(), before);
    ASSERT_EQ(run({"set", file.string(), "length.3=long"}).status, 0) << stderr_text();
    const auto long_bytes = bytes();
    EXPECT_EQ(slot_hex(4), "40 00 01");
    // The length is matched without regard to case, so "LONG" repeats the previous edit and
    // changes nothing.
    ASSERT_EQ(run({"set", file.string(), "length.3=LONG"}).status, 0) << stderr_text();
    EXPECT_EQ(bytes(), long_bytes);
}

TEST_F(CapcodeCli, RefusedEditsLeaveTheFileByteIdentical)
{
    struct Case { const char* edit; const char* message; };
    // Each edit is paired with text its refusal must print. The list covers the top of the stated
    // range refused as an invalid capcode, non-numeric text, zero, a number above that range, and
    // unknown list entries.
    const Case cases[] = {
        {"capcode.3=2031615", "Invalid Capcode!"},
        {"capcode.3=abc", "Please insert a numeric!"},
        {"capcode.3=0", "Please insert a number between 1 to 2031615"},
        {"capcode.1=4291000001", "Please insert a number between 1 to 2031615"},
        {"length.2=medium", "length.2"},
        {"type.1=group", "type.1"},
        {"mail-alert.1=beep", "mail-alert.1"},
    };
    // One snapshot is enough because every case must be refused and leave the file unchanged.
    const auto before = bytes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        // An accepted edit first: the refusal must throw it away too.
        const auto r = run({"set", file.string(), "capcode.2=77", c.edit});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(stderr_text().find(c.message), std::string::npos) << stderr_text();
        EXPECT_EQ(bytes(), before);
    }
}

}  // namespace
