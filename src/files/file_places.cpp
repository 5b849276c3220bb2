/*
 * Turns the program's folder, its write permission and the environment into FilePlaces paths.
 * decide_places picks one of two layouts, using in_usr_bin and installed_root to recognise an
 * installed copy, and the FilePlaces accessors join fixed file names onto the folders it chose.
 */
#include "files/file_places.h"

#include "files/password_file.h"
#include "files/program_settings.h"
#include "files/settings_file.h"
#include "files/table_file.h"

namespace rt593 {

namespace fs = std::filesystem;

namespace {

bool in_usr_bin(const fs::path& folder)
{
    // lexically_normal keeps a trailing separator as an empty last name, so it is dropped:
    // "/opt/x/usr/bin/" is checked as "/opt/x/usr/bin".
    const fs::path plain = folder.lexically_normal();
    const fs::path f = plain.filename().empty() ? plain.parent_path() : plain;
    return f.filename() == "bin" && f.parent_path().filename() == "usr";
}

// ROOT for a program in ROOT/usr/bin; "/" for one anywhere else.
fs::path installed_root(const fs::path& folder)
{
    if (!in_usr_bin(folder))
        return "/";
    const fs::path plain = folder.lexically_normal();
    const fs::path f = plain.filename().empty() ? plain.parent_path() : plain;
    // "/opt/x/usr/bin" gives "/opt/x", and "/usr/bin" gives "/", so the system folder becomes
    // /etc/rt593.
    return f.parent_path().parent_path();
}

}  // namespace

fs::path user_data_folder(const std::string& xdg_data_home, const std::string& home)
{
    // A relative XDG_DATA_HOME is ignored and HOME is used instead.
    if (!xdg_data_home.empty() && fs::path(xdg_data_home).is_absolute())
        return fs::path(xdg_data_home) / "rt593";
    if (!home.empty())
        return fs::path(home) / ".local" / "share" / "rt593";
    return {};
}

FilePlaces decide_places(const PlacesInputs& in)
{
    FilePlaces p;
    p.program_folder = in.program_folder;
    const fs::path data = user_data_folder(in.xdg_data_home, in.home);
    // A writable usr/bin folder still counts as installed, so even root's copy there uses the
    // system and data folders.
    if (in.program_folder_writable && !in_usr_bin(in.program_folder)) {
        p.mode = PlacesMode::ProgramFolder;
        p.system_folder = in.program_folder;
        p.user_folder = in.program_folder;
        p.installer = in.program_folder / installer_file_name;
        // The log of a writable program folder keeps its place in the user's data
        // folder, so that every copy of the program adds to one log per user.
        p.log_folder = data.empty() ? in.program_folder : data;
        return p;
    }
    p.mode = PlacesMode::Installed;
    const fs::path root = installed_root(in.program_folder);
    p.system_folder = root / installed_system_folder;
    p.installer = root / installed_library_folder / installer_file_name;
    p.user_folder = data;
    p.log_folder = data;
    if (data.empty())
        p.problem = "neither XDG_DATA_HOME nor HOME is set, so your own files (default.tbl, the programming log) "
                    "have no folder";
    return p;
}

fs::path FilePlaces::password_file() const { return system_folder / password_file_name; }
fs::path FilePlaces::settings_file() const { return system_folder / settings_file_name; }
// Files of the user's folder yield an empty path when that folder is unknown, rather than a
// relative name that would resolve against the current folder.
fs::path FilePlaces::default_table() const { return user_folder.empty() ? fs::path() : user_folder / default_table_name; }
fs::path FilePlaces::new_password_file() const
{
    return user_folder.empty() ? fs::path() : user_folder / new_password_file_name;
}
fs::path FilePlaces::setup_folder() const { return user_folder.empty() ? fs::path() : user_folder / "data"; }
fs::path FilePlaces::programming_log() const
{
    return log_folder.empty() ? fs::path() : log_folder / programming_log_file_name;
}

}  // namespace rt593
