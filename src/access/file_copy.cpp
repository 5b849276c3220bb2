#include "access/file_copy.h"

#include "files/regular_file.h"

#include <system_error>

namespace rt593 {

namespace fs = std::filesystem;

WriteResult copy_file_atomically(const fs::path& from, const fs::path& to, fs::perms mode)
{
    // The size bounds the read; whatever is not a regular file is refused by the read.
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(from, ec);
    const FileBytes read = read_regular_file(from, ec ? 0 : static_cast<std::size_t>(size));
    if (!read.ok())
        return {false, read.error};
    if (read.truncated)
        return {false, "cannot read " + from.string() + ": the file grew while it was being copied"};
    return write_file_atomically(to, read.bytes, mode);
}

}  // namespace rt593
