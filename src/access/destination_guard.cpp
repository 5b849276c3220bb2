/*
 * Decides whether a folder may be emptied by checks in a fixed order: empty path, root, program,
 * system and user folders, symbolic link, then the setup folder (allowed whatever it holds), a
 * non-folder, and last any entry other than the two setup-disk names. Paths are compared both
 * lexically and after weakly_canonical resolution, so a path that reaches a protected folder
 * through ".." or a link still matches. Messages name the folder as the caller gave it.
 */
#include "access/destination_guard.h"

#include <algorithm>
#include <string_view>
#include <system_error>

namespace rt593 {

namespace fs = std::filesystem;

namespace {

// What a setup disk leaves in its folder; a chosen folder holding only these is an
// earlier disk and may be made again.
constexpr std::string_view disk_entries[] = {"setup.sh", "pager.dat"};

// Absolute, with "." and ".." folded and without a trailing separator; no link is read.
fs::path plain(const fs::path& p)
{
    std::error_code ec;
    fs::path a = fs::absolute(p, ec).lexically_normal();
    // "/tmp/x/" normalises to "/tmp/x/" with an empty filename and becomes "/tmp/x"; "/" has no
    // relative path and is kept.
    if (a.has_relative_path() && a.filename().empty())
        a = a.parent_path();
    return a;
}

fs::path resolved(const fs::path& p)
{
    std::error_code ec;
    const fs::path r = fs::weakly_canonical(p, ec);
    // When resolution fails, the unresolved path is still returned in plain form, so the
    // comparisons always get an absolute path.
    return ec ? plain(p) : plain(r);
}

bool same_or_inside(const fs::path& p, const fs::path& folder)
{
    const fs::path rel = p.lexically_relative(folder);
    // lexically_relative gives "." for the same folder and "sub/x" for one inside, both accepted;
    // "../y" is outside, and an empty result means no relative path exists.
    return !rel.empty() && *rel.begin() != "..";
}

bool same_folder(const fs::path& a, const fs::path& b)
{
    // An empty second path stands for a place not set and never matches.
    return !b.empty() && (plain(a) == plain(b) || resolved(a) == resolved(b));
}

std::string listed(const std::vector<std::string>& names)
{
    std::string out;
    // At most five names are spelled out: seven others give "a, b, c, d, e and 2 more".
    const std::size_t shown = std::min<std::size_t>(names.size(), 5);
    for (std::size_t i = 0; i < shown; ++i)
        out += (i ? ", " : "") + names[i];
    if (names.size() > shown)
        out += " and " + std::to_string(names.size() - shown) + " more";
    return out;
}

}  // namespace

fs::path setup_destination(const fs::path& program_folder)
{
    return program_folder / setup_destination_name;
}

std::vector<std::string> folder_entries(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    // Any error ends the listing early, so a missing or unreadable folder gives an empty or
    // partial list.
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string refuse_to_clear(const fs::path& folder, const FilePlaces& places)
{
    const std::string shown = folder.string();
    if (folder.empty())
        return "No destination folder is given; nothing is deleted.";
    const fs::path target = plain(folder);
    if (target == target.root_path())
        return shown + " is the root folder; it is never emptied.";
    if (same_folder(target, places.program_folder))
        return shown + " is the program folder itself; it is never emptied.";
    if (same_folder(target, places.system_folder) || same_folder(target, places.user_folder))
        return shown + " holds the program's own files; it is never emptied.";
    std::error_code ec;
    // This comes before the setup-folder test, so a link is refused even when it lies inside the
    // allowed folder.
    if (fs::is_symlink(fs::symlink_status(target, ec)))
        return shown + " is a symbolic link; it is not emptied. Make it a real folder named \""
               + std::string(setup_destination_name) + "\" in " + plain(places.user_folder).string() + ".";
    const fs::path allowed = resolved(places.setup_folder());
    // With no setup folder known, every folder goes on to the content checks.
    if (!places.setup_folder().empty() && same_or_inside(resolved(target), allowed))
        return {};
    // A missing target passes here and then lists no entries, so it may be emptied.
    if (fs::exists(fs::symlink_status(target, ec)) && !fs::is_directory(fs::symlink_status(target, ec)))
        return shown + " is not a folder; it is not emptied.";
    std::vector<std::string> others;
    for (const std::string& name : folder_entries(target)) {
        if (std::find(std::begin(disk_entries), std::end(disk_entries), name) == std::end(disk_entries))
            others.push_back(name);
    }
    if (!others.empty())
        return shown + " is not inside " + allowed.string() + " and holds more than a setup disk (" + listed(others)
               + "); it is not emptied. Choose an empty folder or one that holds a setup disk.";
    return {};
}

std::string refuse_to_clear(const fs::path& folder, const fs::path& program_folder)
{
    // Builds the places from the program folder alone, so the system, user and setup folders are
    // whatever decide_places derives from it.
    return refuse_to_clear(folder, decide_places({program_folder, true, {}, {}}));
}

}  // namespace rt593
