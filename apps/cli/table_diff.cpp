#include "table_diff.h"

#include "control_keys.h"

#include <cstdio>

namespace rt593::cli {

namespace {

std::string cell_line(int cell, std::uint8_t a, std::uint8_t b)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "cell %d (0x%03X): 0x%02X -> 0x%02X", cell, cell, a, b);
    std::string line = buf;
    if (const CodeControl* c = code_control_at(cell)) {
        line += "  [" + std::string(c->name);
        if (!c->caption.empty())
            line += " \"" + std::string(c->caption) + "\"";
        line += "]";
    }
    return line;
}

}  // namespace

std::vector<std::string> table_differences(const PagerTable& a, const PagerTable& b)
{
    std::vector<std::string> out;
    for (const auto& k : bound_keys()) {
        const BoundControl& c = *k.control->field;
        const auto addr = static_cast<std::int16_t>(c.address);
        const int fa = get_field(a, addr, c.first_bit, c.bit_count);
        const int fb = get_field(b, addr, c.first_bit, c.bit_count);
        const int ga = c.group_address >= 0 ? get_field(a, static_cast<std::int16_t>(c.group_address), c.first_bit, c.bit_count) : 0;
        const int gb = c.group_address >= 0 ? get_field(b, static_cast<std::int16_t>(c.group_address), c.first_bit, c.bit_count) : 0;
        if (fa == fb && ga == gb)
            continue;
        const std::string va = shown_text(*k.control, a);
        const std::string vb = shown_text(*k.control, b);
        std::string line = k.name + " \"" + std::string(c.caption) + "\": " + (va.empty() ? "(none)" : va) + " -> "
                           + (vb.empty() ? "(none)" : vb);
        if (va == vb)
            line += " (field " + std::to_string(fa) + " -> " + std::to_string(fb) + ")";
        out.push_back(line);
    }
    const auto& bits = bound_bits();
    for (int i = 0; i < tbl_size; ++i) {
        const auto changed = static_cast<std::uint8_t>(a[i] ^ b[i]);
        if ((changed & ~bits[static_cast<std::size_t>(i)]) == 0)
            continue;
        out.push_back(cell_line(i, a[i], b[i]));
    }
    return out;
}

}  // namespace rt593::cli
