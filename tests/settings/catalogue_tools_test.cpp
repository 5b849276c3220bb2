// What the catalogue closes to tools: every control or box the window disables or does
// not offer is refused with a reason, whatever tool asks.
#include "settings/catalogue.h"
#include "settings/music_switches.h"
#include "table/factory.h"
#include "support/param_name.h"
#include "table/memory_map.h"

#include <gtest/gtest.h>

namespace rt593 {
namespace {

TEST(CatalogueRules, EveryRuleThatClosesAControlSaysWhy)
{
    for (const Control& c : catalogue()) {
        for (const Rule& r : c.rules) {
            if (r.what != Rule::What::Visible) {
                EXPECT_NE(r.why, nullptr) << c.name;
            }
        }
    }
}

// The source prompt boxes: the prompt control (0 Forward .. 3 Disable), the box's switch.
struct SourceBox {
    const char* name;
    int prompt_control;
    bool switch_on;
    const char* refusal;  // a part of it; "" when the box is open
};

const SourceBox source_boxes[] = {
    {"forward_switch_on", 0, true, ""},
    {"auto_cap_switch_on", 2, true, ""},
    {"forward_switch_off", 0, false, "switch is off"},
    {"disable_switch_on", 3, true, "\"Disable\""},
    {"disable_switch_off", 3, false, "\"Disable\""},
};

class SourceBoxes : public ::testing::TestWithParam<SourceBox> {};

TEST_P(SourceBoxes, AreClosedAsTheWindowDisablesThem)
{
    const SourceBox& c = GetParam();
    // Capcode 2's box, the group's box and the first and last capcodes' boxes follow one rule.
    for (int box : {33, 34, 48, 49}) {
        PagerTable t = build_factory_table();
        set_field(t, mem::prompt_control, static_cast<std::uint8_t>(c.prompt_control));
        const Control* sw = find_control("chkSource(" + std::to_string(box) + ")");
        ASSERT_NE(sw, nullptr);
        const bool stored = sw->field->kind == FieldKind::chkN ? !c.switch_on : c.switch_on;
        set_field(t, sw->field->field(), stored ? 1 : 0);
        const auto why = refusal("txtPrompt(" + std::to_string(box) + ")", t, Scene::of(t));
        if (std::string_view(c.refusal).empty()) {
            EXPECT_FALSE(why) << box << ": " << why.value_or("");
        } else {
            ASSERT_TRUE(why) << box;
            EXPECT_NE(why->find(c.refusal), std::string::npos) << box << ": " << *why;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(States, SourceBoxes, ::testing::ValuesIn(source_boxes),
                         test::ByName{});

TEST(CatalogueRules, ReminderMelodyFollowsReminderSelectTone)
{
    PagerTable t = build_factory_table();
    set_reminder_select_tone(t, true);
    EXPECT_FALSE(refusal("txtUser(17)", t, Scene::of(t)));
    set_reminder_select_tone(t, false);
    const auto why = refusal("txtUser(17)", t, Scene::of(t));
    ASSERT_TRUE(why);
    EXPECT_NE(why->find("Reminder Select Tone"), std::string::npos) << *why;
}

TEST(CatalogueRules, WhatTheWindowOnlyHidesStaysOpen)
{
    // "Lamp time" is hidden under "Page Count"; tools may still set it.
    PagerTable t = build_factory_table();
    const Control* paging = find_control("cboCtl(0)");
    ASSERT_NE(paging, nullptr);
    set_field(t, paging->field->field(), 0);
    const Control* lamp = find_control("cboLamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(availability(*lamp, t, Scene::of(t)).visible, false);
    EXPECT_FALSE(refusal(*lamp, t, Scene::of(t), 1));
}

}  // namespace
}  // namespace rt593
