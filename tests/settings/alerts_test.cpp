/*
 * Tests the alert selectors against a factory-built PagerTable. Each change function writes the
 * value of a list item into fixed table bytes and returns false for an index outside its list.
 * Each read function maps the stored bytes back to a list index, or to nothing when no item
 * matches. The tests also pin the bit layouts of the reminder, out-of-range alert, sequential
 * lockout and battery levels, the default alert type's memory and visibility, and how contrast is
 * clamped and previewed.
 */
#include "settings/alerts.h"
#include "table/factory.h"

#include <gtest/gtest.h>

namespace rt593 {
namespace {

// Selectors whose items carry the stored value: every item stores its value and is
// found again by the fill.
TEST(Selectors, EveryItemRoundTripsThroughTheTable)
{
    PagerTable t = build_factory_table();
    // One table is reused across all the lists, so each change must also leave the table in a
    // state that the next read can parse.
    for (int i = 0; i < static_cast<int>(lists::reminder_durations.size()); ++i) {
        ASSERT_TRUE(rdc_change(t, i));
        EXPECT_EQ(reminder_value(t), lists::reminder_durations[static_cast<std::size_t>(i)].value);
        EXPECT_EQ(read_RDC(t), i);
    }
    for (int i = 0; i < static_cast<int>(lists::personal_alerts.size()); ++i) {
        ASSERT_TRUE(person_alert_change(t, i));
        EXPECT_EQ(t[899], lists::personal_alerts[static_cast<std::size_t>(i)].value);
        EXPECT_EQ(person_alert_index(t), i);
    }
    for (int i = 0; i < static_cast<int>(lists::out_of_range_alerts.size()); ++i) {
        ASSERT_TRUE(ora_change(t, i));
        EXPECT_EQ(ora_index(t), i);
    }
    for (int i = 0; i < static_cast<int>(lists::sequential_lockouts.size()); ++i) {
        ASSERT_TRUE(slc_change(t, i));
        EXPECT_EQ(slc_index(t), i);
    }
    for (int i = 0; i < static_cast<int>(lists::lamp_times.size()); ++i) {
        ASSERT_TRUE(lamp_change(t, i));
        EXPECT_EQ(t[1472], lists::lamp_times[static_cast<std::size_t>(i)].value);
        EXPECT_EQ(read_Lamp(t), i);
    }
    int default_tone = -1;
    for (int i = 0; i < static_cast<int>(lists::alert_types.size()); ++i) {
        // tone_change stores the chosen index in its third argument, so a later read can restore
        // the last choice.
        ASSERT_TRUE(tone_change(t, i, default_tone));
        EXPECT_EQ(t[49], lists::alert_types[static_cast<std::size_t>(i)].value);
        EXPECT_EQ(default_tone, i);
        int remembered = -1;
        // read_SetAlarm returns the index and also writes the matched index into `remembered`.
        EXPECT_EQ(read_SetAlarm(t, remembered).index, i);
        EXPECT_EQ(remembered, i);
    }
    // Battery levels 0, 1 and 2 each choose from the same 13 items, and are later read as low, med
    // and high.
    for (int level = 0; level < 3; ++level)
        for (int i = 0; i < static_cast<int>(battery_items().size()); ++i) {
            ASSERT_TRUE(batlev_change(t, level, i).ok());
            EXPECT_EQ(read_BatLev(t, level), i);
        }
}

TEST(Selectors, IndexOutsideTheListChangesNothing)
{
    PagerTable t = build_factory_table();
    // A full snapshot is taken so that any stray write by a refused change shows up in the final
    // comparison.
    const PagerTable before = t;
    int tone = 3;
    // Index 5 ("60 minutes") is the last reminder item, so 6 is just past the end. In the same
    // way, 4 is past the out-of-range list and 5 is past the lockout list.
    EXPECT_FALSE(rdc_change(t, 6));
    EXPECT_FALSE(person_alert_change(t, -1));
    EXPECT_FALSE(ora_change(t, 4));
    EXPECT_FALSE(slc_change(t, 5));
    EXPECT_FALSE(lamp_change(t, 4));
    EXPECT_FALSE(tone_change(t, 14, tone));
    EXPECT_FALSE(batlev_change(t, 3, 0).ok());
    EXPECT_FALSE(batlev_change(t, 0, 13).ok());
    EXPECT_EQ(t, before);
    // A refused tone change must not touch the remembered tone either.
    EXPECT_EQ(tone, 3);
}

TEST(Reminder, IsSixteenBitsLittleEndian)
{
    PagerTable t = build_factory_table();
    const std::uint8_t byte60 = t[60];
    // The two bytes are read low byte first: 89 + 3 × 256 = 857, and for item 5 below, 23 + 20 ×
    // 256 = 5143.
    ASSERT_TRUE(rdc_change(t, 4));  // "10 minutes"
    EXPECT_EQ(t[964], 89);
    EXPECT_EQ(t[965], 3);
    ASSERT_TRUE(rdc_change(t, 5));  // "60 minutes"
    EXPECT_EQ(t[964], 23);
    EXPECT_EQ(t[965], 20);
    EXPECT_EQ(t[60], byte60) << "a change writes only 964..965";
}

TEST(Reminder, UnknownValueKeepsTheItemOfTheTagBits)
{
    PagerTable t = build_factory_table();
    // A value of 44 matches no item, so read_RDC returns nothing. rdc_shown_index then falls back
    // to the two tag bits at bit 6 of byte 60.
    t[964] = 44;
    t[965] = 0;
    set_field(t, 60, 6, 2, 2);
    EXPECT_FALSE(read_RDC(t));
    EXPECT_EQ(rdc_shown_index(t), 2);
    // A value of 43 matches item 1, which takes priority over the tag bits, which still say 2.
    t[964] = 43;
    EXPECT_EQ(rdc_shown_index(t), 1);
}

TEST(Reminder, FactoryIsThirtySeconds)
{
    EXPECT_EQ(read_RDC(build_factory_table()), 1);
}

TEST(PersonalAlert, UnknownValueLeavesTheSelection)
{
    PagerTable t = build_factory_table();
    t[899] = 5;
    EXPECT_FALSE(person_alert_index(t));
}

TEST(OutOfRange, FillAndChange)
{
    PagerTable t = build_factory_table();
    // Bit 4 of byte 1430 is cleared, so the alert is enabled and the index depends on the time
    // byte at 1493.
    set_field(t, 1430, 4, 0, 1);
    struct Case {
        std::uint8_t time;
        int index;
    };
    // Times 86 and 172 select items 1 and 2. Any other time, including 128 and 0, falls through to
    // item 3.
    for (const Case& c : {Case{86, 1}, Case{172, 2}, Case{255, 3}, Case{128, 3}, Case{0, 3}}) {
        t[1493] = c.time;
        EXPECT_EQ(ora_index(t), c.index) << int{c.time};
    }
    // With bit 4 set the index is 0, whatever the time byte holds.
    set_field(t, 1430, 4, 1, 1);
    t[1493] = 86;
    EXPECT_EQ(ora_index(t), 0);

    // This keeps every bit of 1430 except bit 4, to prove that ora_change writes only that bit
    // there.
    const std::uint8_t other_bits = t[1430] & ~0x10;
    ASSERT_TRUE(ora_change(t, 2));
    EXPECT_EQ(get_field(t, 1430, 4, 1), 0);
    EXPECT_EQ(t[1493], 172);
    ASSERT_TRUE(ora_change(t, 0));
    EXPECT_EQ(get_field(t, 1430, 4, 1), 1);
    EXPECT_EQ(t[1493], 172) << "disabling keeps the time";
    EXPECT_EQ(t[1430] & ~0x10, other_bits);
}

TEST(SequentialLockout, BitsOfByte60)
{
    // The table is default-constructed and byte 60 is zeroed by hand, so the expected bytes are
    // exact.
    PagerTable t;
    t[60] = 0;
    // An enabled item sets bit 3 and stores index − 1 in bits 0..1. For example, 4 gives 0x08 | 3
    // and 1 gives 0x08 | 0.
    ASSERT_TRUE(slc_change(t, 4));
    EXPECT_EQ(t[60], 0x08 | 0x03);
    ASSERT_TRUE(slc_change(t, 1));
    EXPECT_EQ(t[60], 0x08);
    t[60] = 0xFF;
    ASSERT_TRUE(slc_change(t, 0));
    EXPECT_EQ(t[60], 0xF7) << "disable clears only bit 3";
    // With bit 3 clear the index reads 0, even though bits 0..1 still hold 3.
    EXPECT_EQ(slc_index(t), 0);
    ASSERT_TRUE(slc_change(t, 2));
    // Starting from 0xF7, index 2 sets bit 3 and writes 1 into bits 0..1: 0xFF with bit 1 cleared
    // is 0xFD.
    EXPECT_EQ(t[60], 0xFD);
}

TEST(Battery, ListComesFromTheFactoryBlocks)
{
    ASSERT_EQ(battery_items().size(), 13u);
    EXPECT_EQ(battery_items()[0].text, "1.58V");
    EXPECT_EQ(battery_items()[0].value, 162);
    EXPECT_EQ(battery_items()[12].text, "1.00V");
    EXPECT_EQ(battery_items()[12].value, 103);

    const PagerTable t = build_factory_table();
    // In the factory table low < med < high holds as 1.19V < 1.29V < 1.39V.
    EXPECT_EQ(read_BatLev(t, 0), 8);  // "1.19V"
    EXPECT_EQ(read_BatLev(t, 1), 6);  // "1.29V"
    EXPECT_EQ(read_BatLev(t, 2), 4);  // "1.39V"
    EXPECT_TRUE(battery_levels_rising(t));
}

TEST(Battery, LevelsNotRisingAreStoredWithAWarning)
{
    PagerTable t = build_factory_table();
    // Low becomes item 6, equal to med. This step reports nothing; only the next change is checked
    // for the warning.
    ASSERT_TRUE(batlev_change(t, 0, 6).ok());  // Low "1.29V", equal to Med
    // Moving med to 1.19V puts it below low (1.29V). The value is still stored, as item 8's value
    // 122 in byte 947, and the warning comes back with a critical icon.
    const Outcome o = batlev_change(t, 1, 8);  // Med "1.19V"
    EXPECT_EQ(o.status, Outcome::Status::Stored);
    EXPECT_EQ(t[947], 122);
    EXPECT_EQ(o.message, "Waring ! You must let ( Level-High > Level-Med > Level-Low ).");
    EXPECT_EQ(o.icon, Icon::Critical);

    // Low at 1.00V restores the order 1.00V < 1.19V < 1.39V, so raising high to 1.58V returns no
    // message and no icon.
    ASSERT_TRUE(batlev_change(t, 0, 12).ok());  // Low "1.00V": rising again
    const Outcome fine = batlev_change(t, 2, 0);
    EXPECT_TRUE(fine.message.empty());
    EXPECT_EQ(fine.icon, Icon::None);
}

TEST(DefaultAlertType, UserMusicValueMatchesNoItem)
{
    PagerTable t = build_factory_table();
    // The user-music tone value matches no alert type item.
    t[49] = tone_user_music;
    int remembered = 7;
    EXPECT_FALSE(read_SetAlarm(t, remembered).index);
    EXPECT_EQ(remembered, 7) << "the last choice is kept for later";
}

TEST(DefaultAlertType, ShownWhenAlertTypeIsOffAndUserMusicIsNot)
{
    struct Case {
        int alert_type_present;  // bit 1 of 51
        int user_music_field;    // bit 5 of 51 (inverted box)
        bool visible;
    };
    // Only the combination alert-type bit clear and user-music bit set makes the selector visible.
    for (const Case& c : {Case{0, 1, true}, Case{1, 1, false}, Case{0, 0, false}, Case{1, 0, false}}) {
        PagerTable t = build_factory_table();
        set_field(t, 51, 1, static_cast<std::uint8_t>(c.alert_type_present), 1);
        set_field(t, 51, 5, static_cast<std::uint8_t>(c.user_music_field), 1);
        int tone = 0;
        EXPECT_EQ(read_SetAlarm(t, tone).visible, c.visible) << c.alert_type_present << c.user_music_field;
    }
}

TEST(Contrast, FillShowsAndStoresTheLevel)
{
    struct Case {
        std::uint8_t stored;
        int loaded;
        int shown;
        bool changed;
    };
    // Stored levels 1..8 load as they are. 9, 12 and 255 load as 4 and are written back without
    // marking a change. Only 0 is raised to 1 with the change flag set.
    for (const Case& c : {Case{5, 5, 5, false}, Case{8, 8, 8, false}, Case{1, 1, 1, false}, Case{9, 4, 4, false},
                          Case{12, 4, 4, false}, Case{255, 4, 4, false}, Case{0, 0, 1, true}}) {
        PagerTable t = build_factory_table();
        t[873] = c.stored;
        int loaded = -1;
        bool changed = false;
        const ContrastView v = fill_contrast(t, loaded, changed);
        EXPECT_EQ(loaded, c.loaded) << int{c.stored};
        EXPECT_EQ(v.value, c.shown) << int{c.stored};
        EXPECT_EQ(t[873], c.shown) << int{c.stored};
        EXPECT_EQ(changed, c.changed) << int{c.stored};
    }
}

TEST(Contrast, MovingTheSliderMarksTheChangeAndPreviews)
{
    PagerTable t = build_factory_table();
    bool changed = false;
    // The previews fit grey = 160 − 20 × level: level 4 gives 80, level 1 gives 140, level 8 gives
    // 0. The change flag is set only when the level differs from the loaded 4.
    EXPECT_EQ(contrast_change(t, 4, 4, changed).grey, 80);
    EXPECT_FALSE(changed);
    EXPECT_EQ(contrast_change(t, 1, 4, changed).grey, 140);
    EXPECT_TRUE(changed);
    EXPECT_EQ(contrast_change(t, 8, 4, changed).grey, 0);
    EXPECT_EQ(t[873], 8);
    // Going back to the loaded level does not clear the flag.
    contrast_change(t, 4, 4, changed);
    EXPECT_TRUE(changed) << "once set, only a restart clears it";
}

}  // namespace
}  // namespace rt593
