#include "access/destination_guard.h"

namespace rt593 {

namespace fs = std::filesystem;

namespace {

// Absolute, with "." and ".." folded and without a trailing separator; no link is read.
fs::path plain(const fs::path& p)
{
    std::error_code ec;
    fs::path a = fs::absolute(p, ec).lexically_normal();
    if (a.has_relative_path() && a.filename().empty())
        a = a.parent_path();
    return a;
}

fs::path resolved(const fs::path& p)
{
    std::error_code ec;
    const fs::path r = fs::weakly_canonical(p, ec);
    return ec ? plain(p) : plain(r);
}

bool same_or_inside(const fs::path& p, const fs::path& folder)
{
    const fs::path rel = p.lexically_relative(folder);
    return !rel.empty() && *rel.begin() != "..";
}

}  // namespace

fs::path setup_destination(const fs::path& program_folder)
{
    return program_folder / setup_destination_name;
}

std::string refuse_to_clear(const fs::path& folder, const fs::path& program_folder)
{
    const std::string shown = folder.string();
    if (folder.empty())
        return "No destination folder is given; nothing is deleted.";
    const fs::path target = plain(folder);
    if (target == target.root_path())
        return shown + " is the root folder; it is never emptied.";
    const fs::path program = plain(program_folder);
    if (target == program || resolved(target) == resolved(program))
        return shown + " is the program folder itself; it is never emptied.";
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(target, ec)))
        return shown + " is a symbolic link; it is not emptied. Make it a real folder named \""
               + std::string(setup_destination_name) + "\" in " + program.string() + ".";
    const fs::path allowed = resolved(setup_destination(program));
    if (!same_or_inside(resolved(target), allowed))
        return shown + " is not inside " + allowed.string() + ", the only folder setup disks are made in; it is not emptied.";
    return {};
}

}  // namespace rt593
