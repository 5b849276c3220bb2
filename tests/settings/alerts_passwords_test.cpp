/*
 * Tests how the pager table stores and reads back the manual write password, the six-character
 * read/write password and the three filter words. Each store call returns an Outcome, and the
 * tests check its status, message and icon. Every refusal is checked to leave the table byte for
 * byte as it was, by comparing it with a copy taken before the call. The readers read_pass,
 * read_pass1, filter_word and read_Prio_Word are checked to give back what the store functions
 * wrote, including when the table holds erased or oversized bytes.
 */
#include "settings/alerts_filters.h"
#include "settings/alerts_passwords.h"
#include "table/factory.h"

#include <gtest/gtest.h>

#include <vector>

namespace rt593 {
namespace {

// The four manual password cells in address order; the stored digits sit lowest digit first.
std::vector<int> manual_cells(const PagerTable& t)
{
    return {t[876], t[877], t[878], t[879]};
}

TEST(ManualWritePassword, DigitsAreStoredRightAligned)
{
    struct Case {
        std::string_view text;
        std::vector<int> cells;  // 876, 877, 878, 879
        std::string_view shown;
    };
    // Worked case: "12" puts 2 at 876 and 1 at 877, fills 878 and 879 with 0, and reads back as
    // "0012". The " 12 " case shows that surrounding spaces are ignored.
    for (const Case& c : {Case{"12", {2, 1, 0, 0}, "0012"}, Case{"1234", {4, 3, 2, 1}, "1234"},
                          Case{"7", {7, 0, 0, 0}, "0007"}, Case{"0000", {0, 0, 0, 0}, "0000"},
                          Case{"9999", {9, 9, 9, 9}, "9999"}, Case{" 12 ", {2, 1, 0, 0}, "0012"}}) {
        // A fresh table for each case, so no case sees the bytes of the one before.
        PagerTable t = build_factory_table();
        const Outcome o = store_pass(t, c.text);
        ASSERT_EQ(o.status, Outcome::Status::Stored) << c.text << ": " << o.message;
        EXPECT_EQ(manual_cells(t), c.cells) << c.text;
        EXPECT_EQ(read_pass(t), c.shown) << c.text;
    }
}

TEST(ManualWritePassword, RefusalsLeaveTheTableAlone)
{
    struct Case {
        std::string_view text;
        std::string_view message;
    };
    constexpr std::string_view numeric = "Please insert a decimal numeric!";
    constexpr std::string_view range = "Please insert a number between 0000 to 9999";
    // Each form's message is fixed case by case: "-1", "12345" and "1e10" get the range message,
    // while "+12", "1.5", "1e3" and "-0" count as not numeric.
    for (const Case& c : {Case{"12a", numeric}, Case{"a", numeric}, Case{"-1", range}, Case{"12345", range},
                          Case{"1e10", range}, Case{"1.5", numeric}, Case{"+12", numeric}, Case{"1e3", numeric},
                          Case{"-0", numeric}}) {
        PagerTable t = build_factory_table();
        // A known password is stored first, so each refusal can be shown to leave it readable.
        ASSERT_TRUE(store_pass(t, "4321").ok());
        const PagerTable before = t;
        const Outcome o = store_pass(t, c.text);
        EXPECT_EQ(o.status, Outcome::Status::Refused) << c.text;
        EXPECT_EQ(o.message, c.message) << c.text;
        EXPECT_EQ(o.icon, Icon::Exclamation) << c.text;
        EXPECT_EQ(t, before) << c.text;
        EXPECT_EQ(read_pass(t), "4321");
    }
}

TEST(ManualWritePassword, EmptyBoxStoresNothing)
{
    PagerTable t = build_factory_table();
    const PagerTable before = t;
    // An empty box yields Unchanged rather than Stored or Refused, and no byte is written.
    EXPECT_EQ(store_pass(t, "").status, Outcome::Status::Unchanged);
    EXPECT_EQ(t, before);
}

TEST(ManualWritePassword, ForeignBytesShowTheirDecimalText)
{
    PagerTable t;  // erased
    // Each of the four cells holds 255 and is shown as its decimal text, with the four joined and
    // no separator.
    EXPECT_EQ(read_pass(t), "255255255255");
}

TEST(RwPassword, SixCharactersAreStoredAsTheyAre)
{
    PagerTable t = build_factory_table();
    ASSERT_TRUE(store_pass1(t, "abcde ").ok());
    EXPECT_EQ(t.text_at(951, 6), "abcde ") << "the trailing space is the sixth character";
    // 957 is the first cell past the six that start at 951, and it keeps its factory 255.
    EXPECT_EQ(t[957], 255) << "nothing past the six bytes";

    // The first and the last character a pager password may hold.
    ASSERT_TRUE(store_pass1(t, " !09Z~").ok());
    EXPECT_EQ(t.text_at(951, 6), " !09Z~");
    EXPECT_EQ(read_pass1(t).text, " !09Z~");
}

TEST(RwPassword, OtherLengthsAreRefused)
{
    PagerTable t = build_factory_table();
    ASSERT_TRUE(store_pass1(t, "secret").ok());
    const PagerTable before = t;
    // Texts that are empty, shorter or longer all get the same refusal, with no icon.
    for (std::string_view text : {"", "abc", "abcdefg", "12345", "abcd\xC3\xA9"}) {
        const Outcome o = store_pass1(t, text);
        EXPECT_EQ(o.status, Outcome::Status::Refused) << text;
        EXPECT_EQ(o.message, "Please input 6 Charcter!");
        EXPECT_EQ(o.icon, Icon::None);
    }
    EXPECT_EQ(t, before);
}

// The pager asks for no password when one of its six bytes is below 32 or above 127: a
// password with such a character would protect nothing, so it is not taken.
TEST(RwPassword, CharactersThePagerReadsAsNoPasswordAreRefused)
{
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"an accented letter", "abcd\xC3\xA9" "1"},
        {"letters of the code page", "\xC3\x84\xC3\x96\xC3\x9C\xC3\xA4\xC3\xB6\xE2\x82\xAC"},  // ÄÖÜäö€
        {"a character beyond the code page", "ab\xE2\x98\xBA" "def"},                        // ☺
        {"a control character", std::string("abc\x01" "ef")},
        {"a tab", "abc\tef"},
        {"a line break", "abc\nef"},
        {"DEL, which no box can take", "abc\x7F" "ef"},
        {"a byte that is no UTF-8", "abcd\xE9" "1"},
    };
    PagerTable t = build_factory_table();
    ASSERT_TRUE(store_pass1(t, "secret").ok());
    const PagerTable before = t;
    // Every kind of character gets the same message and the Exclamation icon, and no byte is
    // written.
    for (const Case& c : cases) {
        const Outcome o = store_pass1(t, c.text);
        EXPECT_EQ(o.status, Outcome::Status::Refused) << c.what;
        EXPECT_EQ(o.message, msg_rw_password_characters) << c.what;
        EXPECT_EQ(o.icon, Icon::Exclamation) << c.what;
        EXPECT_EQ(t, before) << c.what;
    }
    // The message says what a password may hold, and never repeats what was typed.
    EXPECT_NE(std::string(msg_rw_password_characters).find("printable ASCII"), std::string::npos);
    EXPECT_NE(std::string(msg_rw_password_characters).find("~"), std::string::npos);
    EXPECT_EQ(std::string(msg_rw_password_characters).find("\xC3"), std::string::npos);
}

