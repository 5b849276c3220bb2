// How a settings rule reports what happened, so the window and the CLI show the same thing.
#pragma once

#include "table/user_prompt.h"

#include <string>

namespace rt593 {

struct Outcome {
    enum class Status { Stored, Refused, Unchanged };
    Status status = Status::Stored;
    std::string message;  // the system's text on a refusal (or a note to show after storing)
    Icon icon = Icon::None;

    static Outcome stored() { return {}; }
    static Outcome unchanged() { return {Status::Unchanged, {}, Icon::None}; }
    static Outcome refused(std::string text, Icon icon = Icon::Exclamation)
    {
        return {Status::Refused, std::move(text), icon};
    }
    bool ok() const { return status != Status::Refused; }
};

}  // namespace rt593
