/*
 * Lists the parallel ports the kernel knows by walking three directories in turn. The proc tree
 * gives a base address from each port's base-addr file, sysfs fills a base that is still missing
 * from the parport_pc.<base> parent of the resolved link, and /dev adds ports known only by a
 * device node. Every entry is keyed by the number after "parport", so one port seen in several
 * places becomes one entry, and the list comes out in numeric order.
 */
#include "link/parport_map.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

namespace rt593 {

namespace fs = std::filesystem;

namespace {

// Needs at least one character after "parport" and only digits there: "parport" alone and
// "parportX" are both rejected.
bool is_parport_name(const std::string& name)
{
    return name.size() > 7 && name.rfind("parport", 0) == 0
           && std::all_of(name.begin() + 7, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// An empty string or one starting with a non-digit leaves `end` at the start and gives nullopt, as
// does anything above 0xFFFF: "888" gives 888, "70000" gives nullopt.
std::optional<std::uint16_t> number_that_fits(std::string_view digits)
{
    unsigned long value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc{} || end == digits.data() || value > 0xFFFF)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

// /sys/bus/parport/devices/parport0 -> .../platform/parport_pc.888/parport0.
std::optional<std::uint16_t> base_from_sysfs(const fs::path& link)
{
    // The error_code form makes a link that cannot be resolved give nullopt instead of throwing.
    std::error_code ec;
    const fs::path real = fs::canonical(link, ec);
    if (ec)
        return std::nullopt;
    const std::string parent = real.parent_path().filename().string();
    const std::string prefix = "parport_pc.";
    if (parent.rfind(prefix, 0) != 0)
        return std::nullopt;
    return number_that_fits(std::string_view(parent).substr(prefix.size()));
}

// The map key, so "parport10" sorts after "parport2" rather than in text order; a number too large
// for int sorts last.
int port_number(const std::string& name)
{
    int n = 0;
    const auto [end, ec] = std::from_chars(name.data() + 7, name.data() + name.size(), n);
    return ec == std::errc{} ? n : 0x7FFFFFFF;
}

}  // namespace

// Only the first blank-separated word counts, and it must be all digits, so a sign or a "0x"
// prefix gives nullopt.
std::optional<std::uint16_t> parse_base_addr(const std::string& text)
{
    std::istringstream in(text);
    std::string first;
    if (!(in >> first))
        return std::nullopt;
    if (!std::all_of(first.begin(), first.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return number_that_fits(first);
}

std::vector<ParportDevice> list_parports(const ParportRoots& roots)
{
    std::map<int, ParportDevice> found;
    // The entry is created on first sight of a number; name and path are written each time, and
    // any base already found is kept.
    auto entry_for = [&](const std::string& name) -> ParportDevice& {
        ParportDevice& d = found[port_number(name)];
        d.name = name;
        d.path = (roots.dev / name).string();
        return d;
    };
    // One shared error_code: a root that cannot be opened leaves its iterator at the end, so that
    // source is simply skipped.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(roots.proc, ec)) {
        const std::string name = e.path().filename().string();
        if (!is_parport_name(name))
            continue;
        // A base-addr file that cannot be read gives empty text and so a nullopt base, which sysfs
        // may still fill.
        std::ifstream in(e.path() / "base-addr");
        std::stringstream text;
        text << in.rdbuf();
        entry_for(name).base = parse_base_addr(text.str());
    }
    for (const auto& e : fs::directory_iterator(roots.sys, ec)) {
        const std::string name = e.path().filename().string();
        if (!is_parport_name(name))
            continue;
        ParportDevice& d = entry_for(name);
        // Sysfs is asked only when proc gave no base.
        if (!d.base)
            d.base = base_from_sysfs(e.path());
    }
    for (const auto& e : fs::directory_iterator(roots.dev, ec)) {
        const std::string name = e.path().filename().string();
        if (is_parport_name(name))
            entry_for(name);
    }
    std::vector<ParportDevice> out;
    for (auto& [n, d] : found)
        out.push_back(std::move(d));
    return out;
}

}  // namespace rt593
