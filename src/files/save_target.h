// Whether a file can be saved at a path, asked before work whose result would otherwise
// be lost at the end (a whole pager read, minutes of a series): the folder exists and
// takes new files, and the path is not a folder, a device or a file made read-only.
// Nothing is left behind by the question. The system calls live in save_target_posix.cpp.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace rt593 {

// Why a save at `path` would fail, naming the path; nothing when it can be made.
std::optional<std::string> save_target_problem(const std::filesystem::path& path);

}  // namespace rt593
