// The window's rules as `set` and `show` apply them to a table file: the table settled as
// the window loads it, the source prompt boxes the window disables, the controls it hides.
#include "files/table_file.h"
#include "table/factory.h"
#include "table/memory_map.h"
#include "table_cli_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace rt593 {
namespace {

using test::CliRun;

struct SetRules : test::TableCli {};

TEST_F(SetRules, EditsStartFromTheTableAsTheWindowLoadsIt)
{
    PagerTable t = build_factory_table();
    t[mem::alert_volume] = 9;
    t[mem::contrast] = 0;
    ASSERT_TRUE(save_table_file(file, t));
    ASSERT_EQ(set({"lamp=30 sec"}).status, 0) << stderr_text();
    const auto b = bytes();
    EXPECT_EQ(b[1901], 4);
    EXPECT_EQ(b[873], 1);
}

TEST_F(SetRules, SourcePromptBoxesFollowThePromptControlAndTheirSwitch)
{
    // The factory table's prompt control is "Disable".
    EXPECT_EQ(set({"prompt.34=Q"}).status, 1);
    EXPECT_NE(stderr_text().find("\"Disable\""), std::string::npos) << stderr_text();
    EXPECT_EQ(set({"prompt-control=Backward", "source-prompt.2=off", "prompt.34=Q"}).status, 1);
    EXPECT_NE(stderr_text().find("switch is off"), std::string::npos) << stderr_text();
    EXPECT_EQ(set({"prompt-control=Backward", "prompt.34=Q"}).status, 0) << stderr_text();
}

TEST_F(SetRules, ShowMarksWhatTheWindowHides)
{
    // Factory: "Page Count" hides the lamp time, "Reminder Select Tone" off the reminder row.
    std::string shown = run({"show", file.string()}).out;
    EXPECT_NE(shown.find("Lamp time: 10 sec (not shown)"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Reminder Tone Type:  User  1111100110110110 (not shown)"), std::string::npos) << shown;
    ASSERT_EQ(set({"paging-display=Direct", "reminder-select-tone=on"}).status, 0) << stderr_text();
    shown = run({"show", file.string()}).out;
    EXPECT_NE(shown.find("Lamp time: 10 sec\n"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Reminder Tone Type:  User  1111100110110110 (not shown)"), std::string::npos) << shown;
}

TEST_F(SetRules, DiffSpeaksInSettingKeys)
{
    const std::string before = (file.parent_path() / "before.tbl").string();
    ASSERT_EQ(run({"factory", before}).status, 0);
    ASSERT_EQ(set({"capcode.3=1000042", "out-of-range=172", "password=4321"}).status, 0) << stderr_text();
    const std::string out = run({"diff", before, file.string()}).out;
    EXPECT_NE(out.find("capcode.3: 1234567 -> 1000042\n"), std::string::npos) << out;
    EXPECT_NE(out.find("out-of-range: Disable -> 2 Min\n"), std::string::npos) << out;
    EXPECT_NE(out.find("password: changed\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("4321"), std::string::npos) << "a password is never printed";
    EXPECT_EQ(out.find("cell "), std::string::npos) << "every changed cell is one a setting shows";
}

}  // namespace
}  // namespace rt593
