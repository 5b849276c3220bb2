// The running program's folder, its write permission and the environment, for the one
// decision in file_places.cpp.
#include "files/file_places.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace rt593 {

namespace fs = std::filesystem;

namespace {

std::string environment(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

fs::path running_program_folder()
{
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return fs::current_path(ec);
    return exe.parent_path();
}

}  // namespace

const FilePlaces& file_places()
{
    static const FilePlaces places = [] {
        PlacesInputs in;
        in.program_folder = running_program_folder();
        // The effective user decides, as it does for every file the program writes.
        in.program_folder_writable = ::eaccess(in.program_folder.c_str(), W_OK) == 0;
        in.xdg_data_home = environment("XDG_DATA_HOME");
        in.home = environment("HOME");
        return decide_places(in);
    }();
    return places;
}

std::string prepare_user_folder(const FilePlaces& places)
{
    if (places.user_folder.empty())
        return places.problem;
    std::error_code ec;
    if (fs::is_directory(places.user_folder, ec))
        return {};
    // The parents (~/.local/share) get the usual modes; the program's own folder is the
    // user's alone: it holds the tables and the restricted users' new password files.
    fs::create_directories(places.user_folder.parent_path(), ec);
    if (::mkdir(places.user_folder.c_str(), 0700) != 0 && errno != EEXIST)
        return "cannot create " + places.user_folder.string() + ": " + std::error_code(errno, std::generic_category()).message();
    return {};
}

}  // namespace rt593
