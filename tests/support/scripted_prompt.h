// The person at the keyboard, as the rules of the settings pages see them (UserPrompt):
// keeps every message and question, answers from a script.
#pragma once

#include "table/user_prompt.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace rt593::test {

class ScriptedPrompt : public UserPrompt {
public:
    // Every question is answered `answer` once `answers` has run out.
    explicit ScriptedPrompt(bool answer = false) : default_answer(answer) {}

    void message(std::string_view text, Icon) override { messages.emplace_back(text); }
    bool ask_yes_no(std::string_view text, Icon) override
    {
        questions.emplace_back(text);
        if (answers.empty())
            return default_answer;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<bool> answers;  // Yes/No in order
    bool default_answer;
    std::vector<std::string> messages;
    std::vector<std::string> questions;
};

}  // namespace rt593::test
