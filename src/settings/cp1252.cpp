/*
 * Converts text between UTF-8, code points and single Windows-1252 bytes. The 32-entry table for
 * 0x80..0x9F is the only place the code page differs from Latin-1, so both directions look there
 * first; every other byte and code point below 0x100 maps to the same number. to_cp1252 decodes
 * UTF-8 with utf8_to_u32, then maps each code point through char_to_cp1252 and fails the whole
 * text on the first one with no byte. from_cp1252 maps each byte back and re-encodes it with
 * append_utf8. cp1252_refusal repeats that decoding and mapping to name the first character that
 * blocks storage.
 */
#include "settings/cp1252.h"

#include <array>
#include <cstdio>

namespace rt593 {
namespace {

// 0x80..0x9F: where Windows-1252 parts from Latin-1. Zero marks the unassigned bytes.
constexpr std::array<char32_t, 32> high_block = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88..8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98..9F
};

// Picks the 1- to 4-byte form by range. For example, U+20AC (byte 0x80) is below 0x10000, so it
// gives 0xE0|0x2 = E2, then 0x80|((0x20AC>>6)&0x3F) = 82, then 0x80|0x2C = AC.
void append_utf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

bool cp1252_assigned(unsigned char byte)
{
    // The short-circuit reads the table only for bytes 0x80..0x9F, so the index stays within
    // 0..31.
    return byte < 0x80 || byte > 0x9F || high_block[byte - 0x80u] != 0;
}

char32_t cp1252_to_char(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F && high_block[byte - 0x80u] != 0)
        return high_block[byte - 0x80u];
    // Outside the block, and for the five zero entries, the byte is its own code point.
    return byte;
}

std::optional<unsigned char> char_to_cp1252(char32_t c)
{
    // ASCII and 0xA0..0xFF are identical in both encodings.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<unsigned char>(c);
    // U+0081 gives byte 0x81. U+0080 gets no byte, because byte 0x80 already stands for U+20AC and
    // could not be read back as U+0080.
    if (c >= 0x80 && c <= 0x9F) {
        // Only the unassigned positions carry their own number through.
        const auto b = static_cast<unsigned char>(c);
        if (!cp1252_assigned(b))
            return b;
        return std::nullopt;
    }
    // Every c that reaches this loop is at least 0x100, so a zero entry never matches. For
    // example, U+2122 is found at index 25 and gives 0x99.
    for (std::size_t i = 0; i < high_block.size(); ++i)
        if (high_block[i] == c)
            return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

// All or nothing: one bad sequence anywhere refuses the whole text.
std::optional<std::u32string> utf8_to_u32(std::string_view utf8)
{
    std::u32string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto b0 = static_cast<unsigned char>(utf8[i]);
        int extra = 0;
        char32_t c = 0;
        if (b0 < 0x80) {
            c = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            extra = 1;
            c = b0 & 0x1Fu;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2;
            c = b0 & 0x0Fu;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3;
            c = b0 & 0x07u;
        } else {
            return std::nullopt;
        }
        // The last continuation byte must lie inside the text. With size 2, i 0 and extra 2, the
        // test 2 >= 2 refuses.
        if (i + static_cast<std::size_t>(extra) >= utf8.size())
            return std::nullopt;  // cut off in the middle of a character
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            if ((b & 0xC0) != 0x80)
                return std::nullopt;
            // Each continuation byte adds its low six bits below the ones already gathered.
            c = (c << 6) | (b & 0x3Fu);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        static constexpr char32_t least[] = {0, 0x80, 0x800, 0x10000};
        // least[extra] is the smallest value that needs this many bytes. C0 80 decodes to 0 with
        // extra 1, which is below 0x80, so it is refused as overlong.
        if (c < least[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return std::nullopt;
        out += c;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

std::string u32_to_utf8(std::u32string_view text)
{
    std::string out;
    for (char32_t c : text)
        append_utf8(out, c);
    return out;
}

std::optional<std::string> to_cp1252(std::u32string_view text)
{
    std::string out;
    // Each code point becomes exactly one byte.
    out.reserve(text.size());
    for (char32_t c : text) {
        const auto b = char_to_cp1252(c);
        if (!b)
            return std::nullopt;
        out += static_cast<char>(*b);
    }
    return out;
}

std::optional<std::string> to_cp1252(std::string_view utf8)
{
    const auto u = utf8_to_u32(utf8);
    if (!u)
        return std::nullopt;
    return to_cp1252(std::u32string_view(*u));
}

// Never fails, because every byte has a code point.
std::string from_cp1252(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (char ch : bytes)
        append_utf8(out, cp1252_to_char(static_cast<unsigned char>(ch)));
    return out;
}

std::string cp1252_refusal(std::string_view utf8)
{
    const auto u = utf8_to_u32(utf8);
    if (!u)
        return "The text is not valid UTF-8 and can not be stored.";
    // Reports only the first character with no byte. An empty result means everything maps, which
    // includes an empty text.
    for (char32_t c : *u) {
        if (char_to_cp1252(c))
            continue;
        char code[16];
        // At least four hex digits: U+263A, and U+1F600 has five.
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
        std::string shown;
        append_utf8(shown, c);
        return "The character \"" + shown + "\" (" + code
               + ") has no Windows-1252 code and can not be stored.";
    }
    return {};
}

}  // namespace rt593
