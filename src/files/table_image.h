// A whole pager memory image from a file someone named (the simulated pager's memory):
// exactly 4096 bytes, unlike a table file, whose model code a load checks and whose
// extra bytes it ignores.
#pragma once

#include "table/pager_table.h"

#include <filesystem>
#include <optional>
#include <string>

namespace rt593 {

// nullopt with `error` naming the file and what is wrong with it.
std::optional<PagerTable> read_image_file(const std::filesystem::path& path, std::string& error);

}  // namespace rt593
