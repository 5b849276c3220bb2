/*
 * Serves registry lookups for this program from the port directory. A path is first normalised:
 * each full root name is replaced by its short name without regard to case, and the result is
 * split at the first backslash. Only a path that matches the serial-port key is answered, and
 * every present port is listed as a string value. Comparing letter case goes through `upper`,
 * which the case-folding and comparison helpers share.
 */
#include "link/registry_access.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace rt593 {

namespace {

// Every short name is four letters long, and `split_registry_path` relies on that when it takes
// the first four characters as the root.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> roots = {{
    {"HKEY_CURRENT_USER", "HKCU"},
    {"HKEY_LOCAL_MACHINE", "HKLM"},
    {"HKEY_CLASSES_ROOT", "HKCR"},
    {"HKEY_USERS", "HKUS"},
    {"HKEY_PERFORMANCE_DATA", "HKPD"},
    {"HKEY_DYN_DATA", "HKDD"},
    {"HKEY_CURRENT_CONFIG", "HKCC"},
}};

char upper(char c)
{
    // `toupper` gets the character as an unsigned char, because passing a negative `char` to it is
    // undefined.
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

std::string to_upper(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), upper);
    return out;
}

bool iequal(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}

// Every occurrence of `from`, in any letter case, becomes `to`.
std::string replace_ignoring_case(std::string s, std::string_view from, std::string_view to)
{
    // The whole string is upper-cased again on each pass because a replacement changes its length.
    // `at` moves past the inserted text, so a `to` that contains `from` cannot loop forever. For
    // example, "hkey_local_machine\X" becomes "HKLM\X".
    const std::string from_upper = to_upper(from);
    std::size_t at = 0;
    for (;;) {
        const std::string haystack = to_upper(s);
        at = haystack.find(from_upper, at);
        if (at == std::string::npos)
            return s;
        s.replace(at, from.size(), to);
        at += to.size();
    }
}

std::string trim(std::string_view s)
{
    // Only spaces are trimmed. A string made only of spaces becomes empty.
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(' ');
    return std::string(s.substr(first, last - first + 1));
}

}  // namespace

RegistryPath split_registry_path(std::string_view path)
{
    std::string p(path);
    for (const auto& [full, short_name] : roots)
        p = replace_ignoring_case(std::move(p), full, short_name);
    const auto slash = p.find('\\');
    if (slash == std::string::npos)
        return {to_upper(p), {}};
    // The root keeps only the first four characters, whatever stood before the slash, and
    // `sub_path` keeps its original case. For example, "HKLM\HARDWARE\X" gives root "HKLM" and
    // sub-path "HARDWARE\X".
    return {to_upper(std::string_view(p).substr(0, 4)), p.substr(slash + 1)};
}

bool is_known_root(std::string_view root)
{
    // The match is case-sensitive, so callers pass a root that `split_registry_path` has already
    // upper-cased.
    return std::any_of(roots.begin(), roots.end(), [&](const auto& r) { return r.second == root; });
}

int RegistryAccess::EnumValues(std::string_view path, std::vector<std::string>& names,
                               std::vector<RegistryValue>& values, int only_type)
{
    const RegistryPath split = split_registry_path(path);
    const RegistryPath serialcomm = split_registry_path(serialcomm_key);
    // The only key this machine can offer is the list of present serial ports.
    if (!is_known_root(split.root) || split.root != serialcomm.root || !iequal(split.sub_path, serialcomm.sub_path))
        return -1;
    names.clear();
    values.clear();
    // Every listed value is a string, so a filter on any other type clears both arrays and lists
    // nothing.
    if (only_type != -1 && only_type != reg_sz)
        return 0;
    for (const auto& port : ports_.present_ports()) {
        // A port with no name is listed under its path.
        names.push_back(trim(port.name.empty() ? port.path : port.name));
        values.emplace_back(trim(port.path));
    }
    return static_cast<int>(names.size());
}

}  // namespace rt593
