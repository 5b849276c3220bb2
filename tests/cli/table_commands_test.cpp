// rt593-cli driven as a script drives it: the real program, real files, exit codes,
// stdout and stderr.
#include "files/password_file.h"
#include "files/table_file.h"
#include "support/cli_program.h"
#include "table/factory.h"
#include "files/temp_dir.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace rt593 {
namespace {

using test::read_bytes;
using test::read_text;
using test::write_bytes;

using CliRun = test::ProgramRun;

// Each test gets a fresh temporary folder in `dir`. The helpers check with EXPECT rather than
// ASSERT, so a failed save or load is recorded and the helper still returns a value, letting the
// test go on to report more.
class Cli : public ::testing::Test {
protected:
    // `env` entries are NAME=VALUE; nothing else of the program's secrets is passed on.
    CliRun run(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
               const std::filesystem::path& program = test::cli_program())
    {
        // The program path is a parameter so that tests which keep settings beside the program can
        // run their own copy of it instead of the built one.
        return test::run_cli(args, env, program);
    }

    // Writes build_factory_table() into the test folder and returns the path as a string, the form
    // run() takes. Two calls with the same name write the same file, so the second replaces the
    // first.
    std::string factory_file(const std::string& name = "factory.tbl")
    {
        const auto p = dir / name;
        EXPECT_TRUE(save_table_file(p, build_factory_table()));
        return p.string();
    }

    // On a load failure the failure is recorded and a default-constructed PagerTable comes back,
    // so later checks fail on its contents instead of crashing.
    PagerTable load(const std::string& path)
    {
        PagerTable t;
        EXPECT_TRUE(load_table_file(path, t).ok());
        return t;
    }

