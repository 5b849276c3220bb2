// A file only its owner can read, created for a trace the user asked for. A symbolic link
// at the path is refused (the trace never lands where a link points), and so is anything
// that is not a regular file. The system calls live in private_file_posix.cpp.
#pragma once

#include <cstdio>
#include <string>

namespace rt593 {

// Creates or empties `path` with mode 0600; nullptr with `error` (naming the path) when it
// cannot be made.
std::FILE* create_private_file(const std::string& path, std::string& error);

}  // namespace rt593
