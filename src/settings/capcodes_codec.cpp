/*
 * Converts between capcode numbers, the text of a capcode box and the 21-bit words held in bytes
 * 1..3 of each slot record. Box text passes through parse_capcode_number and capcode_box_value to
 * an integer, capcode_kind sorts it into a range, and encode_capcode turns it into one word, or
 * two for the long ranges, which put_slot_word stores. Reading runs back through slot_word,
 * slot_long_flag, decode_long_pair or decode_short_word and format_capcode.
 */
#include "settings/capcodes_codec.h"
#include "settings/prompts_pairs.h"

#include "table/memory_map.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace rt593 {

// The quotient is floored, so the result is never negative for a positive divisor: mymod(-1,
// 32768) takes 32768 * (1 - 1/32768) and gives 32767.
std::int32_t mymod(double value, double divisor)
{
    const double q = value / divisor;
    const double r = divisor * (q - std::floor(q));
    return static_cast<std::int32_t>(std::nearbyint(r));
}

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string_view trim_spaces(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

std::optional<double> parse_capcode_number(std::string_view text)
{
    std::string_view s = trim_spaces(text);
    if (s.empty())
        return std::nullopt;

    // Check the shape first: [sign] digits [. digits] [e [sign] digits], at least one digit
    // in the mantissa. from_chars does not take a leading "+", so it is dropped here.
    std::size_t i = 0;
    bool negative = false;
    if (s[i] == '+' || s[i] == '-') {
        negative = s[i] == '-';
        ++i;
    }
    const std::size_t mantissa_at = i;
    std::size_t digits = 0;
    while (i < s.size() && is_digit(s[i])) {
        ++i;
        ++digits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && is_digit(s[i])) {
            ++i;
            ++digits;
        }
    }
    // A digit on either side of the point is enough, so ".5" and "5." pass while a lone "." or a
    // bare sign does not.
    if (digits == 0)
        return std::nullopt;
    bool negative_exponent = false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            negative_exponent = s[i] == '-';
            ++i;
        }
        std::size_t exp_digits = 0;
        while (i < s.size() && is_digit(s[i])) {
            ++i;
            ++exp_digits;
        }
        // "1e" and "1e+" are refused here instead of being read as 1.
        if (exp_digits == 0)
            return std::nullopt;
    }
    if (i != s.size())
        return std::nullopt;

    const std::string_view body = s.substr(mantissa_at);
    double v = 0;
    const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), v);
    // An exponent too large to hold gives infinity, or zero when it is negative, instead of a
    // failure: "1e400" becomes infinity, which capcode_box_value then clamps.
    if (ec == std::errc::result_out_of_range)
        v = negative_exponent ? 0.0 : std::numeric_limits<double>::infinity();
    else if (ec != std::errc{} || end != body.data() + body.size())
        return std::nullopt;
    return negative ? -v : v;
}

std::optional<std::int64_t> capcode_box_value(std::string_view text)
{
    const auto v = parse_capcode_number(text);
    if (!v)
        return std::nullopt;
    // Anything this far out is refused by the range check anyway; clamp so the
    // conversion stays defined.
    constexpr double far = 1e15;
    const double r = std::nearbyint(*v);
    // Infinity and anything beyond 1e15 become plus or minus 1e15, which capcode_kind reports as
    // TooLarge or NotPositive.
    if (r > far)
        return static_cast<std::int64_t>(far);
    if (r < -far)
        return static_cast<std::int64_t>(-far);
    return static_cast<std::int64_t>(r);
}

CapcodeKind capcode_kind(std::int64_t v)
{
    // Tested first so the unsigned cast below never sees a negative value; zero counts as
    // NotPositive.
    if (v < 1)
        return CapcodeKind::NotPositive;
    const auto u = static_cast<std::uint64_t>(v);
    if (u <= short_capcode_max)
        return CapcodeKind::Short;
    if (u < long_capcode_min)
        return CapcodeKind::Gap;
    if (u <= long_a_max)
        return CapcodeKind::LongA;
    if (u <= long_b_max)
        return CapcodeKind::LongB;
    if (u <= long_capcode_max)
        return CapcodeKind::LongC;
    return CapcodeKind::TooLarge;
}

