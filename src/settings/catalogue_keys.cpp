#include "settings/catalogue_keys.h"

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
