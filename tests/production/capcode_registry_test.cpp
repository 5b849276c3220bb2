// The capcode registry on both engines: claims that only one holder gets, that end with
// their time-out or their pager, and the steps kept for the log and the look-ups.
#include "production/capcode_registry.h"
#include "support/postgresql_test.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <thread>

namespace rt593::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class Registry : public ::testing::TestWithParam<RegistryLocation::Engine> {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "rt593-registry-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        if (GetParam() == RegistryLocation::Engine::Sqlite) {
            location = {RegistryLocation::Engine::Sqlite, (dir / "registry.sqlite").string()};
            return;
        }
        std::string error;
        const auto url = postgresql_test_url(::testing::UnitTest::GetInstance()->current_test_info()->name(), error);
        if (!url)
            GTEST_SKIP() << error;
        location = {RegistryLocation::Engine::Postgresql, *url};
    }
    void TearDown() override { fs::remove_all(dir); }

    std::unique_ptr<CapcodeRegistry> open() { return open_registry(location); }

    static RegistryEntry step(std::string capcode, std::string operation = "series", std::string outcome = "ok",
                              std::string time = "2025-03-04T09:15:02.120+01:00")
    {
        RegistryEntry e;
        e.station = "bench-2";
        e.record.time = std::move(time);
        e.record.port = "sim:1";
        e.record.operation = std::move(operation);
        e.record.first_capcode = std::move(capcode);
        e.record.file = "ward.tbl";
        e.record.sha256 = std::string(64, 'a');
        e.record.firmware = "2.3";
        e.record.outcome = std::move(outcome);
        e.record.message = "Write Pager OK!";
        return e;
    }

    fs::path dir;
    RegistryLocation location;
};

TEST_P(Registry, OneClaimPerCapcodeUntilItsPagerFailsOrItsTimeOutEnds)
{
    auto a = open();
    auto b = open();  // another station on the same database
    const auto claim = [](CapcodeRegistry& r, std::uint64_t capcode, const std::string& holder,
                          std::chrono::seconds timeout = 600s) {
        return r.claim(capcode, holder, holder == "A" ? "bench-1" : "bench-2", "sim:1", "09:15", timeout).outcome;
    };
    EXPECT_EQ(claim(*a, 1000, "A"), Claim::Outcome::Claimed);
    const Claim held = b->claim(1000, "B", "bench-2", "sim:2", "09:16", 600s);
    EXPECT_EQ(held.outcome, Claim::Outcome::ClaimedElsewhere);
    EXPECT_EQ(held.station, "bench-1");
    EXPECT_EQ(claim_refusal(held), "being written on bench-1 (sim:1) since 09:15");
    // Only its holder gives a claim back.
    b->release(1000, "B");
    EXPECT_EQ(claim(*b, 1000, "B"), Claim::Outcome::ClaimedElsewhere);
    a->release(1000, "A");
    EXPECT_EQ(claim(*b, 1000, "B"), Claim::Outcome::Claimed);

    // A station killed with a claim: free again once the time-out has passed, not before.
    EXPECT_EQ(claim(*a, 1001, "A", 1s), Claim::Outcome::Claimed);
    EXPECT_EQ(claim(*b, 1001, "B"), Claim::Outcome::ClaimedElsewhere);
    std::this_thread::sleep_for(1200ms);
    EXPECT_EQ(claim(*b, 1001, "B"), Claim::Outcome::Claimed);
}

TEST_P(Registry, AVerifiedWriteHoldsItsCapcodeForGood)
{
    auto r = open();
    ASSERT_EQ(r->claim(1000, "A", "bench-2", "sim:1", "09:15", 1s).outcome, Claim::Outcome::Claimed);
    r->add(step("1000"));
    std::this_thread::sleep_for(1200ms);  // past the claim's time-out
    r->release(1000, "A");
    const Claim c = r->claim(1000, "B", "bench-1", "sim:2", "09:20", 600s);
    EXPECT_EQ(c.outcome, Claim::Outcome::Programmed);
    EXPECT_EQ(claim_refusal(c), "programmed on bench-2 (sim:1) at 2025-03-04T09:15:02.120+01:00");

    struct Case {
        const char* name;
        RegistryEntry entry;
        Claim::Outcome outcome;  // of a claim on 2000 afterwards
    };
    const Case cases[] = {
        {"a failed write", step("2000", "write", "failed"), Claim::Outcome::Claimed},
        {"a verify", step("2000", "verify"), Claim::Outcome::Claimed},
        {"a write", step("2000", "write"), Claim::Outcome::Programmed},
    };
    for (const auto& c2 : cases) {
        SCOPED_TRACE(c2.name);
        r->add(c2.entry);
        const Claim got = r->claim(2000, "C", "bench-1", "sim:1", "09:30", 600s);
        EXPECT_EQ(got.outcome, c2.outcome);
        r->release(2000, "C");
    }
}

