// Runs rt593-cli on a real table file the way a script does, for the tests of the
// frequency and alert keys.
#pragma once

#include "support/run_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace rt593::testing {

namespace fs = std::filesystem;

using CliRun = test::ProgramRun;

class TableCli : public ::testing::Test {
protected:
    fs::path cli = fs::path(RT593_BIN_DIR) / "rt593-cli";
    fs::path dir;
    fs::path file;

    void SetUp() override
    {
        if (!fs::exists(cli))
            GTEST_SKIP() << "rt593-cli is not built";
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        dir = fs::temp_directory_path() / ("rt593_freq_cli_" + std::to_string(::getpid()) + "_" + name);
        fs::create_directories(dir);
        file = dir / "pager.tbl";
        ASSERT_EQ(run({"factory", file.string()}).status, 0);
    }
    void TearDown() override
    {
        if (!dir.empty())
            fs::remove_all(dir);
    }

    CliRun run(const std::vector<std::string>& args) { return test::run_program(cli, args); }

    // `set` on the test's file.
    CliRun set(std::initializer_list<std::string> edits)
    {
        std::vector<std::string> args = {"set", file.string()};
        args.insert(args.end(), edits.begin(), edits.end());
        return run(args);
    }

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
};

}  // namespace rt593::testing
