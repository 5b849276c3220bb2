// What a rule or an operation needs from the person at the keyboard. The GUI answers
// with message boxes, the CLI with stderr and a terminal prompt, tests with a script.
#pragma once

#include <string>
#include <string_view>

namespace rt593 {

// The title every message box of the program carries.
inline constexpr std::string_view app_title = " RT593";

enum class Icon { None, Information, Exclamation, Critical, Question };

class UserPrompt {
public:
    virtual ~UserPrompt() = default;
    // A modal message with a single OK button.
    virtual void message(std::string_view text, Icon icon) = 0;
    // A Yes/No question; true means Yes.
    virtual bool ask_yes_no(std::string_view text, Icon icon) = 0;
};

// Answers every question the same way and forgets the messages; for quiet code paths.
class SilentPrompt final : public UserPrompt {
public:
    explicit SilentPrompt(bool answer = false) : answer_(answer) {}
    void message(std::string_view, Icon) override {}
    bool ask_yes_no(std::string_view, Icon) override { return answer_; }

private:
    bool answer_;
};

}  // namespace rt593
