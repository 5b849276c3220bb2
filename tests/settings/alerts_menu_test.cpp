/*
 * Tests the menu checkboxes against the pager table. Each test starts from a factory table and
 * changes the ticked boxes through menu_box_change or menu_icon. It then checks the seven menu
 * list bytes, the flag bits at 50, 51 and 1429, and that read_menu_boxes returns the same boxes.
 * menu_list and boxes_ticked turn table bytes and box numbers into values that compare whole. The
 * fixture's setters write the two fields that decide whether the alert type item stays. shown_as
 * asks the catalogue how the window would show a control.
 */
#include "settings/alerts_menu.h"
#include "settings/catalogue.h"
#include "table/factory.h"
#include "table/memory_map.h"

#include <gtest/gtest.h>

#include <vector>

namespace rt593 {
namespace {

// Reads the bytes from mem::menu_list.at through last(), both inclusive, in table order; the
// factory table yields seven of them.
std::vector<int> menu_list(const PagerTable& t)
{
    std::vector<int> v;
    for (int i = mem::menu_list.at; i <= mem::menu_list.last(); ++i)
        v.push_back(t[i]);
    return v;
}

// All boxes start unticked, and each listed number, counted from 0, is ticked; naming a box twice
// just ticks it again.
MenuBoxes boxes_ticked(std::initializer_list<int> ticked)
{
    MenuBoxes b{};
    for (int i : ticked)
        b[static_cast<std::size_t>(i)] = true;
    return b;
}

class MenuTest : public ::testing::Test {
protected:
    // Every test gets a fresh factory table, so no change leaks into the next test.
    void SetUp() override { t = build_factory_table(); }

    // "Silent off Alert Disable" (inverted, 51 bit 0) and "Alert Volume and Length Off" (1879 bit 0).
    void set_silent_off(bool ticked) { set_field(t, 51, 0, ticked ? 0 : 1, 1); }
    // Unlike set_silent_off, a tick here writes 1.
    void set_alert_volume_off(bool ticked) { set_field(t, 1879, 0, ticked ? 1 : 0, 1); }
    // What the window shows of a control beside the menu, by the catalogue's rules.
    Availability shown_as(std::string_view name) const { return availability(*find_control(name), t, Scene::of(t)); }

