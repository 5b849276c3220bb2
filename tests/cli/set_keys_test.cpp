// One control, one behaviour, whatever key of `rt593-cli set` names it; and one set of
// window controls for all the edits of one command.
#include "files/table_file.h"
#include "files/temp_dir.h"
#include "support/param_name.h"
#include "support/run_program.h"
#include "table/factory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace rt593 {
namespace {

namespace fs = std::filesystem;

const fs::path cli = fs::path(RT593_BIN_DIR) / "rt593-cli";

using test::read_text;

class SetKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs::exists(cli)) << "rt593-cli is not built";
        ASSERT_TRUE(save_table_file(file.string(), build_factory_table()));
    }
    test::ProgramRun set(std::vector<std::string> edits)
    {
        edits.insert(edits.begin(), {"set", file.string(), "--yes"});
        return test::run_program(cli, edits);
    }
    // The line of `show` that starts with `start`, e.g. "source-prompt.1..16".
    std::string shown_line(const std::string& start)
    {
        const std::string out = test::run_program(cli, {"show", file.string()}).out;
        const auto at = out.find(start);
        return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
    }

    test::TempDir dir;
    fs::path file = dir / "pager.tbl";
};

// ---- the second capcode of a Long pair

struct SecondSlotKey {
    const char* name;
    const char* edit;
};

void PrintTo(const SecondSlotKey& k, std::ostream* os) { *os << k.name; }

class SecondOfLongPair : public SetKeys, public ::testing::WithParamInterface<SecondSlotKey> {};

TEST_P(SecondOfLongPair, IsRefusedNamingThePairAndTheFileStaysAsItWas)
{
    // Pair 1 (capcodes 1 and 2) Long; the source prompts and the music lists usable.
    ASSERT_EQ(set({"length.1=long", "prompt-control=Backward", "user-s-capcode-music-type=on"}).status, 0);
    const std::string before = read_text(file);
    const test::ProgramRun r = set({GetParam().edit});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("capcode 2 is the second half of the long capcode 1"), std::string::npos) << r.err;
    EXPECT_EQ(read_text(file), before);
}

const SecondSlotKey second_slot_keys[] = {
    {"source_switch_by_name", "chkSource(34)=off"},
    {"source_switch_by_caption", "capcode-2=off"},
    {"source_switch_by_family", "source-prompt.2=off"},
    {"source_prompt_text", "prompt.34=<Ward 2>"},
    {"music_type_by_family", "music.1.type=Tone 3"},
    {"music_type_by_name", "cboMusicType(1)=Tone 3"},
    {"melody", "music.1.melody=1100"},
    {"pattern", "music.1.pattern=1100"},
    {"notes", "music.1.notes=abc"},
    {"priority", "priority.2=on"},
    {"type", "type.2=Group"},
    {"mail_alert", "mail-alert.2=16 sec"},
};

INSTANTIATE_TEST_SUITE_P(Keys, SecondOfLongPair, ::testing::ValuesIn(second_slot_keys), test::ByName{});

TEST_F(SetKeys, TheSecondCapcodeOfAShortPairIsEditedAsBefore)
{
    ASSERT_EQ(set({"prompt-control=Backward", "user-s-capcode-music-type=on"}).status, 0);
    for (const char* edit : {"prompt.34=<Ward 2>", "chkSource(34)=off", "music.1.type=Tone 3", "music.1.pattern=1100"})
        EXPECT_EQ(set({edit}).status, 0) << edit;
}

// ---- every key of the first capcode's source prompt switch

class SourceSwitchKeys : public SetKeys, public ::testing::WithParamInterface<const char*> {};

TEST_P(SourceSwitchKeys, SwitchTheSecondCapcodeOfALongPairToo)
{
    ASSERT_EQ(set({"length.1=long", "prompt-control=Backward", "chkSource(33)=off"}).status, 0);
    ASSERT_EQ(shown_line("source-prompt.1..16"), "source-prompt.1..16  0011111111111111");
    const test::ProgramRun r = set({std::string(GetParam()) + "=on"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(shown_line("source-prompt.1..16"), "source-prompt.1..16  1111111111111111");
}

INSTANTIATE_TEST_SUITE_P(Keys, SourceSwitchKeys, ::testing::Values("chkSource(33)", "capcode-1", "source-prompt.1"),
                         [](const auto& key) { return test::param_name(key.param); });

// ---- one window for the whole command

TEST_F(SetKeys, TheAlertTypeChosenEarlierInTheCommandComesBackWhenUserMusicIsUnticked)
{
    // The window remembers the alert type chosen last; unticking "User's Capcode Music Type"
    // chooses it again, even after ticking it stored the user music code in between.
    const test::ProgramRun r = set({"user-s-capcode-music-type=off", "default-alert-type=Music 3",
                                    "user-s-capcode-music-type=on", "user-s-capcode-music-type=off"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(shown_line("Default alert type"), "Default alert type: Music 3 (not shown)");
}

TEST_F(SetKeys, APairMadeLongEarlierInTheCommandHoldsForTheEditsAfterIt)
{
    // Capcode 2 is part of the Long pair from the moment the pair is switched.
    const test::ProgramRun r = set({"prompt-control=Backward", "length.1=long", "source-prompt.2=off"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("capcode 2 is the second half of the long capcode 1"), std::string::npos) << r.err;
    // And a long capcode typed after the switch lands in the pair.
    ASSERT_EQ(set({"length.2=long", "capcode.3=2101249", "enable.3=on"}).status, 0);
    EXPECT_NE(shown_line("Cap #03").find("0002101249 long, enabled"), std::string::npos) << shown_line("Cap #03");
}

}  // namespace
}  // namespace rt593
