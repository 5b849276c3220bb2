// What `rt593-cli show --json --raw`, `show --raw --controls` and `diff` print, byte for byte, for the
// factory table and a handful of edited tables, compared with the files in tests/golden.
// A redesign must print the same bytes; a change that alters the output on purpose
// writes the files again with RT593_UPDATE_GOLDEN=1 and commits them with the change.
#include "files/table_file.h"
#include "files/temp_dir.h"
#include "support/cli_program.h"
#include "table/factory.h"
#include "support/param_name.h"
#include "support/golden_corpus.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace rt593 {
namespace {

namespace fs = std::filesystem;
using test::read_text;

const fs::path golden_dir = fs::path(RT593_GOLDEN_DIR);

// The temporary folder differs between runs; the output names it by a fixed word.
std::string without(std::string text, const std::string& dir)
{
    for (auto at = text.find(dir); at != std::string::npos; at = text.find(dir, at))
        text.replace(at, dir.size(), "$DIR");
    return text;
}

class Golden : public ::testing::TestWithParam<test::GoldenCase> {
protected:

    test::ProgramRun run(const std::vector<std::string>& args) { return test::run_cli(args); }

    // The output with its exit status, compared with (or written into) the golden file.
    void expect_golden(const std::string& file, const test::ProgramRun& r)
    {
        const std::string got =
            without(r.out, dir.path().string()) + "--- exit " + std::to_string(r.status) + "\n";
        const fs::path path = golden_dir / GetParam().name / file;
        if (std::getenv("RT593_UPDATE_GOLDEN")) {
            fs::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary) << got;
            return;
        }
        ASSERT_TRUE(fs::exists(path)) << path << " is missing; RT593_UPDATE_GOLDEN=1 writes it";
        const std::string want = read_text(path);
        if (got == want)
            return;
        // Name the first line that differs rather than printing two whole files.
        std::size_t at = 0;
        while (at < got.size() && at < want.size() && got[at] == want[at])
            ++at;
        const std::size_t line_start = want.rfind('\n', at) == std::string::npos ? 0 : want.rfind('\n', at) + 1;
        const auto line = [&](const std::string& s) { return s.substr(line_start, s.find('\n', line_start) - line_start); };
        ADD_FAILURE() << path << " differs at byte " << at << "\n  want: " << line(want) << "\n  got:  " << line(got);
    }

    test::TempDir dir;
};

TEST_P(Golden, ShowAndDiffPrintTheSameBytes)
{
    const test::GoldenCase& c = GetParam();
    const std::string factory = (dir / "factory.tbl").string();
    const std::string file = (dir / "pager.tbl").string();
    ASSERT_TRUE(save_table_file(factory, build_factory_table()));
    if (c.table) {
        ASSERT_TRUE(save_table_file(file, c.table()));
    } else {
        ASSERT_TRUE(save_table_file(file, build_factory_table()));
        if (!c.edits.empty()) {
            std::vector<std::string> args{"set", file, "--yes"};
            args.insert(args.end(), c.edits.begin(), c.edits.end());
            const test::ProgramRun set = run(args);
            ASSERT_EQ(set.status, 0) << set.err;
        }
    }
    expect_golden("show.json", run({"show", file, "--json", "--raw"}));
    expect_golden("show.txt", run({"show", file, "--raw", "--controls"}));
    expect_golden("diff.txt", run({"diff", factory, file}));
}

INSTANTIATE_TEST_SUITE_P(Tables, Golden, ::testing::ValuesIn(test::golden_cases),
                         test::ByName{});

}  // namespace
}  // namespace rt593
