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

// The key of a bound control ("" for a control without a caption, or one not bound).
const std::string& caption_key(const Control& c);

}  // namespace rt593
