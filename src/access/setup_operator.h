// What making a setup disk needs from the person at the keyboard. The window answers
// with its message boxes and progress bar, rt593-cli with the terminal, tests with a
// script.
#pragma once

#include "table/user_prompt.h"

#include <string_view>

namespace rt593 {

class SetupOperator {
public:
    virtual ~SetupOperator() = default;
    // A modal message with a single OK button.
    virtual void message(std::string_view text, Icon icon) = 0;
    // The question before anything is deleted (OK and Cancel); true means OK.
    virtual bool ask_ok_cancel(std::string_view text) = 0;
    // A step failed; `description` says what and why (warning icon, Retry and Cancel).
    // true means Retry: the failed step runs again.
    virtual bool ask_retry(std::string_view description) = 0;
    // The clearing and copying begins: progress shown at 0, the Create command disabled.
    virtual void disk_started() = 0;
    // A new progress value (0..100); the window lets its events run.
    virtual void progress(int value) = 0;
};

}  // namespace rt593
