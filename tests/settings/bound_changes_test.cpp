// The change handlers of the bound boxes and lists on the table alone: the field write,
// the cells their rules tie to them, the controls a rule sets and the messages it shows.
#include "settings/alerts.h"
#include "settings/alerts_menu.h"
#include "settings/bound_changes.h"
#include "table/factory.h"
#include "table/memory_map.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace rt593 {
namespace {

class ScriptedPrompt final : public UserPrompt {
public:
    explicit ScriptedPrompt(bool answer = false) : answer_(answer) {}
    void message(std::string_view text, Icon) override { messages.emplace_back(text); }
    bool ask_yes_no(std::string_view text, Icon) override
    {
        questions.emplace_back(text);
        return answer_;
    }
    std::vector<std::string> messages;
    std::vector<std::string> questions;

private:
    bool answer_;
};

// Stands in for the window: records which controls a rule sets, runs no handler.
class RecordingControls final : public BoundControls {
public:
    void set_check(int k, bool checked) override { checks.emplace_back(k, checked); }
    void select(int k, int selection) override { selects.emplace_back(k, selection); }
    std::vector<std::pair<int, bool>> checks;
    std::vector<std::pair<int, int>> selects;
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
    BoundChangeContext recorded() { return {prompt, capcodes, default_tone, recorder}; }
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
        const BoundChange r = chk_changed(table, c.k, c.checked, recorded());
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
    EXPECT_EQ(chk_changed(t, 37, true, recorded()).rd_key_boxes_visible, true);
    EXPECT_EQ(chk_changed(t, 37, false, recorded()).rd_key_boxes_visible, false);

    const BoundChange reminder = chk_changed(t, 87, true, recorded());
    ASSERT_TRUE(reminder.reminder_row);
    EXPECT_TRUE(reminder.reminder_row->list_visible);
    EXPECT_FALSE(reminder.reminder_row->fixed_text_visible);

    const BoundChange tone = chk_changed(t, 66, true, recorded());
    ASSERT_TRUE(tone.melodies);
    EXPECT_EQ(*tone.melodies, read_UserMsc(t)) << "the melody boxes show the other form";

    const BoundChange en = chk_changed(t, 12, true, recorded());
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
        const BoundChange r = cbo_changed(table, c.k, c.selection, recorded());
        EXPECT_TRUE(r.outcome.ok()) << c.k;
        EXPECT_EQ(table, expected) << "cboCtl(" << c.k << ") " << c.selection;
    }
    EXPECT_EQ(cbo_changed(t, 0, 1, recorded()).direct_show_visible, true);
    EXPECT_EQ(cbo_changed(t, 0, 0, recorded()).direct_show_visible, false);
}

TEST_F(BoundChangesTest, NothingIsStoredWithoutASelectionOrAControl)
{
    const PagerTable before = t;
    EXPECT_EQ(cbo_changed(t, 4, -1, recorded()).outcome.status, Outcome::Status::Unchanged);
    EXPECT_EQ(chk_changed(t, 91, true, recorded()).outcome.status, Outcome::Status::Refused);
    EXPECT_EQ(cbo_changed(t, 25, 0, recorded()).outcome.status, Outcome::Status::Refused);
    EXPECT_EQ(t, before);
}

TEST_F(BoundChangesTest, UntickingUserMusicTypeSetsItsBoxesThroughTheirHandlers)
{
    const BoundChange r = chk_changed(t, 35, false, recorded());
    // The window sets the two boxes, which runs their own handlers (and their messages).
    EXPECT_EQ(recorder.checks, (std::vector<std::pair<int, bool>>{{45, false}, {47, false}}));
    EXPECT_EQ(get_field(t, 0x72D, 4, 1), 1) << "music \"Manual Write\" stored unticked all the same";
    EXPECT_EQ(get_field(t, 0x33, 5, 1), 1);
    EXPECT_EQ(t[49], lists::alert_types[static_cast<std::size_t>(default_tone)].value);
    ASSERT_TRUE(r.music);
    EXPECT_FALSE(r.music->type_lists_enabled);
    EXPECT_TRUE(prompt.messages.empty());

    recorder.checks.clear();
    chk_changed(t, 35, true, recorded());
    EXPECT_TRUE(recorder.checks.empty()) << "ticking sets no other box";
    EXPECT_EQ(t[49], 36);
}

TEST_F(BoundChangesTest, UserMusicTypeAndAlwaysVibrateWithoutAWindow)
{
    TableControls controls(t, prompt);
    controls.chk_changed(45, true);
    EXPECT_EQ(prompt.messages, (std::vector<std::string>{"Set Alert Type Feature Will Be Disable!"}));
    EXPECT_EQ(get_field(t, 1429, 1, 1), 1);
    EXPECT_TRUE(read_menu_boxes(t)[menu_alert_type_box]) << "\"Set Alert Type Off\" ticked";

    prompt.messages.clear();
    controls.chk_changed(35, false);
    // "Always Vibrate" was ticked, so its own handler runs once with its message.
    EXPECT_EQ(prompt.messages, (std::vector<std::string>{"Default Tones Selection will be Enable",
                                                         "Set Alert Type Feature Will Be Enable!"}));
    EXPECT_EQ(get_field(t, 0x36, 3, 1), 1);
    EXPECT_EQ(get_field(t, 1429, 1, 1), 0);
    EXPECT_EQ(get_field(t, 0x72D, 4, 1), 1);

    // "Always Vibrate" unticked already: only the default tone list comes and goes.
    prompt.messages.clear();
    controls.chk_changed(35, true);
    controls.chk_changed(35, false);
    EXPECT_EQ(prompt.messages, (std::vector<std::string>{"Default Tones Selection will be Disable",
                                                         "Default Tones Selection will be Enable"}));
}

