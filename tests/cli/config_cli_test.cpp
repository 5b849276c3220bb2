// `rt593-cli export` and `import` as a script uses them: the golden tables and tables read
// from the simulated pager go round the text unchanged; a document with one line changed
// gives the table `set` gives; a refused document writes nothing.
#include "files/password_file.h"
#include "files/table_file.h"
#include "files/temp_dir.h"
#include "support/golden_corpus.h"
#include "support/param_name.h"
#include "support/run_program.h"
#include "table/factory.h"

#include "support/password_file_fixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace rt593 {
namespace {

namespace fs = std::filesystem;

// The program under test, run as its own process; SetUp stops each test with a message when this
// file does not exist.
const fs::path cli = fs::path(RT593_BIN_DIR) / "rt593-cli";

using test::read_text;

// Writes `text` byte for byte in binary mode, replacing any earlier contents; the stream is a
// temporary, so the file is closed before the call returns and the program run next reads all of
// it.
void spill(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// The table as every load sees it.
std::string loaded_bytes(const fs::path& file)
{
    // Loads through load_table_file and turns the cells into a string, so the result compares
    // directly with read_text of a table file; a failed load records a failure but still returns
    // whatever cells `t` holds.
    PagerTable t;
    EXPECT_TRUE(load_table_file(file, t).ok());
    return {t.cells().begin(), t.cells().end()};
}

// The document with the value of `key` replaced; empty when the key is not there.
std::string with_value(std::string doc, const std::string& key, const std::string& value)
{
    // A key is matched only at the start of a line indented by two spaces, and the ": " after it
    // keeps "prompt.1" from matching "prompt.10".
    const std::string head = "\n  " + key + ": ";
    const auto at = doc.find(head);
    if (at == std::string::npos)
        return {};
    // Without a newline after the value, `end` is npos and the length passed to replace runs past
    // the end, so the value is replaced up to the end of the document.
    const auto end = doc.find('\n', at + head.size());
    // The value is written double-quoted, each quote and backslash escaped, so the leading spaces
    // of "  NORVALE" stay inside the quotes; a"b becomes "a\"b".
    std::string quoted = "\"";
    for (char c : value)
        quoted += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
    // Replaces everything from the character after ": " up to, not including, the newline; replace
    // returns `doc` itself, which is then returned.
    return doc.replace(at + head.size(), end - at - head.size(), quoted + "\"");
}

class ConfigCli : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fs::exists(cli)) << "rt593-cli is not built"; }

    test::ProgramRun run(const std::vector<std::string>& args) { return test::run_program(cli, args); }

    // A golden table in a file of its own.
    fs::path golden_table(const test::GoldenCase& c, const std::string& name)
    {
        const fs::path file = dir / name;
        // A case either builds its table in code, or starts from the factory table and applies its
        // edits with `set ... --yes`, the same command OneChange compares the import with; a case
        // with neither is the factory table.
        if (c.table) {
            EXPECT_TRUE(save_table_file(file, c.table()));
            return file;
        }
        EXPECT_TRUE(save_table_file(file, build_factory_table()));
        if (!c.edits.empty()) {
            std::vector<std::string> args{"set", file.string(), "--yes"};
            args.insert(args.end(), c.edits.begin(), c.edits.end());
            const auto set = run(args);
            EXPECT_EQ(set.status, 0) << set.err;
        }
        return file;
    }

    // export then import: the table the document gives.
    std::string round_trip(const fs::path& table, std::string* doc = nullptr)
    {
        const fs::path text = dir / "round.yaml";
        const fs::path out = dir / "round.tbl";
        // Without --with-passwords the document leaves out password and rw-password, as the
        // password test checks. Both files have fixed names in the fixture's folder, so each call
        // overwrites those of the last.
        const auto exported = run({"export", table.string(), "-o", text.string(), "--with-passwords"});
        EXPECT_EQ(exported.status, 0) << exported.err;
        const auto imported = run({"import", text.string(), "-o", out.string()});
        EXPECT_EQ(imported.status, 0) << imported.err;
        if (doc)
            *doc = read_text(text);
        return read_text(out);
    }

    test::TempDir dir;
};

