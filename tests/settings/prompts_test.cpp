/*
 * Checks how prompt texts are packed into and read back from the pager table. Each record is a
 * header byte, whose low nibble is an offset code and whose high nibble holds flags, then a length
 * byte, then the characters. The fixture rebuilds the factory table and reads records by address.
 * The tests drive the store, align, language and prompt-control functions and compare bytes, the
 * shown text, and refusals that must leave the table untouched. Source prompts for capcodes are
 * covered too: their Long-pair mirroring, their enable bytes, and the prompt-control list whose
 * entries depend on the Multiple Source Prompt bit.
 */
#include "settings/catalogue.h"
#include "settings/prompts.h"
#include "settings/prompts_settings.h"
#include "table/factory.h"
#include "table/memory_map.h"

#include "support/scripted_prompt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rt593 {
namespace {

using test::ScriptedPrompt;

// Every pair is left false, so no source box is ever copied into its partner.
constexpr LongPairs all_short{};

// Each test starts from a freshly built factory table, so writes in one test never reach another.
struct PromptsTest : ::testing::Test {
    PagerTable t = build_factory_table();

    // Low nibble of the record's header byte is the offset code; the high nibble holds flags that
    // storing keeps.
    int code(int address) const { return t[address] & 0x0F; }
    int length(int address) const { return t[address + 1]; }
    // Reads exactly as many text bytes as the length byte says, starting after that byte.
    std::string chars(int address) const { return t.text_at(address + 2, t[address + 1]); }
    // What the window shows of a control of the page, by the catalogue's rules.
    Availability shown_as(std::string_view name) const { return availability(*find_control(name), t, Scene::of(t)); }
};

// ---- Offset codes

struct CodeCase {
    const char* what;
    // Index of the prompt box, looked up in the catalogue for its record address.
    int box;
    std::string text;
    // Expected low nibble of the header after storing.
    int code;
    std::string stored;  // bytes after the length
    std::string shown;   // what the box shows again
};

// The offset code counts leading spaces from a base that depends on the box kind: plain boxes and
// the logo store spaces + 1, icon boxes spaces + 3, source boxes the spaces alone, all capped at
// 15. Spaces the cap cannot hold stay in the text, so 17 spaces before ABC store code 15 and "
// ABC". Trailing spaces are dropped. An icon of three blanks gives 3 + 3 = 6, and its single
// stored space makes the shown text four spaces.
TEST_F(PromptsTest, OffsetCodesByKind)
{
    const std::string s17(17, ' ');
    const CodeCase cases[] = {
        {"empty plain", 1, "", 1, " ", " "},
        {"plain no spaces", 1, "HELLO", 1, "HELLO", "HELLO"},
        {"plain two spaces", 1, "  HELLO  ", 3, "HELLO", "  HELLO"},
        {"plain right aligned 3 letters", 1, s17 + "ABC", 15, "   ABC", s17 + "ABC"},
        {"plain 14 spaces reach code 15", 2, std::string(14, ' ') + "X", 15, "X", std::string(14, ' ') + "X"},
        {"plain 13 spaces", 2, std::string(13, ' ') + "X", 14, "X", std::string(13, ' ') + "X"},
        {"icon no spaces", 14, "Z", 3, "Z", "Z"},
        {"icon centred one letter", 15, std::string(8, ' ') + "Z", 11, "Z", std::string(8, ' ') + "Z"},
        {"icon 12 spaces", 26, std::string(12, ' ') + "Z", 15, "Z", std::string(12, ' ') + "Z"},
        {"icon 15 spaces", 32, std::string(15, ' ') + "ZZ", 15, "   ZZ", std::string(15, ' ') + "ZZ"},
        {"empty icon with spaces", 50, "   ", 6, " ", "    "},
        {"source no spaces", 33, "<1>", 0, "<1>", "<1>"},
        {"source 9 spaces", 34, std::string(9, ' ') + "<1>", 9, "<1>", std::string(9, ' ') + "<1>"},
        {"source 16 spaces", 40, std::string(16, ' ') + "AB", 15, " AB", std::string(16, ' ') + "AB"},
        {"empty source", 48, "", 0, " ", " "},
        {"logo", 0, "  NORVALE", 3, "NORVALE", "  NORVALE"},
        {"prompt beyond the language area", 72, "QUIET", 1, "QUIET", "QUIET"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Rebuilt per case so that each case starts from the factory record and not from the
        // previous case's text.
        t = build_factory_table();
        const PromptBox* box = find_prompt_box(c.box);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(store_prompt_box(t, c.box, c.text, all_short).ok());
        EXPECT_EQ(code(box->address), c.code);
        EXPECT_EQ(length(box->address), static_cast<int>(c.stored.size()));
        EXPECT_EQ(chars(box->address), c.stored);
        // prompt_text rebuilds the leading spaces from the code and the box kind. An empty plain
        // record therefore shows only the single stored space.
        EXPECT_EQ(prompt_text(t, c.box), c.shown);
    }
}

TEST_F(PromptsTest, EmptyIconPromptIsCodeThree)
{
    // A blank icon prompt has no leading spaces once trimmed of nothing: "" stores code 3.
    ASSERT_TRUE(store_prompt(t, 14, "").ok());
    // 0x218 is box 14's record. Here nothing is trimmed, so the code is the bare icon base of 3,
    // unlike the three-blank case above that gives 6.
    EXPECT_EQ(code(0x218), 3);
    EXPECT_EQ(chars(0x218), " ");
}

TEST_F(PromptsTest, FlagNibbleIsCarried)
{
    // Record 2 (0x128) is 0x45 in the factory table: flags 4, code 5.
    ASSERT_EQ(t[0x128], 0x45);
    // UP has no leading spaces, so the code becomes 1 while flag nibble 4 stays: 0x45 becomes
    // 0x41.
    ASSERT_TRUE(store_prompt(t, 2, "UP").ok());
    EXPECT_EQ(t[0x128], 0x41);
    t[0x128] = 0xA0;
    // Three leading spaces in plain box 2 give code 4, joined to flag nibble 0xA: 0xA4.
    ASSERT_TRUE(store_prompt(t, 2, "   UP").ok());
    EXPECT_EQ(t[0x128], 0xA4);
}

TEST_F(PromptsTest, BytesPastTheTextStay)
{
    // Only the header and the new characters are written.
    const PagerTable before = t;
    // Box 1's record starts at 0x114. "AB" needs the two header bytes plus two characters, 0x114
    // to 0x117.
    ASSERT_TRUE(store_prompt(t, 1, "AB").ok());
    // The unused tail of the 20-byte record keeps its old characters rather than being cleared.
    for (int a = 0x114 + 4; a < 0x114 + 20; ++a)
        EXPECT_EQ(t[a], before[a]) << a;
    // Nothing outside those four bytes may change anywhere in the table.
    for (int a = 0; a < tbl_size; ++a) {
        if (a < 0x114 || a >= 0x114 + 4) {
            ASSERT_EQ(t[a], before[a]) << a;
        }
    }
}

// ---- Refusals

TEST_F(PromptsTest, MoreThan18CharactersAreRefused)
{
    const PagerTable before = t;
    // The limit counts stored characters after leading spaces are taken off, so leading spaces
    // never count but trailing ones do.
    const std::string cases[] = {
        std::string(19, 'X'),
        "  " + std::string(19, 'X'),
        std::string(18, 'X') + " ",  // trailing spaces count
    };
    for (const auto& text : cases) {
        // One plain, one icon and one source box: the limit is the same for each kind.
        for (int box : {1, 14, 33}) {
            const Outcome o = store_prompt_box(t, box, text, all_short);
            EXPECT_EQ(o.status, Outcome::Status::Refused);
            EXPECT_EQ(o.message, "Can not exceed 18 characters exclude left space!");
            // A refusal writes nothing.
            EXPECT_EQ(t, before);
        }
    }
    // Two leading spaces become code 3, and 18 letters fill the length byte exactly: the longest
    // text accepted.
    ASSERT_TRUE(store_prompt(t, 1, "  " + std::string(18, 'X')).ok());
    EXPECT_EQ(code(0x114), 3);
    EXPECT_EQ(length(0x114), 18);
}

TEST_F(PromptsTest, MoreLeadingSpacesThanTheRecordHoldsAreRefused)
{
    // Wider than any box: the extra spaces would run past the 20-byte record.
    const PagerTable before = t;
    // A plain code stops at 15, which holds 14 spaces, so 16 of the 30 spaces would stay in the
    // text, giving 26 stored characters.
    const Outcome o = store_prompt(t, 1, std::string(30, ' ') + "ABCDEFGHIJ");
    EXPECT_FALSE(o.ok());
    EXPECT_EQ(t, before);
}

TEST_F(PromptsTest, CharactersOutsideTheCodePageAreRefused)
{
    const PagerTable before = t;
    // This character has no byte in the table's code page; the refusal message names its code
    // point.
    const Outcome o = store_prompt(t, 1, "HI \u263A");
    EXPECT_FALSE(o.ok());
    EXPECT_NE(o.message.find("U+263A"), std::string::npos);
    EXPECT_EQ(t, before);

    // € and É do have single bytes, 0x80 and 0xC9. Each is stored as one byte and decoded back to
    // UTF-8 when shown.
    ASSERT_TRUE(store_prompt(t, 1, "5 \u20AC \u00C9T\u00C9").ok());
    EXPECT_EQ(chars(0x114), "5 \x80 \xC9T\xC9");
    EXPECT_EQ(prompt_text(t, 1), "5 \u20AC \u00C9T\u00C9");
}

TEST_F(PromptsTest, UnknownBoxesAreRefused)
{
    const PagerTable before = t;
    // store_prompt takes only non-source boxes, and Source_Data takes only source boxes.
    EXPECT_FALSE(store_prompt(t, 40, "X").ok());  // a source box
    EXPECT_FALSE(Source_Data(t, 1, "X").ok());    // a main box
    // Index 60 is refused by the general entry point as well.
    EXPECT_FALSE(store_prompt_box(t, 60, "X", all_short).ok());
    EXPECT_EQ(t, before);
}

// ---- Showing

TEST_F(PromptsTest, FactoryPromptsShowTheirTexts)
{
    // Factory plain, icon and source records, shown with their spaces rebuilt from the codes.
    EXPECT_EQ(prompt_text(t, 0), "    TALVOR  ");
    EXPECT_EQ(prompt_text(t, 14), "SLEEP");
    EXPECT_EQ(prompt_text(t, 29), "    SET CAPCODE");
    EXPECT_EQ(prompt_text(t, 68), "      CHARGING");
    EXPECT_EQ(prompt_text(t, 33), "        < 1 >");
    EXPECT_EQ(prompt_text(t, 49), "       <Group>");
    // read_prompt lists every box, but not in index order: after box 72 at position 40 come the
    // source boxes 33 to 49.
    const auto all = read_prompt(t);
    ASSERT_EQ(all.size(), 58u);
    EXPECT_EQ(all.front().index, 0);
    EXPECT_EQ(all[40].index, 72);
    EXPECT_EQ(all[41].index, 33);
    EXPECT_EQ(all.back().index, 49);
}

TEST_F(PromptsTest, OddRecordsShowSafely)
{
    // Icon codes 1 and 2 show no spaces; an erased record shows at most 18 characters.
    t[0x218] = 0x41;
    EXPECT_EQ(prompt_text(t, 14), "SLEEP");
    t[0x22C] = 0x02;
    EXPECT_EQ(prompt_text(t, 15), "VIBRATE");
    // Box 32's record at 0x5D6 is filled with 0xFF. Code 15 gives 15 − 3 = 12 spaces, the length
    // 255 is cut to 18, and each 0xFF byte decodes to U+00FF.
    for (int a = 0x5D6; a < 0x5D6 + 20; ++a)
        t[a] = 0xFF;
    std::string erased(12, ' ');
    for (int i = 0; i < 18; ++i)
        erased += "\u00FF";
    EXPECT_EQ(prompt_text(t, 32), erased);
}

TEST_F(PromptsTest, WidthsFollowTheBoxesAndTheLogoFont)
{
    // Widths by kind are plain 20, icon 18 and source 21. The logo box's width follows the logo
    // font and is 15 for the factory font.
    EXPECT_EQ(prompt_width(t, 1), 20);
    EXPECT_EQ(prompt_width(t, 14), 18);
    EXPECT_EQ(prompt_width(t, 40), 21);
    EXPECT_EQ(prompt_width(t, 0), 15);
    // Entry 1 of the font list is stored as 2 in the low nibble of 0x3F and widens the logo to 20.
    choose_logo_font(t, 1);
    EXPECT_EQ(t[0x3F] & 0x0F, 2);
    EXPECT_EQ(prompt_width(t, 0), 20);
    EXPECT_EQ(read_logo_font(t), 1);
    // A nibble that no entry maps to reads as no font, and the logo width falls back to 15.
    t[0x3F] = 0x05;
    EXPECT_EQ(read_logo_font(t), std::nullopt);
    EXPECT_EQ(prompt_width(t, 0), 15);
    choose_logo_font(t, 0);
    EXPECT_EQ(t[0x3F], 0x00);
}

TEST(PromptBoxes, ListIsComplete)
{
    // The indices run up to 72 but only 58 boxes exist, matching read_prompt. find_prompt_box must
    // return the list's own element, as the address comparison checks.
    const auto boxes = prompt_boxes();
    EXPECT_EQ(boxes.size(), 58u);
    for (const auto& b : boxes) {
        EXPECT_EQ(find_prompt_box(b.index), &b);
        EXPECT_FALSE(b.caption.empty());
    }
    EXPECT_EQ(find_prompt_box(13)->caption, "TONY ONLY ------>");
    EXPECT_EQ(find_prompt_box(71)->address, 0x799);
    // Consecutive source boxes 48 and 49 lie 20 bytes apart, one record each.
    EXPECT_EQ(find_prompt_box(48)->address, 0x52C);
    EXPECT_EQ(find_prompt_box(49)->address, 0x540);
    EXPECT_TRUE(find_prompt_box(68)->hidden);
    EXPECT_EQ(find_prompt_box(53), nullptr);
}

// ---- Alignment

TEST(AlignText, LeftCenterRight)
{
    struct Case {
        std::string text;
        int width;
        Align align;
        std::string out;
    };
    // Left trims both ends. Center pads only the left, with half the spare width rounded down: (20
    // − 3)/2 = 8. Right pads the whole spare width. Text wider than the width comes back
    // unchanged, and widths count characters, so ÉTÉ takes 3 of 5.
    const Case cases[] = {
        {"  ABC  ", 20, Align::Left, "ABC"},
        {"ABC", 20, Align::Center, std::string(8, ' ') + "ABC"},
        {"ABC", 20, Align::Right, std::string(17, ' ') + "ABC"},
        {"Z", 18, Align::Center, std::string(8, ' ') + "Z"},
        {"<1>", 21, Align::Center, std::string(9, ' ') + "<1>"},
        {"", 20, Align::Center, std::string(10, ' ')},
        {std::string(18, 'W'), 15, Align::Center, std::string(18, 'W')},
        {std::string(18, 'W'), 15, Align::Right, std::string(18, 'W')},
        {"\u00C9T\u00C9", 5, Align::Right, "  \u00C9T\u00C9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(align_text(c.text, c.width, c.align), c.out) << c.text;
}

TEST_F(PromptsTest, AlignmentStoresTheBox)
{
    // Right in plain box 1 needs 17 spaces, of which code 15 holds 14, so 3 spaces plus ABC are
    // stored: length 6.
    ASSERT_TRUE(align_prompt(t, 1, "ABC", Align::Right, all_short).ok());
    EXPECT_EQ(code(0x114), 15);
    EXPECT_EQ(length(0x114), 6);
    EXPECT_EQ(prompt_text(t, 1), std::string(17, ' ') + "ABC");

    // (15 − 4)/2 = 5 spaces.
    ASSERT_TRUE(align_prompt(t, 0, "LOGO", Align::Center, all_short).ok());  // 15 wide
    EXPECT_EQ(prompt_text(t, 0), std::string(5, ' ') + "LOGO");
    choose_logo_font(t, 1);
    // The shown text with its five spaces is re-aligned after the font change. The spaces are
    // dropped first, giving (20 − 4)/2 = 8.
    ASSERT_TRUE(align_prompt(t, 0, prompt_text(t, 0), Align::Center, all_short).ok());
    EXPECT_EQ(prompt_text(t, 0), std::string(8, ' ') + "LOGO");

    // Leading spaces are dropped before centring, (21 − 3)/2 = 9, and a source code equals its
    // space count.
    ASSERT_TRUE(align_prompt(t, 33, "  <1>", Align::Center, all_short).ok());
    EXPECT_EQ(code(0x400), 9);
}

// ---- Source prompts and Long pairs

TEST_F(PromptsTest, LongPairFirstSourcePromptIsMirrored)
{
    // As used here, pair n covers capcodes 2n + 1 and 2n + 2, whose source boxes are 33 + 2n and
    // 34 + 2n.
    LongPairs pairs{};
    pairs[1] = true;  // capcodes 3 and 4
    // Storing in the first box of a Long pair writes the same text into the second box.
    ASSERT_TRUE(store_source_prompt(t, 35, "  OFFICE", pairs).ok());
    EXPECT_EQ(prompt_text(t, 35), "  OFFICE");
    EXPECT_EQ(prompt_text(t, 36), "  OFFICE");
    // The second box is not copied back.
    ASSERT_TRUE(store_source_prompt(t, 36, "HOME", pairs).ok());
    EXPECT_EQ(prompt_text(t, 35), "  OFFICE");
    EXPECT_EQ(prompt_text(t, 36), "HOME");
    // Short pairs are independent.
    ASSERT_TRUE(store_source_prompt(t, 37, "DESK", pairs).ok());
    // Box 38 belongs to pair 2, which is short here, so it keeps its factory text.
    EXPECT_EQ(prompt_text(t, 38), "        < 6 >");
}

TEST_F(PromptsTest, RefusedSourcePromptCopiesNothing)
{
    LongPairs pairs{};
    pairs[0] = true;
    const PagerTable before = t;
    // 19 letters exceed the limit, so neither box 33 nor its Long partner 34 is written.
    EXPECT_FALSE(store_source_prompt(t, 33, std::string(19, 'Q'), pairs).ok());
    EXPECT_EQ(t, before);
}

TEST_F(PromptsTest, PairBecomingLongCopiesPromptAndEnable)
{
    LongPairs pairs{};
    pairs[2] = true;  // capcodes 5 and 6
    ASSERT_TRUE(store_source_prompt(t, 37, " LAB", all_short).ok());
    // Enable index 4 is capcode 5. With all pairs short only its byte is cleared, and index 5
    // stays 1.
    set_source_prompt_enable(t, 4, false, all_short);
    ASSERT_EQ(t[mem::source_prompt_enables.at + 5], 1);
    // Turning pair 2 Long copies the first box's prompt and enable byte into the second.
    source_prompt_pair_long(t, 2, pairs);
    EXPECT_EQ(prompt_text(t, 38), " LAB");
    EXPECT_EQ(t[mem::source_prompt_enables.at + 5], 0);
}

TEST_F(PromptsTest, CapcodePromptIsCentredIn21)
{
    // The capcode is wrapped in angle brackets and centred in 21: "<1234567>" is 9 wide, and (21 −
    // 9)/2 = 6.
    EXPECT_EQ(capcode_prompt("1"), std::string(9, ' ') + "<1>");
    EXPECT_EQ(capcode_prompt("1234567"), std::string(6, ' ') + "<1234567>");
    EXPECT_EQ(capcode_prompt("0002101249"), std::string(4, ' ') + "<0002101249>");
    // Capcode 0 is source box 33 at 0x400. The 9 centring spaces become code 9, and only "<1>" is
    // stored.
    ASSERT_TRUE(store_capcode_prompt(t, 0, "1", all_short).ok());
    EXPECT_EQ(code(0x400), 9);
    EXPECT_EQ(length(0x400), 3);
    EXPECT_EQ(chars(0x400), "<1>");
}

TEST_F(PromptsTest, SourcePromptEnables)
{
    LongPairs pairs{};
    pairs[3] = true;  // capcodes 7 and 8
    set_field(t, mem::prompt_control, 1);  // "Backward"; the factory has "Disable"
    set_source_prompt_enable(t, 6, false, pairs);
    // Enables are one byte per capcode from 0x554. Clearing 6 also clears its Long partner 7.
    EXPECT_EQ(t[0x554 + 6], 0);
    EXPECT_EQ(t[0x554 + 7], 0);
    set_source_prompt_enable(t, 7, true, pairs);  // the second is not copied back
    EXPECT_EQ(t[0x554 + 6], 0);
    EXPECT_EQ(t[0x554 + 7], 1);
    // Index 9 is in short pair 4 and leaves index 8 alone.
    set_source_prompt_enable(t, 9, false, pairs);
    EXPECT_EQ(t[0x554 + 9], 0);
    EXPECT_EQ(t[0x554 + 8], 1);

    SourcePromptStates s = read_SourcePrompt(t);
    EXPECT_FALSE(s.checked[6]);
    EXPECT_TRUE(s.check_enabled[6]);
    // The box of a capcode whose byte is 0 is not enabled, even though its switch is.
    EXPECT_FALSE(s.box_enabled[6]);
    EXPECT_TRUE(s.box_enabled[7]);
    EXPECT_FALSE(s.box_enabled[9]);

    // Group switch: inverted bit 0 of 0x32.
    set_group_prompt_enable(t, true);
    // Entry 16 is the group box. Its switch is stored inverted, so enabling clears the bit.
    EXPECT_EQ(t[0x32] & 1, 0);
    EXPECT_TRUE(read_SourcePrompt(t).box_enabled[16]);
    set_group_prompt_enable(t, false);
    EXPECT_EQ(t[0x32] & 1, 1);
    EXPECT_FALSE(read_SourcePrompt(t).box_enabled[16]);

    // Any non-zero enable byte counts as checked.
    t[0x554] = 2;
    EXPECT_TRUE(read_SourcePrompt(t).box_enabled[0]);

    // "Disable" turns every switch and box off.
    set_field(t, 0x32, 4, 3, 2);
    // 3 has just been put into bits 4 and 5 of 0x32, the Disable mode, so no switch or box may be
    // used.
    s = read_SourcePrompt(t);
    for (int i = 0; i < source_box_count; ++i) {
        EXPECT_FALSE(s.check_enabled[static_cast<std::size_t>(i)]);
        EXPECT_FALSE(s.box_enabled[static_cast<std::size_t>(i)]);
    }
}

// ---- Language

TEST_F(PromptsTest, LanguageCopiesItsSetAndKeepsTheRest)
{
    // Box 29 and source box 33 are edited first, to show that both keep their text through the
    // language change.
    ASSERT_TRUE(store_prompt(t, 29, "CHANGED").ok());
    ASSERT_TRUE(store_source_prompt(t, 33, "MINE", all_short).ok());
    const PagerTable before = t;
    choose_language(t, 2);  // French
    // French is language entry 2 and puts 6 into the low nibbles of bytes 62 and 58, leaving their
    // high nibbles.
    EXPECT_EQ(t[62] & 0x0F, 6);
    EXPECT_EQ(t[58] & 0x0F, 6);
    EXPECT_EQ(t[62] & 0xF0, before[62] & 0xF0);
    EXPECT_EQ(t[58] & 0xF0, before[58] & 0xF0);
    // Only those two bytes and the prompt area 256 to 835 may change.
    for (int a = 0; a < tbl_size; ++a) {
        if (a == 58 || a == 62 || (a >= 256 && a <= 835))
            continue;
        ASSERT_EQ(t[a], before[a]) << a;
    }
    // Records whose text bytes reach past their length come across whole.
    EXPECT_EQ(t.text_at(356 + 2, 18), "EFFACEMENTLETE    ");
    EXPECT_EQ(t.text_at(596 + 2, 18), "EFFACEMENT ?TE ?  ");
    EXPECT_EQ(t.text_at(696 + 2, 18), "REG.VEILLE SET    ");
    EXPECT_EQ(prompt_text(t, 5), "     EFFACEMENT");
    EXPECT_EQ(prompt_text(t, 1), "   PAS DE MESSAGE");
    EXPECT_EQ(prompt_text(t, 29), "CHANGED");
    EXPECT_EQ(prompt_text(t, 33), "MINE");
    EXPECT_EQ(read_language(t), 2);

    for (int entry = 0; entry < 4; ++entry) {
        // Each entry copies its whole set of prompt_set_size bytes to address 256 and reads back
        // as the same entry.
        choose_language(t, entry);
        const auto& set = prompt_set(static_cast<Language>(entry));
        for (int i = 0; i < prompt_set_size; ++i)
            ASSERT_EQ(t[256 + i], set[static_cast<std::size_t>(i)]);
        EXPECT_EQ(read_language(t), entry);
    }
    EXPECT_EQ(lists::languages[1].text, "Spainish");
    set_field(t, 62, 0, 9, 4);
    // A nibble of 9 at byte 62 matches no entry, so no language is read.
    EXPECT_EQ(read_language(t), std::nullopt);
}

// ---- Prompt control

TEST_F(PromptsTest, PromptControlListFollowsMultipleSourcePrompt)
{
    // Factory: bit 3 of 0x596 is 1 (unchecked), so "Forward" is listed.
    PromptControlList l = read_prompt_control(t);
    EXPECT_EQ(l.entries.size(), 4u);
    // Forward is the first of four entries, so each entry's position equals its mode.
    EXPECT_EQ(l.forward_offset, 0);

    // Clearing the bit marks Multiple Source Prompt as checked, which takes Forward out and leaves
    // Backward first.
    set_field(t, mem::multiple_source_prompt, 0);
    set_field(t, mem::prompt_control, 1);
    l = read_prompt_control(t);
    ASSERT_EQ(l.entries.size(), 3u);
    EXPECT_EQ(l.entries[0], "Backward");
    EXPECT_EQ(l.selected_text(), "Backward");
    EXPECT_EQ(l.selection, 0);
    set_field(t, mem::prompt_control, 0);
    // Mode 0 is Forward, which is not listed, so nothing is selected.
    EXPECT_EQ(read_prompt_control(t).selection, -1);
}

TEST_F(PromptsTest, CheckingMultipleSourcePromptMovesForwardToBackward)
{
    ScriptedPrompt ask(false);
    set_field(t, mem::prompt_control, 0);
    // The box's change chooses the list's entry again, through the list's own change.
    TableControls controls(t, ask);
    // Checking the box stores 0 in its inverted field. Since Forward leaves the list, mode 0
    // becomes Backward, with no question asked.
    controls.change("chkCtl(43)", 1);
    EXPECT_EQ(get_field(t, mem::prompt_control), 1);
    EXPECT_EQ(get_field(t, mem::multiple_source_prompt), 0);
    EXPECT_EQ(read_prompt_control(t).selected_text(), "Backward");
    EXPECT_TRUE(ask.questions.empty());

    // Unchecking lists Forward again but keeps mode 1.
    controls.change("chkCtl(43)", 0);
    EXPECT_EQ(get_field(t, mem::prompt_control), 1);
    EXPECT_EQ(read_prompt_control(t).entries.size(), 4u);
    EXPECT_EQ(read_prompt_control(t).selected_text(), "Backward");
}

TEST_F(PromptsTest, AutoCapNoRestoresTheMode)
{
    ScriptedPrompt ask(false);
    set_field(t, mem::prompt_control, 1);
    const PagerTable before = t;
    const std::vector<std::string> caps(16, "1234567");
    // Position 2 of the four-entry list is Auto Cap., which asks before it loads anything.
    const PromptControlResult r = choose_prompt_control(t, 2, caps, all_short, ask);
    ASSERT_EQ(ask.questions.size(), 1u);
    EXPECT_EQ(ask.questions[0], "The setting will load capcodes as prompts ! \nAre you sure load capcodes ?");
    // Answering no leaves the table as it was and the list on Backward.
    EXPECT_EQ(r.outcome.status, Outcome::Status::Unchanged);
    EXPECT_EQ(r.list.selected_text(), "Backward");
    EXPECT_EQ(t, before);
}

TEST_F(PromptsTest, AutoCapYesLoadsCapcodePrompts)
{
    ScriptedPrompt ask(true);
    std::vector<std::string> caps;
    for (int i = 1; i <= 16; ++i)
        caps.push_back(std::to_string(1000000 + i));
    // Index 2 is the first capcode of Long pair 1. Index 3's own capcode is not used, because its
    // box mirrors index 2.
    caps[2] = "0002101249";
    caps[3] = "9999999";  // hidden second box of the Long pair
    LongPairs pairs{};
    pairs[1] = true;
    const PromptControlResult r = choose_prompt_control(t, 2, caps, pairs, ask);
    EXPECT_EQ(r.outcome.status, Outcome::Status::Stored);
    EXPECT_EQ(get_field(t, mem::prompt_control), 2);
    EXPECT_EQ(prompt_text(t, 33), std::string(6, ' ') + "<1000001>");
    // The 9-wide capcode text centred in 21 gives 6 spaces, stored as source code 6.
    EXPECT_EQ(t[0x400] & 0x0F, 6);
    EXPECT_EQ(prompt_text(t, 35), std::string(4, ' ') + "<0002101249>");
    EXPECT_EQ(prompt_text(t, 36), std::string(4, ' ') + "<0002101249>");
    EXPECT_EQ(prompt_text(t, 48), std::string(6, ' ') + "<1000016>");
    // The group box 49 is not a capcode box and keeps its factory text.
    EXPECT_EQ(prompt_text(t, 49), "       <Group>");
    EXPECT_EQ(shown_as("chkCtl(46)").visible, true);
}

TEST_F(PromptsTest, DisableHidesManualWriteAndSetsItsBit)
{
    ScriptedPrompt ask(true);
    set_field(t, mem::source_manual_write, 0);
    const std::vector<std::string> caps(16, "1");
    // Position 3 is Disable. It asks nothing, sets the manual-write field to 1, hides chkCtl(46)
    // and disables the source switches.
    choose_prompt_control(t, 3, caps, all_short, ask);
    EXPECT_EQ(get_field(t, mem::prompt_control), 3);
    EXPECT_EQ(shown_as("chkCtl(46)").visible, false);
    EXPECT_EQ(get_field(t, mem::source_manual_write), 1);
    EXPECT_EQ(shown_as("chkSource(33)").enabled, false);
    EXPECT_TRUE(ask.questions.empty());

    // Going back to Backward shows and enables them again.
    choose_prompt_control(t, 1, caps, all_short, ask);
    EXPECT_EQ(shown_as("chkCtl(46)").visible, true);
    EXPECT_EQ(shown_as("chkSource(33)").enabled, true);

    // With "Forward" gone, list positions are one lower.
    set_field(t, mem::multiple_source_prompt, 0);
    // With Forward gone, position 2 is Disable (mode 3), and position 3 lies beyond the list and
    // is refused.
    choose_prompt_control(t, 2, caps, all_short, ask);
    EXPECT_EQ(get_field(t, mem::prompt_control), 3);
    EXPECT_FALSE(choose_prompt_control(t, 3, caps, all_short, ask).outcome.ok());
}

}  // namespace
}  // namespace rt593
