/*
 * Reads a whole pager memory image. Only a file of exactly tbl_size bytes is accepted.
 * read_outside_file caps the read at that size, and the length check turns a short read into an
 * error that names its byte count.
 */
#include "files/table_image.h"

#include "files/regular_file.h"

#include <algorithm>

namespace rt593 {

std::optional<PagerTable> read_image_file(const std::filesystem::path& path, std::string& error)
{
    const FileBytes read = read_outside_file(path, static_cast<std::size_t>(tbl_size), "a 4096-byte table file");
    if (!read.ok()) {
        error = read.error;
        return std::nullopt;
    }
    if (read.bytes.size() != static_cast<std::size_t>(tbl_size)) {
        error = path.string() + ": " + std::to_string(read.bytes.size()) + " bytes, not a 4096-byte table file";
        return std::nullopt;
    }
    PagerTable t;
    std::copy(read.bytes.begin(), read.bytes.end(), t.cells().begin());
    return t;
}

}  // namespace rt593
