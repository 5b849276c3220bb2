// The person at the "Create Setup Disks" window, as a setup disk sees them
// (SetupOperator): keeps every call in order, answers from a script.
#pragma once

#include "access/setup_operator.h"

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rt593::test {

// Records every call as one line: "message: TEXT", "ok-cancel: TEXT", "retry: TEXT",
// "started", "progress N".
class ScriptedSetupOperator final : public SetupOperator {
public:
    std::vector<std::string> calls;
    bool ok_answer = true;
    // Answers to failures in order; Cancel once they run out.
    std::deque<bool> retry_answers;
    // Runs before a failure is answered (e.g. to mend what failed before Retry).
    std::function<void(const std::string& description)> before_retry_answer;

    void message(std::string_view text, Icon) override { calls.push_back("message: " + std::string(text)); }
    bool ask_ok_cancel(std::string_view text) override
    {
        calls.push_back("ok-cancel: " + std::string(text));
        return ok_answer;
    }
    bool ask_retry(std::string_view description) override
    {
        calls.push_back("retry: " + std::string(description));
        if (before_retry_answer)
            before_retry_answer(std::string(description));
        if (retry_answers.empty())
            return false;
        const bool answer = retry_answers.front();
        retry_answers.pop_front();
        return answer;
    }
    void disk_started() override { calls.push_back("started"); }
    void progress(int value) override { calls.push_back("progress " + std::to_string(value)); }

    std::vector<std::string> failures() const
    {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.rfind("retry: ", 0) == 0)
                out.push_back(c.substr(7));
        return out;
    }
};

}  // namespace rt593::test