TEST_P(Registry, FindNamesThePagersAndListKeepsEveryStep)
{
    auto r = open();
    r->add(step("1000", "write", "ok", "2025-03-04T09:00:00.000Z"));
    r->add(step("1000", "verify", "ok", "2025-03-05T09:00:00.000Z"));
    r->add(step("1001", "series", "failed", "2025-03-06T09:00:00.000Z"));
    auto withheld = step("1002", "series", "ok", "2025-03-07T09:00:00.000Z");
    withheld.record.firmware.reset();
    withheld.record.note = "capcode again: its pager on sim:2 failed";
    r->add(withheld);

    const auto found = r->find(1000);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].station, "bench-2");
    EXPECT_EQ(found[0].record, step("1000", "write", "ok", "2025-03-04T09:00:00.000Z").record);
    EXPECT_TRUE(r->find(1001).empty());  // its pager failed
    EXPECT_TRUE(r->find(999).empty());

    EXPECT_EQ(r->list(std::nullopt).size(), 4u);
    const auto since = r->list(parse_log_time("2025-03-06T09:00Z"));
    ASSERT_EQ(since.size(), 2u);
    EXPECT_EQ(since[1].record, withheld.record);
    EXPECT_TRUE(r->list(parse_log_time("2025-03-08")).empty());
}

TEST_P(Registry, AnOldLogIsTakenOverOnce)
{
    auto r = open();
    const std::vector<RegistryEntry> old{step("1000", "write"), step("1001", "write")};
    EXPECT_TRUE(r->take_over("bench-2:/home/dealer/log.jsonl", old));
    EXPECT_FALSE(r->take_over("bench-2:/home/dealer/log.jsonl", old));
    EXPECT_TRUE(r->take_over("bench-3:/home/dealer/log.jsonl", {}));
    EXPECT_EQ(r->list(std::nullopt).size(), 2u);
    EXPECT_EQ(r->claim(1001, "A", "bench-2", "sim:1", "t", 600s).outcome, Claim::Outcome::Programmed);
}

TEST_P(Registry, TextFromOutsideIsStoredAsItIs)
{
    auto r = open();
    auto e = step("1000", "write");
    e.station = "bench'); DROP TABLE steps; --";
    e.record.file = "o'brien \"ward\".tbl";
    r->add(e);
    const auto found = r->find(1000);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].station, e.station);
    EXPECT_EQ(found[0].record.file, e.record.file);
}

INSTANTIATE_TEST_SUITE_P(Engines, Registry,
                         ::testing::Values(RegistryLocation::Engine::Sqlite, RegistryLocation::Engine::Postgresql),
                         [](const auto& p) {
                             return p.param == RegistryLocation::Engine::Sqlite ? "Sqlite" : "Postgresql";
                         });

TEST(SqliteRegistry, TheFileIsTheUsersOwnAndNeverALink)
{
    std::string pattern = (fs::temp_directory_path() / "rt593-registry-XXXXXX").string();
    const fs::path dir = ::mkdtemp(pattern.data());
    const mode_t old = ::umask(022);
    open_sqlite_registry((dir / "registry.sqlite").string())->add({"bench-1", {}});
    ::umask(old);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "registry.sqlite").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    fs::create_symlink(dir / "registry.sqlite", dir / "link.sqlite");
    EXPECT_THROW(open_sqlite_registry((dir / "link.sqlite").string()), RegistryError);
    fs::remove_all(dir);
}

TEST(RegistryLocation, TheUrlSaysTheEngine)
{
    struct Case {
        std::string text;
        std::optional<RegistryLocation::Engine> engine;
        std::string target;
    };
    const Case cases[] = {
        {"sqlite:/var/lib/rt593/registry.sqlite", RegistryLocation::Engine::Sqlite, "/var/lib/rt593/registry.sqlite"},
        {"registry.sqlite", RegistryLocation::Engine::Sqlite, "registry.sqlite"},
        {"postgresql://rt593@db/orders", RegistryLocation::Engine::Postgresql, "postgresql://rt593@db/orders"},
        {"postgres://db/orders", RegistryLocation::Engine::Postgresql, "postgres://db/orders"},
        {"sqlite:", std::nullopt, ""},
        {"mysql://db/orders", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const auto l = parse_registry_location(c.text, error);
        ASSERT_EQ(l.has_value(), c.engine.has_value()) << error;
        if (l) {
            EXPECT_EQ(l->engine, *c.engine);
            EXPECT_EQ(l->target, c.target);
        }
    }
}

TEST(RegistryLocation, APasswordIsNeverShown)
{
    const std::pair<std::string, std::string> cases[] = {
        {"postgresql://rt593:s3cr%40t@db:5432/orders", "postgresql://rt593:***@db:5432/orders"},
        {"postgresql://rt593:p@ss@db/orders", "postgresql://rt593:***@db/orders"},
        {"postgresql://rt593@db/orders", "postgresql://rt593@db/orders"},
        {"postgresql://db/orders?user=a", "postgresql://db/orders?user=a"},
        {"postgresql:///orders?host=/tmp", "postgresql:///orders?host=/tmp"},
    };
    for (const auto& [url, shown] : cases)
        EXPECT_EQ(without_password(url), shown);
    // Nor in the message of a server that cannot be reached.
    try {
        open_postgresql_registry("postgresql://rt593:s3cret@127.0.0.1:1/orders?connect_timeout=2");
        FAIL() << "connected";
    } catch (const RegistryError& e) {
        EXPECT_EQ(std::string(e.what()).find("s3cret"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("rt593:***@127.0.0.1"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace rt593::test
