// The change handlers of the bound boxes and lists on the table alone: the field write,
// the cells their rules tie to them, the controls a rule sets and the messages it shows.
#include "settings/alerts.h"
#include "settings/alerts_menu.h"
#include "settings/bound_changes.h"
#include "settings/catalogue.h"
#include "settings/prompts_settings.h"
#include "table/factory.h"
#include "table/memory_map.h"

#include "support/scripted_prompt.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace rt593 {
namespace {

using test::ScriptedPrompt;

// Stands in for the window: records which controls a rule sets, runs no handler.
class RecordingControls final : public ControlSetter {
public:
    void set_check(std::string_view name, bool checked) override { checks.emplace_back(name, checked); }
    void select(std::string_view name, int position) override { selects.emplace_back(name, position); }
    std::vector<std::pair<std::string, bool>> checks;
    std::vector<std::pair<std::string, int>> selects;
};

struct Bits {
    int address;
    int first_bit;
    int count;
    int value;
};

// The table after writing `bits` into `before`: everything else must stay as it was.
PagerTable with(PagerTable before, const std::vector<Bits>& bits)
{
    for (const Bits& b : bits)
        set_field(before, static_cast<std::int16_t>(b.address), static_cast<std::uint8_t>(b.first_bit),
                  static_cast<std::uint8_t>(b.value), static_cast<std::uint8_t>(b.count));
    return before;
}

bool menu_lists(const PagerTable& t, int code)
{
    for (int i = mem::menu_list.at; i <= mem::menu_list.last(); ++i)
        if (t[i] == code)
            return true;
    return false;
}

struct BoundChangesTest : ::testing::Test {
    PagerTable t = build_factory_table();
    ScriptedPrompt prompt;
    RecordingControls recorder;
    CapcodeState capcodes;
    int default_tone = 0;

