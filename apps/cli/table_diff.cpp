#include "table_diff.h"

#include "config/config_settings.h"

#include <cstdio>
#include <optional>

namespace rt593::cli {

namespace {

std::string cell_line(int cell, std::uint8_t a, std::uint8_t b)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "cell %d (0x%03X): 0x%02X -> 0x%02X", cell, cell, a, b);
    return buf;
}

// An empty text, or one with spaces at an end, is quoted, so that it shows.
std::string value_text(const std::optional<std::string>& v)
{
    if (!v)
        return "(none)";
    if (v->empty() || v->front() == ' ' || v->back() == ' ')
        return "\"" + *v + "\"";
    return *v;
}

}  // namespace

std::vector<std::string> table_differences(const PagerTable& a, const PagerTable& b)
{
    std::vector<std::string> out;
    const auto settings = config::settings();
    std::vector<std::optional<std::string>> shown_in_a, shown_in_b;
    // Every setting by the key `set` takes and the value `show` prints.
    for (const config::Setting& s : settings) {
        shown_in_a.push_back(s.shown(a));
        shown_in_b.push_back(s.shown(b));
        if (shown_in_a.back() == shown_in_b.back())
            continue;
        // A password is named, never printed.
        out.push_back(s.key + ": "
                      + (s.secret ? std::string("changed")
                                  : value_text(shown_in_a.back()) + " -> " + value_text(shown_in_b.back())));
    }
    // Whether a setting shows cell `i`: the cell alone moves a setting's value, from
    // either side (a value of several cells may show nothing for one changed cell).
    const auto shown_by_a_setting = [&](int i) {
        PagerTable one = a;
        one[i] = b[i];
        PagerTable other = b;
        other[i] = a[i];
        for (std::size_t k = 0; k < settings.size(); ++k) {
            if (settings[k].shown(one) != shown_in_a[k] || settings[k].shown(other) != shown_in_b[k])
                return true;
        }
        return false;
    };
    // Every other cell that differs by its address, so that unequal tables never read
    // as equal.
    for (int i = 0; i < tbl_size; ++i) {
        if (a[i] != b[i] && !shown_by_a_setting(i))
            out.push_back(cell_line(i, a[i], b[i]));
    }
    return out;
}

}  // namespace rt593::cli
