// The three filter match words: a length byte and up to 20 characters each.
#pragma once

#include "settings/outcome.h"
#include "table/pager_table.h"

#include <array>
#include <string>
#include <string_view>

namespace rt593 {

// Their cells are mem::filter_words.
inline constexpr int filter_word_count = 3;
inline constexpr int filter_word_max_length = 20;
inline constexpr std::array<std::string_view, filter_word_count> filter_word_labels = {
    "Filter Match Word 1:", "Filter Match Word 2:", "Filter Match Word 3:"};
inline constexpr std::string_view filter_length_caption = "Length:";

// Whether a typed key goes into the box: "&" and "|" are dropped while the box is empty,
// so that a word never starts with either.
bool filter_key_allowed(std::string_view current_text, char32_t key);

// The length label beside the box: "Disable" when empty, else the number of characters.
std::string filter_length_label(std::string_view text);

// Stores word `w` (0..2) when its box loses the focus: the length byte, then the
// characters from the first character byte on; bytes after the word stay as they were.
// Refused, with the table unchanged: a word starting with "&" or "|" (a paste or a
// deletion can get it there past the key check), more than 20 characters, or a
// character the pager's code page lacks.
Outcome store_filter_word(PagerTable& t, int w, std::string_view text);

// The three words as the boxes show them. A length byte above 20, as an erased or
// foreign table may hold, shows the 20 characters that belong to the word.
std::string filter_word(const PagerTable& t, int w);
std::array<std::string, filter_word_count> read_Prio_Word(const PagerTable& t);

}  // namespace rt593
