// A series on several in-process simulated boards at once, each on its own thread.
#include "boards/board_setup.h"
#include "production/series_runner.h"
#include "production/step_log.h"
#include "sim/sim_board.h"
#include "support/scripted_operator.h"
#include "table/factory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <unistd.h>

namespace rt593::test {
namespace {

namespace fs = std::filesystem;

struct Series : ::testing::Test {
    Series()
    {
        std::string pattern = (fs::temp_directory_path() / "rt593-series-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        plan.table = build_factory_table();
        plan.file_name = "ward.tbl";
    }
    ~Series() override { fs::remove_all(dir); }

    // `faults` (sim fault names) per board, by index.
    SeriesResult run(int boards, std::map<int, std::string> faults = {}, SeriesHooks hooks = {})
    {
        operators.clear();
        std::vector<SeriesBoard> list;
        for (int i = 0; i < boards; ++i) {
            operators.push_back(std::make_unique<ScriptedOperator>());
            SeriesBoard b;
            b.name = "sim:" + std::to_string(i + 1);
            b.op = operators.back().get();
            const std::string fault = faults.count(i) ? faults[i] : std::string();
            b.connect = [this, fault, i](Clock& clock, Operator& op, std::string&) -> std::shared_ptr<ProgrammerLink> {
                BoardOptions o;
                o.simulate = std::string();
                o.only_named_port = true;
                auto setup = std::make_shared<BoardSetup>(o, clock, op);
                if (!fault.empty())
                    apply_sim_fault(*setup->serial_board(), fault);
                if (prepare)
                    prepare(i, *setup->serial_board());
                {
                    const std::lock_guard lock(m);
                    pagers.push_back(setup->serial_board());
                    setups.push_back(setup);
                }
                return std::shared_ptr<ProgrammerLink>(setup, setup->link());
            };
            list.push_back(std::move(b));
        }
        log = std::make_unique<ProgrammingLog>(dir / "log.jsonl", false, [](const std::string&) {});
        if (registry)
            log->set_registry(registry, "bench-1");
        SeriesRunner runner(plan, std::move(list), log.get(), std::move(hooks));
        return runner.run();
    }

    std::vector<LogRecord> records()
    {
        std::string error;
        return read_programming_log(dir / "log.jsonl", error).value_or(LogContents{}).records;
    }

    fs::path dir;
    SeriesPlan plan;
    // Called with each board's simulated pager as the board is made (on its thread).
    std::function<void(int board, SimBoard& pager)> prepare;
    std::vector<std::unique_ptr<ScriptedOperator>> operators;
    std::unique_ptr<ProgrammingLog> log;
    std::shared_ptr<CapcodeRegistry> registry;  // the log's, when set
    std::mutex m;
    std::vector<SimBoard*> pagers;
    std::vector<std::shared_ptr<BoardSetup>> setups;
};

std::vector<std::uint64_t> range(std::uint64_t first, int n)
{
    std::vector<std::uint64_t> v;
    for (int i = 0; i < n; ++i)
        v.push_back(first + static_cast<std::uint64_t>(i));
    return v;
}

std::uint64_t first_capcode_of(const PagerTable& t)
{
    return std::stoull(first_capcode_text(t));
}

TEST_F(Series, EveryPagerGetsTheNextCapcodeAndALogLine)
{
    plan.count = 7;
    const std::uint64_t first = first_capcode_of(plan.table);
    const SeriesResult r = run(3);
    ASSERT_TRUE(r.error.empty());
    EXPECT_TRUE(r.complete());
    EXPECT_EQ(r.capcodes.programmed, range(first, 7));
    int programmed = 0;
    for (const auto& b : r.boards) {
        EXPECT_TRUE(b.found);
        programmed += b.programmed;
    }
    EXPECT_EQ(programmed, 7);

    const auto lines = records();
    ASSERT_EQ(lines.size(), 7u);
    std::set<std::string> capcodes;
    for (const auto& l : lines) {
        EXPECT_EQ(l.operation, "series");
        EXPECT_EQ(l.outcome, "ok");
        EXPECT_EQ(l.message, "Verify Success!");
        EXPECT_EQ(l.file, "ward.tbl");
        EXPECT_EQ(l.firmware, "2.3");
        EXPECT_EQ(l.port.rfind("sim:", 0), 0u);
        EXPECT_EQ(l.sha256.size(), 64u);
        capcodes.insert(l.first_capcode);
    }
    EXPECT_EQ(capcodes.size(), 7u);
    // The last pager on each board holds the capcode the log gave it.
    for (const SimBoard* p : pagers)
        EXPECT_TRUE(capcodes.count(first_capcode_text(p->memory()))) << first_capcode_text(p->memory());
}

TEST_F(Series, AFailedPagersCapcodeGoesToAnotherBoardAndTheLogSaysSo)
{
    plan.count = 4;
    const std::uint64_t first = first_capcode_of(plan.table);
    // The second board's replies are bad: its first pager fails, and no further pager is
    // put on it. The first board goes on only once that has happened.
    std::mutex fm;
    std::condition_variable cv;
    bool second_failed = false;
    SeriesHooks hooks;
    hooks.report = [&](int board, const BoardReport& report) {
        if (board == 1 && report.kind == BoardReport::Kind::Failed) {
            const std::lock_guard lock(fm);
            second_failed = true;
            cv.notify_all();
        }
    };
    hooks.next_pager = [&](int board) {
        if (board == 1)
            return false;
        std::unique_lock lock(fm);
        cv.wait(lock, [&] { return second_failed; });
        return true;
    };
    const SeriesResult r = run(2, {{1, "plain-sum"}}, hooks);
    EXPECT_TRUE(r.complete());
    EXPECT_EQ(r.capcodes.programmed, range(first, 4));
    EXPECT_EQ(r.boards[1].failed, 1);
    EXPECT_EQ(r.boards[1].programmed, 0);
    EXPECT_EQ(r.boards[0].programmed, 4);

    const auto lines = records();
    ASSERT_EQ(lines.size(), 5u);
    const auto failed = std::find_if(lines.begin(), lines.end(), [](const LogRecord& l) { return l.outcome == "failed"; });
    ASSERT_NE(failed, lines.end());
    EXPECT_EQ(failed->port, "sim:2");
    EXPECT_EQ(failed->message, "Read error!");
    EXPECT_EQ(failed->note, "its capcode goes to the next pager");
    EXPECT_FALSE(failed->firmware);
    const auto again = std::find_if(lines.begin(), lines.end(), [&](const LogRecord& l) {
        return l.outcome == "ok" && l.first_capcode == failed->first_capcode;
    });
    ASSERT_NE(again, lines.end());
    EXPECT_EQ(again->port, "sim:1");
    EXPECT_EQ(again->note, "capcode again: its pager on sim:2 failed");
}

TEST_F(Series, TheLimitHoldsAcrossBoards)
{
    CapcodeState st;
    read_CapLen(plan.table, st);
    read_dftaddr(plan.table, st);
    ASSERT_TRUE(set_first_capcode(plan.table, st, 2031613));
    plan.count = 6;
    const SeriesResult r = run(3);
    EXPECT_FALSE(r.complete());
    // 2031615 lies in the gap: the increase stops below it, on any number of boards.
    EXPECT_EQ(r.capcodes.programmed, range(2031613, 2));
    EXPECT_EQ(r.limit_message, "Capcode 1 > 2031615 so can not be increase!");
    EXPECT_EQ(records().size(), 2u);
}

TEST_F(Series, ATablesOwnCapcodeInTheGapIsWrittenOnceAndNeverIncreased)
{
    // A Short word another tool left in the table: it reads as 2050000, in the gap.
    put_slot_word(plan.table, 0, 2050000 + 32768, false);
    ASSERT_EQ(first_capcode_text(plan.table), "2050000");
    plan.count = 3;
    const SeriesResult r = run(2);
    EXPECT_EQ(r.capcodes.programmed, std::vector<std::uint64_t>{2050000});
    EXPECT_EQ(r.limit_message, "Capcode 1 > 2031615 so can not be increase!");
    EXPECT_TRUE(r.capcode_mismatch.empty()) << r.capcode_mismatch;
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0].first_capcode, "2050000");
}

// For 1, 2 and 4 boards and first capcodes at and near both limits (Short and Long), with
// pagers that fail on the way: every pager reported programmed holds its capcode, no
// capcode is programmed twice, none lies outside the range, and the summary and the log
// list exactly what was programmed.
TEST_F(Series, NoCapcodeIsProgrammedTwiceNorOutsideItsRange)
{
    struct Start {
        std::uint64_t first;
        bool long_pair;
        std::uint64_t last;  // the last capcode a pager may get
    };
    const Start starts[] = {
        {2031609, false, short_capcode_max}, {2031612, false, short_capcode_max},
        {2031613, false, short_capcode_max}, {2031614, false, short_capcode_max},
        // A Short number in a Long pair ends below the gap as well.
        {2031613, true, short_capcode_max},
        {4290999996, true, long_capcode_max}, {4290999998, true, long_capcode_max},
        {4290999999, true, long_capcode_max}, {long_capcode_max, true, long_capcode_max},
    };
    constexpr int count = 6;
    for (const int boards : {1, 2, 4}) {
        for (const Start& start : starts) {
            SCOPED_TRACE(std::to_string(boards) + " boards from " + std::to_string(start.first));
            fs::remove(dir / "log.jsonl");
            plan.table = build_factory_table();
            plan.count = count;
            CapcodeState st;
            read_CapLen(plan.table, st);
            read_dftaddr(plan.table, st);
            if (start.long_pair)
                switch_pair_length(plan.table, st, 0, true);
            ASSERT_TRUE(set_first_capcode(plan.table, st, start.first));

            // Every board's pagers fail now and then (the board's replies go bad), and on
            // the fourth board one pager loses the board in the middle of its write.
            std::mutex pm;
            std::map<int, SimBoard*> sim;
            std::map<int, int> pager_no;
            const auto set_faults = [&](int board) {
                const std::lock_guard lock(pm);
                const int n = ++pager_no[board];
                sim[board]->faults.plain_sum = (board + n) % 3 == 0;
                if (board == 3 && n == 2)
                    sim[board]->faults.hang_up_after_block = sim[board]->blocks_served() + 12;
            };
            prepare = [&](int board, SimBoard& pager) {
                {
                    const std::lock_guard lock(pm);
                    sim[board] = &pager;
                }
                set_faults(board);
            };
            std::multiset<std::uint64_t> held;  // what each pager reported programmed holds
            SeriesHooks hooks;
            hooks.next_pager = [&](int board) {
                set_faults(board);
                return true;
            };
            hooks.report = [&](int board, const BoardReport& report) {
                if (report.kind != BoardReport::Kind::Programmed)
                    return;
                const std::lock_guard lock(pm);
                const std::string text = first_capcode_text(sim[board]->memory());
                EXPECT_EQ(std::stoull(text), report.capcode);
                held.insert(std::stoull(text));
            };
            const SeriesResult r = run(boards, {}, hooks);
            ASSERT_TRUE(r.error.empty()) << r.error;

            const int available = static_cast<int>(start.last - start.first + 1);
            const int expected = std::min(count, available);
            const auto& programmed = r.capcodes.programmed;
            // None twice, none outside the range.
            EXPECT_EQ(std::set<std::uint64_t>(held.begin(), held.end()).size(), held.size());
            for (const std::uint64_t c : held) {
                EXPECT_GE(c, start.first);
                EXPECT_LE(c, start.last);
            }
            // The summary lists exactly what the pagers hold.
            EXPECT_EQ(std::vector<std::uint64_t>(held.begin(), held.end()), programmed);
            if (boards < 4) {
                EXPECT_EQ(programmed, range(start.first, expected));
                EXPECT_EQ(r.limit_message.empty(), count <= available);
            }
            EXPECT_TRUE(r.capcode_mismatch.empty()) << r.capcode_mismatch;
            EXPECT_EQ(r.all_went_well(), r.failed() == 0 && r.complete());
            EXPECT_FALSE(r.all_went_well());  // every run has a pager that failed
            // The log's programmed pagers are the same ones, each once.
            std::multiset<std::uint64_t> logged;
            for (const LogRecord& l : records())
                if (l.outcome == "ok")
                    logged.insert(std::stoull(l.first_capcode));
            EXPECT_EQ(logged, held);
        }
    }
}

TEST_F(Series, StoppingLetsThePagersBeingWrittenFinish)
{
    plan.count = 50;
    const std::uint64_t first = first_capcode_of(plan.table);
    SeriesRunner* runner = nullptr;
    std::atomic<int> asked{0};
    SeriesHooks hooks;
    // Both boards have programmed their first pager when they ask for the next one; the
    // first to ask stops the series.
    hooks.next_pager = [&](int) {
        ++asked;
        if (runner)
            runner->stop();
        return true;
    };
    operators.clear();
    std::vector<SeriesBoard> list;
    for (int i = 0; i < 2; ++i) {
        operators.push_back(std::make_unique<ScriptedOperator>());
        SeriesBoard b;
        b.name = "sim:" + std::to_string(i + 1);
        b.op = operators.back().get();
        b.connect = [](Clock& clock, Operator& op, std::string&) -> std::shared_ptr<ProgrammerLink> {
            BoardOptions o;
            o.simulate = std::string();
            auto setup = std::make_shared<BoardSetup>(o, clock, op);
            return std::shared_ptr<ProgrammerLink>(setup, setup->link());
        };
        list.push_back(std::move(b));
    }
    log = std::make_unique<ProgrammingLog>(dir / "log.jsonl", false, [](const std::string&) {});
    SeriesRunner r(plan, std::move(list), log.get(), hooks);
    runner = &r;
    const SeriesResult result = r.run();
    EXPECT_TRUE(result.capcodes.stopped);
    EXPECT_FALSE(result.complete());
    // Nothing was lost: what was handed out was programmed, the rest never left.
    const auto& programmed = result.capcodes.programmed;
    EXPECT_EQ(programmed, range(first, static_cast<int>(programmed.size())));
    EXPECT_TRUE(result.capcodes.not_programmed.empty());
    EXPECT_EQ(result.capcodes.next, first + programmed.size());
    EXPECT_LE(programmed.size(), 2u);
    EXPECT_EQ(records().size(), programmed.size());
}

TEST_F(Series, ABoardThatIsNotThereTakesNoPart)
{
    plan.count = 3;
    operators.clear();
    operators.push_back(std::make_unique<ScriptedOperator>());
    std::vector<SeriesBoard> list(1);
    list[0].name = "/dev/rt593-nothing";
    list[0].op = operators.back().get();
    list[0].connect = [](Clock& clock, Operator& op, std::string&) -> std::shared_ptr<ProgrammerLink> {
        BoardOptions o;
        o.port = "/dev/rt593-nothing";
        o.only_named_port = true;
        auto setup = std::make_shared<BoardSetup>(o, clock, op);
        return std::shared_ptr<ProgrammerLink>(setup, setup->link());
    };
    std::vector<BoardReport::Kind> seen;
    SeriesHooks hooks;
    hooks.report = [&](int, const BoardReport& report) { seen.push_back(report.kind); };
    SeriesRunner r(plan, std::move(list), nullptr, hooks);
    const SeriesResult result = r.run();
    EXPECT_FALSE(result.boards[0].found);
    EXPECT_TRUE(result.capcodes.programmed.empty());
    EXPECT_EQ(seen, std::vector<BoardReport::Kind>{BoardReport::Kind::NotFound});
    // The board's port does not exist at all: that is said before the search gives up.
    EXPECT_EQ(operators[0]->texts(),
              (std::vector<std::string>{
                  "The port /dev/rt593-nothing named by --port does not exist; the board search leaves it out.",
                  "The Programmed Board is not responding!"}));
}

// Passes everything to a real registry until told to fail, as a database does that is
// lost in the middle of a series.
class FailingRegistry final : public CapcodeRegistry {
public:
    explicit FailingRegistry(std::shared_ptr<CapcodeRegistry> inner) : inner_(std::move(inner)) {}