TEST(RwPassword, MaskedUnlessThePagerHasNone)
{
    PagerTable t = build_factory_table();
    ASSERT_TRUE(store_pass1(t, "731946").ok());
    // Of the two passwords, only "123456" reads back masked; its text is still kept, while shown()
    // gives six stars.
    RwPasswordView v = read_pass1(t);
    EXPECT_FALSE(v.masked);
    EXPECT_EQ(v.shown(), "731946");

    ASSERT_TRUE(store_pass1(t, "123456").ok());
    v = read_pass1(t);
    EXPECT_TRUE(v.masked);
    EXPECT_EQ(v.text, "123456");
    EXPECT_EQ(v.shown(), "******");
}

TEST(FilterWords, AmpersandAndBarCanNotStartAWord)
{
    // The check looks at the text typed so far: with none, both characters are refused, while
    // after "x" they are allowed.
    EXPECT_FALSE(filter_key_allowed("", U'&'));
    EXPECT_FALSE(filter_key_allowed("", U'|'));
    EXPECT_TRUE(filter_key_allowed("", U'x'));
    EXPECT_TRUE(filter_key_allowed("x", U'&'));
    EXPECT_TRUE(filter_key_allowed("x", U'|'));

    PagerTable t = build_factory_table();
    const PagerTable before = t;
    // store_filter_word holds whole words to the same rule, and none of these refusals writes a
    // byte.
    for (std::string_view bad : {"&x", "|x", "&"}) {
        EXPECT_EQ(store_filter_word(t, 0, bad).status, Outcome::Status::Refused) << bad;
    }
    EXPECT_EQ(t, before);
    EXPECT_TRUE(store_filter_word(t, 0, "x&").ok());
    EXPECT_TRUE(store_filter_word(t, 1, "a|b").ok());
}