TEST_F(BoundChangesTest, MultipleSourcePromptChoosesTheListEntryAgain)
{
    set_field(t, 0x596, 3, 1, 1);  // unticked: "Forward" is listed
    set_field(t, 0x32, 4, 0, 2);   // mode "Forward"
    chk_changed(t, 43, true, recorded());
    EXPECT_EQ(get_field(t, 0x596, 3, 1), 0);
    EXPECT_EQ(get_field(t, 0x32, 4, 2), 1) << "\"Forward\" gone: the mode moves to \"Backward\"";
    EXPECT_EQ(recorder.selects, (std::vector<std::pair<int, int>>{{2, 0}}));

    // Without a window the choice runs the list's handler: "Auto Cap." asks once.
    set_field(t, 0x596, 3, 1, 1);
    set_field(t, 0x32, 4, 2, 2);
    const PagerTable before = t;
    TableControls controls(t, prompt);
    controls.chk_changed(43, true);
    EXPECT_EQ(prompt.questions.size(), 1u);
    EXPECT_EQ(t, with(before, {{0x596, 3, 1, 0}})) << "answered No: only the box is stored";
}

TEST_F(BoundChangesTest, PromptControlQuestionAndDisable)
{
    const int mode = get_field(t, 0x32, 4, 2);
    const PagerTable before = t;
    const int auto_cap = 2 - read_prompt_control(t).forward_offset;
    BoundChange r = cbo_changed(t, 2, auto_cap, recorded());
    EXPECT_EQ(r.outcome.status, Outcome::Status::Unchanged);
    ASSERT_TRUE(r.prompt_control_restore);
    EXPECT_EQ(*r.prompt_control_restore, mode - read_prompt_control(t).forward_offset);
    EXPECT_EQ(t, before);
    EXPECT_EQ(prompt.questions,
              (std::vector<std::string>{"The setting will load capcodes as prompts ! \nAre you sure load capcodes ?"}));

    ScriptedPrompt yes(true);
    r = cbo_changed(t, 2, auto_cap, {yes, capcodes, default_tone, recorder});
    EXPECT_TRUE(r.outcome.ok());
    EXPECT_EQ(get_field(t, 0x32, 4, 2), 2);
    EXPECT_NE(t.text_at(0x400 + 2, 20).find("<" + capcodes.box[0] + ">"), std::string::npos);
    ASSERT_TRUE(r.prompt_control);
    EXPECT_TRUE(r.prompt_control->manual_write_visible);
    EXPECT_TRUE(recorder.checks.empty());

    r = cbo_changed(t, 2, 3 - read_prompt_control(t).forward_offset, recorded());
    EXPECT_EQ(recorder.checks, (std::vector<std::pair<int, bool>>{{46, false}}));
    EXPECT_EQ(get_field(t, 0x72D, 5, 1), 1);
    ASSERT_TRUE(r.prompt_control);
    EXPECT_FALSE(r.prompt_control->manual_write_visible);
}

TEST_F(BoundChangesTest, FilterToMaildropSetsCapcode2Personal)
{
    BoundChange r = chk_changed(t, 68, true, recorded());
    EXPECT_EQ(recorder.selects, (std::vector<std::pair<int, int>>{{8, 0}}));
    EXPECT_EQ(prompt.messages, (std::vector<std::string>{"Capcode 2 Message Type will be set to Personal!"}));
    EXPECT_EQ(r.capcode2_type_visible, false);

    recorder.selects.clear();
    r = chk_changed(t, 68, false, recorded());
    EXPECT_TRUE(recorder.selects.empty());
    EXPECT_EQ(r.capcode2_type_visible, true);
    capcodes.pair_long[0] = true;
    r = chk_changed(t, 68, false, recorded());
    EXPECT_EQ(r.capcode2_type_visible, false) << "the second row of a Long pair stays hidden";

    // Without a window the list's own handler stores the type.
    TableControls controls(t, prompt);
    controls.cbo_changed(8, 1);
    ASSERT_EQ(get_field(t, 0x38, 1, 1), 1);
    controls.chk_changed(68, true);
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

    BoundChange r = chk_changed(t, 90, true, recorded());
    ASSERT_TRUE(r.menu);
    EXPECT_TRUE(r.menu->outcome.ok());
    EXPECT_EQ(r.menu->boxes, read_menu_boxes(t));
    EXPECT_FALSE(menu_lists(t, alert_type));

    r = chk_changed(t, 90, false, recorded());
    EXPECT_TRUE(menu_lists(t, alert_type));
    EXPECT_TRUE(prompt.messages.empty());
}

}  // namespace
}  // namespace rt593
