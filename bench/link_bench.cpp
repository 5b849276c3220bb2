// Reads, writes and verifies a whole pager through the real serial port code against
// `rt593-boardsim --wire` (a board paced at 9600 baud in both directions on a
// pseudo-terminal), and programs a series on 1, 2 and 4 such boards at once.
//
// Each transfer is printed beside its wire time: every byte it moved (requests and
// replies) at 960 bytes/s. The goals, with reads taking the reply the moment it is
// complete: a full read and a write plus verify within 1.05 x their wire time. The same
// transfers with the fixed 300 ms read pause are printed for comparison. The series prints
// pagers per hour on K boards and the ratio to K times one board's (goal: at least 0.9).
//
//   link_bench [--boardsim PATH] [--runs N] [--pagers N]   (--pagers: per board in the series)
#include "paced_boardsim.h"
#include "quiet_operator.h"

#include "boards/board_setup.h"
#include "link/clock.h"
#include "link/operations.h"
#include "link/port_directory.h"
#include "link/qt_serial_port.h"
#include "link/usb_link.h"
#include "production/series_runner.h"
#include "table/factory.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace rt593;

constexpr double wire_bytes_per_s = 960.0;

// Counts every byte the link moves.
class CountingPort final : public SerialPort {
public:
    CountingPort(std::unique_ptr<SerialPort> inner, long& bytes) : inner_(std::move(inner)), bytes_(bytes) {}
    OpenResult open(const std::string& path) override { return inner_->open(path); }
    bool close() override { return inner_->close(); }
    bool is_open() override { return inner_->is_open(); }
    bool flush() override { return inner_->flush(); }
    bool write(std::span<const std::uint8_t> b) override
    {
        bytes_ += static_cast<long>(b.size());
        return inner_->write(b);
    }
    int bytes_waiting() override { return inner_->bytes_waiting(); }
    int read(std::span<std::uint8_t> out) override
    {
        const int n = inner_->read(out);
        if (n > 0)
            bytes_ += n;
        return n;
    }
    int read_byte() override
    {
        const int b = inner_->read_byte();
        if (b >= 0)
            ++bytes_;
        return b;
    }

private:
    std::unique_ptr<SerialPort> inner_;
    long& bytes_;
};

struct Row {
    std::string name;
    double seconds;
    long bytes;
    int pauses;  // fixed 300 ms read pauses the transfer had to make
};

void print(const Row& r)
{
    const double wire = static_cast<double>(r.bytes) / wire_bytes_per_s;
    std::printf("  %-26s %8.3f s  %6ld bytes  wire time %7.3f s  ratio %5.3f", r.name.c_str(), r.seconds, r.bytes, wire,
                r.seconds / wire);
    if (r.pauses > 0)
        std::printf("  (%d pauses of 300 ms: %6.3f s)", r.pauses, r.pauses * read_pause_ms / 1000.0);
    std::printf("\n");
}

// One board's link through the real serial port code, counting the bytes it moves.
struct CountedLink {
    CountedLink(const std::string& path, ReadPacing pacing)
    {
        SerialDevice d;
        d.path = path;
        d.named_by_user = true;
        ports.ports.push_back(d);
        const SerialPortFactory real = system_port_factory();
        link = std::make_unique<UsbLink>(
            [this, real](const std::string& p) { return std::make_unique<CountingPort>(real(p), bytes); }, ports, clock,
            op);
        link->set_read_pacing(pacing);
    }
    long bytes = 0;
    SteadyClock clock;
    QuietOperator op;
    ListedPorts ports;
    std::unique_ptr<UsbLink> link;
};

bool transfers(const std::string& path, ReadPacing pacing, int runs)
{
    CountedLink c(path, pacing);
    if (!c.link->usb_find_board()) {
        std::cerr << "link_bench: no board on " << path << "\n";
        return false;
    }
    ProgramState state;
    PagerOperations ops(*c.link, c.op, state);
    const bool fixed = pacing == ReadPacing::FixedPause;
    std::printf("%s:\n", fixed ? "reads with the fixed 300 ms pause" : "reads at the speed of the wire (default)");

    auto timed = [&](const std::string& name, int pauses, const std::function<bool()>& f) {
        c.bytes = 0;
        const auto start = c.clock.now_ms();
        const bool ok = f();
        const double s = static_cast<double>(c.clock.now_ms() - start) / 1000.0;
        if (!ok) {
            std::fprintf(stderr, "link_bench: %s failed: %s\n", name.c_str(), c.op.last.c_str());
            return false;
        }
        print({name, s, c.bytes, fixed ? pauses : 0});
        return true;
    };
    PagerTable table = build_factory_table();
    for (int run = 0; run < runs; ++run) {
        state.pager_action = action_read;
        // A read is the model text and the image: 33 block reads.
        if (!timed("full read (tbl_readall)", 33, [&] { return ops.tbl_readall(table, 0, tbl_last); }))
            return false;
        state.pager_action = action_write;
        // The version record, 32 blocks written, 32 read back.
        if (!timed("write + verify", 33, [&] { return ops.write_and_verify(table); }))
            return false;
        if (!timed("usb_read_range 0..4095", 32, [&] { return c.link->usb_read_range(0, tbl_last); }))
            return false;
        if (!timed("usb_write_range 0..4095", 0, [&] { return c.link->usb_write_range(table, 0, tbl_last); }))
            return false;
    }
    c.link->exit_command();
    return true;
}