std::optional<CapcodeWords> encode_capcode(std::int64_t v)
{
    const auto kind = capcode_kind(v);
    const double d = static_cast<double>(v);
    switch (kind) {
    case CapcodeKind::Short:
        // One word holding the value plus 32768, e.g. 100 becomes 32868; decode_short_word undoes
        // this.
        return CapcodeWords{static_cast<std::uint32_t>(v + 32768), std::nullopt, false};
    case CapcodeKind::LongA:
    case CapcodeKind::LongB: {
        // Traced for 2101249, the first LongA number: l is 32768, the first word is 0 + 1 = 1, u
        // is 1 and the second word is 1 XOR 0x1FFFFF = 0x1FFFFE; decode_long_pair turns these two
        // words back into 2101249.
        const double l = d - 2068481.0;
        const auto first = static_cast<std::uint32_t>(mymod(l, 32768.0) + 1);
        const auto u = static_cast<std::uint32_t>(std::floor(l / 32768.0));
        const std::uint32_t second = kind == CapcodeKind::LongA ? (u ^ 0x1FFFFFu) : (u + 0x1D8000u);
        return CapcodeWords{first, second, true};
    }
    case CapcodeKind::LongC: {
        const double l = d - 2068479.0;
        const auto first = static_cast<std::uint32_t>(mymod(l, 32768.0) + 2064383);
        const auto u = static_cast<std::uint32_t>(std::floor(l / 32768.0));
        return CapcodeWords{first, u + 0x1C8000u, true};
    }
    case CapcodeKind::Gap:
    case CapcodeKind::TooLarge:
    case CapcodeKind::NotPositive:
        break;
    }
    return std::nullopt;
}

std::uint32_t slot_word(const PagerTable& t, int slot)
{
    const int at = mem::capcode_records.record(slot).at;
    // Only the low 5 bits of byte 1 enter the word, so the long flag and the other high bits of
    // that byte are left out.
    return ((std::uint32_t{t[at + 1]} & 0x1Fu) << 16) | (std::uint32_t{t[at + 2]} << 8) | t[at + 3];
}

bool slot_long_flag(const PagerTable& t, int slot)
{
    return (t[mem::capcode_records.record(slot).at + 1] & long_flag) != 0;
}

void put_slot_word(PagerTable& t, int slot, std::uint32_t word, bool is_long)
{
    const int at = mem::capcode_records.record(slot).at;
    // Byte 0 of the record is not touched, and bits of `word` above the 21st are dropped.
    t[at + 1] = static_cast<std::uint8_t>(((word >> 16) & 0x1Fu) | (is_long ? long_flag : 0u));
    t[at + 2] = static_cast<std::uint8_t>((word >> 8) & 0xFFu);
    t[at + 3] = static_cast<std::uint8_t>(word & 0xFFu);
}

std::optional<std::uint64_t> decode_long_pair(std::uint32_t e, std::uint32_t h)
{
    const std::uint64_t e64 = e;
    // The three shapes are tried in this order and the first match wins; a first word from a short
    // capcode fails all three, since it is above 32768 and at most 2064382.
    if (e <= 32768 && h >= 2064383)
        return std::uint64_t{h ^ 0x1FFFFFu} * 32768u + e64 + 2068480u;
    if (e <= 32768 && h >= 1966081 && h <= 0x1F0000)
        return std::uint64_t{h - 0x1D8000u} * 32768u + e64 + 2068480u;
    if (e > 2064382 && h >= 1966081 && h <= 0x1E8000)
        return std::uint64_t{h - 0x1C8000u} * 32768u + e64 - 2064383u + 2068479u;
    return std::nullopt;
}

std::string format_capcode(std::int64_t v, int digits)
{
    const bool negative = v < 0;
    const auto magnitude = negative ? static_cast<std::uint64_t>(-v) : static_cast<std::uint64_t>(v);
    std::string s = std::to_string(magnitude);
    // Pads only and never cuts: format_capcode(42, 7) is "0000042", format_capcode(-5, 3) is
    // "-005".
    if (static_cast<int>(s.size()) < digits)
        s.insert(0, static_cast<std::size_t>(digits) - s.size(), '0');
    return negative ? "-" + s : s;
}

LongPairs long_pairs_in(const PagerTable& t)
{
    LongPairs pairs{};
    // A pair's length comes from the flag of its first slot, 2p; the second slot's flag is not
    // read.
    for (int p = 0; p < capcode_pair_count; ++p)
        pairs[static_cast<std::size_t>(p)] = slot_long_flag(t, 2 * p);
    return pairs;
}

}  // namespace rt593
