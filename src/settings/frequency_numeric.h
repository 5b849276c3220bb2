// What the entry boxes accept as a number: the same loose decimal form the pager's
// programming tools have always taken (spaces around, a sign, a fraction, an exponent).
#pragma once

#include <optional>
#include <string_view>

namespace rt593 {

// What a box that takes only numbers says to any other text.
inline constexpr std::string_view msg_decimal_numeric = "Please insert a decimal numeric!";

// The value of a decimal numeric text, or nothing when the text is not one.
// Accepted: optional spaces, an optional sign, digits with an optional fraction
// (".5" and "5." included), an optional exponent ("1.45e6"), optional spaces.
std::optional<double> parse_decimal_numeric(std::string_view text);

inline bool is_decimal_numeric(std::string_view text) { return parse_decimal_numeric(text).has_value(); }

// The text without leading and trailing spaces and tabs.
std::string_view trim_spaces(std::string_view text);

}  // namespace rt593
