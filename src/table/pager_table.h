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

inline constexpr int prompt_area_first = 256;
inline constexpr int prompt_area_last = 835;
inline constexpr int model_text_at = 2016;
inline constexpr std::string_view model_text = "RT593 V01.09";
inline constexpr int version_record_at = 2042;  // 2042..2045
inline constexpr int contrast_at = 873;
inline constexpr int rw_password_at = 951;  // 951..956
inline constexpr int write_marker_at = 992;
inline constexpr int band_id_at = 241;

class PagerTable {
public:
    using Cells = std::array<std::uint8_t, tbl_size>;

    PagerTable() { cells_.fill(255); }
    explicit PagerTable(const Cells& cells) : cells_(cells) {}

    std::uint8_t& operator[](int i) { return cells_[static_cast<std::size_t>(i)]; }
    std::uint8_t operator[](int i) const { return cells_[static_cast<std::size_t>(i)]; }

    Cells& cells() { return cells_; }
    const Cells& cells() const { return cells_; }
    std::span<std::uint8_t, tbl_size> bytes() { return cells_; }
    std::span<const std::uint8_t, tbl_size> bytes() const { return cells_; }

    void fill(std::uint8_t v) { cells_.fill(v); }

    // Text stored one byte per character (already in the pager's code page).
    std::string text_at(int address, int length) const;
    void put_text(int address, std::string_view bytes);
    // Big-endian multi-byte numbers, as the pager stores them.
    std::uint32_t be_at(int address, int length) const;
    void put_be(int address, int length, std::uint32_t value);

    bool operator==(const PagerTable&) const = default;

private:
    Cells cells_;
};

// Mask of a field of `count` bits: 2^count - 1, and 255 for any count of 8 or more.
constexpr std::uint8_t field_mask(unsigned count)
{
    return count >= 8 ? 0xFF : static_cast<std::uint8_t>((1u << count) - 1u);
}

// Reads bits first_bit .. first_bit+count-1 of one cell; bits past bit 7 read as 0.
std::uint8_t get_field(const PagerTable& t, std::int16_t address, std::uint8_t first_bit, std::uint8_t count);

// Changes only the field's bits. The value is deliberately not masked: callers pass a
// value that fits, exactly as the pager's own tools have always done.
void set_field(PagerTable& t, std::int16_t address, std::uint8_t first_bit, std::uint8_t value, std::uint8_t count);

// 16-bit sum of the prompt area 256..835.
std::uint16_t compute_prompt_checksum(const PagerTable& t);
// Stores the sum at 4089 (high) and 4090 (low).
void prompt_checksum(PagerTable& t);
// True when cells 4089/4090 hold the sum of the prompt area.
bool prompt_checksum_ok(const PagerTable& t);

// Shift helpers used by the field primitives and the links.
constexpr std::int32_t shl_long(std::int32_t v, int n) { return static_cast<std::int32_t>(static_cast<std::int64_t>(v) * (std::int64_t{1} << n)); }
constexpr std::int32_t shr_long(std::int32_t v, int n) { return static_cast<std::int32_t>(v / (std::int64_t{1} << n)); }
constexpr void shr_long_in_place(std::int32_t& v, int n) { v = shr_long(v, n); }
constexpr std::uint8_t shl_byte(std::uint8_t v, int n) { return static_cast<std::uint8_t>(v << n); }
constexpr std::uint8_t shr_byte(std::uint8_t v, int n) { return static_cast<std::uint8_t>(v >> n); }

}  // namespace rt593
