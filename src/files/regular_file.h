// Reading the small files the program depends on (table files, "pager.dat",
// "rt593.conf"). Only a regular file is read: a named pipe, a device or a folder at the
// path is refused at once instead of blocking the program or feeding it endless bytes.
// The system calls live in a backend of their own (regular_file_posix.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rt593 {

struct FileBytes {
    enum class Status {
        Read,        // `bytes` holds the file, or its first `limit` bytes
        Missing,     // nothing at all at the path
        NotRegular,  // a folder, named pipe, device or socket
        Failed,      // there but unreadable: no rights, a link that leads nowhere, an I/O error
        TooLarge,    // read_outside_file only: more than `limit` bytes, nothing read
    };
    Status status = Status::Failed;
    std::vector<std::uint8_t> bytes;
    bool truncated = false;  // the file holds more than `limit` bytes
    std::string error;       // names the file and the reason when not Read
    bool ok() const { return status == Status::Read; }
};

FileBytes read_regular_file(const std::filesystem::path& path, std::size_t limit);

// A file someone named (on a command line, in a file chooser, as a simulated pager's
// image): read whole or not at all. Besides what read_regular_file refuses, a file of more
// than `limit` bytes is refused from its size before a byte is read (and one that grows
// past it while being read), so that nothing unbounded ever reaches memory. The error
// names the file; `what` says what it should have been ("a configuration document").
FileBytes read_outside_file(const std::filesystem::path& path, std::size_t limit, std::string_view what);

}  // namespace rt593
