// rt593-cli on a real table file the way a script runs it: a fresh folder per test with
// the factory table in it, `set` on that file, its bytes and what `show --json` says.
#pragma once

#include "files/temp_dir.h"
#include "support/cli_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace rt593::test {

namespace fs = std::filesystem;

using CliRun = ProgramRun;

class TableCli : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(run({"factory", file.string()}).status, 0); }

    CliRun run(const std::vector<std::string>& args, const std::vector<std::string>& env = {})
    {
        last_ = run_cli(args, env);
        return last_;
    }
    // `set` on the test's file with `edits` ("KEY=VALUE", or options such as "--yes").
    CliRun set(const std::vector<std::string>& edits)
    {
        std::vector<std::string> args = {"set", file.string()};
        args.insert(args.end(), edits.begin(), edits.end());
        return run(args);
    }
    // What the last run wrote to stderr.
    const std::string& stderr_text() const { return last_.err; }

    std::vector<unsigned char> bytes() const
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::vector<int> cells(int first, int count) const
    {
        const auto b = bytes();
        return {b.begin() + first, b.begin() + first + count};
    }

    std::string show_json() { return run({"show", file.string(), "--json"}).out; }

    // The value after the last of `keys`, each looked up after the one before it in the
    // JSON text: {"band", "index"} finds the band's index. Numbers and literals as
    // written, strings without their quotes.
    static std::string json_value(const std::string& json, const std::vector<std::string_view>& keys)
    {
        std::size_t at = 0;
        for (std::string_view k : keys) {
            at = json.find("\"" + std::string(k) + "\":", at);
            if (at == std::string::npos)
                return "<missing " + std::string(k) + ">";
            at += k.size() + 3;
        }
        while (at < json.size() && json[at] == ' ')
            ++at;
        if (at < json.size() && json[at] == '"') {
            const auto end = json.find('"', at + 1);
            return json.substr(at + 1, end - at - 1);
        }
        const auto end = json.find_first_of(",\n}", at);
        return json.substr(at, end - at);
    }

    TempDir dir;
    const fs::path file = dir / "pager.tbl";

private:
    CliRun last_;
};

}  // namespace rt593::test
