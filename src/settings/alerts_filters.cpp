/*
 * Checks, stores and reads the three filter match words. Key filtering and the length label look
 * only at the box's text; store_filter_word checks the whole word before it writes the length byte
 * and the characters into the word's cells, and filter_word reads them back through the pager's
 * code page with the length clamped.
 */
#include "settings/alerts_filters.h"

#include "table/memory_map.h"

#include "settings/cp1252.h"

#include <algorithm>

namespace rt593 {

namespace {

bool starts_a_word_badly(char32_t c) { return c == U'&' || c == U'|'; }

}  // namespace

bool filter_key_allowed(std::string_view current_text, char32_t key)
{
    // Only the first character is guarded; once the box holds text, "&" and "|" are let through.
    return !(current_text.empty() && starts_a_word_badly(key));
}

std::string filter_length_label(std::string_view text)
{
    if (text.empty())
        return "Disable";
    const auto chars = utf8_to_u32(text);
    // Counts characters, not bytes: "café" gives 4. Text that is not valid UTF-8 falls back to its
    // byte count.
    return std::to_string(chars ? chars->size() : text.size());
}

Outcome store_filter_word(PagerTable& t, int w, std::string_view text)
{
    if (w < 0 || w >= filter_word_count)
        return Outcome::refused("No such filter match word", Icon::Exclamation);
    const auto chars = utf8_to_u32(text);
    if (!chars)
        return Outcome::refused(cp1252_refusal(text), Icon::Exclamation);
    if (!chars->empty() && starts_a_word_badly(chars->front()))
        return Outcome::refused("A filter match word can not start with \"&\" or \"|\"", Icon::Exclamation);
    if (chars->size() > static_cast<std::size_t>(filter_word_max_length))
        return Outcome::refused("A filter match word has at most 20 characters", Icon::Exclamation);
    const auto bytes = to_cp1252(*chars);
    if (!bytes)
        return Outcome::refused(cp1252_refusal(text), Icon::Exclamation);

    // Every check has passed by here. The code page has one byte per character, so the length byte
    // equals the character count.
    const mem::FilterWordCells& cells = mem::filter_words[static_cast<std::size_t>(w)];
    t[cells.length] = static_cast<std::uint8_t>(bytes->size());
    t.put_text(cells.chars.at, *bytes);
    return Outcome::stored();
}

std::string filter_word(const PagerTable& t, int w)
{
    if (w < 0 || w >= filter_word_count)
        return {};
    const mem::FilterWordCells& cells = mem::filter_words[static_cast<std::size_t>(w)];
    // A length byte of 255 reads as 20, so the read never goes past the word's 20 character bytes.
    const int length = std::min<int>(t[cells.length], filter_word_max_length);
    return from_cp1252(t.text_at(cells.chars.at, length));
}

std::array<std::string, filter_word_count> read_Prio_Word(const PagerTable& t)
{
    return {filter_word(t, 0), filter_word(t, 1), filter_word(t, 2)};
}

}  // namespace rt593