TEST(FilterWords, StoredAtTheirCellsLeavingTheRest)
{
    struct Case {
        int w;
        int length_at;
        int chars_at;
    };
    // Each word has its own length byte and first character cell: 1858/1859 for word 0, 2048/2050
    // for word 1 and 2049/2070 for word 2.
    for (const Case& c : {Case{0, 1858, 1859}, Case{1, 2048, 2050}, Case{2, 2049, 2070}}) {
        PagerTable t = build_factory_table();
        ASSERT_TRUE(store_filter_word(t, c.w, "URGENT").ok());
        const PagerTable longer = t;
        // Storing FIRE over URGENT writes the length 4 and four characters, so the old NT stays
        // and the length byte alone ends the word.
        ASSERT_TRUE(store_filter_word(t, c.w, "FIRE").ok());
        EXPECT_EQ(t[c.length_at], 4);
        EXPECT_EQ(t.text_at(c.chars_at, 6), "FIRENT") << "bytes after the word stay";
        EXPECT_EQ(read_Prio_Word(t)[static_cast<std::size_t>(c.w)], "FIRE");
        // Every cell other than the length byte and the four written characters must match the
        // copy taken after URGENT.
        for (int i = 0; i < tbl_size; ++i)
            if (i != c.length_at && (i < c.chars_at || i >= c.chars_at + 4)) {
                ASSERT_EQ(t[i], longer[i]) << "cell " << i;
            }
    }
}

TEST(FilterWords, LengthLimitAndEmptyWord)
{
    PagerTable t = build_factory_table();
    // Word 2 takes 20 characters; a 21-character word is refused and leaves the length at 20, and
    // word index 3 is refused.
    EXPECT_TRUE(store_filter_word(t, 2, std::string(20, 'w')).ok());
    EXPECT_EQ(t[2049], 20);
    EXPECT_EQ(store_filter_word(t, 2, std::string(21, 'w')).status, Outcome::Status::Refused);
    EXPECT_EQ(t[2049], 20);
    EXPECT_EQ(store_filter_word(t, 3, "x").status, Outcome::Status::Refused);

    // An empty word stores length 0, and its label reads "Disable".
    EXPECT_TRUE(store_filter_word(t, 2, "").ok());
    EXPECT_EQ(t[2049], 0);
    EXPECT_EQ(filter_word(t, 2), "");
    EXPECT_EQ(filter_length_label(""), "Disable");
    EXPECT_EQ(filter_length_label("FIRE"), "4");
    // The label gives 2 for this three-byte text, so it does not count bytes.
    EXPECT_EQ(filter_length_label("\xC3\x84X"), "2");
}

TEST(FilterWords, OversizedLengthByteShowsOnlyTheWordsOwnCells)
{
    PagerTable t = build_factory_table();
    ASSERT_TRUE(store_filter_word(t, 1, std::string(20, 'a')).ok());
    ASSERT_TRUE(store_filter_word(t, 2, std::string(20, 'b')).ok());
    // Word 1's characters occupy 2050 through 2069, and word 2 starts at 2070. With 255 in its
    // length byte, filter_word still returns only word 1's own 20 cells.
    t[2048] = 255;
    EXPECT_EQ(filter_word(t, 1), std::string(20, 'a'));
    EXPECT_EQ(read_Prio_Word(t)[0], "") << "factory word 1 is empty";
}

}  // namespace
}  // namespace rt593
