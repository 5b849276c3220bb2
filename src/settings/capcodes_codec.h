// Capcode numbers and the 21-bit address words the pager stores for them.
// Short capcodes take one slot; long capcodes take the two slots of a pair.
#pragma once

#include "table/pager_table.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt593 {

inline constexpr int capcode_slots = 16;
inline constexpr int capcode_pairs = 8;

// Ranges of capcode numbers (inclusive).
inline constexpr std::uint64_t short_capcode_max = 2031614;
inline constexpr std::uint64_t short_capcode_limit = 2031615;  // the maximum the box announces
inline constexpr std::uint64_t long_capcode_min = 2101249;     // first number of range A
inline constexpr std::uint64_t long_a_max = 1075843072;
inline constexpr std::uint64_t long_b_max = 3223326720;
inline constexpr std::uint64_t long_capcode_max = 4291000000;  // last number of range C

inline constexpr std::uint32_t long_flag = 0x40;  // in byte 1 of a slot's record (mem::capcode_records)
inline constexpr std::uint32_t address_word_mask = 0x1FFFFF;

// Remainder of value / divisor the way the pager's tools have always computed it: in
// double precision, because long capcodes do not fit a signed 32-bit number, then rounded
// to the nearest integer.
std::int32_t mymod(double value, double divisor);

// The number a capcode box holds. Accepts what a person types as a number: surrounding
// spaces, a sign, a fraction and an exponent; the value is rounded to the nearest
// integer (ties to even). Anything else is not numeric.
std::optional<double> parse_capcode_number(std::string_view text);
// parse_capcode_number rounded; nullopt when not numeric.
std::optional<std::int64_t> capcode_box_value(std::string_view text);

enum class CapcodeKind { Short, Gap, LongA, LongB, LongC, TooLarge, NotPositive };
CapcodeKind capcode_kind(std::int64_t v);

// The two address words of one capcode; `second` only for the long kinds.
struct CapcodeWords {
    std::uint32_t first = 0;
    std::optional<std::uint32_t> second;
    bool is_long = false;
};
// Nothing for the gap, for numbers below 1 and above the long maximum.
std::optional<CapcodeWords> encode_capcode(std::int64_t v);

// A slot's 21-bit address word and its long flag.
std::uint32_t slot_word(const PagerTable& t, int slot);
bool slot_long_flag(const PagerTable& t, int slot);
// Writes bytes 1..3 of a slot record; bits 5 and 7 of byte 1 are written as 0.
void put_slot_word(PagerTable& t, int slot, std::uint32_t word, bool is_long);

// The long capcode that the two words of a long pair stand for, or nothing when they
// match none of the three ranges.
std::optional<std::uint64_t> decode_long_pair(std::uint32_t first, std::uint32_t second);
// The short capcode of one word; below 1 for words under 0x8000.
inline std::int64_t decode_short_word(std::uint32_t word) { return std::int64_t{word} - 32768; }

// Zero-filled decimal text of `digits` digits; a negative value gets a leading "-".
std::string format_capcode(std::int64_t v, int digits);

}  // namespace rt593
