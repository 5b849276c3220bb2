/*
 * Checks the table's bit-field reads and writes, the checksum over its prompt area, and its
 * big-endian and text accessors. Each case uses a fresh PagerTable whose cells start at 255, which
 * the neighbour checks and the checksum sum rely on.
 */
#include "table/memory_map.h"
#include "table/model_text.h"
#include "table/pager_table.h"

#include <gtest/gtest.h>

namespace rt593 {
namespace {

struct GetCase { std::uint8_t cell; std::uint8_t first; std::uint8_t count; std::uint8_t expected; };

TEST(GetField, ReadsTheNamedBitsOnly)
{
    // {0xA5, 4, 4} shifts 0xA5 right by 4, giving 0x0A. {0xFF, 6, 4} keeps only bits 6 and 7,
    // giving 3.
    const GetCase cases[] = {
        {128, 7, 1, 1}, {127, 7, 1, 0}, {0xA5, 0, 8, 0xA5}, {0xA5, 4, 4, 0x0A},
        {0xFF, 6, 4, 0x03},  // bits past bit 7 read as zero
        {0xFF, 0, 9, 0xFF},  // counts of 8 or more mask to a whole byte
    };
    for (const auto& c : cases) {
        PagerTable t;
        t[100] = c.cell;
        EXPECT_EQ(get_field(t, 100, c.first, c.count), c.expected)
            << int(c.cell) << " bit " << int(c.first) << " count " << int(c.count);
    }
}

struct SetCase { std::uint8_t before; std::uint8_t first; std::uint8_t value; std::uint8_t count; std::uint8_t after; };

TEST(SetField, ChangesOnlyTheFieldBits)
{
    // {0xFF, 4, 2, 2} puts value 2, binary 10, over bits 4 and 5: bit 5 stays set and bit 4
    // clears, so 0xFF becomes 0xEF.
    const SetCase cases[] = {
        {0xFF, 4, 2, 2, 0xEF}, {0x00, 4, 2, 2, 0x20}, {0x5A, 0, 0, 8, 0x00}, {0x5A, 0, 200, 8, 200},
        {0x00, 7, 1, 1, 0x80},
    };
    for (const auto& c : cases) {
        PagerTable t;
        t[7] = c.before;
        set_field(t, 7, c.first, c.value, c.count);
        EXPECT_EQ(t[7], c.after);
        EXPECT_EQ(t[6], 255);
        EXPECT_EQ(t[8], 255);
    }
}

TEST(PromptChecksum, SumsThePromptAreaModulo65536)
{
    PagerTable t;  // 580 bytes of 255 -> 147900 -> 16828
    prompt_checksum(t);
    // 147900 minus 2 × 65536 is 16828, stored high byte first as 16828 = 65 × 256 + 188.
    EXPECT_EQ(t[4089], 65);
    EXPECT_EQ(t[4090], 188);
    EXPECT_TRUE(prompt_checksum_ok(t));
    // The area is 580 bytes ending at 835, so it starts at 256.
    t[835] = 0;  // last byte of the prompt area counts
    EXPECT_FALSE(prompt_checksum_ok(t));
    t[835] = 255;
    t[836] = 0;  // first byte after it does not
    EXPECT_TRUE(prompt_checksum_ok(t));
}

TEST(PagerTable, BigEndianNumbersAndText)
{
    PagerTable t;
    t.put_be(2, 3, 0x123456);
    EXPECT_EQ(t[2], 0x12);
    EXPECT_EQ(t[4], 0x56);
    EXPECT_EQ(t.be_at(2, 3), 0x123456u);
    t.put_text(mem::model_text.at, model_text);
    EXPECT_EQ(t.text_at(mem::model_text), "RT593 V01.09");
}

}  // namespace
}  // namespace rt593
