// What `rt593-cli show --json --raw`, `show --raw --controls` and `diff` print, byte for byte, for the
// factory table and a handful of edited tables, compared with the files in tests/golden.
// A redesign must print the same bytes; a change that alters the output on purpose
// writes the files again with RT593_UPDATE_GOLDEN=1 and commits them with the change.
#include "files/table_file.h"
#include "files/temp_dir.h"
#include "support/cli_program.h"
#include "table/factory.h"
#include "support/param_name.h"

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

// A table with bytes no editor writes: every list and box meets values outside its
// entries, the band nibble names no band, prompts hold control characters. Only the model
// code is right, so that the file loads.
PagerTable odd_table()
{
    PagerTable t;
    std::uint32_t x = 0x2F6E2B1u;
    for (auto& c : t.cells()) {
        x = x * 1103515245u + 12345u;
        c = static_cast<std::uint8_t>(x >> 16);
    }
    t.put_text(2016, "RT593 Vx1.9\x01");
    t[1901] = 9;       // past the alert volume list
    t[899] = 5;        // no personal alert item
    t[241] = 0x3A;     // no band
    t[964] = 44;       // no reminder item
    t[965] = 0;
    t[0x554] = 2;      // a source prompt switch that is neither 0 nor 1
    return t;
}

// Every cell erased but the model code.
PagerTable erased_table()
{
    PagerTable t;
    t.put_text(2016, "RT593 ");
    return t;
}

struct GoldenCase {
    const char* name;
    // Edits through `rt593-cli set` on the factory table (with --yes); empty: `table`.
    std::vector<std::string> edits;
    PagerTable (*table)() = nullptr;
};

const GoldenCase cases[] = {
    {"factory", {}},
    {"long_pairs",
     {"length.1=long", "capcode.1=3223326721", "length.3=long", "capcode.5=2101249", "enable.5=on", "pri-5=on",
      "manual.5=on", "type.5=Mail drop", "mail-alert=on", "mail-alert.5=16 sec", "capcode.3=42", "enable.16=on"}},
    {"prompts",
     {"language=French", "logo-font=Small Font", "prompt.0=  NORVALE", "prompt.1=Hello", "prompt.5.align=right",
      "prompt.69=SMALL", "multiple-source-prompt=on", "prompt-control=Backward", "source-prompt.3=on",
      "prompt.35=<Office>", "chkSource(40)=on"}},
    {"auto_cap", {"capcode.2=77", "prompt-control=Auto Cap."}},
    {"music",
     {"chkCtl(66)=on", "music.0.type=User", "music.0.melody=CDEFGabc", "music.3.type=Tone 5", "music.16.type=Vibration",
      "chkCtl(87)=on", "music.17.type=Tone 2", "music.17.pattern=1010", "music.5.notes=ab0c", "multiple-tone=off"}},
    {"user_music_off", {"user-s-capcode-music-type=off", "default-alert-type=Music 3"}},
    {"alerts",
     {"reminder=10 minutes", "personal-alert=8 seconds", "out-of-range=2 Min", "sequential-lockout=60 seconds",
      "lamp=60 sec", "battery.low=1.19V", "battery.high=1.53V", "contrast=3", "password=1234", "rw-password=abc123",
      "filter.1=FIRE", "filter.3=x|y", "chkCtl(89)=on", "lowcell-alert-control=on"}},
    {"menu",
     {"menu.auto-sleep-off=1", "menu.2=0", "alert-volume-and-length-off=off", "menu.set-alert-type-off=1",
      "menu.cap-on-off=1", "silent-off-alert-disable=on"}},
    {"always_vibrate", {"always-vibrate=on"}},
    {"bound_boxes",
     {"chkCtl(37)=on", "time-auto-update=on", "history-off=off", "paging-display=Direct", "cboCtl(6)=1",
      "read-time-out=30 sec", "chkCtl(36)=on", "chkCtl(34)=on", "type.2=Group", "chkCtl(68)=on", "cboCtl(5)=1",
      "cboCtl(3)=1", "chkCtl(42)=off", "chkCtl(90)=on", "cboCtl(4)=2"}},
    {"band_2", {"band=1", "frequency=4540125"}},
    {"band_3", {"band=2"}},
    {"odd_bytes", {}, odd_table},
    {"erased", {}, erased_table},
};

// The temporary folder differs between runs; the output names it by a fixed word.
std::string without(std::string text, const std::string& dir)
{
    for (auto at = text.find(dir); at != std::string::npos; at = text.find(dir, at))
        text.replace(at, dir.size(), "$DIR");
    return text;
}

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

class Golden : public ::testing::TestWithParam<GoldenCase> {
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
    const GoldenCase& c = GetParam();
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

INSTANTIATE_TEST_SUITE_P(Tables, Golden, ::testing::ValuesIn(cases),
                         test::ByName{});

}  // namespace
}  // namespace rt593
