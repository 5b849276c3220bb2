// rt593-cli's pager commands end to end: the real program against rt593-boardsim on a
// pseudo-terminal, through the start-up password, the board search and the real serial port.
#include "files/temp_dir.h"
#include "support/boardsim_process.h"
#include "support/cli_program.h"
#include "files/password_file.h"
#include "table/pager_table.h"
#include "table/memory_map.h"

#include "support/password_file_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace rt593::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* restricted_password = "1a2345";  // typed in lower case on purpose
constexpr const char* pager_secret = "A1B2C3";
constexpr const char* factory_pager_password = "000000";

using Ran = ProgramRun;

class CliAgainstBoardsim : public ::testing::Test {
protected:
    void SetUp() override
    {
        char dir_template[] = "/tmp/rt593-cli-test-XXXXXX";
        ASSERT_NE(::mkdtemp(dir_template), nullptr);
        dir = dir_template;
        // A level-1 user whom the pager's own password is asked for.
        ASSERT_TRUE(test::write_test_password_file(dir / "pager.dat", {.read_password_on = true}));
    }
    void TearDown() override
    {
        if (!dir.empty())
            fs::remove_all(dir);
    }

    Ran cli(const std::string& port, std::vector<std::string> args, std::vector<std::string> env = {})
    {
        std::vector<std::string> all{"--port", port, "--passfile", (dir / "pager.dat").string()};
        all.insert(all.end(), args.begin(), args.end());
        if (env.empty()) {
            env.push_back(std::string("RT593_PASSWORD=") + restricted_password);
            env.push_back(std::string("RT593_PAGER_PASSWORD=") + factory_pager_password);
        }
        return run_cli(all, env);
    }

    fs::path dir;
};

TEST_F(CliAgainstBoardsim, ReadAsksThePagersPasswordAndSavesTheImage)
{
    BoardsimProcess board({"--factory", "--fault", std::string("password=") + pager_secret}, true);
    ASSERT_FALSE(board.path.empty());
    const fs::path out = dir / "read.tbl";

    // Nobody to type the pager's password: the read is refused and nothing is saved.
    const Ran refused = cli(board.path, {"read", "-o", out.string()},
                            {std::string("RT593_PASSWORD=") + restricted_password});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("Read Password error in the pager!"), std::string::npos) << refused.err;
    EXPECT_FALSE(fs::exists(out));

    const Ran ok = cli(board.path, {"read", "-o", out.string()},
                       {std::string("RT593_PASSWORD=") + restricted_password,
                        std::string("RT593_PAGER_PASSWORD=") + pager_secret});
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_NE(ok.err.find("Read success!"), std::string::npos) << ok.err;
    EXPECT_NE(ok.err.find("Reading Now......."), std::string::npos);
    const std::string image = read_text(out);
    ASSERT_EQ(image.size(), 4096u);
    EXPECT_EQ(image.substr(2016, 12), "RT593 V01.09");
    EXPECT_EQ(image.substr(951, 6), pager_secret);
}

