/*
 * Tests conversion between Windows-1252 bytes and UTF-8 text. It covers single bytes in both
 * directions, a round trip of all 256 byte values, the five unassigned bytes, refusal of
 * characters that have no byte, refusal of malformed UTF-8, and input given as code points. Every
 * test is a plain TEST with no shared state.
 */
#include "settings/cp1252.h"

#include <gtest/gtest.h>

namespace rt593 {
namespace {

// A byte and the UTF-8 text of the character it maps to.
struct Pair {
    unsigned char byte;
    const char* utf8;
};

// Where Windows-1252 differs from Latin-1, and a few places where it does not.
constexpr Pair pairs[] = {
    {0x41, "A"},          {0x20, " "},          {0x80, "\u20AC"},     {0x82, "\u201A"},
    {0x8A, "\u0160"},     {0x8C, "\u0152"},     {0x91, "\u2018"},     {0x96, "\u2013"},
    {0x99, "\u2122"},     {0x9F, "\u0178"},     {0xA0, "\u00A0"},     {0xE9, "\u00E9"},
    {0xC7, "\u00C7"},     {0xFF, "\u00FF"},
};

TEST(Cp1252, BytesAndCharactersMapBothWays)
{
    for (const auto& p : pairs) {
        // The byte goes into a one-character string for from_cp1252, and the same string is the
        // expected result of to_cp1252.
        const std::string byte(1, static_cast<char>(p.byte));
        EXPECT_EQ(from_cp1252(byte), p.utf8) << int(p.byte);
        EXPECT_EQ(to_cp1252(std::string_view(p.utf8)), byte) << int(p.byte);
    }
}

TEST(Cp1252, EveryByteSurvivesARoundTrip)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    // Unassigned bytes must survive as well, so from_cp1252 has to keep them as characters that
    // to_cp1252 maps back.
    EXPECT_EQ(to_cp1252(std::string_view(from_cp1252(all))), all);
}

TEST(Cp1252, UnassignedBytesAreMarkedAndKept)
{
    for (int v : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        const auto b = static_cast<unsigned char>(v);
        EXPECT_FALSE(cp1252_assigned(b));
        // An unassigned byte maps to the code point with the same value, so it stays in the text
        // instead of being dropped.
        EXPECT_EQ(cp1252_to_char(b), char32_t(b));
    }
    EXPECT_TRUE(cp1252_assigned(0x80));
    EXPECT_TRUE(cp1252_assigned(0x41));
}

TEST(Cp1252, CharactersWithoutAByteAreRefused)
{
    // C1 controls whose byte means something else, and characters outside the page.
    for (const char* text : {"\u0080", "\u0099", "\u0100", "\u263A", "abc\u4E2D", "\U0001F600"}) {
        // Refusal means an empty optional from to_cp1252 and a non-empty reason from
        // cp1252_refusal.
        EXPECT_FALSE(to_cp1252(std::string_view(text)).has_value()) << text;
        EXPECT_NE(cp1252_refusal(text), "") << text;
    }
    EXPECT_EQ(cp1252_refusal("\u263A"),
              "The character \"\u263A\" (U+263A) has no Windows-1252 code and can not be stored.");
    // Text whose characters all have a byte gets an empty refusal.
    EXPECT_EQ(cp1252_refusal("Caf\u00E9 \u20AC"), "");
}

TEST(Cp1252, MalformedUtf8IsRefused)
{
    // A truncated two-byte sequence, an overlong form, an encoded surrogate, a byte that never
    // occurs in UTF-8, and a three-byte sequence cut short after an ASCII letter.
    for (std::string_view bad : {std::string_view("\xC3"), std::string_view("\xC0\xAF"),
                                 std::string_view("\xED\xA0\x80"), std::string_view("\xFF"),
                                 std::string_view("a\xE2\x82")}) {
        EXPECT_FALSE(to_cp1252(bad).has_value());
        EXPECT_EQ(cp1252_refusal(bad), "The text is not valid UTF-8 and can not be stored.");
    }
}

TEST(Cp1252, CodePointInputMatchesUtf8Input)
{
    // U+20AC and U+2122 become 0x80 and 0x99, as in the pairs table. U+0394 has no byte.
    // utf8_to_u32 then u32_to_utf8 gives back the original text, including a four-byte character.
    EXPECT_EQ(to_cp1252(std::u32string_view(U"\u20ACx\u2122")), std::string("\x80x\x99"));
    EXPECT_FALSE(to_cp1252(std::u32string_view(U"\u0394")).has_value());
    EXPECT_EQ(u32_to_utf8(*utf8_to_u32("Gr\u00FC\u00DF \U0001F600")), "Gr\u00FC\u00DF \U0001F600");
}

}  // namespace
}  // namespace rt593
