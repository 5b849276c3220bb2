// The prompt and music keys of rt593-cli, end to end: edits made through `set` and read
// back from the saved bytes and from `show`.
#include "settings/prompts.h"
#include "table/factory.h"
#include "table_cli_fixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace rt593 {
namespace {

using test::CliRun;

// An alias of the table fixture that gives the prompt tests their own suite name.
struct PromptsCli : test::TableCli {};

TEST_F(PromptsCli, PromptTextAndAlignment)
{
    // One command sets prompt 1's text, then its alignment, then prompt 14 as eight spaces
    // followed by one letter.
    ASSERT_EQ(set({"prompt.1=ABC", "prompt.1.align=right", "prompt.14=" + std::string(8, ' ') + "Z"}).status, 0);
    const auto b = bytes();
    // The saved table is always 4096 bytes, so fixed offsets can be read directly.
    ASSERT_EQ(b.size(), 4096u);
    EXPECT_EQ(b[276], 0x0F);  // flags of the factory record (0) kept, code 15
    // 6 equals the length of the text stored after it, "   ABC". The same holds for the 9 before
    // "<1234567>" further down.
    EXPECT_EQ(b[277], 6);
    EXPECT_EQ(std::string(b.begin() + 278, b.begin() + 284), "   ABC");
    EXPECT_EQ(b[0x218], 0x4B);  // flags 4 kept, code 11
    const CliRun shown = run({"show", file.string()});
    // `show` pads the right-aligned text to 20 characters: 17 spaces plus "ABC".
    EXPECT_NE(shown.out.find("prompt.1  NO PAGES ------->  \"" + std::string(17, ' ') + "ABC\""), std::string::npos);
    const CliRun json = run({"show", "--json", file.string()});
    EXPECT_NE(json.out.find("\"text\": \"" + std::string(17, ' ') + "ABC\""), std::string::npos);
}

TEST_F(PromptsCli, RefusalsLeaveTheFileAsItWas)
{
    const auto before = bytes();
    // The refused edits are 19 characters of text, a non-ASCII character, a prompt control value
    // refused while the language is unchanged, a two-digit melody, a type for music row 0, and an
    // unknown language.
    for (const std::string& edit : {"prompt.2=" + std::string(19, 'X'), std::string("prompt.2=\u263A"),
                                   std::string("prompt-control=Auto Cap."), std::string("music.1.melody=12"),
                                   std::string("music.0.type=Vibration"), std::string("language=Klingon")}) {
        // A valid edit comes first in each command, so each refusal must throw it away as well.
        const CliRun r = set({"prompt.1=FIRST", edit});
        EXPECT_NE(r.status, 0) << edit;
        EXPECT_EQ(bytes(), before) << edit;
    }
}

TEST_F(PromptsCli, LanguageAndAutoCap)
{
    ASSERT_EQ(set({"language=French"}).status, 0);
    auto b = bytes();
    const auto& french = prompt_set(Language::French);
    // Every one of the prompt_set_size bytes from offset 256 must equal the French set.
    for (int i = 0; i < prompt_set_size; ++i)
        ASSERT_EQ(b[static_cast<std::size_t>(256 + i)], french[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(b[62] & 0x0F, 6);
    EXPECT_EQ(b[58] & 0x0F, 6);
    EXPECT_NE(run({"show", "--json", file.string()}).out.find("\"language\": \"French\""), std::string::npos);

    // Auto Cap. is refused in the test above but accepted here after the language change. Options
    // may come before the file.
    ASSERT_EQ(run({"set", "--yes", file.string(), "prompt-control=Auto Cap."}).status, 0);
    b = bytes();
    EXPECT_EQ(b[0x400] & 0x0F, 6);
    EXPECT_EQ(b[0x401], 9);
    EXPECT_EQ(std::string(b.begin() + 0x402, b.begin() + 0x40B), "<1234567>");
    EXPECT_EQ((b[0x32] >> 4) & 3, 2);
}

TEST_F(PromptsCli, MusicRows)
{
    // Four music edits: types for rows 3 and 17, notes for row 2 and a melody for row 4.
    ASSERT_EQ(set({"music.3.type=Tone 5", "music.17.type=Tone 2", "music.2.notes=CE", "music.4.melody=11"}).status, 0);
    const auto b = bytes();
    EXPECT_EQ(b[0x567], 2);
    EXPECT_EQ(b[0x3C0], 2);
    EXPECT_EQ(b[0x620], 238);
    EXPECT_EQ(b[0x621], 189);
    EXPECT_EQ(b[0x622], 0);
    EXPECT_EQ(b[0x57C], 0xC0);  // single tone is the factory form
    EXPECT_EQ(b[0x57D], 0x00);
    // `show` labels each music row by what it controls: row 3 as capcode 4's music and row 17 as
    // the reminder tone.
    const CliRun shown = run({"show", file.string()});
    EXPECT_NE(shown.out.find("music.3  Cap #4 Music Type:  Tone 5"), std::string::npos);
    EXPECT_NE(shown.out.find("music.17  Reminder Tone Type:  Tone 2"), std::string::npos);
}

}  // namespace
}  // namespace rt593