// A series of `per_board` pagers on each of `boards` paced boards at once; pagers per hour.
std::optional<double> series_rate(const std::string& exe, int boards, int per_board)
{
    std::vector<std::unique_ptr<Boardsim>> sims;
    std::vector<std::unique_ptr<QuietOperator>> ops;
    std::vector<SeriesBoard> list;
    for (int i = 0; i < boards; ++i) {
        sims.push_back(std::make_unique<Boardsim>());
        if (!sims.back()->start(exe))
            return std::nullopt;
        ops.push_back(std::make_unique<QuietOperator>());
        SeriesBoard b;
        b.name = sims.back()->path;
        b.op = ops.back().get();
        b.connect = [path = b.name](Clock& clock, Operator& op, std::string&) -> std::shared_ptr<ProgrammerLink> {
            BoardOptions o;
            o.port = path;
            o.only_named_port = true;
            auto setup = std::make_shared<BoardSetup>(o, clock, op);
            return std::shared_ptr<ProgrammerLink>(setup, setup->link());
        };
        list.push_back(std::move(b));
    }
    const std::filesystem::path log_file =
        std::filesystem::temp_directory_path() / ("rt593-bench-log-" + std::to_string(::getpid()) + ".jsonl");
    ProgrammingLog log(log_file, false, [](const std::string& e) { std::cerr << "link_bench: log: " << e << "\n"; });
    SeriesPlan plan;
    plan.table = build_factory_table();
    plan.file_name = "factory.tbl";
    plan.count = boards * per_board;
    SeriesRunner runner(plan, std::move(list), &log);
    SteadyClock clock;
    const auto start = clock.now_ms();
    const SeriesResult r = runner.run();
    const double s = static_cast<double>(clock.now_ms() - start) / 1000.0;
    std::filesystem::remove(log_file);
    if (!r.complete()) {
        std::cerr << "link_bench: the series on " << boards << " boards programmed " << r.capcodes.programmed.size()
                  << " of " << plan.count << " pagers\n";
        return std::nullopt;
    }
    const double rate = plan.count / s * 3600.0;
    std::printf("  %d board(s): %3d pagers in %7.3f s  %7.1f pagers/hour", boards, plan.count, s, rate);
    return rate;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::string boardsim = (std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "rt593-boardsim").string();
    int runs = 1;
    int per_board = 2;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--boardsim" && i + 1 < argc)
            boardsim = argv[++i];
        else if (a == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--pagers" && i + 1 < argc)
            per_board = std::max(1, std::atoi(argv[++i]));
        else {
            std::cerr << "usage: link_bench [--boardsim PATH] [--runs N] [--pagers N]\n";
            return 2;
        }
    }

    {
        Boardsim sim;
        if (!sim.start(boardsim)) {
            std::cerr << "link_bench: cannot start " << boardsim << " --wire\n";
            return 1;
        }
        std::printf("board on %s, paced at 9600 baud both ways; %d run(s); goal: ratio <= 1.05 at wire speed\n",
                    sim.path.c_str(), runs);
        if (!transfers(sim.path, ReadPacing::Wire, runs) || !transfers(sim.path, ReadPacing::FixedPause, runs))
            return 1;
    }

    std::printf("series on paced boards at once, %d pager(s) per board; goal: ratio >= 0.9\n", per_board);
    double one = 0;
    for (const int boards : {1, 2, 4}) {
        const auto rate = series_rate(boardsim, boards, per_board);
        if (!rate)
            return 1;
        if (boards == 1)
            one = *rate;
        std::printf("  ratio to %d x one board %5.3f\n", boards, *rate / (boards * one));
    }
    return 0;
}
