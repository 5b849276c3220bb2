/*
 * Checks the text that the catalogue's rule shows for a control read from raw table bytes: check
 * boxes as on or off, combos as their entry text. Most cases set single bytes or bit fields in a
 * blank table, and the last one reads the factory image.
 */
#include "settings/catalogue.h"
#include "table/shown_value.h"

#include "table/factory.h"

#include <gtest/gtest.h>

namespace rt593 {
namespace {

// Looks a bound control up by name, adding the name to the failure when it is not in the
// catalogue.
const BoundControl& control(std::string_view name)
{
    const auto* c = find_bound(name);
    EXPECT_NE(c, nullptr) << name;
    return *c;
}

// What `show` prints and the window shows, by the catalogue's rule.
std::string shown(const PagerTable& t, std::string_view name) { return shown_text(*find_control(name), t); }

TEST(ShownValue, Boxes)
{
    PagerTable t;
    t[0x36] = 0;
    // Both boxes read 0x36. chkN shows on over 0 while chk shows off, and 0x82 flips both.
    EXPECT_EQ(shown(t, "chkCtl(37)"), "on");    // chkN over 0
    EXPECT_EQ(shown(t, "chkCtl(28)"), "off");   // chk over 0
    t[0x36] = 0x82;
    EXPECT_EQ(shown(t, "chkCtl(37)"), "off");   // chkN over 1
    EXPECT_EQ(shown(t, "chkCtl(28)"), "on");

    // A whole-byte chkN: only 0 is checked.
    for (auto [cell, expected] : {std::pair{0, "on"}, {1, "off"}, {5, "off"}, {255, "off"}}) {
        // Byte 860 is a whole-byte chkN, so only 0 counts as checked.
        t[860] = std::uint8_t(cell);
        EXPECT_EQ(shown(t, "chkCtl(29)"), expected) << cell;
    }
    // Source prompt switches: anything but 0 is on.
    for (auto [cell, expected] : {std::pair{0, "off"}, {1, "on"}, {2, "on"}, {200, "on"}}) {
        // Byte 1364, which is 0x554, is capcode 1's source prompt enable.
        t[1364] = std::uint8_t(cell);
        EXPECT_EQ(shown(t, "chkSource(33)"), expected) << cell;
    }
}

TEST(ShownValue, PromptControlListDependsOnMultipleSourcePrompt)
{
    struct Case { bool forward_listed; int mode; std::string_view expected; };
    const Case cases[] = {
        {true, 0, "Forward"}, {true, 1, "Backward"}, {true, 3, "Disable"},
        {false, 0, ""},  // no selection
        {false, 1, "Backward"}, {false, 2, "Auto Cap."}, {false, 3, "Disable"},
    };
    for (const auto& c : cases) {
        PagerTable t;
        // Bit 3 of byte 1430 (0x596) set lists Forward, and the mode sits in bits 4 and 5 of byte
        // 50 (0x32). Without Forward, mode 0 matches no entry and shows empty.
        set_field(t, 1430, 3, c.forward_listed ? 1 : 0, 1);
        set_field(t, 50, 4, std::uint8_t(c.mode), 2);
        EXPECT_EQ(shown(t, "cboCtl(2)"), c.expected) << c.forward_listed << " " << c.mode;
        EXPECT_EQ(shown_entries(t, control("cboCtl(2)")).size(), c.forward_listed ? 4u : 3u);
    }
}

TEST(ShownValue, CapcodeMessageTypes)
{
    struct Case { std::string_view combo; int type_at; int group_at; int bit; int type; int group; std::string_view expected; };
    const Case cases[] = {
        {"cboCtl(9)", 0x38, 0x384, 2, 0, 0, "Group"},       // capcode 3
        {"cboCtl(9)", 0x38, 0x384, 2, 1, 0, "Group"},
        {"cboCtl(9)", 0x38, 0x384, 2, 1, 1, "Mail drop"},
        {"cboCtl(9)", 0x38, 0x384, 2, 0, 1, "Personal"},
        {"cboCtl(15)", 0x37, 0x385, 0, 1, 1, "Mail drop"},  // capcode 9
        {"cboCtl(15)", 0x37, 0x385, 0, 1, 0, "Group"},
    };
    for (const auto& c : cases) {
        PagerTable t;
        // A capcode's type bit and group bit combine. Group bit 0 shows Group whatever the type;
        // with group bit 1, type 1 is Mail drop and type 0 Personal.
        set_field(t, std::int16_t(c.type_at), std::uint8_t(c.bit), std::uint8_t(c.type), 1);
        set_field(t, std::int16_t(c.group_at), std::uint8_t(c.bit), std::uint8_t(c.group), 1);
        EXPECT_EQ(shown(t, c.combo), c.expected) << c.combo << " " << c.type << c.group;
    }
}

TEST(ShownValue, AlertVolumeIsShownClampedWithoutWriting)
{
    for (auto [cell, expected] : {std::pair{0, "1"}, {3, "4"}, {4, "5"}, {5, "5"}, {9, "5"}, {255, "5"}}) {
        PagerTable t;
        t[1901] = std::uint8_t(cell);
        // Byte 1901 shows as its value plus one, held at the last entry, 5. Showing leaves the
        // byte as it was.
        EXPECT_EQ(shown(t, "cboCtl(4)"), expected) << cell;
        EXPECT_EQ(t[1901], cell);
    }
}

TEST(ShownValue, OtherCombos)
{
    PagerTable t;
    // Bits 0 and 1 of 0x39 set to 2 show 20 sec in both combos that read them.
    set_field(t, 0x39, 0, 2, 2);
    EXPECT_EQ(shown(t, "cboCtl(1)"), "20 sec");
    EXPECT_EQ(shown(t, "cboCtl(24)"), "20 sec");
    set_field(t, 0x3C, 6, 1, 2);
    EXPECT_EQ(shown(t, "cboRDC"), "30 seconds");  // by its tag; the real value comes from 964..965
    set_field(t, 0x3B, 4, 0, 1);
    EXPECT_EQ(shown(t, "cboCtl(0)"), "Page Count");

    for (auto [field, expected] : {std::pair{0, "Large Font"}, {2, "Small Font"}, {1, ""}, {15, ""}}) {
        // Low nibble of 0x3F: 0 is Large Font and 2 is Small Font; any other value matches no
        // entry.
        set_field(t, 0x3F, 0, std::uint8_t(field), 4);
        EXPECT_EQ(shown(t, "cbologo"), expected) << field;
    }
}

TEST(ShownValue, FactoryImage)
{
    // The factory bytes are shown through the same rules.
    const PagerTable t = build_factory_table();
    struct Case { std::string_view name; std::string_view expected; };
    const Case cases[] = {
        {"cboCtl(4)", "5"},          // volume 4 shows the last entry
        {"cbologo", "Large Font"},
        {"chkCtl(29)", "on"},        // History Off: byte 860 is 0
        {"chkCtl(33)", "off"},
        {"chkSource(33)", "on"},
        {"chkCtl(10)", "on"},        // only capcode 1 is enabled: 0x73 is 1
        {"chkCtl(11)", "off"},
        {"cboCtl(7)", "Personal"},   // 0x38 bit 0 clear, 0x384 all ones
        {"cboCtl(2)", "Disable"},
        {"chkCtl(47)", "off"},       // 1837 = 0x7D: bit 4 set
        {"chkCtl(46)", "off"},       // bit 5 set
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(t, c.name), c.expected) << c.name;
}

}  // namespace
}  // namespace rt593
