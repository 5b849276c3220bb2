// The model text every pager and table file carries ("RT593 V01.09" in mem::model_text),
// its parts, the two checks made on it and the captions that name the model.
#pragma once

#include "table/pager_table.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace rt593 {

inline constexpr std::string_view model_text = "RT593 V01.09";
// Characters 1-5: the model code a pager must answer with.
inline constexpr std::string_view model_code = model_text.substr(0, 5);
// Characters 1-6, the code and its space: what a table file must start its model text with.
inline constexpr std::string_view file_model_code = model_text.substr(0, 6);
// The programmer's own version and date, as its captions show them.
inline constexpr std::string_view program_version = "1.09";
inline constexpr std::string_view program_date = "2014.3.7";

// A table file is accepted when its model text starts with `file_model_code`.
bool has_model_code(const PagerTable& t);

// The verdict on the model text read from a pager.
enum class ModelVerdict { Empty, WrongModel, BadVersion, Accepted };

// `text` is what was read from the model text on: twelve characters through the serial
// board, six through the parallel-port board (whose checks have no version test). A byte
// below 32 or above 127 means an empty pager; then the model code; then the version
// digits, characters 8-9 and 11-12.
ModelVerdict check_model_text(std::span<const std::uint8_t> text, bool test_version = true);

// "Norvale USB RT593 V1.09": the main window's caption for the build's interface.
std::string window_caption(std::string_view interface_kind);
// " RT593(USB) Pager Programmer" and "Version 1.09(2014.3.7)": the About box.
std::string about_title(std::string_view interface_kind);
std::string about_version();

}  // namespace rt593
