// Emptying a folder without ever reaching outside it. One backend per platform
// (folder_clear_posix.cpp here).
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace rt593 {

// Asked when one deletion fails, with a description of what failed and why; true
// retries that deletion, false ends the clearing at once.
using ClearFailure = std::function<bool(const std::string& description)>;

// Deletes every file of `folder`, then every subfolder with its contents; `folder`
// itself stays. A symbolic link is deleted as a link and never followed; a folder of
// another filesystem mounted below `folder` is reported, not entered; read-only files
// and folders are deleted as well. Refuses `folder` itself when it is a symbolic link
// (check it with `refuse_to_clear` first). False when a failure was answered Cancel.
bool clear_folder(const std::filesystem::path& folder, const ClearFailure& on_failure);

}  // namespace rt593
