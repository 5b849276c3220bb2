// Reads, writes and verifies a whole pager through the real serial port code against
// `rt593-boardsim --wire` (a board paced at 9600 baud on a pseudo-terminal) and prints
// each time beside the protocol floor: the wire time of every byte moved at 960 bytes/s,
// plus 32 pauses of 300 ms for a read or a verify. The goal is at most 1.05 x the floor.
//
//   link_bench [--boardsim PATH] [--runs N]
#include "quiet_operator.h"

#include "link/clock.h"
#include "link/operations.h"
#include "link/port_directory.h"
#include "link/qt_serial_port.h"
#include "link/usb_link.h"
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

struct Boardsim {
    pid_t pid = -1;
    std::string path;
    bool start(const std::string& exe)
    {
        int out[2];
        if (::pipe(out) != 0)
            return false;
        pid = ::fork();
        if (pid == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            ::close(out[1]);
            ::execl(exe.c_str(), exe.c_str(), "--wire", "--factory", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        char c = 0;
        while (::read(out[0], &c, 1) == 1 && c != '\n')
            path += c;
        ::close(out[0]);
        return !path.empty();
    }
    ~Boardsim()
    {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

struct Row {
    std::string name;
    double seconds;
    long bytes;
    int pauses_in_floor;  // as the goal counts them
    int pauses_taken;     // every 300 ms pause the operation has to make
};

void print(const Row& r)
{
    const double floor = static_cast<double>(r.bytes) / wire_bytes_per_s + r.pauses_in_floor * read_pause_ms / 1000.0;
    const double full = static_cast<double>(r.bytes) / wire_bytes_per_s + r.pauses_taken * read_pause_ms / 1000.0;
    std::printf("%-22s %8.3f s  %6ld bytes  floor %7.3f s  ratio %5.3f  (with all %2d pauses: %7.3f s, ratio %5.3f)\n",
                r.name.c_str(), r.seconds, r.bytes, floor, r.seconds / floor, r.pauses_taken, full, r.seconds / full);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::string boardsim = (std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "rt593-boardsim").string();
    int runs = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--boardsim" && i + 1 < argc)
            boardsim = argv[++i];
        else if (a == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else {
            std::cerr << "usage: link_bench [--boardsim PATH] [--runs N]\n";
            return 2;
        }
    }

    Boardsim sim;
    if (!sim.start(boardsim)) {
        std::cerr << "link_bench: cannot start " << boardsim << " --wire\n";
        return 1;
    }
    long bytes = 0;
    SteadyClock clock;
    QuietOperator op;
    ListedPorts ports;
    SerialDevice d;
    d.path = sim.path;
    d.named_by_user = true;
    ports.ports.push_back(d);
    const SerialPortFactory real = system_port_factory();
    UsbLink link([&](const std::string& path) { return std::make_unique<CountingPort>(real(path), bytes); }, ports,
                 clock, op);
    if (!link.usb_find_board()) {
        std::cerr << "link_bench: no board on " << sim.path << "\n";
        return 1;
    }
    ProgramState state;
    PagerOperations ops(link, op, state);
    std::printf("board on %s, paced at 9600 baud; %d run(s)\n", sim.path.c_str(), runs);

    auto timed = [&](const std::string& name, int floor_pauses, int pauses, const std::function<bool()>& f) {
        bytes = 0;
        const auto start = clock.now_ms();
        const bool ok = f();
        const double s = static_cast<double>(clock.now_ms() - start) / 1000.0;
        if (!ok) {
            std::fprintf(stderr, "link_bench: %s failed: %s\n", name.c_str(), op.last.c_str());
            return false;
        }
        print({name, s, bytes, floor_pauses, pauses});
        return true;
    };

    PagerTable table = build_factory_table();
    for (int run = 0; run < runs; ++run) {
        state.pager_action = action_read;
        // A read is the model text and the image: 33 pauses, 32 of them in the floor.
        if (!timed("read (tbl_readall)", 32, 33, [&] { return ops.tbl_readall(table, 0, tbl_last); }))
            return 1;
        state.pager_action = action_write;
        // A write reads the version record first (one pause), then sends 32 blocks.
        if (!timed("write (tbl_writeall)", 0, 1, [&] { return ops.tbl_writeall(table, 0, tbl_last); }))
            return 1;
        if (!timed("verify", 32, 32, [&] { return ops.verify(table, 0, tbl_last); }))
            return 1;
        if (!timed("usb_read_range 0..4095", 32, 32, [&] { return link.usb_read_range(0, tbl_last); }))
            return 1;
        if (!timed("usb_write_range 0..4095", 0, 0, [&] { return link.usb_write_range(table, 0, tbl_last); }))
            return 1;
    }
    link.exit_command();
    return 0;
}
