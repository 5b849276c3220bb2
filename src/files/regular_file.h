// Reading the small files the program depends on (table files, "pager.dat",
// "rt593.conf"). Only a regular file is read: a named pipe, a device or a folder at the
// path is refused at once instead of blocking the program or feeding it endless bytes.
// The system calls live in a backend of their own (regular_file_posix.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rt593 {

struct FileBytes {
    enum class Status {
        Read,        // `bytes` holds the file, or its first `limit` bytes
        Missing,     // nothing at all at the path
        NotRegular,  // a folder, named pipe, device or socket
        Failed,      // there but unreadable: no rights, a link that leads nowhere, an I/O error
    };
    Status status = Status::Failed;
    std::vector<std::uint8_t> bytes;
    bool truncated = false;  // the file holds more than `limit` bytes
    std::string error;       // names the file and the reason when not Read
    bool ok() const { return status == Status::Read; }
};

FileBytes read_regular_file(const std::filesystem::path& path, std::size_t limit);

}  // namespace rt593