class GoldenConfig : public ConfigCli, public ::testing::WithParamInterface<test::GoldenCase> {};

TEST_P(GoldenConfig, ExportThenImportGivesTheSameBytes)
{
    const fs::path table = golden_table(GetParam(), "pager.tbl");
    std::string doc;
    // The imported file is compared with the cells a load gives, so the import must write a table
    // of exactly those bytes.
    EXPECT_EQ(round_trip(table, &doc), loaded_bytes(table));
    // What `set` builds, the settings give back alone; but the pager menu list keeps the
    // order its boxes were ticked in, which a document does not tell.
    if (!GetParam().table && std::string(GetParam().name) != "menu") {
        // An "exact:" section must not appear: for tables built by `set`, the named settings alone
        // must give back every byte.
        EXPECT_EQ(doc.find("\nexact:"), std::string::npos) << doc;
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, GoldenConfig, ::testing::ValuesIn(test::golden_cases), test::ByName{});

// ---- One setting changed in the document, against `set` of that key

struct Edit {
    const char* key;
    const char* value;
};

// Each edit is applied once through `set` and once through an edited document; a value `set`
// refuses must be refused by the import too, so values that may be refused belong here as well.
constexpr Edit edits[] = {
    {"capcode.3", "77"},
    {"length.2", "long"},
    {"length.1", "short"},
    {"band", "400-499MHz"},
    {"band", "400-499 MHz"},
    {"out-of-range", "172"},
    {"out-of-range", "2 Min"},
    {"personal-alert", "8 seconds"},
    {"frequency", "1450125"},
    {"enable.3", "on"},
    {"type.5", "Group"},
    {"mail-alert", "on"},
    {"prompt.1", "Hello"},
    {"prompt.0", "  NORVALE"},
    {"language", "French"},
    {"logo-font", "Small Font"},
    {"prompt-control", "Auto Cap."},
    {"multiple-source-prompt", "on"},
    {"source-prompt.4", "off"},
    {"prompt.35", "<Office>"},
    {"music.3.type", "Tone 5"},
    {"music.3.notes", "ab0c"},
    {"music.3.pattern", "1010"},
    {"user-s-capcode-music-type", "off"},
    {"always-vibrate", "on"},
    {"multiple-tone", "on"},
    {"reminder", "10 minutes"},
    {"menu.set-time-off", "off"},
    {"push-key-lamp-on-enable", "on"},
    {"contrast", "3"},
    {"filter.2", "FIRE"},
    {"password", "1234"},
    {"rw-password", "abc123"},
};

class OneChange : public ConfigCli, public ::testing::WithParamInterface<test::GoldenCase> {};

TEST_P(OneChange, GivesTheTableSetGives)
{
    const fs::path table = golden_table(GetParam(), "base.tbl");
    // The factory case imports onto no base; every other case names its own table as the base.
    const bool factory = std::string(GetParam().name) == "factory";
    const fs::path text = dir / "base.yaml";
    ASSERT_EQ(run({"export", table.string(), "-o", text.string(), "--with-passwords"}).status, 0);
    const std::string doc = read_text(text);
    for (const Edit& e : edits) {
        SCOPED_TRACE(std::string(e.key) + "=" + e.value);
        // Each edit starts from the unchanged export, so edits never pile up; an empty result
        // means the key is not in the document and ends the case.
        const std::string changed = with_value(doc, e.key, e.value);
        ASSERT_FALSE(changed.empty()) << e.key << " is not in the document";
        spill(dir / "changed.yaml", changed);

        const fs::path by_set = dir / "set.tbl";
        // A fresh copy of the base each time, so `set` applies exactly one change.
        fs::copy_file(table, by_set, fs::copy_options::overwrite_existing);
        const auto set = run({"set", by_set.string(), std::string(e.key) + "=" + e.value, "--yes"});

        const fs::path by_import = dir / "import.tbl";
        // A known placeholder, so that a refused import that wrote anything shows up as changed
        // contents.
        spill(by_import, "untouched");
        std::vector<std::string> args{"import", (dir / "changed.yaml").string(), "-o", by_import.string()};
        if (!factory) {
            args.push_back("--base");
            args.push_back(table.string());
        }
        const auto imported = run(args);
        // Whether `set` accepted the value decides what the import must do; a refusal is status 1,
        // not the status 2 of a command line that does not fit.
        if (set.status != 0) {
            // What the window refuses, the import refuses too, and writes nothing.
            EXPECT_EQ(imported.status, 1) << imported.err;
            EXPECT_EQ(read_text(by_import), "untouched");
            continue;
        }
        ASSERT_EQ(imported.status, 0) << imported.err;
        EXPECT_EQ(read_text(by_import), read_text(by_set));
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, OneChange,
                         ::testing::Values(test::golden_cases[0], test::golden_cases[1], test::golden_cases[2],
                                           test::golden_cases[4], test::golden_cases[6]),
                         test::ByName{});

// ---- Refusals, passwords, the simulated pager

TEST_F(ConfigCli, ARefusedSettingNamesItsKeyAndLineAndWritesNothing)
{
    const fs::path table = dir / "factory.tbl";
    ASSERT_TRUE(save_table_file(table, build_factory_table()));
    const fs::path text = dir / "doc.yaml";
    ASSERT_EQ(run({"export", table.string(), "-o", text.string()}).status, 0);
    // 2050000 lies above 2031615, the top of the range the message names.
    std::string doc = with_value(read_text(text), "capcode.4", "2050000");
    spill(text, doc);
    // The newlines before "capcode.4:" plus one give its line counted from 1: a key on the third
    // line has two newlines before it, so 3.
    const std::size_t line = static_cast<std::size_t>(std::count(doc.begin(), doc.begin() + static_cast<std::ptrdiff_t>(doc.find("capcode.4:")), '\n')) + 1;

    const fs::path existing = dir / "existing.tbl";
    // An existing output must keep its bytes when the import is refused.
    spill(existing, "kept as it was");
    const auto r = run({"import", text.string(), "-o", existing.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("capcode.4 (line " + std::to_string(line) + "): Please insert a number between 1 to 2031615"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("is not written"), std::string::npos) << r.err;
    EXPECT_EQ(read_text(existing), "kept as it was");

    const fs::path fresh = dir / "fresh.tbl";
    // With no file there before, a refused import must not create one.
    EXPECT_EQ(run({"import", text.string(), "-o", fresh.string()}).status, 1);
    EXPECT_FALSE(fs::exists(fresh));
}

// A copy cut short is refused naming what it lacks; the same lines are imported only when
// a partial document is meant (--partial), onto the table --base names.
TEST_F(ConfigCli, ACopyCutShortIsRefusedAndAPartialOneTakenOnlyOnPurpose)
{
    const fs::path table = dir / "factory.tbl";
    ASSERT_TRUE(save_table_file(table, build_factory_table()));
    const fs::path text = dir / "doc.yaml";
    ASSERT_EQ(run({"export", table.string(), "-o", text.string()}).status, 0);
    std::string doc = with_value(read_text(text), "capcode.2", "1234568");
    // The cut keeps the newline before "alerts-and-status:", so the document ends on a whole line
    // and lacks that section and everything after it.
    const std::string cut = doc.substr(0, doc.find("\nalerts-and-status:\n") + 1);
    spill(text, cut);
    // The number of newlines is the number of whole lines, the line the message gives for the end.
    const std::size_t lines = static_cast<std::size_t>(std::count(cut.begin(), cut.end(), '\n'));

    const fs::path out = dir / "out.tbl";
    const auto refused = run({"import", text.string(), "-o", out.string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("end (line " + std::to_string(lines) + "): the document is cut short: it lacks the section "
                               "alerts-and-status"),
              std::string::npos)
        << refused.err;
    EXPECT_NE(refused.err.find("is not written"), std::string::npos) << refused.err;
    EXPECT_FALSE(fs::exists(out));

    const auto no_base = run({"import", text.string(), "-o", out.string(), "--partial"});
    // --partial without --base is a command line that does not fit: status 2, and still nothing
    // written.
    EXPECT_EQ(no_base.status, 2);
    EXPECT_NE(no_base.err.find("--partial needs --base"), std::string::npos) << no_base.err;
    EXPECT_FALSE(fs::exists(out));

    const auto partial = run({"import", text.string(), "-o", out.string(), "--partial", "--base", table.string()});
    ASSERT_EQ(partial.status, 0) << partial.err;
    // The expected table is the factory table with only capcode.2 set, the one change the partial
    // document carries onto its factory base.
    const fs::path expected = dir / "expected.tbl";
    ASSERT_TRUE(save_table_file(expected, build_factory_table()));
    ASSERT_EQ(run({"set", expected.string(), "capcode.2=1234568"}).status, 0);
    EXPECT_EQ(loaded_bytes(out), loaded_bytes(expected));
}

TEST_F(ConfigCli, PasswordsOnlyOnRequestAndThenForTheOwnerOnly)
{
    const fs::path table = dir / "pager.tbl";
    ASSERT_TRUE(save_table_file(table, build_factory_table()));
    ASSERT_EQ(run({"set", table.string(), "password=2468", "rw-password=pw1234"}).status, 0);

    const auto plain = run({"export", table.string()});
    ASSERT_EQ(plain.status, 0) << plain.err;
    // The values themselves are searched too, so they do not appear under any other key either.
    EXPECT_EQ(plain.out.find("\n  password:"), std::string::npos);
    EXPECT_EQ(plain.out.find("\n  rw-password:"), std::string::npos);
    EXPECT_EQ(plain.out.find("pw1234"), std::string::npos);
    EXPECT_EQ(plain.out.find("2468"), std::string::npos);

    const fs::path secret = dir / "secret.yaml";
    ASSERT_EQ(run({"export", table.string(), "-o", secret.string(), "--with-passwords"}).status, 0);
    EXPECT_NE(read_text(secret).find("rw-password: pw1234"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(secret.c_str(), &st), 0);
    // Only the owner may read or write the document that holds the passwords.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Without them the import keeps those of its base.
    const fs::path text = dir / "plain.yaml";
    spill(text, plain.out);
    const fs::path out = dir / "out.tbl";
    ASSERT_EQ(run({"import", text.string(), "-o", out.string(), "--base", table.string()}).status, 0);
    // The plain document has no passwords, so 2468 and pw1234 can only come from the base, and the
    // output equals the base's loaded cells.
    EXPECT_EQ(read_text(out), loaded_bytes(table));
}

TEST_F(ConfigCli, TablesReadFromTheSimulatedPagerGoRoundUnchanged)
{
    ASSERT_TRUE(test::write_test_password_file(dir / "pager.dat"));
    // A pager holds the prompt checksum a write stores; a read checks it.
    const fs::path golden = golden_table(test::golden_cases[2], "prompts.tbl");
    PagerTable written;
    ASSERT_TRUE(load_table_file(golden, written).ok());
    // The golden file is saved again with the checksum, so the simulated pager starts from what a
    // write would have left.
    prompt_checksum(written);
    ASSERT_TRUE(save_table_file(golden, written));
    // "factory" names a built-in image; the other is a table file the simulated pager starts from.
    for (const std::string& image : std::vector<std::string>{"factory", golden.string()}) {
        SCOPED_TRACE(image);
        const fs::path read = dir / "read.tbl";
        // Removed first, so a file left by the previous image cannot pass for this read.
        fs::remove(read);
        const auto r = test::run_program(
            cli, {"--passfile", (dir / "pager.dat").string(), "--simulate=" + image, "read", "-o", read.string()},
            {"RT593_PASSWORD=1A2345"}, {"RT593_PAGER_PASSWORD", "RT593_SERIAL_PORTS"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(round_trip(read), loaded_bytes(read));
    }
}

}  // namespace
}  // namespace rt593
