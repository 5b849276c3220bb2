/*
 * Turns the text a tool gives for a control into what the catalogue uses: trimmed, case-folded
 * entry names and aliases, numbers made of digits only, and the on/off words of a box.
 * list_position tries the exact text first, then the letters and digits alone, then a number, and
 * stops at the first match. caption_key builds, on its first call, a map from each bound control
 * to the slug of its caption, numbering a slug that several controls share in catalogue order.
 */
#include "settings/catalogue_keys.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>

namespace rt593 {

std::string_view trim(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

std::string lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string slug_of(std::string_view caption)
{
    std::string s;
    bool gap = false;
    for (char ch : caption) {
        const auto c = static_cast<unsigned char>(ch);
        // Only ASCII letters and digits count. "Push Key / Lamp" gives "push-key-lamp": a gap
        // before the first word adds no dash, and trailing marks add none, because a dash is only
        // written before a following letter or digit.
        const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (alnum) {
            if (gap && !s.empty())
                s.push_back('-');
            s.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
            gap = false;
        } else {
            gap = true;
        }
    }
    return s;
}

std::optional<int> whole_number(std::string_view s)
{
    // from_chars alone would read "-0" as 0 and "-1" as a number below every list.
    if (s.empty() || !std::all_of(s.begin(), s.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
        return std::nullopt;
    int v = 0;
    // With digits only, from_chars can still fail by overflow: "99999999999" is out of range for
    // int and reads as nothing.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size())
        return std::nullopt;
    return v;
}

std::string letters_and_digits(std::string_view s)
{
    std::string out;
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        // Unlike lower, this uses std::isalnum and std::tolower, which follow the current C
        // locale.
        if (std::isalnum(c))
            out.push_back(static_cast<char>(std::tolower(c)));
    }
    return out;
}

std::optional<int> list_position(const Control& c, const PagerTable& t, std::string_view value)
{
    const std::vector<std::string_view> shown = entries(c, t);
    std::string_view wanted = trim(value);
    // Only the first alias whose word matches (ASCII case ignored) replaces the value, and the
    // alias's entry text is then matched like typed text.
    for (const ValueAlias& a : c.aliases) {
        if (lower(wanted) == lower(a.word)) {
            wanted = a.entry;
            break;
        }
    }
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (lower(trim(shown[i])) == lower(wanted))
            return static_cast<int>(i);
    // Spaces and marks do not count between words; a value without letters is a number
    // (or an entry's exact text), so that "-2" never reaches entry "2" this way.
    const bool has_letter = std::any_of(wanted.begin(), wanted.end(),
                                        [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)) != 0; });
    // Here "Mail drop", "mail-drop" and "maildrop" all match an entry "Mail drop".
    for (std::size_t i = 0; has_letter && i < shown.size(); ++i)
        if (letters_and_digits(shown[i]) == letters_and_digits(wanted))
            return static_cast<int>(i);
    const auto n = whole_number(wanted);
    if (!n)
        return std::nullopt;
    // When the entries carry values, a number matches the first entry storing it and is never read
    // as a position; only indices present in both the built list and the shown entries are
    // searched.
    if (c.numbers_are_values && c.values) {
        // The entries carry values: the number is one of them. A list that lost leading
        // entries (none of these do) would count from its first.
        for (std::size_t i = 0; i < c.list.size() && i < shown.size(); ++i)
            if (c.list[i].value == *n)
                return static_cast<int>(i);
        return std::nullopt;
    }
    // Otherwise the number is a 0-based position: in a three-entry list "2" gives 2 and "3" gives
    // nothing.
    if (*n >= 0 && *n < static_cast<int>(shown.size()))
        return n;
    return std::nullopt;
}

std::optional<bool> switch_value(std::string_view text)
{
    const std::string v = lower(trim(text));
    for (std::string_view yes : {"on", "1", "yes", "true", "checked", "ticked"})
        if (v == yes)
            return true;
    for (std::string_view no : {"off", "0", "no", "false", "unchecked", "unticked"})
        if (v == no)
            return false;
    return std::nullopt;
}

const std::string& caption_key(const Control& c)
{
    // Built once, from the catalogue as it stands at the first call. Controls without a field are
    // left out of the map and get the empty key.
    static const std::map<const Control*, std::string> keys = [] {
        std::map<const Control*, std::string> m;
        std::map<std::string, int> uses;
        for (const Control& k : catalogue()) {
            if (!k.field)
                continue;
            const std::string slug = slug_of(k.caption);
            m[&k] = slug;
            if (!slug.empty())
                ++uses[slug];
        }
        std::map<std::string, int> seen;
        for (const Control& k : catalogue()) {
            auto it = m.find(&k);
            // Sixteen bound controls captioned "En" become "en-1" to "en-16" in catalogue order; a
            // slug used only once keeps no number, and an empty slug is never numbered.
            if (it != m.end() && !it->second.empty() && uses[it->second] > 1)
                it->second += "-" + std::to_string(++seen[it->second]);
        }
        return m;
    }();
    // Returned by reference, so the empty key for a control not in the map must be a static that
    // outlives the call.
    static const std::string none;
    const auto it = keys.find(&c);
    return it == keys.end() ? none : it->second;
}

}  // namespace rt593
