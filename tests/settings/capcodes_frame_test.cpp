// Frame mask, row numbering and the mail-drop alert of the capcode rows.
#include "settings/capcodes.h"
#include "settings/capcodes_layout.h"
#include "settings/capcodes_mail_alert.h"
#include "table/factory.h"

#include <gtest/gtest.h>

namespace rt593 {
namespace {

// Each test starts from the factory table with the capcode rows read the way the window loads
// them: lengths first, then the default addresses.
struct CapcodeRowsFixture : ::testing::Test {
    PagerTable t = build_factory_table();
    CapcodeState st;

    void SetUp() override
    {
        read_CapLen(t, st);
        read_dftaddr(t, st);
    }
};

TEST_F(CapcodeRowsFixture, FactoryFrameIsCapcode1234567Alone)
{
    // The factory table has only slot 0 filled, with 1234567 in frame 8. That sets bit 8, so the
    // mask is 0x0100 and the text shows the mask as four hex digits.
    const auto f = set_frame(t, st);
    EXPECT_EQ(f.text, "0100");
    EXPECT_EQ(f.mask, 0x0100);
    EXPECT_EQ(f.active_slots, 16);
    EXPECT_TRUE(f.en_checked[0]);
    EXPECT_FALSE(f.en_checked[1]);
}

TEST_F(CapcodeRowsFixture, MaskIsCopiedIntoAllEightFrameRecords)
{
    ASSERT_TRUE(capcode_entry(t, st, 1, "16").outcome.ok());  // frame 1
    apply_enable(t, st, 1, true);
    // 1234568 / 16 = 77160, and 77160 mod 16 = 8, so slot 2 lands in the same frame as slot 0.
    // Together with frame 1 this gives mask 0x0102.
    ASSERT_TRUE(capcode_entry(t, st, 2, "1234568").outcome.ok());  // frame 8, like slot 0
    const auto f = apply_enable(t, st, 2, true);
    EXPECT_EQ(f.text, "0102");
    // Each of the eight four-byte records starting at 144 keeps its own number in its first byte.
    // Its third and fourth bytes take the high and low bytes of the mask.
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(t[144 + 4 * k], 0x20 + k) << k;  // record numbers stay
        EXPECT_EQ(t[146 + 4 * k], 0x01) << k;
        EXPECT_EQ(t[147 + 4 * k], 0x02) << k;
    }
}

TEST_F(CapcodeRowsFixture, FrameBitOfACapcode)
{
    struct Case { std::uint64_t capcode; int frame; };
    // Every case fits (capcode / 16) mod 16. For example, 4291000000 / 16 = 268187500, which
    // leaves 12 after dividing by 16.
    const Case cases[] = {{1, 0}, {16, 1}, {255, 15}, {256, 0}, {1234567, 8}, {2031614, 15},
                          {2101249, 0}, {2147483647, 15}, {4291000000, 12}};
    for (const auto& c : cases)
        EXPECT_EQ(capcode_frame(c.capcode), c.frame) << c.capcode;
}

TEST_F(CapcodeRowsFixture, SlotsAboveTheActiveCountAreForcedOff)
{
    // All sixteen enable bits are set, and the high nibble 7 of byte 62 limits the count to eight
    // active slots.
    t[114] = 0xFF;
    t[115] = 0xFF;
    t[62] = static_cast<std::uint8_t>((7 << 4) | (t[62] & 0x0F));
    const auto f = set_frame(t, st);
    EXPECT_EQ(f.active_slots, 8);
    // Byte 115 holds slots 0..7, so it stays. Byte 114 holds slots 8..15, which lie above the
    // active count, so it is cleared.
    EXPECT_EQ(t[115], 0xFF);
    EXPECT_EQ(t[114], 0x00);
    for (int s = 0; s < 16; ++s) {
        EXPECT_EQ(f.row_enabled[static_cast<std::size_t>(s)], s < 8) << s;
        EXPECT_EQ(f.en_checked[static_cast<std::size_t>(s)], s < 8) << s;
    }
    // Ticking one of them again is undone by the same rule.
    apply_enable(t, st, 12, true);
    EXPECT_FALSE(capcode_enabled(t, 12));
    EXPECT_EQ(t[62] & 0x0F, 0x02);  // the low nibble (language) is not this rule's
}

TEST_F(CapcodeRowsFixture, LongPairContributesTheFrameOfItsCapcodeOnly)
{
    // After pair 0 is made long, the number is entered only in slot 0, and slot 1 is enabled along
    // with it.
    switch_pair_length(t, st, 0, true);
    ASSERT_TRUE(capcode_entry(t, st, 0, "4291000000").outcome.ok());
    ASSERT_TRUE(capcode_enabled(t, 1));
    // The hidden second box still has its text from before the switch.
    EXPECT_EQ(st.box[1], "1234567");
    // Only 4291000000 counts, in frame 12. The 1234567 left in box 1 would have added frame 8.
    EXPECT_EQ(set_frame(t, st).text, "1000");
}

TEST_F(CapcodeRowsFixture, RowsAreNumberedWithoutGaps)
{
    // With sixteen short rows the labels run from 01 to 16, and bit 7 of byte 61 stays clear.
    auto layout = ChkCapLen(t, st);
    EXPECT_EQ(layout.visible_rows, 16);
    EXPECT_EQ(layout.rows[0].label, "cap #01");
    EXPECT_EQ(layout.rows[15].label, "cap #16");
    EXPECT_EQ(layout.rows[9].source_caption, "Capcode #10");
    EXPECT_EQ(layout.rows[9].music_caption, "Cap #10 Music Type:");
    EXPECT_EQ(get_field(t, 61, 7, 1), 0);

    // Making pair 1 long hides row 3 under row 2. The rows after it move up one position, and
    // their labels follow the position, so no number is skipped.
    switch_pair_length(t, st, 1, true);
    layout = ChkCapLen(t, st);
    EXPECT_EQ(layout.visible_rows, 15);
    EXPECT_TRUE(layout.rows[2].visible);
    EXPECT_FALSE(layout.rows[3].visible);
    EXPECT_EQ(layout.rows[3].number, 3);  // lies under the row it belongs to
    EXPECT_EQ(layout.rows[3].position, layout.rows[2].position);
    EXPECT_EQ(layout.rows[4].label, "cap #04");
    EXPECT_EQ(layout.rows[4].position, 3);
    EXPECT_EQ(layout.rows[15].music_caption, "Cap #15 Music Type:");
}

TEST_F(CapcodeRowsFixture, AllLongFlagFollowsEightOrSixteenRows)
{
    // The flag is cleared first, so the all-long step must be what sets it.
    set_field(t, 61, 7, 0, 1);
    for (int p = 0; p < 8; ++p)
        switch_pair_length(t, st, p, true);
    EXPECT_EQ(ChkCapLen(t, st).visible_rows, 8);
    EXPECT_EQ(get_field(t, 61, 7, 1), 1);

    switch_pair_length(t, st, 3, false);
    EXPECT_EQ(ChkCapLen(t, st).visible_rows, 9);
    EXPECT_EQ(get_field(t, 61, 7, 1), 1);  // left alone between the two

    for (int p = 0; p < 8; ++p)
        switch_pair_length(t, st, p, false);
    ChkCapLen(t, st);
    EXPECT_EQ(get_field(t, 61, 7, 1), 0);
}

TEST(CapcodeScrollBar, PanelAndBarValues)
{
    // The panel is 16 × 375 = 6000. The maximum leaves the 2800 view and a margin of 10. The small
    // step is a twentieth of the 3200 overflow, and the large step is twice that.
    auto sc = capcode_scroll(16, 375, 3000, 2800);
    EXPECT_EQ(sc.panel_height, 6000);
    EXPECT_EQ(sc.max, 6000 - 2800 - 10);
    EXPECT_EQ(sc.small_change, 160);  // (6000 - 2800) / 20
    EXPECT_EQ(sc.large_change, 320);
    sc = capcode_scroll(5, 375, 3000, 2800);
    EXPECT_EQ(sc.panel_height, 3000);  // never below the frame's own height
    // Five rows need only 1875, so the panel is raised to 3000, and the maximum becomes 3000 −
    // 2800 − 10.
    EXPECT_EQ(sc.max, 190);
}

TEST_F(CapcodeRowsFixture, MailAlertChoicesAndTheirBytes)
{
    struct Case { int slot; int choice; int length; };
    // The length byte of slot s is at 883 + s. Choice 1 writes 0, choice 2 writes 1 and choice 3
    // writes 16.
    const Case cases[] = {{1, 1, 0}, {3, 2, 1}, {15, 3, 16}, {9, 3, 16}};
    for (const auto& c : cases) {
        choose_mail_alert(t, st, c.slot, c.choice);
        EXPECT_EQ(t[883 + c.slot], c.length) << c.slot;
        EXPECT_EQ(mail_alert_choice(t, c.slot), c.choice) << c.slot;
    }
    // Choice 0 clears the slot's bit in byte 903: bit 6 for slot 15 and bit 0 for slot 9.
    choose_mail_alert(t, st, 15, 0);
    EXPECT_EQ(get_field(t, 903, 6, 1), 0);
    EXPECT_EQ(t[898], 16);  // the length stays while disabled
    EXPECT_EQ(mail_alert_choice(t, 15), 0);
    choose_mail_alert(t, st, 9, 0);
    EXPECT_EQ(get_field(t, 903, 0, 1), 0);

    const PagerTable before = t;
    // Slot 0 has no mail alert, so choosing for it is ignored and reading it gives nothing.
    choose_mail_alert(t, st, 0, 2);  // capcode 1 has no mail alert
    EXPECT_EQ(t, before);
    EXPECT_FALSE(mail_alert_choice(t, 0));
}

TEST_F(CapcodeRowsFixture, UnknownAlertLengthLeavesTheSelectorAlone)
{
    // A length of 5 in slot 6's byte matches no choice. Slot 5 still reads choice 1 from its
    // factory length.
    t[889] = 5;
    const auto choices = read_MailAlert(t);
    EXPECT_FALSE(choices[6]);
    EXPECT_EQ(choices[5], 1);
    EXPECT_FALSE(choices[0]);
}

TEST_F(CapcodeRowsFixture, MailAlertOfALongPairFollowsTheFirstSlot)
{
    switch_pair_length(t, st, 2, true);
    // With pair 2 long, a choice on slot 4 writes the length of both slots, at 887 and 888, and
    // slot 5 reads the same choice.
    choose_mail_alert(t, st, 4, 2);
    EXPECT_EQ(t[887], 1);
    EXPECT_EQ(t[888], 1);
    EXPECT_EQ(mail_alert_choice(t, 5), 2);
    t[888] = 16;
    choose_mail_alert(t, st, 4, 0);
    // Disabling the first slot disables its partner as well, but the partner's length byte keeps
    // the 16 written above.
    EXPECT_EQ(mail_alert_choice(t, 5), 0);
    EXPECT_EQ(t[888], 16);
}

TEST_F(CapcodeRowsFixture, AlertControlsShowForMailDropWhileTheSwitchIsOn)
{
    apply_type(t, st, 3, CapcodeType::MailDrop);
    apply_type(t, st, 0, CapcodeType::MailDrop);
    // The switch is stored in bit 6 of byte 59. Only slot 3 shows controls, because slot 0,
    // although it is mail drop, has no mail alert.
    auto shown = set_mail_alert_switch(t, true);
    EXPECT_EQ(get_field(t, 59, 6, 1), 1);
    for (int s = 0; s < 16; ++s)
        EXPECT_EQ(shown[static_cast<std::size_t>(s)], s == 3) << s;
    shown = set_mail_alert_switch(t, false);
    EXPECT_EQ(get_field(t, 59, 6, 1), 0);
    for (const bool b : shown)
        EXPECT_FALSE(b);
}

}  // namespace
}  // namespace rt593
