// The pager stores text one byte per character in the Windows ANSI code page
// (Windows-1252). Everything the user types passes through here on its way into the
// table, and every stored byte passes through here on its way back to a box.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rt593 {

// Bytes for a text given as code points or as UTF-8. Empty optional when a character
// has no byte in the code page (or the UTF-8 is malformed): such text must be refused,
// never stored with a substitute.
std::optional<std::string> to_cp1252(std::u32string_view text);
std::optional<std::string> to_cp1252(std::string_view utf8);

// UTF-8 for stored bytes. The five bytes the code page leaves unassigned (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) come back as the control characters of the same number, as Windows
// itself reads them, so a text read from a pager can be stored again byte for byte.
std::string from_cp1252(std::string_view bytes);

// The code point of one byte, and the byte of one code point (empty when it has none).
char32_t cp1252_to_char(unsigned char byte);
std::optional<unsigned char> char_to_cp1252(char32_t c);

// False for the five unassigned bytes.
bool cp1252_assigned(unsigned char byte);

// UTF-8 decoding of user input; empty optional when malformed.
std::optional<std::u32string> utf8_to_u32(std::string_view utf8);
std::string u32_to_utf8(std::u32string_view text);

// Why a text can not be stored, ready for a message box; empty when it can.
// For example: The character "☺" (U+263A) can not be stored by the pager.
std::string cp1252_refusal(std::string_view utf8);

}  // namespace rt593
