// rt593-cli end to end: a series on several boards at once (simulated in-process, and
// rt593-boardsim on pseudo-terminals through the real serial port code), the programming
// log each pager step adds to, `rt593-cli log`, and the fixed read pause setting.
#include "files/temp_dir.h"
#include "support/boardsim_process.h"
#include "support/cli_program.h"

#include "files/password_file.h"
#include "production/programming_log.h"
#include "production/step_log.h"
#include "table/pager_table.h"

#include "support/password_file_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <signal.h>
#include <sys/wait.h>

namespace rt593::test {
namespace {

namespace fs = std::filesystem;

// Copies the file's bytes into a PagerTable by index, up to tbl_size of them. A shorter file
// leaves the remaining cells as a new PagerTable holds them, and bytes past tbl_size are ignored.
// Each char is cast to uint8_t, so a byte such as 0xE9 is stored as 233 rather than as a negative
// value.
PagerTable table_of(const fs::path& p)
{
    const std::string bytes = read_text(p);
    PagerTable t;
    for (std::size_t i = 0; i < bytes.size() && i < static_cast<std::size_t>(tbl_size); ++i)
        t[static_cast<int>(i)] = static_cast<std::uint8_t>(bytes[i]);
    return t;
}

// Counts the hits of `what` in `text`. Each search restarts one character after the last hit, so
// overlapping hits count: "aaa" holds "aa" twice.
std::size_t count_of(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Each test gets a fresh temporary directory holding a password file, a factory table named
// ward.tbl made by the CLI itself, and a log path that nothing has written yet. TearDown removes
// the whole directory, images and logs included.
class CliSeries : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp rewrites the trailing XXXXXX in place, so it is given the writable buffer of a
        // std::string rather than a literal.
        std::string pattern = (fs::temp_directory_path() / "rt593-cli-series-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        // Only a name: the log file appears only when a run is given --log.
        table = dir / "ward.tbl";
        log = dir / "log.jsonl";
        // A restricted user: the questions of a restricted write are asked (and, without a
        // terminal, answered No).
        ASSERT_TRUE(test::write_test_password_file(dir / "pager.dat"));
        // The factory table is what every test starts from; the series tests expect its capcode 1
        // to be 1234567.
        ASSERT_EQ(cli({"factory", table.string()}).status, 0);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Puts --passfile in front of every command line and sets RT593_PASSWORD in the environment.
    // `program` defaults to the built CLI, but the settings-file test passes its own copy so that
    // a rt593.conf beside it is read.
    ProgramRun cli(std::vector<std::string> args, const fs::path& program = cli_program())
    {
        std::vector<std::string> all{"--passfile", (dir / "pager.dat").string()};
        all.insert(all.end(), args.begin(), args.end());
        return run_cli(all, {"RT593_PASSWORD=1A2345"}, program);
    }

    // Any read error gives an empty vector; the error text is dropped. A missing or unreadable log
    // therefore fails a later size check instead of stopping the test here.
    std::vector<LogRecord> records(const fs::path& file)
    {
        std::string error;
        return read_programming_log(file, error).value_or(LogContents{}).records;
    }

    fs::path dir;
    fs::path table;
    fs::path log;
};

TEST_F(CliSeries, SeveralSimulatedBoardsProgramConsecutiveCapcodes)
{
    // Three --simulate flags give three simulated boards, which the log names sim:1, sim:2 and
    // sim:3.
    const ProgramRun r = cli({"--simulate", "--simulate", "--simulate", "--log", log.string(), "write",
                              table.string(), "--series", "7"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Series: 7 of 7 pagers programmed on 3 boards."), std::string::npos) << r.out;
    // Seven consecutive capcodes from the factory's 1234567 end at 1234567 + 6 = 1234573.
    EXPECT_NE(r.out.find("Programmed capcodes: 1234567-1234573"), std::string::npos) << r.out;
    // There is one "Verify Success!" for each pager, whichever board wrote it.
    EXPECT_EQ(count_of(r.err, "Verify Success!"), 7u) << r.err;
    const auto lines = records(log);
    ASSERT_EQ(lines.size(), 7u);
    for (const auto& l : lines) {
        EXPECT_EQ(l.operation, "series");
        EXPECT_EQ(l.file, "ward.tbl");
        EXPECT_EQ(l.outcome, "ok");
        // The boards run side by side, so neither the order of the records nor which board took
        // which pager is fixed; only the port's membership is checked.
        EXPECT_TRUE(l.port == "sim:1" || l.port == "sim:2" || l.port == "sim:3") << l.port;
    }
}

TEST_F(CliSeries, APagerThatFailsGivesItsCapcodeToTheNextPager)
{
    // The erased pager asks whether to overwrite it; without a terminal the answer is No.
    const ProgramRun r = cli({"--simulate=erased", "--simulate", "--log", log.string(), "write", table.string(),
                              "--series", "20"});
    // Every capcode went into a pager, but one pager failed: a script is told.
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.out.find("Series: 20 of 20 pagers programmed on 2 boards."), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Pagers that failed: 1\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Programmed capcodes: 1234567-1234586"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("sim:1: 0 programmed, 1 failed"), std::string::npos) << r.out;
    // The question and its automatic No reach stderr prefixed with the board's name.
    EXPECT_NE(r.err.find("[sim:1] The program data is empty ! \nAre you sure overwrite it? -> No"), std::string::npos)
        << r.err;
    const auto lines = records(log);
    // The summary says 20 of 20 because the failed pager's capcode was written again on the next
    // pager. The log therefore holds 20 ok lines plus the 1 failed line, 21 in all.
    ASSERT_EQ(lines.size(), 21u);
    const auto failed = std::find_if(lines.begin(), lines.end(), [](const LogRecord& l) { return l.outcome == "failed"; });
    ASSERT_NE(failed, lines.end());
    EXPECT_EQ(failed->port, "sim:1");
    // The logged message joins the question's lines without the newline and without the arrow.
    EXPECT_EQ(failed->message, "The program data is empty ! Are you sure overwrite it? No");
    EXPECT_EQ(failed->note, "its capcode goes to the next pager");
    // The retry is the ok record that carries the same capcode as the failed one.
    const auto retry = std::find_if(lines.begin(), lines.end(), [&](const LogRecord& l) {
        return l.outcome == "ok" && l.first_capcode == failed->first_capcode;
    });
    ASSERT_NE(retry, lines.end());
    EXPECT_EQ(retry->note, "capcode again: its pager on sim:1 failed");
}

TEST_F(CliSeries, TheLimitHoldsAcrossBoards)
{
    // 2031615 lies in the gap where nothing can be stored: the series ends below it, as
    // the one-board increase does, and says so.
    struct Case {
        const char* first;
        std::vector<std::string> boards;
        const char* series;
        const char* summary;
        const char* programmed;
        std::vector<std::string> logged;
    };
    // Case 1: 2031613 and 2031614 fit, and a third pager would need 2031615, so 2 of 3 are
    // programmed. Case 2: only 2031614 fits, so 1 of 4. Case 3: a single board prints "Series
    // stopped" instead of the several-board summary and no capcode range. Its `programmed` is "",
    // which find always matches at 0.
    const Case cases[] = {
        {"2031613", {"--simulate", "--simulate"}, "3", "Series: 2 of 3 pagers programmed on 2 boards.",
         "Programmed capcodes: 2031613-2031614\n", {"2031613", "2031614"}},
        {"2031614", {"--simulate", "--simulate"}, "4", "Series: 1 of 4 pagers programmed on 2 boards.",
         "Programmed capcodes: 2031614\n", {"2031614"}},
        {"2031613", {"--simulate"}, "3", "Series stopped after 2 of 3 pagers.", "", {"2031613", "2031614"}},
    };
    for (const auto& c : cases) {
        // Failures are labelled with the start capcode and the board count, for example "2031613
        // on 2".
        SCOPED_TRACE(std::string(c.first) + " on " + std::to_string(c.boards.size()));
        // The log is removed so that each case reads only its own records.
        fs::remove(log);
        // Setting capcode.1 in the table moves the start of the series.
        ASSERT_EQ(cli({"set", table.string(), std::string("capcode.1=") + c.first}).status, 0);
        std::vector<std::string> args = c.boards;
        for (const char* a : {"--log", log.c_str(), "write", table.c_str(), "--series", c.series, "--no-wait"})
            args.emplace_back(a);
        const ProgramRun r = cli(args);
        // Every case exits with 1 because the series ended short of the requested count.
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("Capcode 1 > 2031615 so can not be increase!"), std::string::npos) << r.err;
        // The summary may appear on either stream, so stdout and stderr are searched together.
        EXPECT_NE((r.out + r.err).find(c.summary), std::string::npos) << r.out << r.err;
        EXPECT_NE(r.out.find(c.programmed), std::string::npos) << r.out;
        std::vector<std::string> logged;
        for (const auto& l : records(log)) {
            EXPECT_EQ(l.outcome, "ok");
            logged.push_back(l.first_capcode);
        }
        // Sorted because boards running together log in no fixed order.
        std::sort(logged.begin(), logged.end());
        EXPECT_EQ(logged, c.logged);
    }
}

TEST_F(CliSeries, BoardsOnPseudoTerminalsThroughTheRealSerialPort)
{
    // --save-to names the image file that is read back after stop(); an empty path means the
    // simulator gave no pseudo-terminal.
    BoardsimProcess a({"--factory", "--save-to", (dir / "a.tbl").string()});
    BoardsimProcess b({"--factory", "--save-to", (dir / "b.tbl").string()});
    ASSERT_FALSE(a.path.empty());
    ASSERT_FALSE(b.path.empty());
    const ProgramRun r = cli({"--port", a.path, "--port", b.path, "--log", log.string(), "write", table.string(),
                              "--series", "4"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Programmed capcodes: 1234567-1234570"), std::string::npos) << r.out;
    // Each board's thread made and used its own port.
    EXPECT_EQ(r.err.find("QSocketNotifier"), std::string::npos) << r.err;
    // Both simulators are stopped before their saved images are read below.
    a.stop();
    b.stop();
    const auto lines = records(log);
    ASSERT_EQ(lines.size(), 4u);
    // The last pager on each board holds the capcode the log says it got there.
    for (const auto& [path, image] : {std::pair{a.path, dir / "a.tbl"}, std::pair{b.path, dir / "b.tbl"}}) {
        std::string last;
        for (const auto& l : lines)
            if (l.port == path)
                last = l.first_capcode;
        ASSERT_FALSE(last.empty()) << path;
        EXPECT_EQ(first_capcode_text(table_of(image)), last);
    }
}

// rt593-cli started in the background with `args` (after the password file), its
// output in `out`; the caller waits for it.
pid_t start_cli(const fs::path& passfile, std::vector<std::string> args, const fs::path& out)
{
    // The password file goes first, as it does in cli().
    args.insert(args.begin(), {"--passfile", passfile.string()});
    // Created in the parent, before fork, so the child only redirects, sets its environment and
    // execs.
    const std::string data_home = fresh_data_home();
    const pid_t pid = ::fork();
    // In the child, stdin comes from /dev/null, so there is no terminal to answer questions.
    // stdout and stderr go to the same file and are read back as one text.
    if (pid == 0) {
        // O_TRUNC empties the file on each start, because the loop in the one-board test reuses
        // out.txt.
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int in = ::open("/dev/null", O_RDONLY);
        ::dup2(in, 0);
        ::dup2(o, 1);
        ::dup2(o, 2);
        ::setenv("RT593_PASSWORD", "1A2345", 1);
        ::setenv("XDG_DATA_HOME", data_home.c_str(), 1);
        // argv[0] is fixed; the other entries point into `args`, which lives until execv replaces
        // the process. execv needs the nullptr that ends the array, and a failed execv ends the
        // child with status 127.
        std::vector<char*> argv{const_cast<char*>("rt593-cli")};
        for (auto& s : args)
            argv.push_back(s.data());
        argv.push_back(nullptr);
        ::execv(cli_program().c_str(), argv.data());
        ::_exit(127);
    }
    // The parent returns at once; exit_status_of does the waiting.
    return pid;
}

int exit_status_of(pid_t pid)
{
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Gives the exit code, or 128 plus the signal number for a run killed by a signal: death by
    // SIGINT (2) would read 130.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_F(CliSeries, CtrlCLetsThePagersBeingWrittenFinish)
{
    BoardsimProcess a({"--wire", "--factory"}, true);
    BoardsimProcess b({"--wire", "--factory"}, true);
    const fs::path out = dir / "out.txt";
    const pid_t pid = start_cli(dir / "pager.dat",
                                {"--port", a.path, "--port", b.path, "--log", log.string(), "write", table.string(),
                                 "--series", "10"},
                                out);
    // Both boards are in the middle of their first pager (a write and verify takes some
    // eleven seconds on the paced line).
    ::sleep(2);
    ::kill(pid, SIGINT);
    // A single Ctrl+C during a series ends the run with status 1.
    EXPECT_EQ(exit_status_of(pid), 1);
    const std::string text = read_text(out);
    EXPECT_NE(text.find("Stopping: no further pager is started; pagers being written finish."), std::string::npos)
        << text;
    EXPECT_NE(text.find("(stopped)."), std::string::npos) << text;
    // Whatever was handed out was programmed, in order; nothing was lost.
    const auto lines = records(log);
    // With two boards, each one had at most its first pager underway, so there are at most two
    // records, and all of them are ok.
    EXPECT_LE(lines.size(), 2u);
    for (const auto& l : lines)
        EXPECT_EQ(l.outcome, "ok");
    // The capcode range is checked only when both pagers finished.
    if (lines.size() == 2) {
        EXPECT_NE(text.find("Programmed capcodes: 1234567-1234568"), std::string::npos) << text;
    }
    EXPECT_EQ(text.find("Not programmed"), std::string::npos) << text;
    // The first capcode not handed out follows those logged: two records give 1234567 + 2 =
    // 1234569, none gives 1234567.
    EXPECT_NE(text.find("Not handed out: from " + std::to_string(1234567 + lines.size())), std::string::npos) << text;
}

TEST_F(CliSeries, CtrlCDuringAOneBoardWriteFinishesThePagerOrStopsAtOnceTheSecondTime)
{
    struct Case {
        std::vector<std::string> write;
        int signals;
        int status;
        const char* said;
        std::vector<std::string> outcomes;  // of the log's lines
    };
    const Case cases[] = {
        // Once: the pager is written and verified, then the run ends.
        {{"write", table.string()}, 1, 0, "Interrupted by Ctrl+C after the pager was finished.", {"ok"}},
        {{"write", table.string(), "--series", "3", "--no-wait"}, 1, 1, "Series stopped after 1 of 3 pagers (Ctrl+C).",
         {"ok"}},
        // Twice: at once, and the log says the pager was cut off.
        {{"write", table.string()}, 2, 130, "Stopped at once: the pager was not completely written.", {"failed"}},
    };
    for (const auto& c : cases) {
        // The trace label is the number of write arguments plus the number of signals: 2+1=3,
        // 5+1=6 and 2+2=4, one value for each case.
        SCOPED_TRACE(c.write.size() + c.signals);
        fs::remove(log);
        // Each case gets a new simulated board, started from the factory image.
        BoardsimProcess board({"--wire", "--factory"}, true);
        const fs::path out = dir / "out.txt";
        std::vector<std::string> args{"--port", board.path, "--log", log.string()};
        args.insert(args.end(), c.write.begin(), c.write.end());
        const pid_t pid = start_cli(dir / "pager.dat", args, out);
        // In the middle of the first pager (a write and verify takes some eleven seconds).
        ::sleep(2);
        // The signals are spaced 300 ms apart.
        for (int i = 0; i < c.signals; ++i) {
            ::kill(pid, SIGINT);
            ::usleep(300'000);
        }
        // The expected status is 0 when one write finishes, 1 when a series stops short, and 130
        // when the second Ctrl+C stops at once.
        EXPECT_EQ(exit_status_of(pid), c.status);
        const std::string text = read_text(out);
        EXPECT_NE(text.find("Stopping: the pager being written is finished first"), std::string::npos) << text;
        EXPECT_NE(text.find(c.said), std::string::npos) << text;
        std::vector<std::string> outcomes;
        for (const auto& l : records(log))
            outcomes.push_back(l.outcome);
        EXPECT_EQ(outcomes, c.outcomes);
        // Only the twice-interrupted case checks what the single failed record says.
        if (c.signals == 2) {
            const auto lines = records(log);
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].message, "interrupted: Ctrl+C twice stopped the write before it ended");
            EXPECT_EQ(lines[0].port, board.path);
            EXPECT_EQ(lines[0].file, "ward.tbl");
        }
    }
}

TEST_F(CliSeries, SeveralBoardsAreForASeriesOnly)
{
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // Every case is a usage error with status 2. The verify case matches only the start of the
    // message, and the last case names the same path twice.
    const Case cases[] = {
        {{"--simulate", "--simulate", "read", "-o", "x.tbl"}, "several boards at once are for write --series N"},
        {{"--simulate", "--simulate", "write", "ward.tbl"}, "several boards at once are for write --series N"},
        {{"--port", "/dev/a", "--port", "/dev/b", "verify", "ward.tbl"}, "several boards at once"},
        {{"--simulate", "--simulate", "--trace", "t.txt", "write", "ward.tbl", "--series", "2"},
         "--trace follows one board"},
        {{"--port", "/dev/a", "--port", "/dev/b", "--port", "/dev/a", "write", "ward.tbl", "--series", "2"},
         "--port /dev/a is given twice"},
    };
    for (const auto& c : cases) {
        const ProgramRun r = cli(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    }
}

TEST_F(CliSeries, OneBoardNamedTwiceThroughALinkIsRefusedBeforeAnythingIsWritten)
{
    BoardsimProcess board({"--factory"});
    ASSERT_FALSE(board.path.empty());
    const fs::path link = dir / "by-id-link";
    const fs::path link_of_link = dir / "another-link";
    // One link points straight at the pseudo-terminal and the other reaches it through the first
    // link, so every pair of ports in the cases resolves to the same device.
    fs::create_symlink(board.path, link);
    fs::create_symlink(link, link_of_link);
    struct Case {
        std::vector<std::string> ports;
        std::string error;
    };
    // The message names the later --port and the earlier one it resolves to.
    const Case cases[] = {
        {{board.path, link.string()}, "--port " + link.string() + " leads to the same device as --port " + board.path},
        {{link.string(), link_of_link.string()}, "leads to the same device as --port " + link.string()},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args;
        for (const auto& p : c.ports)
            args.insert(args.end(), {"--port", p});
        args.insert(args.end(), {"--log", log.string(), "write", table.string(), "--series", "2", "--no-wait"});
        const ProgramRun r = cli(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
        // No verify output and no log file show that the refusal came before any board or log was
        // touched.
        EXPECT_EQ(r.err.find("Verify"), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(log));
    }
}

TEST_F(CliSeries, WriteAndVerifyOnOneBoardAreLoggedAndPrinted)
{
    // A write on one simulated board, then a verify on another fresh one. The verify fails with
    // status 1, and a single board is logged as "sim:" without a number.
    ASSERT_EQ(cli({"--simulate", "--log", log.string(), "write", table.string()}).status, 0);
    ASSERT_EQ(cli({"--simulate", "--log", log.string(), "verify", table.string()}).status, 1);
    const auto lines = records(log);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].operation, "write");
    EXPECT_EQ(lines[0].port, "sim:");
    EXPECT_EQ(lines[0].first_capcode, "1234567");
    EXPECT_EQ(lines[0].firmware, "2.3");
    EXPECT_EQ(lines[0].outcome, "ok");
    EXPECT_EQ(lines[0].message, "Verify Success!");
    // A fresh simulated board holds another image than the file.
    EXPECT_EQ(lines[1].operation, "verify");
    EXPECT_EQ(lines[1].outcome, "failed");
    EXPECT_EQ(lines[1].message, "Verify Error!");
    // The verify record carries no firmware value.
    EXPECT_FALSE(lines[1].firmware);
    // The sha256 is 64 characters, a full SHA-256 hex digest.
    EXPECT_EQ(lines[0].sha256.size(), 64u);

    const ProgramRun text = cli({"--log", log.string(), "log"});
    ASSERT_EQ(text.status, 0) << text.err;
    // Two newlines mean one line per record and no header line.
    EXPECT_EQ(count_of(text.out, "\n"), 2u);
    EXPECT_NE(text.out.find("  write  sim:  1234567  ok  Verify Success!  ward.tbl  fw 2.3  sha256 "), std::string::npos)
        << text.out;

    const ProgramRun csv = cli({"log", "--csv", "--log", log.string()});
    ASSERT_EQ(csv.status, 0);
    // rfind(..., 0) == 0 checks that the CSV begins with the header.
    EXPECT_EQ(csv.out.rfind("time,port,operation,first_capcode,file,sha256,firmware,outcome,message,note\n", 0), 0u);
    EXPECT_NE(csv.out.find(",sim:,verify,1234567,ward.tbl,"), std::string::npos) << csv.out;

    // A --since date before every record gives the same text, a date in the far future gives
    // nothing, and text that is not a date is a usage error with status 2.
    EXPECT_EQ(cli({"log", "--log", log.string(), "--since", "2000-01-01"}).out, text.out);
    EXPECT_EQ(cli({"log", "--log", log.string(), "--since", "2999-01-01T00:00Z"}).out, "");
    const ProgramRun bad = cli({"log", "--log", log.string(), "--since", "last week"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--since takes a date"), std::string::npos);
}

TEST_F(CliSeries, TheLogsTextKeepsControlCharactersOffTheTerminal)
{
    {
        // The writer is scoped to this block, so it is destroyed before the CLI reads the log.
        ProgrammingLog writer(log, false, [](const std::string&) {});
        LogRecord r;
        r.time = "2025-03-04T09:15:02.120+01:00";
        r.port = "/dev/ttyUSB0";
        r.operation = "write";
        r.first_capcode = "1234567";
        // The file name mixes UTF-8 text with escape and BEL bytes, so the text output must keep
        // the first and neutralize the second.
        r.file = "Station M\xC3\xBCller\x1B]0;owned\x07\x1B[2J.tbl";
        r.sha256 = std::string(64, 'a');
        r.outcome = "ok";
        r.message = "Verify Success!\rall clear";
        r.note = "C1 \xC2\x9B" "31m, reversed \xE2\x80\xAEgpj.exe, back\\slash";
        ASSERT_TRUE(writer.append(r));
    }
    const ProgramRun r = cli({"log", "--log", log.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    // Every output byte is at least 0x20 or a newline. The byte is cast to unsigned, so UTF-8
    // bytes above 0x7F pass.
    for (const char c : r.out)
        EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\n') << int(c);
    for (const char* shown : {"Station M\xC3\xBCller\\x1B]0;owned\\x07\\x1B[2J.tbl", "Verify Success!\\x0Dall clear",
                              "C1 \\u{009B}31m", "reversed \\u{202E}gpj.exe", "back\\x5Cslash"})
        EXPECT_NE(r.out.find(shown), std::string::npos) << shown << "\n" << r.out;
    // CSV is for spreadsheets and keeps every field whole.
    const ProgramRun csv = cli({"log", "--csv", "--log", log.string()});
    // The raw escape sequence appears unchanged in the CSV.
    EXPECT_NE(csv.out.find("\x1B]0;owned"), std::string::npos);
}

TEST_F(CliSeries, ALogNamedOnPurposeThatIsNotThereFails)
{
    // The parent folder does not exist either.
    const fs::path missing = dir / "nonexistent" / "log.jsonl";
    for (const bool csv : {false, true}) {
        std::vector<std::string> args{"log", "--log", missing.string()};
        if (csv)
            args.emplace_back("--csv");
        const ProgramRun r = cli(args);
        EXPECT_EQ(r.status, 1);
        // In both text and CSV form, nothing goes to stdout and stderr names the missing path.
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_NE(r.err.find(missing.string() + ": no such file"), std::string::npos) << r.err;
    }
    // The default log of a user who has programmed nothing yet is simply empty.
    const fs::path home = dir / "data-home";
    fs::create_directory(home);
    // run_cli is called directly, without the fixture's password file, with an empty data home.
    const ProgramRun none = run_cli({"log"}, {"XDG_DATA_HOME=" + home.string()});
    EXPECT_EQ(none.status, 0) << none.err;
    EXPECT_TRUE(none.out.empty()) << none.out;
}

TEST_F(CliSeries, ASeriesOnOneBoardLogsEachPager)
{
    // With one board the records come in order, so the capcode can be checked by index.
    const ProgramRun r = cli({"--simulate", "--log", log.string(), "write", table.string(), "--series", "3", "--no-wait"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = records(log);
    ASSERT_EQ(lines.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i].operation, "series");
        EXPECT_EQ(lines[i].first_capcode, std::to_string(1234567 + i));
        EXPECT_EQ(lines[i].outcome, "ok");
    }
}

TEST_F(CliSeries, ALogThatCannotBeWrittenNeverFailsAWrite)
{
    // The folder is missing, so the log cannot be opened.
    const fs::path nowhere = dir / "missing-folder" / "log.jsonl";
    const ProgramRun one = cli({"--simulate", "--log", nowhere.string(), "write", table.string(), "--series", "3",
                                "--no-wait"});
    EXPECT_EQ(one.status, 0) << one.err;
    // The warning appears once per run, not once per pager, on one board and on two.
    EXPECT_EQ(count_of(one.err, "the programming log cannot be written"), 1u) << one.err;
    EXPECT_NE(one.err.find(nowhere.string()), std::string::npos) << one.err;

    const ProgramRun several =
        cli({"--simulate", "--simulate", "--log", nowhere.string(), "write", table.string(), "--series", "4"});
    EXPECT_EQ(several.status, 0) << several.err;
    EXPECT_EQ(count_of(several.err, "the programming log cannot be written"), 1u) << several.err;
    // The CLI does not create the missing folder.
    EXPECT_FALSE(fs::exists(nowhere.parent_path()));
}

TEST_F(CliSeries, TheFixedReadPauseComesFromTheOptionOrTheSettingsFile)
{
    const fs::path trace = dir / "trace.txt";
    const std::string wire_note = "reads take the reply as soon as it is complete";
    const std::string pause_note = "reads wait a fixed 300 ms before they look for the reply";

    // Without the option, the trace records reads that take the reply when it is complete;
    // --fixed-read-pause switches it to the 300 ms wait.
    ASSERT_EQ(cli({"--simulate", "--trace", trace.string(), "--log", log.string(), "firmware"}).status, 0);
    EXPECT_NE(read_text(trace).find(wire_note), std::string::npos);
    ASSERT_EQ(cli({"--simulate", "--fixed-read-pause", "--trace", trace.string(), "--log", log.string(), "firmware"})
                  .status,
              0);
    EXPECT_NE(read_text(trace).find(pause_note), std::string::npos);

    // The setting lives beside the program, so this part runs its own copy of it.
    const fs::path program = dir / "rt593-cli";
    // The copy sits in the test directory, so a rt593.conf written there is the file beside this
    // program.
    fs::copy_file(cli_program(), program);
    // The ofstream is a temporary, closed at the end of the statement before the run starts.
    std::ofstream(dir / "rt593.conf") << "fixed_read_pause = yes\n";
    ASSERT_EQ(cli({"--simulate", "--trace", trace.string(), "firmware"}, program).status, 0);
    EXPECT_NE(read_text(trace).find(pause_note), std::string::npos);
    // The log the settings file names, beside the program.
    std::ofstream(dir / "rt593.conf") << "programming_log = shop.jsonl\n";
    // No --log is given, so the log named in the settings file is used.
    const ProgramRun r = cli({"--simulate", "--trace", trace.string(), "write", table.string()}, program);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(read_text(trace).find(wire_note), std::string::npos);
    EXPECT_EQ(records(dir / "shop.jsonl").size(), 1u);
}

}  // namespace
}  // namespace rt593::test
