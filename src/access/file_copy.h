// Copies for the setup disk: the target is replaced atomically, with the permission bits
// the copy needs whatever the source has.
#pragma once

#include "files/atomic_file.h"

#include <filesystem>

namespace rt593 {

// Reads `from` whole and writes it over `to` through a temporary file beside `to`.
// `error` names the file that failed and the system's reason.
WriteResult copy_file_atomically(const std::filesystem::path& from, const std::filesystem::path& to,
                                 std::filesystem::perms mode);

}  // namespace rt593
