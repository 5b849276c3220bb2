// A program folder in a temporary folder, with its "data" folder and a folder outside
// it that no setup disk may touch, and an operator that answers from a script.
#pragma once

#include "access/setup_operator.h"
#include "files/temp_dir.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace rt593::test {

namespace fs = std::filesystem;

// Records every call as one line: "message: TEXT", "ok-cancel: TEXT", "retry: TEXT",
// "started", "progress N".
class ScriptedOperator final : public SetupOperator {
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

// Every regular file and link below `root`, by relative path, with its contents (a
// link: "-> target"); folders as "DIR".
inline std::map<std::string, std::string> tree(const fs::path& root)
{
    std::map<std::string, std::string> out;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(root, ec)))
        return out;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::none, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path rel = fs::relative(it->path(), root, ec);
        const auto st = it->symlink_status(ec);
        if (fs::is_symlink(st)) {
            out[rel.string()] = "-> " + fs::read_symlink(it->path(), ec).string();
        } else if (fs::is_directory(st)) {
            out[rel.string()] = "DIR";
        } else {
            const auto b = read_bytes(it->path());
            out[rel.string()] = std::string(b.begin(), b.end());
        }
    }
    return out;
}

inline void write_text(const fs::path& p, const std::string& text)
{
    fs::create_directories(p.parent_path());
    write_bytes(p, text);
}

class ProgramFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(data());
        write_text(outside() / "keep.txt", "outside");
        write_text(outside() / "deep" / "keep2.txt", "outside too");
    }
    fs::path program() const { return root.path() / "prog"; }
    fs::path data() const { return program() / "data"; }
    fs::path outside() const { return root.path() / "outside"; }

    TempDir root;
};

}  // namespace rt593::test
