// Capcode numbers to address words and back, without the window's boxes.
#include "settings/capcodes_codec.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rt593 {
namespace {

// capcode_box_value accepts a decimal number with an optional sign, surrounding spaces, a fraction
// and an exponent, and rounds halves to the even neighbour. Empty or blank text, inner spaces,
// separators, hex forms, inf and nan all give nothing.
TEST(CapcodeNumber, AcceptsWhatPeopleTypeAsNumbers)
{
    struct Case { const char* text; std::optional<std::int64_t> value; };
    const Case cases[] = {
        {"1234567", 1234567},
        {"0001234567", 1234567},
        {"  42 ", 42},
        {"+42", 42},
        {"-42", -42},
        {"4.2e1", 42},
        {"1E3", 1000},
        {".5e1", 5},
        {"7.", 7},
        {"1234566.5", 1234566},   // ties go to the even neighbour
        {"1234567.5", 1234568},
        {"2.4", 2},
        {"4291000000", 4291000000},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"12a", std::nullopt},
        {"1 2", std::nullopt},
        {"&H10", std::nullopt},
        {"1,000", std::nullopt},
        {".", std::nullopt},
        {"1e", std::nullopt},
        {"e5", std::nullopt},
        {"--1", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(capcode_box_value(c.text), c.value) << '"' << c.text << '"';
}

TEST(CapcodeNumber, ExtremeExponentsStayOrderedForTheRangeCheck)
{
    // 1e400 still yields a value, and it sorts above the largest capcode, so the range check
    // rejects it as too large rather than as unreadable.
    const auto huge = capcode_box_value("1e400");
    ASSERT_TRUE(huge);
    EXPECT_GT(*huge, 4291000000);
    // An exponent too small to represent comes back as 0, which falls into the not-positive kind.
    EXPECT_EQ(capcode_box_value("1e-400"), 0);
    EXPECT_LT(*capcode_box_value("-1e400"), 0);
}

TEST(Mymod, RemainderInDoublePrecisionPastTheSigned32BitRange)
{
    EXPECT_EQ(mymod(32768, 32768), 0);
    EXPECT_EQ(mymod(32769, 32768), 1);
    // Both results are checked by hand: 130887 × 32768 + 26305 = 4288931521, and 98304 × 32768 +
    // 32767 = 3221258239. Both dividends lie above 2^31 − 1.
    EXPECT_EQ(mymod(4288931521.0, 32768), 26305);
    EXPECT_EQ(mymod(3221258239.0, 32768), 32767);
    EXPECT_EQ(mymod(7, 3), 1);
}

// Each kind is tested at both of its ends. LongA covers 2101249..1075843072, exactly 2^30 numbers.
// LongB covers the next 2^31 numbers, and LongC ends at 4291000000.
TEST(CapcodeKind, RangeBoundaries)
{
    struct Case { std::int64_t v; CapcodeKind kind; };
    const Case cases[] = {
        {0, CapcodeKind::NotPositive},
        {1, CapcodeKind::Short},
        {2031614, CapcodeKind::Short},
        {2031615, CapcodeKind::Gap},
        {2101248, CapcodeKind::Gap},
        {2101249, CapcodeKind::LongA},
        {1075843072, CapcodeKind::LongA},
        {1075843073, CapcodeKind::LongB},
        {3223326720, CapcodeKind::LongB},
        {3223326721, CapcodeKind::LongC},
        {4291000000, CapcodeKind::LongC},
        {4291000001, CapcodeKind::TooLarge},
    };
    for (const auto& c : cases)
        EXPECT_EQ(capcode_kind(c.v), c.kind) << c.v;
}

// Every long number encodes to two words that decode to the same number, across all
// three ranges and their edges, including values past 2^31 and 2^32 - 1 territory.
TEST(CapcodeWords, LongNumbersRoundTrip)
{
    // The fixed values sit on each range edge and on both sides of 2^31.
    std::vector<std::int64_t> values = {2101249, 2101250, 2134016, 2134017, 1075843071, 1075843072,
                                        1075843073, 2147483647, 2147483648, 3223326719, 3223326720,
                                        3223326721, 3223359488, 4290999999, 4291000000};
    for (std::int64_t v = 2101249; v <= 4291000000; v += 7340033)  // a prime stride
        values.push_back(v);
    for (const auto v : values) {
        const auto w = encode_capcode(v);
        // A long number must give two words, with is_long set and the second word present.
        ASSERT_TRUE(w && w->is_long && w->second) << v;
        EXPECT_LE(w->first, address_word_mask) << v;
        EXPECT_LE(*w->second, address_word_mask) << v;
        const auto back = decode_long_pair(w->first, *w->second);
        ASSERT_TRUE(back) << v;
        EXPECT_EQ(*back, static_cast<std::uint64_t>(v));
    }
}

TEST(CapcodeWords, ShortNumbersAreOffsetBy0x8000)
{
    // A short word is the number plus 0x8000. For example, 1234567 encodes as 1267335, and
    // decode_short_word subtracts the offset back out.
    for (const std::int64_t v : {1, 2, 1234567, 2031614}) {
        const auto w = encode_capcode(v);
        ASSERT_TRUE(w && !w->is_long);
        EXPECT_EQ(w->first, static_cast<std::uint32_t>(v + 0x8000));
        EXPECT_EQ(decode_short_word(w->first), v);
    }
    // The gap value, zero and anything past LongC encode to nothing.
    EXPECT_FALSE(encode_capcode(2031615));
    EXPECT_FALSE(encode_capcode(0));
    EXPECT_FALSE(encode_capcode(4291000001));
}

TEST(CapcodeWords, PairsOutsideTheThreeRangesDecodeToNothing)
{
    EXPECT_FALSE(decode_long_pair(0x8001, 0x1FFFFF));  // first word too large for A and B
    EXPECT_FALSE(decode_long_pair(1, 0x1E8000 - 0x10000));
    EXPECT_FALSE(decode_long_pair(0x1F8001, 0x1F0000));  // C needs a second word up to 0x1E8000
}

TEST(CapcodeText, ZeroFilledToTheLengthOfTheKind)
{
    EXPECT_EQ(format_capcode(1, 7), "0000001");
    EXPECT_EQ(format_capcode(2101249, 10), "0002101249");
    EXPECT_EQ(format_capcode(4291000000, 10), "4291000000");
    // A negative number keeps its sign in front of the seven zero-filled digits.
    EXPECT_EQ(format_capcode(-32768, 7), "-0032768");
}

}  // namespace
}  // namespace rt593
