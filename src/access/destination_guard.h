// Making a setup disk first empties its destination folder: the most dangerous step of
// the program. These checks decide whether a folder may be emptied at all.
#pragma once

#include "files/file_places.h"

#include <filesystem>
#include <string>
#include <vector>

namespace rt593 {

inline constexpr const char* setup_destination_name = "data";

// The program folder's "data" folder: where setup disks are made in a program folder
// the user may write.
std::filesystem::path setup_destination(const std::filesystem::path& program_folder);

// Empty when `folder` may be emptied; otherwise a message that says why not.
// Always refused: an empty path, the root folder, a symbolic link, the program folder
// and the folders of the program's own files (system and user folder). The default
// setup-disk folder and any folder inside it may be emptied whatever they hold; any
// other (chosen) folder only when it is missing, empty or holds a setup disk and nothing
// else, so that a mistyped folder never loses a user's files.
std::string refuse_to_clear(const std::filesystem::path& folder, const FilePlaces& places);
// The same for a program whose files all lie beside it in `program_folder`.
std::string refuse_to_clear(const std::filesystem::path& folder, const std::filesystem::path& program_folder);

// The names of what `folder` holds, sorted; empty for a missing or empty folder.
std::vector<std::string> folder_entries(const std::filesystem::path& folder);

}  // namespace rt593
