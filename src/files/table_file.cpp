/*
 * Loads and saves pager table files. load_table_file reads at most tbl_size bytes into a zeroed
 * scratch table and rejects it without the model code. It then applies force_loaded_cells and
 * copies the result over the caller's table only on success. save_table_file passes the raw cells
 * to the atomic writer.
 */
#include "files/table_file.h"

#include "files/regular_file.h"
#include "table/memory_map.h"

#include <algorithm>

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
    const FileBytes read = read_regular_file(path, static_cast<std::size_t>(tbl_size));
    if (read.status == FileBytes::Status::Missing)
        return {TableLoad::Status::NotFound, std::string(file_not_exist_message)};
    if (!read.ok())
        return {TableLoad::Status::ReadError, read.error};

    PagerTable buffer;
    // Zeroing matters for a short file: a 100-byte file leaves cells 100..4095 at 0 instead of
    // whatever the table held.
    buffer.fill(0);
    std::copy(read.bytes.begin(), read.bytes.end(), buffer.cells().begin());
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
