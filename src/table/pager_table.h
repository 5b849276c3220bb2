// The pager's 4096-byte configuration memory and its bit-field primitives.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace rt593 {

inline constexpr int tbl_size = 4096;
inline constexpr int tbl_last = 4095;
inline constexpr int tbl_sum_at = 4090;  // low byte of prompt_checksum; high byte at 4089

// The shapes of the memory map's names (table/memory_map.h).

// One byte.
struct Cell {
    std::int16_t at;
};

// Bits first_bit .. first_bit + bit_count - 1 of one byte.
struct Bits {
    std::int16_t at;
    std::uint8_t first_bit;
    std::uint8_t bit_count;
};

// `length` bytes from `at`: a number, a text or a block.
struct Run {
    std::int16_t at;
    std::int16_t length;
    constexpr int last() const { return at + length - 1; }
};

// `count` records of `size` bytes from `at`.
struct Records {
    std::int16_t at;
    std::int16_t size;
    std::int16_t count;
    constexpr Run record(int i) const { return Run{static_cast<std::int16_t>(at + i * size), size}; }
    constexpr Run all() const { return Run{at, static_cast<std::int16_t>(size * count)}; }
};

class PagerTable {
public:
    using Cells = std::array<std::uint8_t, tbl_size>;

    PagerTable() { cells_.fill(255); }
    explicit PagerTable(const Cells& cells) : cells_(cells) {}

    std::uint8_t& operator[](int i) { return cells_[static_cast<std::size_t>(i)]; }
    std::uint8_t operator[](int i) const { return cells_[static_cast<std::size_t>(i)]; }
    std::uint8_t& operator[](Cell c) { return (*this)[c.at]; }
    std::uint8_t operator[](Cell c) const { return (*this)[c.at]; }

    Cells& cells() { return cells_; }
    const Cells& cells() const { return cells_; }
    std::span<std::uint8_t, tbl_size> bytes() { return cells_; }
    std::span<const std::uint8_t, tbl_size> bytes() const { return cells_; }

    void fill(std::uint8_t v) { cells_.fill(v); }

    // Text stored one byte per character (already in the pager's code page).
    std::string text_at(int address, int length) const;
    std::string text_at(Run r) const { return text_at(r.at, r.length); }
    void put_text(int address, std::string_view bytes);
    // Big-endian multi-byte numbers, as the pager stores them.
    std::uint32_t be_at(int address, int length) const;
    std::uint32_t be_at(Run r) const { return be_at(r.at, r.length); }
    void put_be(int address, int length, std::uint32_t value);
    void put_be(Run r, std::uint32_t value) { put_be(r.at, r.length, value); }

    bool operator==(const PagerTable&) const = default;

private:
    Cells cells_;
};

// Mask of a field of `count` bits: 2^count - 1, and 255 for any count of 8 or more.
constexpr std::uint8_t field_mask(unsigned count)
{
    return static_cast<std::uint8_t>(count >= 8 ? 0xFFu : (1u << count) - 1u);
}

// Reads bits first_bit .. first_bit+count-1 of one cell; bits past bit 7 read as 0.
std::uint8_t get_field(const PagerTable& t, std::int16_t address, std::uint8_t first_bit, std::uint8_t count);

// Changes only the field's bits. The value is deliberately not masked: callers pass a
// value that fits, exactly as the pager's own tools have always done.
void set_field(PagerTable& t, std::int16_t address, std::uint8_t first_bit, std::uint8_t value, std::uint8_t count);

// The same by the memory map's names.
inline std::uint8_t get_field(const PagerTable& t, Bits f) { return get_field(t, f.at, f.first_bit, f.bit_count); }
inline void set_field(PagerTable& t, Bits f, std::uint8_t value) { set_field(t, f.at, f.first_bit, value, f.bit_count); }
// A whole byte as a field, for the boxes that show one.
constexpr Bits whole(Cell c) { return {c.at, 0, 8}; }

// 16-bit sum of the prompt area 256..835.
std::uint16_t compute_prompt_checksum(const PagerTable& t);
// Stores the sum at 4089 (high) and 4090 (low).
void prompt_checksum(PagerTable& t);
// True when cells 4089/4090 hold the sum of the prompt area.
bool prompt_checksum_ok(const PagerTable& t);

}  // namespace rt593
