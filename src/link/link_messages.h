// Messages that both programmer boards show, exactly as the user sees them.
#pragma once

#include <string_view>

namespace rt593 {

inline constexpr std::string_view msg_read_error = "Read error!";
inline constexpr std::string_view msg_write_error = "Write error!";
inline constexpr std::string_view msg_not_responding = "The Programmed Board is not responding!";
inline constexpr std::string_view msg_verify_error = "Verify Error!";
inline constexpr std::string_view msg_verify_success = "Verify Success!";
inline constexpr std::string_view status_writing = "Writing Now.......";

}  // namespace rt593
