/*
 * Parses the loose decimal form that number boxes accept. parse_decimal_numeric trims spaces and
 * tabs with trim_spaces and strips one sign. It then checks the shape character by character, lets
 * std::from_chars compute the value, and rejects results that are not finite.
 */
#include "settings/frequency_numeric.h"

#include <charconv>
#include <cmath>
#include <string>

namespace rt593 {

std::string_view trim_spaces(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    // last is always found here, because first already found a character that is not a space.
    return text.substr(first, last - first + 1);
}

std::optional<double> parse_decimal_numeric(std::string_view text)
{
    std::string_view t = trim_spaces(text);
    if (t.empty())
        return std::nullopt;

    bool negative = false;
    // Only one sign is taken: "+-5" fails the shape check because the next character is '-'.
    if (t.front() == '+' || t.front() == '-') {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }

    // Check the shape by hand: from_chars alone would also take "inf", "nan" and hex.
    std::size_t i = 0;
    std::size_t mantissa_digits = 0;
    auto digit = [&](std::size_t at) { return at < t.size() && t[at] >= '0' && t[at] <= '9'; };
    while (digit(i)) {
        ++i;
        ++mantissa_digits;
    }
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (digit(i)) {
            ++i;
            ++mantissa_digits;
        }
    }
    // "." alone or "e5" is refused: the mantissa needs at least one digit.
    if (mantissa_digits == 0)
        return std::nullopt;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            ++i;
        // "1e" and "1e+" are refused: the exponent needs digits.
        if (!digit(i))
            return std::nullopt;
        while (digit(i))
            ++i;
    }
    if (i != t.size())
        return std::nullopt;

    // from_chars does not take a leading '+', and "5." is fine for it.
    std::string body(t);
    double value = 0.0;
    const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
    // Text such as "1e400" makes from_chars report an error, so it gives nothing.
    if (ec != std::errc{} || end != body.data() + body.size() || !std::isfinite(value))
        return std::nullopt;
    // The sign was removed before from_chars ran, so it is applied here.
    return negative ? -value : value;
}

}  // namespace rt593
