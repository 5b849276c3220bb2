// Making a setup disk first empties its destination folder: the most dangerous step of
// the program. These checks decide whether a folder may be emptied at all.
#pragma once

#include <filesystem>
#include <string>

namespace rt593 {

inline constexpr const char* setup_destination_name = "data";

// The program folder's "data" folder: where every setup disk is made.
std::filesystem::path setup_destination(const std::filesystem::path& program_folder);

// Empty when `folder` may be emptied; otherwise a message that says why not. Refused:
// an empty path, the root folder, the program folder itself, a symbolic link, and any
// folder that does not resolve to the program's "data" folder or a folder inside it.
std::string refuse_to_clear(const std::filesystem::path& folder, const std::filesystem::path& program_folder);

}  // namespace rt593