    // Owns the temporary folder for the whole test; the derived fixture's `out` is built from it,
    // which works because base members are constructed first.
    test::TempDir dir;
};

TEST_F(Cli, CommandListAndHelpOfEveryCommand)
{
    // The help lists each command on a line made of two spaces, the name and a space, which is why
    // the search adds those spaces around each of the six names.
    const CliRun list = run({"--help"});
    EXPECT_EQ(list.status, 0);
    for (const char* name : {"factory", "show", "diff", "set", "passfile", "master-password"})
        EXPECT_NE(list.out.find(std::string("  ") + name + " "), std::string::npos) << name;
    // Every listed command, whoever registered it, answers --help on stdout.
    std::istringstream lines(list.out.substr(list.out.find("Commands:")));
    std::string line;
    int commands = 0;
    // Only lines indented by two spaces name commands; headings and blank lines are skipped.
    while (std::getline(lines, line)) {
        if (line.rfind("  ", 0) != 0)
            continue;
        // The name runs from the indent to the next space, so "  show FILE" gives "show". A line
        // holding only the name makes find return npos, and substr then takes the rest of the
        // line.
        const std::string name = line.substr(2, line.find(' ', 2) - 2);
        const CliRun help = run({name, "--help"});
        EXPECT_EQ(help.status, 0) << name;
        // rfind with position 0 is a starts-with test: the usage line must open the output.
        EXPECT_EQ(help.out.rfind("Usage: rt593-cli ", 0), 0u) << name << ": " << help.out;
        // The leading space keeps a name from matching inside a longer word of the usage line.
        EXPECT_NE(help.out.find(" " + name), std::string::npos) << name;
        ++commands;
    }
    // At least the six names checked above must have been walked, so a parse of the list that
    // found nothing fails here.
    EXPECT_GE(commands, 6);
    // No command and an unknown command are usage errors: status 2, with the command list or the
    // complaint on stderr.
    const CliRun none = run({});
    EXPECT_EQ(none.status, 2);
    EXPECT_NE(none.err.find("Commands:"), std::string::npos);
    const CliRun unknown = run({"frobnicate"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("unknown command 'frobnicate'"), std::string::npos);
}

TEST_F(Cli, FactoryWritesTheFactoryImage)
{
    const auto out = dir / "new.tbl";
    const CliRun r = run({"factory", out.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    const PagerTable factory = build_factory_table();
    // The written file must be exactly the factory table's cells, byte for byte.
    EXPECT_EQ(read_bytes(out), std::vector<std::uint8_t>(factory.cells().begin(), factory.cells().end()));
    // A missing output argument is a usage error (2); a folder that does not exist is a run-time
    // failure (1). The other commands keep the same split.
    EXPECT_EQ(run({"factory"}).status, 2);
    EXPECT_EQ(run({"factory", (dir / "missing/x.tbl").string()}).status, 1);
}

TEST_F(Cli, ShowPrintsModelAndSettingsAndNeverWrites)
{
    PagerTable t = build_factory_table();
    t[1901] = 9;                  // the alert volume shows as "5" but must stay 9 in the file
    set_field(t, 54, 7, 0, 1);    // "Push Key Lamp On Enable" (inverted) ticked
    const auto file = dir / "show.tbl";
    ASSERT_TRUE(save_table_file(file, t));
    // Kept so that the last check can prove none of the three show runs touched the file.
    const auto before = read_bytes(file);

    const CliRun text = run({"show", file.string()});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("Model text: RT593 V01.09"), std::string::npos);
    // The pages in the window's order, each setting under its frame by its caption; the
    // control names only on request.
    std::size_t at = 0;
    // Each part is searched for from where the previous one started, so a part that is missing or
    // printed earlier than the one before it stops the test with the whole output attached.
    for (const char* part : {"\n== Freq. & Codes ==\n", "\nFrequency\n", "\n  Frequency Of Pager: 1530000",
                             "\nCapcode Address\n", "\n  Cap #01: 1234567 short, enabled",
                             "\n== Alerts & Status ==\n", "\nStatus\n", "\n  Push Key Lamp On Enable: on\n",
                             "\nAlerts\n", "\n  Personal Alert Length:", "\n== Prompts Edit ==\n",
                             "\nprompt.1  NO PAGES", "\n== Source Prompts ==\n", "\n  source-prompt.1..16",
                             "\n== Music &Tone ==\n", "\n  music.0  Cap #1 Music Type:",
                             "\n== Kept by controls the window does not show ==\n", "\nFilter Match Word 1:"}) {
        const auto found = text.out.find(part, at);
        ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << part << "\n" << text.out;
        at = found;
    }
    // The stored 9 is printed as 5 and marked as not shown; the final byte check proves the file
    // still holds 9.
    EXPECT_NE(text.out.find("\n  Alert Volume Level(5=Max): 5 (not shown)\n"), std::string::npos);
    // Control names such as chkCtl(37) appear only when --controls asks for them.
    EXPECT_EQ(text.out.find("chkCtl(37)"), std::string::npos);
    const CliRun controls = run({"show", file.string(), "--controls"});
    ASSERT_EQ(controls.status, 0) << controls.err;
    // The --controls output must begin with the plain output unchanged and only add the Controls
    // section after it.
    EXPECT_EQ(controls.out.substr(0, text.out.size()), text.out);
    EXPECT_NE(controls.out.find("\nControls:\n"), std::string::npos);
    EXPECT_NE(controls.out.find("  chkCtl(37)     Push Key Lamp On Enable: on\n"), std::string::npos);

    const CliRun json = run({"show", file.string(), "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    // Text that is not JSON gives a null document whose object() is empty, so every check below
    // fails instead of crashing.
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).object();
    EXPECT_EQ(o["model_text"].toString(), "RT593 V01.09");
    const QJsonArray settings = o["settings"].toArray();
    EXPECT_GT(settings.size(), 100);
    // Settings indexed by control name. operator[] on a name that is absent yields an empty
    // object, so a missing control shows up as empty strings in the checks.
    std::map<QString, QJsonObject> by_control;
    for (const auto& s : settings)
        by_control[s.toObject()["control"].toString()] = s.toObject();
    EXPECT_EQ(by_control["chkCtl(37)"]["caption"].toString(), "Push Key Lamp On Enable");
    EXPECT_EQ(by_control["chkCtl(37)"]["value"].toString(), "on");
    EXPECT_EQ(by_control["chkCtl(37)"]["key"].toString(), "push-key-lamp-on-enable");
    EXPECT_EQ(by_control["cboCtl(4)"]["value"].toString(), "5");
    // The raw cell list is left out unless --raw is given.
    EXPECT_FALSE(o.contains("raw"));

    EXPECT_EQ(read_bytes(file), before) << "show must not write the file";
}

TEST_F(Cli, ShowRawListsTheCellsNoControlShows)
{
    PagerTable t = build_factory_table();
    // The factory table holds 0xFF at 3000 (the diff test shows it), so 0xAB can only come from
    // this edit.
    t[3000] = 0xAB;
    const auto file = dir / "raw.tbl";
    ASSERT_TRUE(save_table_file(file, t));
    const CliRun json = run({"show", file.string(), "--json", "--raw"});
    ASSERT_EQ(json.status, 0) << json.err;
    const QJsonArray raw = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).object()["raw"].toArray();
    bool found = false;
    // Each raw entry is a run: its start address and its bytes as space-separated hex. A run
    // covers address through address plus byte count minus one; e.g. address 2992 with nine bytes
    // covers 2992..3000, and byte index 8 is cell 3000.
    for (const auto& v : raw) {
        const int first = v.toObject()["address"].toInt();
        const QStringList hex = v.toObject()["hex"].toString().split(' ');
        if (first <= 3000 && 3000 < first + hex.size()) {
            EXPECT_EQ(hex[3000 - first], "AB");
            found = true;
        }
        // The cells of "Push Key Lamp On Enable" are named and so never raw.
        EXPECT_FALSE(first <= 54 && 54 < first + hex.size());
    }
    EXPECT_TRUE(found);
    const CliRun text = run({"show", file.string(), "--raw"});
    EXPECT_NE(text.out.find("Cells no control shows:"), std::string::npos);
    // The text form prints a run as decimal address, hex address and bytes: 2992 is 0xBB0, and
    // eight FF bytes put the AB at 3000.
    EXPECT_NE(text.out.find("2992 (0xBB0): FF FF FF FF FF FF FF FF AB"), std::string::npos) << text.out;
}

TEST_F(Cli, ShowAndDiffRefuseFilesThatAreNoTables)
{
    const auto wrong = dir / "wrong.tbl";
    // A file of zero bytes, which the loader must refuse as not being a table.
    write_bytes(wrong, std::vector<std::uint8_t>(4096, 0));
    const CliRun show = run({"show", wrong.string()});
    EXPECT_EQ(show.status, 1);
    // The message is matched word for word, its wording included, so any change to the printed
    // text shows up here.
    EXPECT_NE(show.err.find("The [" + wrong.string() + "] is not correct format, the file will discard !"),
              std::string::npos);
    // A refused file prints nothing on stdout, so a script reading the output gets no partial
    // listing.
    EXPECT_TRUE(show.out.empty());
    const CliRun missing = run({"show", (dir / "none.tbl").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("This file is not exit!"), std::string::npos);
    // diff uses status 1 to mean "files differ", so an unreadable side must give 2 to stay
    // distinguishable from that.
    EXPECT_EQ(run({"diff", factory_file(), wrong.string()}).status, 2);
}

TEST_F(Cli, DiffByCaptionOrAddress)
{
    const std::string a = factory_file("a.tbl");
    const std::string b = factory_file("b.tbl");
    // Identical tables give status 0 and no output, the same convention as the system diff tool.
    const CliRun same = run({"diff", a, b});
    EXPECT_EQ(same.status, 0);
    EXPECT_TRUE(same.out.empty());

    PagerTable t = build_factory_table();
    // Flips bit 7 of cell 54 whatever its factory value is; the expected "off -> on" line fixes
    // what that flip must read as.
    set_field(t, 54, 7, 1 - get_field(t, 54, 7, 1), 1);
    t[3000] = 0x12;
    ASSERT_TRUE(save_table_file(b, t));
    const CliRun differ = run({"diff", a, b});
    EXPECT_EQ(differ.status, 1);
    EXPECT_NE(differ.out.find("push-key-lamp-on-enable: off -> on"), std::string::npos) << differ.out;
    EXPECT_NE(differ.out.find("cell 3000 (0xBB8): 0xFF -> 0x12"), std::string::npos) << differ.out;
    // Cell 54 belongs to a named setting, so its change is reported by key only, never also as a
    // raw cell line.
    EXPECT_EQ(differ.out.find("cell 54 "), std::string::npos) << "a named bit is reported by its setting only";
    // Exactly two lines: one for the setting and one for the cell.
    EXPECT_EQ(std::count(differ.out.begin(), differ.out.end(), '\n'), 2) << differ.out;
}

TEST_F(Cli, SetStoresFieldsThroughControlKeys)
{
    const std::string file = factory_file();
    // Keys are given both as control names (chkCtl(37), cboCtl(6)) and as slugs, and list values
    // are given by the text the list shows, including spaces.
    const CliRun r = run({"set", file, "chkCtl(37)=on", "time-auto-update=on", "history-off=off", "paging-display=Direct",
                       "cboCtl(6)=1", "logo-font=small font", "read-time-out=30 sec"});
    ASSERT_EQ(r.status, 0) << r.err;
    const PagerTable t = load(file);
    EXPECT_EQ(get_field(t, 54, 7, 1), 0) << "inverted box: ticked stores 0";
    EXPECT_EQ(get_field(t, 50, 2, 1), 0);
    EXPECT_EQ(t[860], 1) << "whole-byte inverted box: unticked stores 1 in the byte";
    EXPECT_EQ(get_field(t, 59, 4, 1), 1);
    EXPECT_EQ(get_field(t, 59, 3, 1), 1);
    EXPECT_EQ(get_field(t, 63, 0, 4), 2) << "\"Small Font\" stores 2";
    EXPECT_EQ(get_field(t, 57, 0, 2), 3);

    // Everything else is as it was, except the cells the two boxes' handlers write.
    PagerTable expected = build_factory_table();
    force_loaded_cells(expected);
    // The edited cells are copied from t because their values were checked one by one above; every
    // other cell must equal the factory's.
    for (int i : {54, 50, 860, 59, 63, 57})
        expected[i] = t[i];
    expected[944] = 16;  // "Push Key Lamp On Enable" ticked
    expected[71] = 64;   // "Time Auto Update" ticked
    EXPECT_EQ(t, expected);
}

TEST_F(Cli, GenericKeysRunTheHandlerRulesOfTheirControls)
{
    const std::string file = factory_file();
    struct Case {
        std::string edit;
        int cell;
        int value;
    };
    // The cases run in order on the same file, so each one starts from the previous one's result.
    // chkCtl(0) and time-auto-update both land on cell 71, and chkCtl(37)'s handler writes 16 when
    // ticked and 32 when unticked into cell 944.
    const Case cases[] = {
        {"chkCtl(0)=on", 71, 64},  {"time-auto-update=off", 71, 0},
        {"chkCtl(37)=on", 944, 16}, {"chkCtl(37)=off", 944, 32},
    };
    for (const auto& c : cases) {
        const CliRun r = run({"set", file, c.edit});
        ASSERT_EQ(r.status, 0) << c.edit << ": " << r.err;
        EXPECT_EQ(load(file)[c.cell], c.value) << c.edit;
    }

    // "Filter to Maildrop" sets capcode 2's message type to Personal and says so.
    ASSERT_EQ(run({"set", file, "type.2=Mail drop"}).status, 0);
    ASSERT_EQ(get_field(load(file), 0x38, 1, 1), 1);
    const CliRun filter = run({"set", file, "chkCtl(68)=on"});
    ASSERT_EQ(filter.status, 0) << filter.err;
    // The handler's notice goes to stderr, and the set command still succeeds.
    EXPECT_NE(filter.err.find("Capcode 2 Message Type will be set to Personal!"), std::string::npos) << filter.err;
    const PagerTable t = load(file);
    // The handler cleared capcode 2's type bit and set bit 1 of 0x384.
    EXPECT_EQ(get_field(t, 0x38, 1, 1), 0);
    EXPECT_EQ(get_field(t, 0x384, 1, 1), 1);
    EXPECT_EQ(get_field(t, 0x757, 7, 1), 0) << "the box itself (inverted) is ticked";
}

TEST_F(Cli, AValueTheControlShowsAlreadyIsNoClick)
{
    PagerTable t = build_factory_table();
    // The box is already unticked in the file. Cell 71 holds 7, a value the handler above never
    // writes.
    set_field(t, 0x32, 2, 1, 1);  // "Time Auto Update" (inverted) unticked
    t[71] = 7;
    const auto file = dir / "quiet.tbl";
    ASSERT_TRUE(save_table_file(file, t));
    const CliRun r = run({"set", file.string(), "chkCtl(0)=off"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Asking for the state the box already shows runs no handler, so cell 71 keeps the 7.
    EXPECT_EQ(load(file.string())[71], 7);
}

TEST_F(Cli, RefusedEditsLeaveTheFileByteIdentical)
{
    const std::string file = factory_file();
    const auto before = read_bytes(file);
    struct Case {
        std::vector<std::string> edits;
        int status;
        const char* message;
    };
    // In the first three cases a valid edit comes before the bad one, so the unchanged file proves
    // that all edits are checked before anything is written. Bad values give status 1; unknown
    // keys and malformed arguments give 2.
    const Case cases[] = {
        {{"chkCtl(37)=on", "chkCtl(37)=maybe"}, 1, "is a check box: use on or off"},
        {{"time-auto-update=on", "paging-display=Sideways"}, 1, "has no entry \"Sideways\""},
        {{"time-auto-update=on", "no-such-key=1"}, 2, "unknown key 'no-such-key'"},
        {{"time-auto-update"}, 2, "is not KEY=VALUE"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"set", file};
        args.insert(args.end(), c.edits.begin(), c.edits.end());
        const CliRun r = run(args);
        EXPECT_EQ(r.status, c.status) << c.edits.back();
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // edits.back() names the failing edit in any failure message.
        EXPECT_EQ(read_bytes(file), before) << c.edits.back();
    }
}

TEST_F(Cli, QuestionsAreAnsweredYesOnlyWithTheYesOption)
{
    // "Auto Cap." is the edit that asks; its rule comes with the prompt settings.
    const CliRun help = run({"set", "--help"});
    const auto generic = help.out.find("Keys of the check boxes and lists");
    // Only the help text before the generic key list is searched, so the check is whether some
    // settings section names prompt-control.
    if (help.out.substr(0, generic).find("prompt-control") == std::string::npos)
        GTEST_SKIP() << "no settings section claims prompt-control yet";

    const std::string file = factory_file();
    const auto before = read_bytes(file);
    // Without --yes the question is answered no: status 1 with the question on stderr, and the
    // time-auto-update edit before it is not written either.
    const CliRun no = run({"set", file, "time-auto-update=on", "prompt-control=Auto Cap."});
    EXPECT_EQ(no.status, 1);
    EXPECT_NE(no.err.find("Are you sure load capcodes ?"), std::string::npos) << no.err;
    EXPECT_EQ(read_bytes(file), before);

    const CliRun yes = run({"set", file, "prompt-control=Auto Cap.", "--yes"});
    EXPECT_EQ(yes.status, 0) << yes.err;
    // With --yes the edit goes through and stores 2 in the two-bit field at bit 4 of cell 50.
    EXPECT_EQ(get_field(load(file), 50, 4, 2), 2);
}

TEST_F(Cli, EveryGenericKeyIsUniqueAndDocumented)
{
    const CliRun help = run({"set", "--help"});
    ASSERT_EQ(help.status, 0);
    const auto start = help.out.find("Keys of the check boxes and lists");
    ASSERT_NE(start, std::string::npos);
    std::istringstream in(help.out.substr(start));
    std::string line;
    std::set<std::string> keys;
    int controls = 0;
    // A control's help line reads NAME SLUG (VALUES...); a line whose third word does not start
    // with '(' is prose and is skipped. A slug of "-" means the control has only its name.
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string name, slug, values;
        if (!(words >> name >> slug >> values) || values.front() != '(')
            continue;
        ++controls;
        // Names and slugs go into one set, so a slug equal to another control's name fails too.
        EXPECT_TRUE(keys.insert(name).second) << name;
        if (slug != "-") {
            EXPECT_TRUE(keys.insert(slug).second) << slug;
        }
    }
    // The count guards against a parse that matched almost no lines yet found no duplicates.
    EXPECT_GT(controls, 100);
    EXPECT_TRUE(keys.count("push-key-lamp-on-enable"));
    EXPECT_TRUE(keys.count("manual-write-1") && keys.count("manual-write-2"));
}

class PassfileCli : public Cli {
protected:
    // Builds a full passfile command with an explicit output file, level 2 and the need-board
    // flag; password and delay vary per test.
    std::vector<std::string> args(const std::string& password, const std::string& delay)
    {
        return {"passfile", "-o", out.string(), "--level", "2", "--password", password, "--delay", delay,
                "--need-board"};
    }
    // Lives in the test folder, so each test starts with no password file.
    const std::filesystem::path out = dir / "pager.dat";
};

TEST_F(PassfileCli, WritesAFileTheReaderAccepts)
{
    // The master password reaches the program only through the environment; the test runs without
    // a terminal to ask on.
    const CliRun r = run(args("c31234", "250"), {"RT593_MASTER_PASSWORD=Teal_Vix"});
    ASSERT_EQ(r.status, 0) << r.err;
    const PasswordFileRead read = read_password_file(out);
    ASSERT_TRUE(read.bytes);
    // The written file must be exactly 101 bytes long.
    EXPECT_EQ(std::filesystem::file_size(out), 101u);
    const PasswordFileContents c = decode_password_file(*read.bytes);
    ASSERT_TRUE(c.valid);
    EXPECT_EQ(c.user_level, 2);
    EXPECT_TRUE(c.need_board);
    // Nothing on the command line turns read-password on, so it stays off.
    EXPECT_FALSE(c.read_password_on);
    EXPECT_EQ(c.bit_delay_us, 250u);
    // Stored in upper case: "c31234" is read back as "C31234".
    EXPECT_EQ(c.password, "C31234");
}

// Without -o the file goes where the programs read it: beside a program in a folder its
// user may write (here a copy of rt593-cli in a temporary folder).
TEST_F(PassfileCli, WithoutOutputWritesThePasswordFileTheProgramsRead)
{
    // A copy of the program in its own folder, so the default output lands in that folder and not
    // beside the built program.
    const std::filesystem::path program = dir / "program";
    std::filesystem::create_directories(program);
    std::filesystem::copy_file(test::cli_program(), program / "rt593-cli");
    const test::ProgramRun r = test::run_cli({"passfile", "--level", "1", "--delay", "40"},
                                 {"RT593_MASTER_PASSWORD=Teal_Vix", "RT593_USER_PASSWORD=2b3456"}, program / "rt593-cli");
    ASSERT_EQ(r.status, 0) << r.err;
    // The default path is the running program's folder plus pager.dat, and the command reports it
    // on stdout.
    EXPECT_EQ(r.out, "Password file written: " + (program / "pager.dat").string() + "\n");
    const PasswordFileRead read = read_password_file(program / "pager.dat");
    ASSERT_TRUE(read.bytes);
    const PasswordFileContents c = decode_password_file(*read.bytes);
    EXPECT_EQ(c.user_level, 1);
    // The user password came from RT593_USER_PASSWORD and is stored upper-cased.
    EXPECT_EQ(c.password, "2B3456");
    EXPECT_EQ(c.bit_delay_us, 40u);
}

TEST_F(PassfileCli, RefusalsWriteNothing)
{
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> env;
        int status;
        const char* message;
    };
    const std::vector<std::string> master{"RT593_MASTER_PASSWORD=Teal_Vix"};
    // Cases, in order: five digits; a non-hex letter in the first two; a delay of 9, below 10; the
    // master password in the wrong case; no master password at all; level 3; an empty -o; no user
    // password; and an environment user password that is too short. Usage errors give 2, refusals
    // give 1.
    const Case cases[] = {
        {args("12345", "30"), master, 1, "Password must 6 digits only!"},
        {args("1X2345", "30"), master, 1, "First two digits Must Hex and last four digits must Dec!"},
        {args("123456", "9"), master, 1, "Delay Time is numeric between 10 and 100000."},
        {args("123456", "30"), {"RT593_MASTER_PASSWORD=teal_vix"}, 1, "Password Error!"},
        {args("123456", "30"), {}, 1, "RT593_MASTER_PASSWORD"},  // no terminal, no variable
        {{"passfile", "-o", out.string(), "--level", "3", "--password", "123456", "--delay", "30"}, master, 2,
         "--level must be 1 or 2"},
        {{"passfile", "-o", "", "--level", "1", "--password", "123456", "--delay", "30"}, master, 2, "-o FILE"},
        // No --password, no variable and no terminal to ask.
        {{"passfile", "-o", out.string(), "--level", "1", "--delay", "30"}, master, 1, "RT593_USER_PASSWORD"},
        {{"passfile", "-o", out.string(), "--level", "1", "--delay", "30"},
         {"RT593_MASTER_PASSWORD=Teal_Vix", "RT593_USER_PASSWORD=12345"}, 1, "Password must 6 digits only!"},
    };
    // Every case uses the same output path, so if any case wrote the file, every later case would
    // fail its exists check as well.
    for (const auto& c : cases) {
        const CliRun r = run(c.args, c.env);
        EXPECT_EQ(r.status, c.status) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(out)) << c.message;
    }
}

TEST_F(PassfileCli, ChangedMasterPasswordReplacesTheDefault)
{
    // The setting lives beside the program, so this test runs its own copy of it.
    const auto program = dir / "rt593-cli";
    std::filesystem::copy_file(test::cli_program(), program);
    ::chmod(program.c_str(), 0755);

    // The new master password is taken from RT593_NEW_MASTER_PASSWORD.
    const CliRun set = run({"master-password", "--set"}, {"RT593_NEW_MASTER_PASSWORD=Sea_Owl7"}, program);
    ASSERT_EQ(set.status, 0) << set.err;
    const std::string conf = read_text(dir / "rt593.conf");
    // The password text itself must not appear in the file; only the pbkdf2-sha256 line is stored.
    EXPECT_EQ(conf.find("Sea_Owl7"), std::string::npos) << "only a hash is stored";
    EXPECT_NE(conf.find("master_password = pbkdf2-sha256$"), std::string::npos);

    // Once changed, the old default master password is refused and nothing is written; the new one
    // then succeeds.
    EXPECT_EQ(run(args("123456", "30"), {"RT593_MASTER_PASSWORD=Teal_Vix"}, program).status, 1);
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_EQ(run(args("123456", "30"), {"RT593_MASTER_PASSWORD=Sea_Owl7"}, program).status, 0);
    EXPECT_TRUE(std::filesystem::exists(out));

    // A nine-character master password is refused with status 1, and the settings file must stay
    // byte-identical.
    const CliRun too_long = run({"master-password", "--set"}, {"RT593_NEW_MASTER_PASSWORD=123456789"}, program);
    EXPECT_EQ(too_long.status, 1);
    EXPECT_EQ(read_text(dir / "rt593.conf"), conf) << "a refused password changes nothing";
    // Without a terminal and without the variable nothing can be asked.
    EXPECT_EQ(run({"master-password", "--set"}, {}, program).status, 1);
}

}  // namespace
}  // namespace rt593
