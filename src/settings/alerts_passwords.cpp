/*
 * Checks and stores the pager's two passwords and reads them back for their boxes. The
 * manual-write password is kept as one digit per byte in reverse order. The read/write password is
 * kept as its six ASCII characters and is shown masked unless it equals rw_password_none.
 */
#include "settings/alerts_passwords.h"

#include "table/memory_map.h"

#include "settings/cp1252.h"
#include "settings/frequency_numeric.h"

namespace rt593 {

Outcome store_pass(PagerTable& t, std::string_view text)
{
    if (text.empty())
        return Outcome::unchanged();
    const auto v = parse_decimal_numeric(text);
    if (!v)
        return Outcome::refused(std::string(msg_decimal_numeric), Icon::Exclamation);
    // The length test counts the raw text, spaces included, so " 1234" is refused here.
    if (*v < 0 || text.size() > static_cast<std::size_t>(manual_password_max_length) || *v > 9999)
        return Outcome::refused(std::string(msg_password_range), Icon::Exclamation);

    const std::string_view digits = trim_spaces(text);
    for (char c : digits)
        if (c < '0' || c > '9')
            return Outcome::refused(std::string(msg_decimal_numeric), Icon::Exclamation);

    // Digits go in reversed: "42" stores 2, 4, 0, 0 from the first byte on, and read_pass then
    // shows "0042".
    for (int i = 0; i < manual_password_max_length; ++i) {
        const auto from_end = static_cast<std::size_t>(i);
        t[mem::manual_password.at + i] =
            from_end < digits.size() ? static_cast<std::uint8_t>(digits[digits.size() - 1 - from_end] - '0') : 0;
    }
    return Outcome::stored();
}

std::string read_pass(const PagerTable& t)
{
    std::string s;
    for (int i = manual_password_max_length - 1; i >= 0; --i)
        s += std::to_string(t[mem::manual_password.at + i]);
    return s;
}

Outcome store_pass1(PagerTable& t, std::string_view text)
{
    const auto chars = utf8_to_u32(text);
    // Bytes that are not UTF-8 (a terminal in another code page) are no ASCII either.
    if (!chars)
        return Outcome::refused(std::string(msg_rw_password_characters), Icon::Exclamation);
    if (chars->size() != static_cast<std::size_t>(rw_password_length))
        return Outcome::refused(std::string(msg_rw_password_length), Icon::None);
    for (const char32_t c : *chars)
        if (c < rw_password_first_char || c > rw_password_last_char)
            return Outcome::refused(std::string(msg_rw_password_characters), Icon::Exclamation);
    // After the checks the text is six ASCII bytes, so its UTF-8 bytes are the characters
    // themselves.
    t.put_text(mem::rw_password.at, text);
    return Outcome::stored();
}

std::string RwPasswordView::shown() const
{
    if (!masked)
        return text;
    const auto chars = utf8_to_u32(text);
    // One mask character per character; text that is not UTF-8 is masked one character per byte.
    return std::string(chars ? chars->size() : text.size(), rw_password_mask);
}

RwPasswordView read_pass1(const PagerTable& t)
{
    RwPasswordView v;
    v.text = from_cp1252(t.text_at(mem::rw_password));
    v.masked = v.text != rw_password_none;
    return v;
}

}  // namespace rt593
