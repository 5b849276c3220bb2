// rt593-cli diff A.tbl B.tbl
#include "cli_common.h"
#include "cli_registry.h"
#include "control_keys.h"


#include <cstdio>
#include <iostream>

namespace rt593::cli {
namespace {

constexpr std::string_view help =
    "Usage: rt593-cli diff A.tbl B.tbl\n"
    "\n"
    "Lists what differs between two table files (as loaded, so the cells every load\n"
    "sets are equal in both): a setting of the window by its control, caption and the\n"
    "two values; any other changed cell by its address and the two bytes, with the\n"
    "control whose code uses it when there is one.\n"
    "\n"
    "Exit status: 0 when the tables are equal, 1 when they differ, 2 on an error.\n";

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

int run(const Args& o)
{
    if (o.positional().size() != 2)
        return usage_error("diff", "diff takes two table files");
    PagerTable a, b;
    if (!load_table(o.positional()[0], a) || !load_table(o.positional()[1], b))
        return 2;

    bool differ = false;
    for (const auto& k : bound_keys()) {
        const BoundControl& c = *k.control->field;
        const auto addr = static_cast<std::int16_t>(c.address);
        const int fa = get_field(a, addr, c.first_bit, c.bit_count);
        const int fb = get_field(b, addr, c.first_bit, c.bit_count);
        const int ga = c.group_address >= 0 ? get_field(a, static_cast<std::int16_t>(c.group_address), c.first_bit, c.bit_count) : 0;
        const int gb = c.group_address >= 0 ? get_field(b, static_cast<std::int16_t>(c.group_address), c.first_bit, c.bit_count) : 0;
        if (fa == fb && ga == gb)
            continue;
        differ = true;
        const std::string va = shown_text(*k.control, a);
        const std::string vb = shown_text(*k.control, b);
        std::string line = k.name + " \"" + std::string(c.caption) + "\": " + (va.empty() ? "(none)" : va) + " -> "
                           + (vb.empty() ? "(none)" : vb);
        if (va == vb)
            line += " (field " + std::to_string(fa) + " -> " + std::to_string(fb) + ")";
        std::cout << line << '\n';
    }
    const auto& bits = bound_bits();
    for (int i = 0; i < tbl_size; ++i) {
        const auto changed = static_cast<std::uint8_t>(a[i] ^ b[i]);
        if ((changed & ~bits[static_cast<std::size_t>(i)]) == 0)
            continue;
        differ = true;
        std::cout << cell_line(i, a[i], b[i]) << '\n';
    }
    return differ ? 1 : 0;
}

const RegisterCommand registered({"diff", "list the differences of two table files", run, help});

}  // namespace
}  // namespace rt593::cli
