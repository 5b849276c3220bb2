/*
 * Reads command-line numbers strictly: only plain decimal digits become a value, and a signed form
 * is recognised on its own so that callers can refuse it by name.
 */
#include "cli_text.h"

#include "settings/catalogue_keys.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace rt593::cli {

std::optional<bool> parse_switch(std::string_view value) { return switch_value(value); }

namespace {

bool digits_only(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::optional<int> number(std::string_view s)
{
    // from_chars alone would read "-0" as 0 and "-1" as a number below every list.
    if (!digits_only(s))
        return std::nullopt;
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // A digit string too large for int gives result_out_of_range and is refused instead of
    // wrapping, so "99999999999" is no number.
    if (ec != std::errc{} || end != s.data() + s.size())
        return std::nullopt;
    return v;
}

bool signed_number(std::string_view s)
{
    return s.size() > 1 && (s[0] == '-' || s[0] == '+') && digits_only(s.substr(1));
}

}  // namespace rt593::cli