TEST_F(CliAgainstBoardsim, WriteVerifyFirmwareAndTrace)
{
    const fs::path saved = dir / "board.tbl";
    BoardsimProcess board({"--factory", "--save-to", saved.string()}, true);
    ASSERT_FALSE(board.path.empty());

    // A table with a password of its own, so the trace has a secret to hide.
    PagerTable t;
    {
        const Ran r = cli(board.path, {"read", "-o", (dir / "start.tbl").string()});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string bytes = read_text(dir / "start.tbl");
        std::copy(bytes.begin(), bytes.end(), t.cells().begin());
    }
    t.put_text(mem::rw_password.at, "7Q7Q7Q");
    t[mem::contrast.at] = 0x02;
    {
        std::ofstream f(dir / "mine.tbl", std::ios::binary);
        f.write(reinterpret_cast<const char*>(t.cells().data()), tbl_size);
    }
    const fs::path trace = dir / "trace.txt";
    const Ran w = cli(board.path, {"--trace", trace.string(), "write", (dir / "mine.tbl").string()});
    EXPECT_EQ(w.status, 0) << w.err;
    EXPECT_NE(w.err.find("Verify Success!"), std::string::npos) << w.err;
    const std::string written = read_text(saved);
    ASSERT_EQ(written.size(), 4096u);
    EXPECT_EQ(written.substr(951, 6), "7Q7Q7Q");
    EXPECT_EQ(static_cast<std::uint8_t>(written[mem::write_marker.at]), 1);

    const std::string log = read_text(trace);
    EXPECT_NE(log.find(" TX 4E 6F 72 76 61 6C 65 54 65 6B 35 52 03 00 00 00 00 8A"), std::string::npos);
    EXPECT_NE(log.find(" RX 4E 6F 72 76 61 6C 65 54 65 6B 36 53 01 06 00 8D"), std::string::npos);
    EXPECT_NE(log.find("** ** ** ** ** **"), std::string::npos);
    EXPECT_EQ(log.find("37 51 37 51 37 51"), std::string::npos);  // "7Q7Q7Q" never in the clear
    struct stat st {};
    ASSERT_EQ(::stat(trace.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A restricted write keeps the pager's contrast level.
    EXPECT_EQ(written[mem::contrast.at], read_text(dir / "start.tbl")[mem::contrast.at]);

    // The pager now has a password: verify asks for it.
    {
        std::ofstream f(dir / "pager.tbl", std::ios::binary);
        f.write(written.data(), static_cast<std::streamsize>(written.size()));
    }
    const Ran v2 = cli(board.path, {"--pager-password", "7Q7Q7Q", "verify", (dir / "pager.tbl").string()});
    EXPECT_EQ(v2.status, 0) << v2.err;
    EXPECT_NE(v2.err.find("Verify Success!"), std::string::npos);

    const Ran fw = cli(board.path, {"firmware"});
    EXPECT_EQ(fw.status, 0) << fw.err;
    EXPECT_EQ(fw.out, "The version is 2.3\n");
}

TEST_F(CliAgainstBoardsim, VerifyAfterWriteNamesTheCellsTheWriteSetAndTheSavedImageVerifies)
{
    const fs::path pager = dir / "pager-memory.tbl";
    BoardsimProcess board({"--factory", "--save-to", pager.string()}, true);
    ASSERT_FALSE(board.path.empty());
    ASSERT_EQ(cli(board.path, {"read", "-o", (dir / "start.tbl").string()}).status, 0);
    std::string mine = read_text(dir / "start.tbl");
    mine[mem::contrast.at] = static_cast<char>((mine[mem::contrast.at] & 0xF0) | 0x02);  // the pager keeps its own
    mine[mem::write_marker.at] = 0;
    write_bytes(dir / "mine.tbl", mine);

    const Ran w = cli(board.path, {"write", (dir / "mine.tbl").string(), "--save-written", (dir / "written.tbl").string()});
    ASSERT_EQ(w.status, 0) << w.err;
    // Exactly what the pager holds, and the file written from is left as it was.
    EXPECT_EQ(read_text(dir / "written.tbl"), read_text(pager));
    EXPECT_EQ(read_text(dir / "mine.tbl"), mine);

    const Ran same = cli(board.path, {"verify", (dir / "written.tbl").string()});
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_NE(same.err.find("Verify Success!"), std::string::npos);

    // The file itself differs in the cells the write set: each is named, and why.
    const Ran v = cli(board.path, {"verify", (dir / "mine.tbl").string()});
    EXPECT_EQ(v.status, 1);
    EXPECT_NE(v.err.find("Verify Error!"), std::string::npos) << v.err;
    EXPECT_NE(v.out.find("cell 992 (0x3E0): 0x00 -> 0x01"), std::string::npos) << v.out;
    EXPECT_NE(v.out.find("contrast: "), std::string::npos) << v.out;  // the contrast kept
    EXPECT_NE(v.out.find("These are exactly the cells a write sets itself"), std::string::npos) << v.out;
    EXPECT_NE(v.out.find("--save-written"), std::string::npos);

    // A setting that really differs is listed by its key, and nothing
    // says the write explains it.
    std::string other = read_text(dir / "written.tbl");
    other[mem::keylock_enable.at] = static_cast<char>(other[mem::keylock_enable.at] ^ (1 << mem::keylock_enable.first_bit));
    write_bytes(dir / "other.tbl", other);
    const Ran d = cli(board.path, {"verify", (dir / "other.tbl").string()});
    EXPECT_EQ(d.status, 1);
    EXPECT_NE(d.out.find("keylock-enable: "), std::string::npos) << d.out;
    EXPECT_EQ(d.out.find("cells a write sets"), std::string::npos) << d.out;
}

TEST_F(CliAgainstBoardsim, ARestrictedWriteKeepsThePagersContrastUnlessToldTheFileChangedIt)
{
    const fs::path pager = dir / "pager-memory.tbl";
    BoardsimProcess board({"--factory", "--save-to", pager.string()}, true);
    ASSERT_FALSE(board.path.empty());
    ASSERT_EQ(cli(board.path, {"read", "-o", (dir / "start.tbl").string()}).status, 0);
    std::string mine = read_text(dir / "start.tbl");
    const char pagers_level = static_cast<char>(mine[mem::contrast.at] & 0x0F);
    ASSERT_NE(pagers_level, 0x07);
    mine[mem::contrast.at] = static_cast<char>((mine[mem::contrast.at] & 0xF0) | 0x07);
    write_bytes(dir / "mine.tbl", mine);

    ASSERT_EQ(cli(board.path, {"write", (dir / "mine.tbl").string()}).status, 0);
    EXPECT_EQ(read_text(pager)[mem::contrast.at] & 0x0F, pagers_level);

    const Ran changed = cli(board.path, {"write", (dir / "mine.tbl").string(), "--contrast-changed"});
    ASSERT_EQ(changed.status, 0) << changed.err;
    EXPECT_EQ(read_text(pager)[mem::contrast.at] & 0x0F, 0x07);

    const Ran help = run_cli({"write", "--help"});
    EXPECT_NE(help.out.find("--contrast-changed"), std::string::npos);
}

TEST_F(CliAgainstBoardsim, AnOutputThatCannotBeWrittenStopsBeforeThePagerIsTouched)
{
    const fs::path pager = dir / "pager-memory.tbl";
    BoardsimProcess board({"--factory", "--save-to", pager.string()}, true);
    ASSERT_FALSE(board.path.empty());
    const fs::path out_dir = dir / "out";
    fs::create_directory(out_dir);
    write_bytes(out_dir / "locked.tbl", std::string("keep"));
    fs::permissions(out_dir / "locked.tbl", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    write_bytes(out_dir / "plain", std::string("a file"));
    fs::create_directory(out_dir / "folder.tbl");

    struct Case {
        fs::path output;
        std::string reason;
    };
    const Case cases[] = {
        {out_dir / "missing" / "x.tbl", "does not exist"},
        {out_dir / "folder.tbl", "Is a directory"},
        {out_dir / "locked.tbl", "read-only"},
        {out_dir / "plain" / "x.tbl", "is not a folder"},
    };
    const auto listing = [&] {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(out_dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    ASSERT_EQ(cli(board.path, {"read", "-o", (dir / "start.tbl").string()}).status, 0);
    const auto before = listing();
    for (const Case& c : cases) {
        for (const std::vector<std::string>& command :
             {std::vector<std::string>{"read", "-o", c.output.string()},
              std::vector<std::string>{"write", (dir / "start.tbl").string(), "--save-written", c.output.string()}}) {
            // The simulated board saves its memory after every write: no file, no write.
            const std::string memory = fs::exists(pager) ? read_text(pager) : std::string();
            const Ran r = cli(board.path, command);
            EXPECT_EQ(r.status, 1) << c.output;
            EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.output << ": " << r.err;
            EXPECT_NE(r.err.find("nothing was read or written"), std::string::npos) << r.err;
            // Refused before the board was looked for: no transfer started.
            EXPECT_EQ(r.err.find("Now...."), std::string::npos) << r.err;
            EXPECT_EQ(fs::exists(pager) ? read_text(pager) : std::string(), memory);
        }
    }
    EXPECT_EQ(listing(), before);  // no file left behind by the question
    EXPECT_EQ(read_text(out_dir / "locked.tbl"), "keep");
}

TEST_F(CliAgainstBoardsim, APortNamedButNotThereIsSaid)
{
    BoardsimProcess board({"--factory"}, true);
    ASSERT_FALSE(board.path.empty());
    const Ran none = cli("/dev/rt593-no-such-port", {"ports"});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.out.find("/dev/rt593-no-such-port"), std::string::npos) << none.out;
    EXPECT_NE(none.out.find("does not exist (named by --port)"), std::string::npos) << none.out;
    EXPECT_NE(none.err.find("The port /dev/rt593-no-such-port named by --port does not exist"), std::string::npos)
        << none.err;

    // One of the environment's ports is mistyped; the board answers on the other.
    const Ran found = cli(board.path, {"firmware"},
                          {std::string("RT593_PASSWORD=") + restricted_password,
                           "RT593_SERIAL_PORTS=/dev/rt593-typo"});
    EXPECT_EQ(found.status, 0) << found.err;
    EXPECT_NE(found.err.find("The port /dev/rt593-typo named by RT593_SERIAL_PORTS does not exist"), std::string::npos)
        << found.err;
}

TEST_F(CliAgainstBoardsim, TraceHidesThePagersPasswordBehindLineNoise)
{
    BoardsimProcess board({"--factory", "--fault", "garbage-before", "--fault", std::string("password=") + pager_secret},
                          true);
    ASSERT_FALSE(board.path.empty());
    const fs::path trace = dir / "trace.txt";
    const Ran r = cli(board.path, {"--trace", trace.string(), "read", "-o", (dir / "read.tbl").string()},
                      {std::string("RT593_PASSWORD=") + restricted_password,
                       std::string("RT593_PAGER_PASSWORD=") + pager_secret});
    const std::string log = read_text(trace);
    ASSERT_NE(log.find(" RX "), std::string::npos) << r.err;
    // The noise makes the link give up early; whatever part of the reply came is hidden.
    EXPECT_NE(log.find("36 52 06 ** **"), std::string::npos) << log;
    EXPECT_EQ(log.find("41 31"), std::string::npos) << log;  // "A1B2C3" never in the clear
}

TEST_F(CliAgainstBoardsim, SeriesProgramsConsecutiveCapcodes)
{
    BoardsimProcess board({"--erased"}, true);
    ASSERT_FALSE(board.path.empty());
    {
        const Ran r = run_cli({"factory", (dir / "factory.tbl").string()});
        ASSERT_EQ(r.status, 0) << r.err;
    }
    // An erased pager is "empty": a restricted user must confirm, and only --yes does here.
    const Ran no = cli(board.path, {"write", (dir / "factory.tbl").string(), "--series", "2", "--no-wait"});
    EXPECT_EQ(no.status, 1);
    EXPECT_NE(no.err.find("The program data is empty ! \nAre you sure overwrite it? -> No"), std::string::npos)
        << no.err;

    const Ran yes = cli(board.path, {"--yes", "write", (dir / "factory.tbl").string(),
                                     "--series", "2", "--no-wait"});
    EXPECT_EQ(yes.status, 0) << yes.err;
    EXPECT_EQ(yes.out, "pager 1: capcode 1234567\npager 2: capcode 1234568\n");
    EXPECT_NE(yes.err.find(" 1st capcode : 1234568"), std::string::npos);
}

TEST_F(CliAgainstBoardsim, NoWayAroundTheStartUpPassword)
{
    BoardsimProcess board({"--factory"}, true);
    ASSERT_FALSE(board.path.empty());
    const Ran wrong = cli(board.path, {"firmware"}, {"RT593_PASSWORD=999999"});
    EXPECT_EQ(wrong.status, 1);
    EXPECT_NE(wrong.err.find("Password Error!"), std::string::npos);
    EXPECT_EQ(wrong.out, "");

    // Without the variable and without a terminal there is nobody to ask.
    const Ran none = run_cli({"--port", board.path, "--passfile", (dir / "pager.dat").string(), "firmware"});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "");

    const Ran missing = cli(board.path, {"--passfile", (dir / "nothing.dat").string(), "firmware"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("No password table!Program will be end!"), std::string::npos);

    const Ran usage = cli(board.path, {"write"});
    EXPECT_EQ(usage.status, 2);
}

TEST_F(CliAgainstBoardsim, FaultsEndWithTheirMessages)
{
    struct Case {
        std::vector<std::string> board;
        std::vector<std::string> command;
        std::string message;
    };
    const Case cases[] = {
        {{"--fault", "other-model"}, {"read", "-o", "x.tbl"}, "This pager is not RT593 !"},
        {{"--erased"}, {"read", "-o", "x.tbl"}, "The program data is empty ! "},
        {{"--fault", "bad-version"}, {"read", "-o", "x.tbl"}, "The programmed version is error !"},
        {{"--fault", "wrong-checksum"}, {"firmware"}, "Read error!"},
        {{"--fault", "silent"}, {"firmware"}, "The Programmed Board is not responding!"},
        {{"--fault", "hang-up=5"}, {"read", "-o", "x.tbl"}, "  The Programmed Board Disconnect !\nRead error!"},
    };
    const std::string out = (dir / "x.tbl").string();
    for (const auto& c : cases) {
        BoardsimProcess board(c.board, true);
        ASSERT_FALSE(board.path.empty());
        std::vector<std::string> command = c.command;
        if (command.front() == "read")
            command.back() = out;
        const Ran r = cli(board.path, command);
        EXPECT_EQ(r.status, 1) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.message << " / " << r.err;
        EXPECT_FALSE(fs::exists(dir / "x.tbl"));
    }
}

}  // namespace
}  // namespace rt593::test
