// The system calls behind the programming log: appending one whole line, and making the
// log's folder. The POSIX backend is log_append_posix.cpp.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace rt593 {

// Appends `line` (which ends in a line break) to `file` in one write, so that lines from
// several writers never mix. The file is made when missing with mode 0600 whatever the
// umask: it tells who programmed which capcode (and so which pager goes to whom) from
// which customer's table, which is the user's own record, as the 0700 data folder it
// lives in by default is. An existing log keeps its mode (a log shared on purpose stays
// shared). A symbolic link at `file` is not followed and anything but a regular file is
// refused. Empty on success, otherwise "file: reason".
std::string append_line(const std::filesystem::path& file, std::string_view line);

// Makes `folder` and any missing parents, readable by the owner only. Empty on success,
// otherwise "folder: reason".
std::string make_private_folders(const std::filesystem::path& folder);

}  // namespace rt593
