#include "files/table_file.h"

#include "table/memory_map.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace rt593 {

namespace fs = std::filesystem;

std::string wrong_format_message(std::string_view path)
{
    return "The [" + std::string(path) + "] is not correct format, the file will discard !";
}

std::string overwrite_question()
{
    return "This file is arealy exist ! \nAre you sure overwrite this file?";
}

void force_loaded_cells(PagerTable& t)
{
    t[mem::filter_sound_1.type] = 8;
    t[mem::load_fixed.at] = 8;
    t[mem::load_fixed.at + 1] = 255;
    t[mem::load_fixed.at + 2] = 255;
    set_field(t, mem::load_cleared_1429, 0);
    set_field(t, mem::load_cleared_2005, 0);
}

TableLoad load_table_file(const fs::path& path, PagerTable& table)
{
    PagerTable buffer;
    buffer.fill(0);

    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return {TableLoad::Status::NotFound, std::string(file_not_exist_message)};
        return {TableLoad::Status::ReadError, "cannot open " + describe_errno(path, errno)};
    }
    std::size_t filled = 0;
    auto& cells = buffer.cells();
    while (filled < cells.size()) {
        const ssize_t n = ::read(fd, cells.data() + filled, cells.size() - filled);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int e = errno;
            ::close(fd);
            return {TableLoad::Status::ReadError, "cannot read " + describe_errno(path, e)};
        }
        if (n == 0)
            break;
        filled += static_cast<std::size_t>(n);
    }
    ::close(fd);

    if (!has_model_code(buffer))
        return {TableLoad::Status::WrongFormat, wrong_format_message(path.string())};

    force_loaded_cells(buffer);
    table = buffer;
    return {};
}

WriteResult save_table_file(const fs::path& path, const PagerTable& table, const FileOps& ops)
{
    return write_file_atomically(path, table.bytes(), ops);
}

}  // namespace rt593
