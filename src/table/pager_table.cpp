/*
 * Implements the table's text and big-endian accessors, the bit-field read and write on one cell,
 * and the 16-bit prompt checksum. The checksum cells 4089 and 4090 lie outside the summed area
 * 256..835, so storing the sum does not change it.
 */
#include "table/pager_table.h"

#include "table/memory_map.h"

namespace rt593 {

std::string PagerTable::text_at(int address, int length) const
{
    std::string s;
    s.reserve(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i)
        s.push_back(static_cast<char>(cells_[static_cast<std::size_t>(address + i)]));
    return s;
}

void PagerTable::put_text(int address, std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i)
        cells_[static_cast<std::size_t>(address) + i] = static_cast<std::uint8_t>(bytes[i]);
}

std::uint32_t PagerTable::be_at(int address, int length) const
{
    std::uint32_t v = 0;
    // Each byte shifts the earlier ones up, so cells 01 02 03 read as 0x010203; for a length over
    // four, the earliest bytes shift out of the result.
    for (int i = 0; i < length; ++i)
        v = (v << 8) | cells_[static_cast<std::size_t>(address + i)];
    return v;
}

void PagerTable::put_be(int address, int length, std::uint32_t value)
{
    // Walks from the last cell back and stores the low byte each time, so put_be(at, 3, 0x123456)
    // writes 12 34 56; bits above length * 8 are dropped.
    for (int i = length - 1; i >= 0; --i) {
        cells_[static_cast<std::size_t>(address + i)] = static_cast<std::uint8_t>(value & 0xFF);
        value >>= 8;
    }
}

std::uint8_t get_field(const PagerTable& t, std::int16_t address, std::uint8_t first_bit, std::uint8_t count)
{
    const unsigned v = static_cast<unsigned>(t[address]) >> first_bit;
    return static_cast<std::uint8_t>(v & field_mask(count));
}

void set_field(PagerTable& t, std::int16_t address, std::uint8_t first_bit, std::uint8_t value, std::uint8_t count)
{
    const auto mask = field_mask(count);
    // For first_bit 4 and count 2, the mask 0x03 shifts to 0x30 and the XOR gives 0xCF, which
    // clears only bits 4 and 5.
    const auto clear = static_cast<std::uint8_t>((static_cast<unsigned>(mask) << first_bit) ^ 0xFFu);
    const auto bits = static_cast<std::uint8_t>(static_cast<unsigned>(value) << first_bit);
    t[address] = static_cast<std::uint8_t>((t[address] & clear) | bits);
}

std::uint16_t compute_prompt_checksum(const PagerTable& t)
{
    std::uint32_t s = 0;
    const Run area = mem::prompt_records.all();
    // Masking at each step keeps the sum modulo 65536.
    for (int i = area.at; i <= area.last(); ++i)
        s = (s + t[i]) & 0xFFFFu;
    return static_cast<std::uint16_t>(s);
}

void prompt_checksum(PagerTable& t)
{
    const auto s = compute_prompt_checksum(t);
    t[tbl_sum_at] = static_cast<std::uint8_t>(s & 0xFF);
    t[tbl_sum_at - 1] = static_cast<std::uint8_t>(s >> 8);
}

bool prompt_checksum_ok(const PagerTable& t)
{
    const auto s = compute_prompt_checksum(t);
    return t[tbl_sum_at - 1] == (s >> 8) && t[tbl_sum_at] == (s & 0xFF);
}

}  // namespace rt593
