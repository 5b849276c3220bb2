// The readable key of a catalogue control: a slug of its caption ("push-key-lamp-on-enable"),
// with the control's 1-based position among the controls that share it ("en-1" .. "en-16").
// The command line's `set` and the configuration documents name controls by these keys.
#pragma once

#include "settings/catalogue.h"

#include <optional>
#include <string>
#include <string_view>

namespace rt593 {

// The text without the white space around it.
std::string_view trim(std::string_view s);
// ASCII letters in lower case; every other byte as it is.
std::string lower(std::string_view s);

// Lower case, every run of other characters than letters and digits turned into one "-".
std::string slug_of(std::string_view caption);

// The one reading of a box's value: on/off, 1/0, yes/no, true/false, checked/unchecked,
// ticked/unticked (any letter case, spaces around); nothing for any other text.
std::optional<bool> switch_value(std::string_view text);

// Letters and digits only, in lower case: "Mail drop", "mail-drop" and "maildrop" are one.
std::string letters_and_digits(std::string_view s);

// A whole number written with decimal digits only (no sign, nothing around it).
std::optional<int> whole_number(std::string_view s);

// The one reading of a list's value for every tool: the text of an entry or an alias of
// one (letter case and the spaces around do not count; between words, spaces and marks do
// not either), else a number: the entry that stores it where the list reads numbers as
// values, else the entry's 0-based position. Nothing for any other text.
std::optional<int> list_position(const Control& c, const PagerTable& t, std::string_view value);

// The key of a bound control ("" for a control without a caption, or one not bound).
const std::string& caption_key(const Control& c);

}  // namespace rt593
