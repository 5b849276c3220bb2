// A program folder in a temporary folder, with its "data" folder and a folder outside
// it that no setup disk may touch.
#pragma once

#include "files/temp_dir.h"
#include "support/scripted_setup_operator.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace rt593::test {

namespace fs = std::filesystem;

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
