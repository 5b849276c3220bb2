// The capcode registry through rt593-cli: stations that run a series from one first
// capcode at the same time, a station killed mid-series, the look-ups, the question
// before a single write of a capcode a pager holds, and a registry that cannot be reached.
#include "files/temp_dir.h"
#include "support/cli_program.h"
#include "support/password_file_fixture.h"
#include "support/postgresql_test.h"

#include "files/table_file.h"
#include "production/capcode_registry.h"
#include "production/series_runner.h"
#include "table/factory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <future>
#include <set>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

namespace rt593::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class CliRegistry : public ::testing::TestWithParam<RegistryLocation::Engine> {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "rt593-cli-registry-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        table = dir / "ward.tbl";
        ASSERT_TRUE(write_test_password_file(dir / "pager.dat"));
        ASSERT_EQ(cli({"factory", table.string()}).status, 0);
        first = *first_capcode_in(build_factory_table());
        if (GetParam() == RegistryLocation::Engine::Sqlite) {
            location = {RegistryLocation::Engine::Sqlite, (dir / "registry.sqlite").string()};
            url = "sqlite:" + location.target;
            return;
        }
        std::string error;
        const auto pg = postgresql_test_url(::testing::UnitTest::GetInstance()->current_test_info()->name(), error);
        if (!pg)
            GTEST_SKIP() << error;
        location = {RegistryLocation::Engine::Postgresql, *pg};
        url = *pg;
    }
    void TearDown() override { fs::remove_all(dir); }

    std::vector<std::string> command(const std::vector<std::string>& args) const
    {
        std::vector<std::string> all{"--passfile", (dir / "pager.dat").string(), "--registry", url};
        all.insert(all.end(), args.begin(), args.end());
        return all;
    }
    ProgramRun cli(const std::vector<std::string>& args) const
    {
        return run_cli(command(args), {"RT593_PASSWORD=" + std::string(test_startup_password)});
    }
    ProgramRun series(int boards, int pagers, std::vector<std::string> extra = {}) const
    {
        std::vector<std::string> args;
        for (int i = 0; i < boards; ++i)
            args.emplace_back("--simulate");
        args.insert(args.end(), {"write", table.string(), "--series", std::to_string(pagers), "--no-wait"});
        args.insert(args.end(), extra.begin(), extra.end());
        return cli(args);
    }

    // The capcodes verified writes put into pagers, as the registry holds them.
    std::multiset<std::uint64_t> programmed() const
    {
        std::multiset<std::uint64_t> out;
        for (const auto& e : open_registry(location)->list(std::nullopt))
            if (programs_capcode(e.record))
                out.insert(*registry_capcode(e.record));
        return out;
    }

    fs::path dir;
    fs::path table;
    std::uint64_t first = 0;
    RegistryLocation location;
    std::string url;
};

TEST_P(CliRegistry, TwoStationsFromOneFirstCapcodeNeverShareOne)
{
    constexpr int pagers = 6;
    auto a = std::async(std::launch::async, [&] { return series(2, pagers); });
    auto b = std::async(std::launch::async, [&] { return series(2, pagers); });
    const ProgramRun ra = a.get();
    const ProgramRun rb = b.get();
    ASSERT_EQ(ra.status, 0) << ra.out << ra.err;
    ASSERT_EQ(rb.status, 0) << rb.out << rb.err;

    // Every pager its own capcode, and together they leave no gap (no pager failed).
    const auto got = programmed();
    ASSERT_EQ(got.size(), 2u * pagers);
    std::uint64_t expected = first;
    for (const std::uint64_t c : got)
        EXPECT_EQ(c, expected++);
    // The second station says which capcodes it skipped, and why.
    const std::string skipped = ra.out + rb.out;
    EXPECT_NE(skipped.find("Skipped "), std::string::npos) << skipped;

    for (const std::uint64_t c : {first, first + 2 * pagers - 1}) {
        const ProgramRun found = cli({"registry", "find", std::to_string(c)});
        EXPECT_EQ(found.status, 0) << found.err;
        EXPECT_NE(found.out.find("  series  sim:"), std::string::npos) << found.out;
        EXPECT_EQ(std::count(found.out.begin(), found.out.end(), '\n'), 1) << found.out;
    }
    const ProgramRun none = cli({"registry", "find", std::to_string(first + 2 * pagers)});
    EXPECT_EQ(none.status, 1);
    EXPECT_TRUE(none.out.empty()) << none.out;
    EXPECT_NE(none.err.find("no pager holds capcode"), std::string::npos) << none.err;
}

TEST_P(CliRegistry, AKilledStationsClaimEndsWithItsTimeOut)
{
    // A station killed while its first pagers are being written.
    const auto args = command({"--simulate", "--simulate", "write", table.string(), "--series", "500", "--no-wait",
                               "--claim-timeout", "2"});
    std::vector<char*> argv;
    const std::string program = cli_program().string();
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> env{"RT593_PASSWORD=" + std::string(test_startup_password),
                                 "XDG_DATA_HOME=" + fresh_data_home(), "PATH=/usr/bin:/bin"};
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    // Killed as soon as its first pager is in the registry: the other board's claim is
    // left behind.
    for (int i = 0; i < 300 && programmed().empty(); ++i)
        std::this_thread::sleep_for(20ms);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const auto before = programmed();
    ASSERT_FALSE(before.empty());
    // The capcodes it claimed and never programmed: held by no pager, but held. Nearly
    // always one or two (a board is between two claims only for a moment); the run's
    // record says how many this time.
    int left_behind = 0;
    {
        const auto r = open_registry(location);
        for (std::uint64_t c = first; c <= *before.rbegin() + 2; ++c) {
            const auto claim = r->claim(c, "probe", "probe", "sim:", "t", 600s);
            if (claim.outcome == Claim::Outcome::ClaimedElsewhere)
                ++left_behind;
            r->release(c, "probe");
        }
    }
    RecordProperty("claims_left_behind", left_behind);

    std::this_thread::sleep_for(2500ms);
    const ProgramRun next = series(1, 4);
    ASSERT_EQ(next.status, 0) << next.out << next.err;
    // Nothing is held without a pager: the next station fills every gap from the first.
    const auto after = programmed();
    std::uint64_t expected = first;
    for (const std::uint64_t c : after)
        EXPECT_EQ(c, expected++) << "programmed before the kill: " << before.size();
}

