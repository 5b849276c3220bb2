// What a pager operation needs from the person running it. The GUI answers with message
// boxes and the programming window, the CLI with stderr and a terminal, tests with a script.
#pragma once

#include "table/user_prompt.h"

#include <optional>
#include <string>
#include <string_view>

namespace rt593 {

enum class BarColour { Read, Write };  // purple for read and verify, highlight for write

class Operator : public UserPrompt {
public:
    // Masked entry (e.g. "Please input password !" titled "verify password"); nullopt = cancelled.
    virtual std::optional<std::string> ask_password(std::string_view prompt, std::string_view title) = 0;
    virtual void progress_maximum(int maximum) = 0;
    virtual void progress_position(int position) = 0;
    virtual void progress_colour(BarColour colour) = 0;
    // The status line of the programming window (`Label1`).
    virtual void status(std::string_view text) = 0;
};

}  // namespace rt593
