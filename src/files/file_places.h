// Where the program's files live, decided once when a program starts.
//
// A program folder the user may write (a build folder, an unpacked copy) keeps
// everything beside the program: "pager.dat", "rt593.conf", "default.tbl", "pager1.dat"
// and the setup-disk folder "data". An installed program (in a folder the user may not
// write, or in a "usr/bin" folder, which even root does not fill with table files) keeps
// the files of the whole machine in a system folder written by an administrator
// (ROOT/etc/rt593 for a program in ROOT/usr/bin) and each user's own files in that
// user's data folder ($XDG_DATA_HOME/rt593, or ~/.local/share/rt593). The programming
// log always goes to the user's data folder unless rt593.conf names another.
//
// Every reader and writer of these files asks `file_places()`; nothing else builds
// these paths.
#pragma once

#include <filesystem>
#include <string>

namespace rt593 {

enum class PlacesMode {
    ProgramFolder,  // everything beside the program
    Installed,      // system folder + the user's data folder
};

struct FilePlaces {
    PlacesMode mode = PlacesMode::ProgramFolder;
    std::filesystem::path program_folder;  // where the programs are
    std::filesystem::path system_folder;   // "pager.dat", "rt593.conf"
    std::filesystem::path user_folder;     // "default.tbl", "pager1.dat", the default setup-disk folder
    std::filesystem::path log_folder;      // the programming log
    std::filesystem::path installer;       // "csins.dat", copied onto every setup disk
    // Set when the user's data folder cannot be found (neither XDG_DATA_HOME nor HOME);
    // the user's files then have no place and saving them fails with this reason.
    std::string problem;

    bool installed() const { return mode == PlacesMode::Installed; }
    std::filesystem::path password_file() const;      // "pager.dat"
    std::filesystem::path settings_file() const;      // "rt593.conf"
    std::filesystem::path default_table() const;      // "default.tbl"
    std::filesystem::path new_password_file() const;  // "pager1.dat"
    std::filesystem::path setup_folder() const;       // "data": where setup disks are made by default
    std::filesystem::path programming_log() const;
};

// What the decision looks at; gathered by the platform backend.
struct PlacesInputs {
    std::filesystem::path program_folder;
    bool program_folder_writable = false;
    std::string xdg_data_home;  // the environment's values, empty when unset
    std::string home;
};

inline constexpr const char* installed_system_folder = "etc/rt593";
inline constexpr const char* installed_library_folder = "usr/lib/rt593";
inline constexpr const char* installer_file_name = "csins.dat";

FilePlaces decide_places(const PlacesInputs& inputs);

// The places of this process, decided at the first call from the running program's
// folder, its write permission and the environment.
const FilePlaces& file_places();

// Makes the user's data folder (owner only) when it does not exist yet; empty on
// success, else the reason naming the folder.
std::string prepare_user_folder(const FilePlaces& places);

// The user's data folder from the environment: $XDG_DATA_HOME/rt593 (an absolute value
// only), ~/.local/share/rt593; empty when neither variable gives one.
std::filesystem::path user_data_folder(const std::string& xdg_data_home, const std::string& home);

}  // namespace rt593