TEST_P(CliRegistry, ASingleWriteOfAHeldCapcodeAsksFirst)
{
    ASSERT_EQ(cli({"--simulate", "write", table.string()}).status, 0);
    const ProgramRun no = cli({"--simulate", "write", table.string()});
    EXPECT_EQ(no.status, 1);
    EXPECT_NE(no.err.find("Capcode " + std::to_string(first) + " was programmed into a pager on "), std::string::npos)
        << no.err;
    EXPECT_NE(no.err.find("(sim:) at 20"), std::string::npos) << no.err;
    EXPECT_EQ(programmed().size(), 1u);
    const ProgramRun yes = cli({"--simulate", "--yes", "write", table.string()});
    EXPECT_EQ(yes.status, 0) << yes.err;
    EXPECT_EQ(programmed().size(), 2u);

    // The log of this station and the registry's list show the same steps.
    const ProgramRun log = cli({"log"});
    EXPECT_EQ(std::count(log.out.begin(), log.out.end(), '\n'), 2) << log.out;
    const ProgramRun csv = cli({"registry", "list", "--csv"});
    EXPECT_EQ(csv.out.substr(0, csv.out.find('\n')),
              "station,time,port,operation,first_capcode,file,sha256,firmware,outcome,message,note");
    EXPECT_EQ(std::count(csv.out.begin(), csv.out.end(), '\n'), 3) << csv.out;
    EXPECT_TRUE(cli({"registry", "list", "--since", "2999-01-01"}).out.empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, CliRegistry,
                         ::testing::Values(RegistryLocation::Engine::Sqlite, RegistryLocation::Engine::Postgresql),
                         [](const auto& p) {
                             return p.param == RegistryLocation::Engine::Sqlite ? "Sqlite" : "Postgresql";
                         });

TEST(CliRegistryLost, AStationWithoutItsRegistryWritesNothing)
{
    TempDir dir;
    const fs::path table = dir.path() / "ward.tbl";
    ASSERT_TRUE(write_test_password_file(dir.path() / "pager.dat"));
    const std::vector<std::string> env{"RT593_PASSWORD=" + std::string(test_startup_password)};
    ASSERT_EQ(run_cli({"factory", table.string()}, env).status, 0);
    struct Case {
        std::string registry;
        std::string said;
    };
    const Case cases[] = {
        {"sqlite:" + (dir.path() / "missing" / "registry.sqlite").string(), "the registry cannot be opened"},
        {"postgresql://rt593:s3cret@127.0.0.1:1/orders?connect_timeout=2",
         "postgresql://rt593:***@127.0.0.1:1/orders?connect_timeout=2: the registry cannot be reached"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.registry);
        for (const std::vector<std::string>& extra :
             {std::vector<std::string>{"--simulate", "write"},
              std::vector<std::string>{"--simulate", "--simulate", "--series", "2", "--no-wait", "write"}}) {
            std::vector<std::string> args{"--passfile", (dir.path() / "pager.dat").string(), "--registry", c.registry,
                                          "--log", (dir.path() / "log.jsonl").string()};
            args.insert(args.end(), extra.begin(), extra.end());
            args.push_back(table.string());
            const ProgramRun r = run_cli(args, env);
            EXPECT_EQ(r.status, 1);
            EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
            EXPECT_EQ(r.err.find("s3cret"), std::string::npos) << r.err;
            EXPECT_FALSE(fs::exists(dir.path() / "log.jsonl"));
        }
    }
}

TEST(CliRegistryLog, TheOldLogIsTakenOverOnce)
{
    TempDir dir;
    const fs::path home = dir.path() / "home";
    fs::create_directories(home / "rt593");
    LogRecord r;
    r.time = "2025-03-04T09:15:02.120+01:00";
    r.port = "/dev/ttyUSB0";
    r.operation = "write";
    r.first_capcode = "1234567";
    r.sha256 = std::string(64, 'b');
    r.outcome = "ok";
    r.message = "Write Pager OK!";
    std::ofstream(home / "rt593" / "programming-log.jsonl") << to_json_line(r) << '\n';
    const std::vector<std::string> env{"XDG_DATA_HOME=" + home.string()};
    const ProgramRun once = run_cli({"log"}, env);
    EXPECT_EQ(once.status, 0) << once.err;
    EXPECT_NE(once.err.find("1 record(s) of"), std::string::npos) << once.err;
    EXPECT_NE(once.out.find("  write  /dev/ttyUSB0  1234567  ok  Write Pager OK!"), std::string::npos) << once.out;
    const ProgramRun again = run_cli({"log"}, env);
    EXPECT_EQ(again.out, once.out);
    EXPECT_TRUE(again.err.empty()) << again.err;
    EXPECT_EQ(run_cli({"registry", "find", "1234567"}, env).status, 0);
}

}  // namespace
}  // namespace rt593::test
