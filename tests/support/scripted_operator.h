// The person at the programming window, as the link and the pager operations see them
// (Operator): keeps every message, question, password request, progress step and status
// line in order, answers from a script. One per board: no locking.
#pragma once

#include "link/operator.h"

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt593::test {

// A message box or a question, as it was shown.
struct Shown {
    std::string text;
    Icon icon;
    bool operator==(const Shown&) const = default;
};

class ScriptedOperator final : public Operator {
public:
    void message(std::string_view text, Icon icon) override
    {
        shown.push_back({std::string(text), icon});
        calls.push_back("message:" + std::string(text));
    }
    bool ask_yes_no(std::string_view text, Icon icon) override
    {
        shown.push_back({std::string(text), icon});
        bool answer = default_answer;
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        calls.push_back("ask:" + std::string(text) + (answer ? " -> yes" : " -> no"));
        return answer;
    }
    std::optional<std::string> ask_password(std::string_view prompt, std::string_view title) override
    {
        calls.push_back("password:" + std::string(prompt) + "|" + std::string(title));
        std::optional<std::string> entry;
        if (!passwords.empty()) {
            entry = passwords.front();
            passwords.pop_front();
        }
        return entry;
    }
    void progress_maximum(int m) override
    {
        maximum = m;
        calls.push_back("maximum:" + std::to_string(m));
    }
    void progress_position(int p) override { positions.push_back(p); }
    void progress_colour(BarColour c) override { colour = c; }
    void status(std::string_view text) override
    {
        statuses.emplace_back(text);
        calls.push_back("status:" + std::string(text));
    }

    // The texts of the messages and questions, in order.
    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (const auto& s : shown)
            out.push_back(s.text);
        return out;
    }
    int password_asks() const
    {
        int n = 0;
        for (const auto& c : calls)
            n += c.rfind("password:", 0) == 0 ? 1 : 0;
        return n;
    }

    std::deque<bool> answers;                          // Yes/No, in order
    bool default_answer = false;                       // once `answers` has run out
    std::deque<std::optional<std::string>> passwords;  // entries; nullopt (or none left) is Cancel
    std::vector<Shown> shown;
    std::vector<std::string> calls;
    int maximum = -1;
    std::vector<int> positions;
    std::optional<BarColour> colour;
    std::vector<std::string> statuses;
};

}  // namespace rt593::test