    void SetUp() override { reload(); }
    // The capcode rows as the window shows them after the table was loaded.
    void reload()
    {
        capcodes = {};
        read_CapLen(t, capcodes);
        read_dftaddr(t, capcodes);
    }
    Change chk(PagerTable& table, int k, bool checked, UserPrompt* answering = nullptr)
    {
        ChangeContext ctx{answering ? *answering : prompt, capcodes, default_tone, recorder};
        return chk_changed(table, k, checked, ctx);
    }
    Change cbo(PagerTable& table, int k, int selection, UserPrompt* answering = nullptr)
    {
        ChangeContext ctx{answering ? *answering : prompt, capcodes, default_tone, recorder};
        return cbo_changed(table, k, selection, ctx);
    }
    // What the window shows of a control for the table, with the pairs as the rows show them.
    Availability shown_as(std::string_view name) const
    {
        const Control* c = find_control(name);
        EXPECT_NE(c, nullptr) << name;
        return availability(*c, t, Scene{capcodes.pair_long});
    }
};

TEST_F(BoundChangesTest, BoxesWriteTheirFieldAndTheCellsTiedToThem)
{
    struct Case {
        int k;
        bool checked;
        std::vector<Bits> writes;
    };
    const std::vector<Case> cases = {
        {0, true, {{0x32, 2, 1, 0}, {71, 0, 8, 64}}},      // "Time Auto Update" (inverted)
        {0, false, {{0x32, 2, 1, 1}, {71, 0, 8, 0}}},
        {37, true, {{0x36, 7, 1, 0}, {944, 0, 8, 16}}},    // "Push Key Lamp On Enable"
        {37, false, {{0x36, 7, 1, 1}, {944, 0, 8, 32}}},
        {66, true, {{0x596, 2, 1, 0}}},                    // "Multiple Tone": its bit only
        {87, true, {{0x595, 7, 1, 0}}},                    // "Reminder Select Tone"
        {40, true, {{0x715, 2, 1, 0}}},                    // a box without a rule of its own
        {40, false, {{0x715, 2, 1, 1}}},
    };
    for (const Case& c : cases) {
        PagerTable table = build_factory_table();
        const PagerTable expected = with(table, c.writes);
        const Change r = chk(table, c.k, c.checked);
        EXPECT_TRUE(r.outcome.ok()) << c.k;
        for (int i = 0; i < tbl_size; ++i)
            EXPECT_EQ(table[i], expected[i]) << "cell " << i << " after chkCtl(" << c.k << ") " << c.checked;
    }
    EXPECT_TRUE(recorder.checks.empty());
    EXPECT_TRUE(recorder.selects.empty());
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(BoundChangesTest, WhatTheWindowShowsAfterABox)
{
    chk(t, 37, true);
    EXPECT_EQ(shown_as("chkCtl(36)").visible, true);
    EXPECT_EQ(shown_as("chkCtl(38)").visible, true);
    chk(t, 37, false);
    EXPECT_EQ(shown_as("chkCtl(36)").visible, false);

    chk(t, 87, true);
    EXPECT_EQ(shown_as("cboMusicType(17)").visible, true);
    EXPECT_EQ(shown_as("txtBeep").visible, false);

    const std::array<std::string, music_row_count> before = read_UserMsc(t);
    const Change tone = chk(t, 66, true);
    EXPECT_EQ(tone.refill, refill_melodies) << "the melody boxes show the other form";
    EXPECT_NE(read_UserMsc(t), before);

    const Change en = chk(t, 12, true);
    ASSERT_TRUE(en.frame);
    EXPECT_TRUE(capcode_enabled(t, 2));
    EXPECT_EQ(en.frame->text, frame_text(t));
}

TEST_F(BoundChangesTest, ListsWriteTheirFieldAndTheCellsTiedToThem)
{
    struct Case {
        int k;
        int selection;
        std::vector<Bits> writes;
    };
    const std::vector<Case> cases = {
        {0, 1, {{59, 4, 1, 1}}},                           // "Paging Display"
        {4, 2, {{1901, 0, 8, 2}}},                         // the alert volume byte
        {9, 2, {{0x38, 2, 1, 0}, {0x384, 2, 1, 0}}},       // capcode 3 "Group"
        {9, 1, {{0x38, 2, 1, 1}, {0x384, 2, 1, 1}}},       // capcode 3 "Mail drop"
        {18, 1, {{0x37, 3, 1, 1}, {0x385, 3, 1, 1}}},      // capcode 12 "Mail drop"
        {18, 0, {{0x37, 3, 1, 0}, {0x385, 3, 1, 1}}},      // capcode 12 "Personal"
    };
    for (const Case& c : cases) {
        PagerTable table = build_factory_table();
        const PagerTable expected = with(table, c.writes);
        const Change r = cbo(table, c.k, c.selection);
        EXPECT_TRUE(r.outcome.ok()) << c.k;
        EXPECT_EQ(table, expected) << "cboCtl(" << c.k << ") " << c.selection;
    }
    cbo(t, 0, 1);
    EXPECT_EQ(shown_as("chkCtl(8)").visible, true);
    EXPECT_EQ(shown_as("cboLamp").visible, true);
    cbo(t, 0, 0);
    EXPECT_EQ(shown_as("chkCtl(26)").visible, false);
}

TEST_F(BoundChangesTest, NothingIsStoredWithoutASelectionOrAControl)
{
    const PagerTable before = t;
    EXPECT_EQ(cbo(t, 4, -1).outcome.status, Outcome::Status::Unchanged);
    EXPECT_EQ(chk(t, 91, true).outcome.status, Outcome::Status::Refused);
    EXPECT_EQ(cbo(t, 25, 0).outcome.status, Outcome::Status::Refused);
    EXPECT_EQ(t, before);
}

TEST_F(BoundChangesTest, UntickingUserMusicTypeSetsItsBoxesThroughTheirHandlers)
{
    chk(t, 35, false);
    // The window sets the two boxes, which runs their own handlers (and their messages).
    EXPECT_EQ(recorder.checks, (std::vector<std::pair<std::string, bool>>{{"chkCtl(45)", false}, {"chkCtl(47)", false}}));
    EXPECT_EQ(get_field(t, 0x72D, 4, 1), 1) << "music \"Manual Write\" stored unticked all the same";
    EXPECT_EQ(get_field(t, 0x33, 5, 1), 1);
    EXPECT_EQ(t[49], lists::alert_types[static_cast<std::size_t>(default_tone)].value);
    EXPECT_EQ(shown_as("cboMusicType(0)").enabled, false);
    EXPECT_TRUE(prompt.messages.empty());

    recorder.checks.clear();
    chk(t, 35, true);
    EXPECT_TRUE(recorder.checks.empty()) << "ticking sets no other box";
    EXPECT_EQ(t[49], 36);
}

TEST_F(BoundChangesTest, UserMusicTypeAndAlwaysVibrateWithoutAWindow)
{
    TableControls controls(t, prompt);
    controls.change("chkCtl(45)", 1);
    EXPECT_EQ(prompt.messages, (std::vector<std::string>{"Set Alert Type Feature Will Be Disable!"}));
    EXPECT_EQ(get_field(t, 1429, 1, 1), 1);
    EXPECT_TRUE(read_menu_boxes(t)[menu_alert_type_box]) << "\"Set Alert Type Off\" ticked";

    prompt.messages.clear();
    controls.change("chkCtl(35)", 0);
    // "Always Vibrate" was ticked, so its own handler runs once with its message.
    EXPECT_EQ(prompt.messages, (std::vector<std::string>{"Default Tones Selection will be Enable",
                                                         "Set Alert Type Feature Will Be Enable!"}));
    EXPECT_EQ(get_field(t, 0x36, 3, 1), 1);
    EXPECT_EQ(get_field(t, 1429, 1, 1), 0);
    EXPECT_EQ(get_field(t, 0x72D, 4, 1), 1);

    // "Always Vibrate" unticked already: only the default tone list comes and goes.
    prompt.messages.clear();
    controls.change("chkCtl(35)", 1);
    controls.change("chkCtl(35)", 0);
    EXPECT_EQ(prompt.messages, (std::vector<std::string>{"Default Tones Selection will be Disable",
                                                         "Default Tones Selection will be Enable"}));
}

TEST_F(BoundChangesTest, MultipleSourcePromptChoosesTheListEntryAgain)
{
    set_field(t, 0x596, 3, 1, 1);  // unticked: "Forward" is listed
    set_field(t, 0x32, 4, 0, 2);   // mode "Forward"
    chk(t, 43, true);
    EXPECT_EQ(get_field(t, 0x596, 3, 1), 0);
    EXPECT_EQ(get_field(t, 0x32, 4, 2), 1) << "\"Forward\" gone: the mode moves to \"Backward\"";
    EXPECT_EQ(recorder.selects, (std::vector<std::pair<std::string, int>>{{"cboCtl(2)", 0}}));

    // Without a window the choice runs the list's handler: "Auto Cap." asks once.
    set_field(t, 0x596, 3, 1, 1);
    set_field(t, 0x32, 4, 2, 2);
    const PagerTable before = t;
    TableControls controls(t, prompt);
    controls.change("chkCtl(43)", 1);
    EXPECT_EQ(prompt.questions.size(), 1u);
    EXPECT_EQ(t, with(before, {{0x596, 3, 1, 0}})) << "answered No: only the box is stored";
}

TEST_F(BoundChangesTest, PromptControlQuestionAndDisable)
{
    const int mode = get_field(t, 0x32, 4, 2);
    const PagerTable before = t;
    const int auto_cap = 2 - read_prompt_control(t).forward_offset;
    Change r = cbo(t, 2, auto_cap);
    EXPECT_EQ(r.outcome.status, Outcome::Status::Unchanged);
    ASSERT_TRUE(r.restore);
    EXPECT_EQ(*r.restore, mode - read_prompt_control(t).forward_offset);
    EXPECT_EQ(t, before);
    EXPECT_EQ(prompt.questions,
              (std::vector<std::string>{"The setting will load capcodes as prompts ! \nAre you sure load capcodes ?"}));

    ScriptedPrompt yes(true);
    r = cbo(t, 2, auto_cap, &yes);
    EXPECT_TRUE(r.outcome.ok());
    EXPECT_EQ(get_field(t, 0x32, 4, 2), 2);
    EXPECT_NE(t.text_at(0x400 + 2, 20).find("<" + capcodes.box[0] + ">"), std::string::npos);
    EXPECT_EQ(r.refill, refill_prompts);
    EXPECT_EQ(shown_as("chkCtl(46)").visible, true);
    EXPECT_TRUE(recorder.checks.empty());

    r = cbo(t, 2, 3 - read_prompt_control(t).forward_offset);
    EXPECT_EQ(recorder.checks, (std::vector<std::pair<std::string, bool>>{{"chkCtl(46)", false}}));
    EXPECT_EQ(get_field(t, 0x72D, 5, 1), 1);
    EXPECT_EQ(shown_as("chkCtl(46)").visible, false);
}

TEST_F(BoundChangesTest, FilterToMaildropSetsCapcode2Personal)
{
    chk(t, 68, true);
    EXPECT_EQ(recorder.selects, (std::vector<std::pair<std::string, int>>{{"cboCtl(8)", 0}}));
    EXPECT_EQ(prompt.messages, (std::vector<std::string>{"Capcode 2 Message Type will be set to Personal!"}));
    EXPECT_EQ(shown_as("cboCtl(8)").visible, false);

    recorder.selects.clear();
    chk(t, 68, false);
    EXPECT_TRUE(recorder.selects.empty());
    EXPECT_EQ(shown_as("cboCtl(8)").visible, true);
    capcodes.pair_long[0] = true;
    chk(t, 68, false);
    EXPECT_EQ(shown_as("cboCtl(8)").visible, false) << "the second row of a Long pair stays hidden";

    // Without a window the list's own handler stores the type.
    TableControls controls(t, prompt);
    controls.change("cboCtl(8)", 1);
    ASSERT_EQ(get_field(t, 0x38, 1, 1), 1);
    controls.change("chkCtl(68)", 1);
    EXPECT_EQ(get_field(t, 0x38, 1, 1), 0);
    EXPECT_EQ(get_field(t, 0x384, 1, 1), 1);
}

TEST_F(BoundChangesTest, AlertVolumeOffRedrawsTheMenuEntryOfTheAlertType)
{
    // "Set Alert Type Off" ticked (which ticks "Silent off Alert Disable"): the item stays
    // in the pager's menu until "Alert Volume and Length Off" is ticked as well.
    set_field(t, 0x757, 0, 0, 1);
    MenuBoxes boxes = read_menu_boxes(t);
    boxes[menu_alert_type_box] = true;
    ASSERT_TRUE(menu_box_change(t, boxes, menu_alert_type_box).ok());
    const int alert_type = menu_item_code(menu_alert_type_box);
    ASSERT_TRUE(menu_lists(t, alert_type));

    Change r = chk(t, 90, true);
    EXPECT_TRUE(r.outcome.ok());
    EXPECT_EQ(r.refill_controls.size(), menu_box_names().size()) << "the menu boxes show the list again";
    EXPECT_FALSE(menu_lists(t, alert_type));

    r = chk(t, 90, false);
    EXPECT_TRUE(menu_lists(t, alert_type));
    EXPECT_TRUE(prompt.messages.empty());
}

}  // namespace
}  // namespace rt593
