// The note letters of a multiple-tone melody and the byte the pager plays for each.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace rt593 {

struct NoteLetter {
    char letter;
    std::uint8_t byte;
};

inline constexpr std::array<NoteLetter, 15> note_letters{{
    {'0', 0},
    {'C', 238}, {'D', 212}, {'E', 189}, {'F', 178}, {'G', 158}, {'A', 141}, {'B', 126},
    {'c', 118}, {'d', 105}, {'e', 94}, {'f', 89}, {'g', 79}, {'a', 70}, {'b', 62},
}};

// A character outside the table is stored as its own single-byte code.
constexpr std::uint8_t note_to_byte(char c)
{
    for (const auto& n : note_letters)
        if (n.letter == c)
            return n.byte;
    return static_cast<std::uint8_t>(c);
}

// A byte outside the table shows as a space.
constexpr char byte_to_note(std::uint8_t b)
{
    for (const auto& n : note_letters)
        if (n.byte == b)
            return n.letter;
    return ' ';
}

}  // namespace rt593
