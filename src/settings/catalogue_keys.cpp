#include "settings/catalogue_keys.h"

#include <cctype>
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
            if (it != m.end() && !it->second.empty() && uses[it->second] > 1)
                it->second += "-" + std::to_string(++seen[it->second]);
        }
        return m;
    }();
    static const std::string none;
    const auto it = keys.find(&c);
    return it == keys.end() ? none : it->second;
}

}  // namespace rt593
