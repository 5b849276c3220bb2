// Table files (".tbl"): the 4096 cells of the PagerTable, cell 0 first, nothing else.
#pragma once

#include "files/atomic_file.h"
#include "table/model_text.h"
#include "table/pager_table.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace rt593 {

inline constexpr std::string_view table_file_filter = "Table files (*.tbl)|*.tbl";
inline constexpr std::string_view default_table_name = "default.tbl";

// The window's texts around the file commands.
inline constexpr std::string_view file_not_exist_message = "This file is not exit!";
std::string wrong_format_message(std::string_view path);
// Asked by Save As before it replaces an existing file.
std::string overwrite_question();

struct TableLoad {
    enum class Status { Loaded, NotFound, WrongFormat, ReadError };
    Status status = Status::Loaded;
    // The window's own message for NotFound and WrongFormat; for ReadError the file
    // and the system's reason.
    std::string message;
    bool ok() const { return status == Status::Loaded; }
};

// Reads the file into a zeroed 4096-cell buffer (a longer file gives its first 4096
// bytes), accepts it only when cells 2016..2021 read "RT593 ", forces the cells every
// load forces and only then replaces `table`. On any failure `table` is untouched.
TableLoad load_table_file(const std::filesystem::path& path, PagerTable& table);

// The cells a load always overwrites, whatever the file held: 1900 = 8, 961 = 8,
// 962 = 255, 963 = 255, and bit 6 of 1429 and bits 4 and 5 of 2005 cleared.
void force_loaded_cells(PagerTable& t);

// Writes the 4096 cells exactly as they are, replacing the file atomically.
WriteResult save_table_file(const std::filesystem::path& path, const PagerTable& table,
                            const FileOps& ops = system_file_ops());

}  // namespace rt593
