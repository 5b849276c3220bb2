#include "settings/catalogue_keys.h"

#include <cctype>
#include <map>

namespace rt593 {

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
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    std::string v(text);
    for (char& c : v)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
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
