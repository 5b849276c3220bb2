#include "settings/alerts_menu.h"
#include "settings/catalogue.h"
#include "settings/music_switches.h"
#include "table/factory.h"

#include "support/scripted_prompt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rt593 {
namespace {

using test::ScriptedPrompt;

struct MusicSwitchesTest : ::testing::Test {
    PagerTable t = build_factory_table();
    ScriptedPrompt prompt;
    int default_tone = 0;

    // What the window shows of the controls around the boxes, by the catalogue's rules.
    Availability shown_as(std::string_view name) const
    {
        return availability(*find_control(name), t, Scene::of(t));
    }
};

TEST_F(MusicSwitchesTest, FactoryState)
{
    EXPECT_TRUE(user_capcode_music_type(t));
    EXPECT_FALSE(always_vibrate(t));
    EXPECT_FALSE(reminder_select_tone(t));
    EXPECT_EQ(shown_as("cboMusicType(0)").enabled, true);
    EXPECT_EQ(shown_as("chkCtl(45)").visible, true);
    EXPECT_EQ(shown_as("cboTone").visible, false);
}

TEST_F(MusicSwitchesTest, UntickingUserMusicRestoresTheDefaultTone)
{
    default_tone = 5;  // "Music 2"
    set_user_capcode_music_type(t, false, default_tone, prompt);
    EXPECT_EQ(get_field(t, 0x33, 5, 1), 1);
    EXPECT_EQ(get_field(t, 0x32, 7, 1), 1);
    EXPECT_EQ(get_field(t, 0x715, 1, 1), 1);
    EXPECT_EQ(get_field(t, 0x715, 3, 1), 1);
    EXPECT_EQ(get_field(t, 0x715, 4, 1), 1);
    EXPECT_EQ(get_field(t, 0x72D, 7, 1), 1);
    EXPECT_EQ(get_field(t, 0x72D, 4, 1), 1);  // music "Manual Write" unticked
    EXPECT_EQ(t[49], 18);
    EXPECT_EQ(shown_as("cboMusicType(0)").enabled, false);
    EXPECT_EQ(shown_as("chkCtl(45)").visible, false);
    EXPECT_EQ(shown_as("chkCtl(47)").visible, false);
    // "Set Alert Type Off" is unticked in the factory table: nothing to say.
    EXPECT_TRUE(prompt.messages.empty());

    // Ticking it again: the default tone list was hidden, so no message either.
    set_user_capcode_music_type(t, true, default_tone, prompt);
    EXPECT_EQ(t[49], 36);
    EXPECT_EQ(get_field(t, 0x32, 7, 1), 0);
    EXPECT_EQ(get_field(t, 0x715, 3, 1), 0);
    EXPECT_TRUE(prompt.messages.empty());
    // The factory table already has the music "Manual Write" unticked, so the round trip
    // gives it back whole.
    EXPECT_EQ(t, build_factory_table());
}

TEST_F(MusicSwitchesTest, AlwaysVibrateTicksSetAlertTypeOff)
{
    set_always_vibrate(t, true, prompt);
    EXPECT_EQ(get_field(t, 0x36, 3, 1), 0);
    EXPECT_EQ(get_field(t, 0x595, 1, 1), 1);
    EXPECT_EQ(get_field(t, 51, 1, 1), 0);  // "Set Alert Type Off" ticked
    EXPECT_TRUE(read_menu_boxes(t)[menu_alert_type_box]);
    EXPECT_EQ(shown_as("chkMenu(6)").enabled, false);
    EXPECT_EQ(shown_as("chkCtl(4)").enabled, false);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0], "Set Alert Type Feature Will Be Disable!");

    // Unticking "User's Capcode Music Type" unticks "Always Vibrate" with its own click.
    prompt.messages.clear();
    default_tone = 0;
    set_user_capcode_music_type(t, false, default_tone, prompt);
    ASSERT_EQ(prompt.messages.size(), 2u);
    EXPECT_EQ(prompt.messages[0], "Default Tones Selection will be Enable");
    EXPECT_EQ(prompt.messages[1], "Set Alert Type Feature Will Be Enable!");
    EXPECT_FALSE(always_vibrate(t));
    EXPECT_EQ(get_field(t, 0x595, 1, 1), 0);
    EXPECT_EQ(t[49], 1);
    EXPECT_EQ(shown_as("cboTone").visible, true);
    EXPECT_EQ(shown_as("chkMenu(6)").enabled, true);

    // With the default tone list shown, ticking it again hides the list and says so.
    prompt.messages.clear();
    set_user_capcode_music_type(t, true, default_tone, prompt);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0], "Default Tones Selection will be Disable");
    EXPECT_EQ(shown_as("cboTone").visible, false);
    EXPECT_EQ(t[49], 36);
}

TEST_F(MusicSwitchesTest, MultipleToneAndReminderRow)
{
    const auto notes = set_multiple_tone(t, true);
    EXPECT_EQ(get_field(t, 0x596, 2, 1), 0);
    EXPECT_EQ(notes[0], "cde0cde0cde0cde0");
    const auto pattern = set_multiple_tone(t, false);
    EXPECT_EQ(pattern[0], "1010101010101010");

    EXPECT_EQ(shown_as("cboMusicType(17)").visible, false);
    EXPECT_EQ(shown_as("txtBeep").visible, true);
    set_reminder_select_tone(t, true);
    EXPECT_EQ(get_field(t, 0x595, 7, 1), 0);
    EXPECT_EQ(shown_as("lblCapMsc(17)").enabled, true);
    EXPECT_EQ(shown_as("cboMusicType(17)").visible, true);
    EXPECT_EQ(shown_as("txtUser(17)").enabled, true);
    EXPECT_EQ(shown_as("txtBeep").visible, false);
}

}  // namespace
}  // namespace rt593
