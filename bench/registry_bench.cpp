// Series throughput with the capcode registry against without it: 1 and 4 boards, on
// SQLite and (when RT593_TEST_POSTGRESQL_URL names one, as .ci/run and
// scripts/test-postgresql.sh give) PostgreSQL. Paced boards (`rt593-boardsim --wire`
// through the real serial port code) are what a station sees; in-process boards, which
// answer at once, show the registry's cost on its own. Goal: with / without >= 0.98 on
// paced boards.
//
//   registry_bench [--boardsim PATH] [--pagers N]   (--pagers: per board)
#include "paced_boardsim.h"
#include "quiet_operator.h"

#include "boards/board_setup.h"
#include "link/clock.h"
#include "production/capcode_registry.h"
#include "production/series_runner.h"
#include "support/postgresql_test.h"
#include "table/factory.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace rt593;
namespace fs = std::filesystem;

enum class Boards { Paced, InProcess };

// Pagers per hour of one series, or nullopt when it did not program every pager.
std::optional<double> series_rate(Boards kind, const std::string& exe, int boards, int per_board,
                                  std::shared_ptr<CapcodeRegistry> registry)
{
    // The runner is declared below these vectors, so it is destroyed first; the operators and the
    // boardsim children, which each board's raw operator pointer and port path depend on, outlive
    // it and are stopped when this function returns.
    std::vector<std::unique_ptr<Boardsim>> sims;
    std::vector<std::unique_ptr<QuietOperator>> ops;
    std::vector<SeriesBoard> list;
    for (int i = 0; i < boards; ++i) {
        BoardOptions o;
        o.only_named_port = true;
        if (kind == Boards::Paced) {
            sims.push_back(std::make_unique<Boardsim>());
            // On a failed start the function returns, and the destructors of the boardsims already
            // started stop those children.
            if (!sims.back()->start(exe))
                return std::nullopt;
            o.port = sims.back()->path;
        } else {
            // In-process boards get an empty simulate string and no port.
            o.simulate = std::string();
        }
        ops.push_back(std::make_unique<QuietOperator>());
        SeriesBoard b;
        // Paced boards are named by their pseudo-terminal path; with no port set the names run
        // "sim:1", "sim:2" and so on.
        b.name = o.port.value_or("sim:" + std::to_string(i + 1));
        b.op = ops.back().get();
        // The lambda holds its own copy of this board's options; the aliasing shared_ptr points at
        // the link but owns the whole BoardSetup, so the setup lives as long as the link is held.
        b.connect = [o](Clock& clock, Operator& op, std::string&) -> std::shared_ptr<ProgrammerLink> {
            auto setup = std::make_shared<BoardSetup>(o, clock, op);
            return std::shared_ptr<ProgrammerLink>(setup, setup->link());
        };
        list.push_back(std::move(b));
    }
    // Without a registry the run writes its JSON Lines log, as before the registry.
    const fs::path log_file = fs::temp_directory_path() / ("rt593-bench-log-" + std::to_string(::getpid()) + ".jsonl");
    // With a registry the log gets an empty path, so the run is measured against the registry and
    // not the file.
    ProgrammingLog log(registry ? fs::path() : log_file, false,
                       [](const std::string& e) { std::cerr << "registry_bench: log: " << e << "\n"; });
    if (registry)
        log.set_registry(registry, "bench");
    SeriesPlan plan;
    plan.table = build_factory_table();
    plan.file_name = "factory.tbl";
    // For example 4 boards with 2 pagers each give a series of 8.
    plan.count = boards * per_board;
    SeriesRunner runner(plan, std::move(list), &log);
    SteadyClock clock;
    // Only the series itself is timed; boardsim start-up above is not counted.
    const auto start = clock.now_ms();
    const SeriesResult r = runner.run();
    const double s = static_cast<double>(clock.now_ms() - start) / 1000.0;
    // Removed whether the series succeeded or not; with a registry no file was named, so this
    // finds nothing to remove.
    fs::remove(log_file);
    if (!r.all_went_well()) {
        std::cerr << "registry_bench: " << r.capcodes.programmed.size() << " of " << plan.count << " pagers; "
                  << r.registry_error << "\n";
        return std::nullopt;
    }
    // For example 8 pagers in 40 s give 8 / 40 * 3600 = 720 pagers per hour.
    return plan.count / s * 3600.0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The application object is needed for applicationDirPath; by default the boardsim is taken
    // from beside this executable.
    std::string boardsim = (fs::path(QCoreApplication::applicationDirPath().toStdString()) / "rt593-boardsim").string();
    int per_board = 2;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option given as the last argument, without its value, falls through to the usage
        // message.
        if (a == "--boardsim" && i + 1 < argc)
            boardsim = argv[++i];
        else if (a == "--pagers" && i + 1 < argc)
            per_board = std::max(1, std::atoi(argv[++i]));
        else {
            std::cerr << "usage: registry_bench [--boardsim PATH] [--pagers N]\n";
            return 2;
        }
    }
    std::string pattern = (fs::temp_directory_path() / "rt593-registry-bench-XXXXXX").string();
    // mkdtemp fills in the XXXXXX of the buffer in place; the SQLite registries of every run go
    // into this folder.
    const fs::path dir = ::mkdtemp(pattern.data());

    struct Engine {
        std::string name;
        std::optional<RegistryLocation> location;
    };
    // SQLite is always measured; its target is set per run below.
    std::vector<Engine> engines{{"SQLite", RegistryLocation{RegistryLocation::Engine::Sqlite, ""}}};
    if (const char* url = std::getenv("RT593_TEST_POSTGRESQL_URL"); url && *url)
        engines.push_back({"PostgreSQL", RegistryLocation{RegistryLocation::Engine::Postgresql, url}});
    else
        std::printf("PostgreSQL: not measured (RT593_TEST_POSTGRESQL_URL is not set)\n");

    int failures = 0;
    int run = 0;
    for (const Boards kind : {Boards::Paced, Boards::InProcess}) {
        // In-process boards get 25 times the pagers per board: 2 become 50.
        const int pagers = kind == Boards::Paced ? per_board : per_board * 25;
        std::printf("%s boards, %d pager(s) per board; goal on paced boards: ratio >= 0.98\n",
                    kind == Boards::Paced ? "paced (9600 baud, rt593-boardsim --wire)" : "in-process (no pacing)",
                    pagers);
        for (const int boards : {1, 4}) {
            // Without a baseline no ratio can be formed, so the whole bench stops with 1.
            const auto without = series_rate(kind, boardsim, boards, pagers, nullptr);
            if (!without)
                return 1;
            std::printf("  %d board(s)  without registry %9.1f pagers/hour\n", boards, *without);
            for (const auto& e : engines) {
                RegistryLocation where = *e.location;
                // A fresh registry each time: a series starts from the table's own capcode.
                const std::string name = "bench_run" + std::to_string(++run);
                if (where.engine == RegistryLocation::Engine::Sqlite) {
                    where.target = (dir / (name + ".sqlite")).string();
                } else {
                    std::string error;
                    // The run name goes to the test helper, which gives a URL or leaves a reason
                    // in error.
                    const auto url = test::postgresql_test_url(name, error);
                    if (!url) {
                        std::cerr << "registry_bench: " << error << "\n";
                        return 1;
                    }
                    where.target = *url;
                }
                std::shared_ptr<CapcodeRegistry> registry;
                try {
                    registry = open_registry(where);
                } catch (const RegistryError& err) {
                    std::cerr << "registry_bench: " << err.what() << "\n";
                    return 1;
                }
                const auto with = series_rate(kind, boardsim, boards, pagers, registry);
                if (!with) {
                    // A failed run with a registry is counted and the remaining runs go on; any
                    // failure makes the exit status 1.
                    ++failures;
                    continue;
                }
                // The ratio is printed only; nothing here compares it with 0.98.
                std::printf("  %d board(s)  with %-11s %9.1f pagers/hour  ratio %5.3f\n", boards, e.name.c_str(), *with,
                            *with / *without);
            }
        }
    }
    fs::remove_all(dir);
    return failures == 0 ? 0 : 1;
}