    PagerTable t;
};

TEST_F(MenuTest, FactoryFillTicksOnlySetTime)
{
    // The factory list holds seven codes in ascending order with 9 absent, and it reads back as
    // box 2 alone ticked.
    EXPECT_EQ(menu_list(t), (std::vector<int>{7, 8, 10, 11, 12, 13, 14}));
    EXPECT_EQ(read_menu_boxes(t), boxes_ticked({2}));
}

TEST_F(MenuTest, ListIsPackedTowardsTheEndWithSpacesInFront)
{
    // With boxes 2 and 4 ticked, 11 leaves the list as well as 9, and the one free slot is padded
    // at the front with 32.
    MenuBoxes b = boxes_ticked({2, 4});
    ASSERT_TRUE(menu_box_change(t, b, 4).ok());
    EXPECT_EQ(menu_list(t), (std::vector<int>{32, 7, 8, 10, 12, 13, 14}));
    // Compare AllEightItemsKeepTheFrequencyIntact, where this bit reads 1.
    EXPECT_EQ(get_field(t, 50, 6, 1), 0);
    EXPECT_EQ(read_menu_boxes(t), b);

    b = boxes_ticked({0, 1, 2, 3, 4, 5, 7});
    ASSERT_TRUE(menu_box_change(t, b, 7).ok());
    // Seven ticked boxes leave a single code, 13, in the last slot, preceded by six spaces.
    EXPECT_EQ(menu_list(t), (std::vector<int>{32, 32, 32, 32, 32, 32, 13}));
    EXPECT_EQ(get_field(t, 1429, 0, 1), 1) << "CAP-ON Off follows box 7";
    EXPECT_EQ(read_menu_boxes(t), b);
}

TEST_F(MenuTest, UntickingTheLastBoxIsUndone)
{
    MenuBoxes b = boxes_ticked({2});
    ASSERT_TRUE(menu_box_change(t, b, 2).ok());
    // The copy is taken after the first change, so the refusal can be shown to leave every byte as
    // it was.
    const PagerTable before = t;
    b[2] = false;
    const Outcome o = menu_box_change(t, b, 2);
    EXPECT_EQ(o.status, Outcome::Status::Refused);
    EXPECT_EQ(o.message, "You must disable one option");
    EXPECT_EQ(o.icon, Icon::None);
    // menu_box_change takes the boxes by reference and puts the tick back when it refuses.
    EXPECT_EQ(b, boxes_ticked({2})) << "the box gets its previous value back";
    EXPECT_EQ(t, before);
}

TEST_F(MenuTest, AlertTypeBoxTicksSilentOffAndDropsTheItemWhenVolumeIsOff)
{
    // Silent off starts unticked and the volume is off, so the box 6 change has to tick silent off
    // itself.
    set_silent_off(false);
    set_alert_volume_off(true);
    MenuBoxes b = boxes_ticked({2, 6});
    ASSERT_TRUE(menu_box_change(t, b, 6).ok());
    EXPECT_EQ(get_field(t, 51, 0, 1), 0) << "Silent off Alert Disable ticked";
    EXPECT_EQ(get_field(t, 51, 1, 1), 0) << "Set Alert Type no longer present";
    // With the volume off, 13 is dropped along with 9, and one 32 pads the front.
    EXPECT_EQ(menu_list(t), (std::vector<int>{32, 7, 8, 10, 11, 12, 14}));
    // shown_as reads the table after the change, so the catalogue sees the bits just written.
    EXPECT_EQ(shown_as("chkCtl(4)").enabled, false);
    EXPECT_EQ(read_menu_boxes(t), b);

    b[6] = false;
    ASSERT_TRUE(menu_box_change(t, b, 6).ok());
    EXPECT_EQ(get_field(t, 51, 1, 1), 1);
    EXPECT_EQ(get_field(t, 51, 0, 1), 0) << "unticking only enables the box again";
    EXPECT_EQ(shown_as("chkCtl(4)").enabled, true);
    // Unticking box 6 brings the list back to the factory seven codes.
    EXPECT_EQ(menu_list(t), (std::vector<int>{7, 8, 10, 11, 12, 13, 14}));
}

TEST_F(MenuTest, AlertTypeStaysWhileVolumeIsOn)
{
    set_alert_volume_off(false);
    MenuBoxes b = boxes_ticked({2, 6});
    ASSERT_TRUE(menu_box_change(t, b, 6).ok());
    EXPECT_EQ(menu_list(t), (std::vector<int>{7, 8, 10, 11, 12, 13, 14}));

    // Changing "Alert Volume and Length Off" redraws entry 6.
    set_alert_volume_off(true);
    // menu_icon redraws entry 6 with unchanged boxes and picks up the volume field set just above;
    // the list then drops 13, as in the volume-off test.
    ASSERT_TRUE(menu_icon(t, b, 6).ok());
    EXPECT_EQ(menu_list(t), (std::vector<int>{32, 7, 8, 10, 11, 12, 14}));
}

TEST_F(MenuTest, AllEightItemsKeepTheFrequencyIntact)
{
    set_alert_volume_off(false);
    // Saved before the change so that the byte can be checked for being left as it was.
    const std::uint8_t byte247 = t[247];
    MenuBoxes b = boxes_ticked({6});
    ASSERT_TRUE(menu_box_change(t, b, 6).ok());
    EXPECT_EQ(t[247], byte247) << "the last byte of the pager frequency";
    // With box 6 alone ticked, the list holds 8 through 14 with no space, and flag 50 bit 6 reads
    // 1.
    EXPECT_EQ(menu_list(t), (std::vector<int>{8, 9, 10, 11, 12, 13, 14}));
    EXPECT_EQ(get_field(t, 50, 6, 1), 1);
    EXPECT_EQ(read_menu_boxes(t), b) << "Zoom In/Out, carried by the flag, shows as in the menu";

    b = boxes_ticked({0, 6});
    // Ticking box 0 as well clears the flag while the list bytes stay identical, so the flag alone
    // tells these two box sets apart.
    ASSERT_TRUE(menu_box_change(t, b, 0).ok());
    EXPECT_EQ(get_field(t, 50, 6, 1), 0);
    EXPECT_EQ(menu_list(t), (std::vector<int>{8, 9, 10, 11, 12, 13, 14}));
    EXPECT_EQ(read_menu_boxes(t), b);
}

TEST_F(MenuTest, FillPassesOverBytesThatNameNoItem)
{
    // Of these bytes, 9 is the one that keeps box 2 unticked; 0, 6, 15, 200, 255 and 32 name no
    // item. Box 6 reads unticked with the two flags set below.
    const std::vector<std::uint8_t> list = {0, 6, 15, 200, 255, 9, 32};
    for (std::size_t i = 0; i < list.size(); ++i)
        t[mem::menu_list.at + static_cast<int>(i)] = list[i];
    set_field(t, 50, 6, 0, 1);
    set_field(t, 51, 1, 1, 1);
    EXPECT_EQ(read_menu_boxes(t), boxes_ticked({0, 1, 3, 4, 5, 7}));
}

TEST_F(MenuTest, ViewFollowsBoxesSixAndSeven)
{
    set_field(t, 51, 5, 1, 1);  // "User's Capcode Music Type" unticked
    MenuBoxes b = boxes_ticked({6});
    ASSERT_TRUE(menu_box_change(t, b, 6).ok());
    EXPECT_EQ(shown_as("cboTone").visible, true);
    EXPECT_EQ(shown_as("chkCtl(42)").visible, true);
    b = boxes_ticked({7});
    // With box 7 ticked instead of box 6, both controls are hidden.
    ASSERT_TRUE(menu_box_change(t, b, 6).ok());
    EXPECT_EQ(shown_as("cboTone").visible, false);
    EXPECT_EQ(shown_as("chkCtl(42)").visible, false);
    // Writing 0 ticks Music Type again, and cboTone then stays hidden even with box 6 ticked.
    set_field(t, 51, 5, 0, 1);
    b = boxes_ticked({6});
    ASSERT_TRUE(menu_box_change(t, b, 6).ok());
    EXPECT_EQ(shown_as("cboTone").visible, false);
}

}  // namespace
}  // namespace rt593
