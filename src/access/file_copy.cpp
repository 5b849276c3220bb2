#include "access/file_copy.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace rt593 {

namespace fs = std::filesystem;

WriteResult copy_file_atomically(const fs::path& from, const fs::path& to, fs::perms mode)
{
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(from.c_str(), "rb"), &std::fclose);
    if (!in)
        return {false, "cannot read " + describe_errno(from, errno)};
    std::vector<std::uint8_t> data;
    std::uint8_t chunk[65536];
    for (;;) {
        const std::size_t n = std::fread(chunk, 1, sizeof chunk, in.get());
        data.insert(data.end(), chunk, chunk + n);
        if (n < sizeof chunk)
            break;
    }
    if (std::ferror(in.get()))
        return {false, "cannot read " + describe_errno(from, errno ? errno : EIO)};
    return write_file_atomically(to, data, mode);
}

}  // namespace rt593