    std::atomic<int> claims_left{1000};
    std::atomic<bool> adds_fail{false};

    std::string where() const override { return inner_->where(); }
    void add(const RegistryEntry& e) override
    {
        if (adds_fail)
            throw RegistryError("orders: the registry cannot be written: server closed the connection");
        inner_->add(e);
    }
    Claim claim(std::uint64_t capcode, const std::string& holder, const std::string& station, const std::string& port,
                const std::string& time, std::chrono::seconds timeout) override
    {
        if (claims_left-- <= 0)
            throw RegistryError("orders: the registry cannot be written: server closed the connection");
        return inner_->claim(capcode, holder, station, port, time, timeout);
    }
    void release(std::uint64_t capcode, const std::string& holder) override { inner_->release(capcode, holder); }
    std::vector<RegistryEntry> find(std::uint64_t capcode) override { return inner_->find(capcode); }
    std::vector<RegistryEntry> list(std::optional<std::int64_t> since) override { return inner_->list(since); }
    bool take_over(const std::string& key, const std::vector<RegistryEntry>& entries) override
    {
        return inner_->take_over(key, entries);
    }

private:
    std::shared_ptr<CapcodeRegistry> inner_;
};

TEST_F(Series, CapcodesHeldInTheRegistryAreSkippedAndSaid)
{
    registry = open_sqlite_registry((dir / "registry.sqlite").string());
    const std::uint64_t first = first_capcode_of(plan.table);
    RegistryEntry earlier;
    earlier.station = "bench-2";
    earlier.record = {"2025-03-04T09:15:02.120+01:00", "sim:9", "write", std::to_string(first + 1), "ward.tbl",
                      std::string(64, 'a'), "2.3", "ok", "Verify Success!", ""};
    registry->add(earlier);
    ASSERT_EQ(registry->claim(first + 3, "other run", "bench-3", "/dev/ttyUSB1", "09:20", std::chrono::seconds(600))
                  .outcome,
              Claim::Outcome::Claimed);
    plan.count = 4;
    const SeriesResult r = run(2);
    EXPECT_TRUE(r.all_went_well());
    EXPECT_EQ(r.capcodes.programmed, (std::vector<std::uint64_t>{first, first + 2, first + 4, first + 5}));
    ASSERT_EQ(r.skipped.size(), 2u);
    EXPECT_EQ(r.skipped[0].capcode, first + 1);
    EXPECT_EQ(r.skipped[0].reason, "programmed on bench-2 (sim:9) at 2025-03-04T09:15:02.120+01:00");
    EXPECT_EQ(r.skipped[1].capcode, first + 3);
    EXPECT_EQ(r.skipped[1].reason, "being written on bench-3 (/dev/ttyUSB1) since 09:20");
    // Each pager is in the registry under this station, and in the run's own log.
    for (const std::uint64_t c : r.capcodes.programmed) {
        const auto held = registry->find(c);
        ASSERT_EQ(held.size(), 1u) << c;
        EXPECT_EQ(held[0].station, "bench-1");
    }
    EXPECT_EQ(records().size(), 4u);
}

TEST_F(Series, AFailedPagersClaimIsGivenBack)
{
    registry = open_sqlite_registry((dir / "registry.sqlite").string());
    const std::uint64_t first = first_capcode_of(plan.table);
    plan.count = 1;
    const SeriesResult r = run(1, {{0, "plain-sum"}});
    EXPECT_EQ(r.capcodes.not_programmed, (std::vector<std::uint64_t>{first}));
    EXPECT_EQ(registry->claim(first, "next run", "bench-2", "sim:1", "t", std::chrono::seconds(600)).outcome,
              Claim::Outcome::Claimed);
}

TEST_F(Series, ALostRegistryStopsTheSeriesBeforeTheNextPager)
{
    struct Case {
        const char* name;
        int claims;
        bool adds_fail;
        const char* said;
        std::size_t least, most;  // pagers programmed
    };
    const Case cases[] = {
        // Two pagers claimed, then the database is gone: those two are finished and kept.
        {"a claim", 2, false, "server closed the connection; the series stops before the next pager", 2, 2},
        // The first pager whose record cannot be kept stops the series: only a pager
        // already being written on the other board is finished.
        {"a record", 1000, true, "the registry did not keep the record of capcode", 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(dir / "registry.sqlite");
        fs::remove(dir / "log.jsonl");
        auto failing = std::make_shared<FailingRegistry>(open_sqlite_registry((dir / "registry.sqlite").string()));
        failing->claims_left = c.claims;
        failing->adds_fail = c.adds_fail;
        registry = failing;
        plan.count = 6;
        const SeriesResult r = run(2);
        EXPECT_FALSE(r.all_went_well());
        EXPECT_NE(r.registry_error.find(c.said), std::string::npos) << r.registry_error;
        EXPECT_TRUE(r.capcodes.stopped);
        EXPECT_GE(r.capcodes.programmed.size(), c.least);
        EXPECT_LE(r.capcodes.programmed.size(), c.most);
    }
}

}  // namespace
}  // namespace rt593::test
