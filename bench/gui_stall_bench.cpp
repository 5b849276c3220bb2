// How long the window's event loop is held during a whole write plus verify (the bus work
// runs on a thread of its own; what is left is the window's own work). A watchdog
// timer asks to run every 5 ms; the longest gap between two of its runs is the longest
// time the window could not repaint or react. Runs the programming window from the Pager
// menu against the simulated board with its line paced at 9600 baud, in-process and (with
// --pty) through a pseudo-terminal and the real serial port code; with --lpt also against
// the simulated parallel-port board at a bus delay of 30 microseconds.
//
//   gui_stall_bench [--pty] [--lpt]
#include "sim/pty_board.h"
#include "ui/binding.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/pager_commands_link.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <thread>

using namespace rt593;

namespace {

struct Watchdog {
    QTimer timer;
    QElapsedTimer since_last;
    QElapsedTimer since_start;
    qint64 longest_ms = 0;
    qint64 longest_at_ms = 0;  // when it ended, from the start of the command
    long runs = 0;

    Watchdog()
    {
        timer.setInterval(5);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const qint64 gap = since_last.restart();
            if (gap > longest_ms) {
                longest_ms = gap;
                longest_at_ms = since_start.elapsed();
            }
            ++runs;
        });
    }
    void start()
    {
        since_last.start();
        since_start.start();
        timer.start();
    }
};

struct Result {
    bool ok = false;
    double seconds = 0;
    qint64 longest_ms = 0;
    qint64 longest_at_ms = 0;
    long runs = 0;
    std::vector<QString> messages;
};

Result run_session(const BoardOptions& options, std::uint32_t bit_delay_us = 0)
{
    Result r;
    MainWindow form(options.kind);
    Binding binding(binding_host(form), form.state(), &form);
    form.attach(binding);
    form.hooks().password = [bit_delay_us] {
        AccessSettings access;
        access.bit_delay_us = bit_delay_us;
        return std::optional<AccessSettings>(access);
    };
    WindowLink link(form, options);
    set_message_sink([&r](QWidget*, const QString& text, Icon) { r.messages.push_back(text); });
    if (!form.start_up() || link.link().board_location().empty()) {
        std::fprintf(stderr, "no board found\n");
        return r;
    }
    form.show();
    QCoreApplication::processEvents();
    form.set_write_mode(true);

    Watchdog dog;
    QElapsedTimer clock;
    clock.start();
    dog.start();
    form.pager_command(1);
    QCoreApplication::processEvents();
    r.seconds = static_cast<double>(clock.elapsed()) / 1000.0;
    r.longest_ms = dog.longest_ms;
    r.longest_at_ms = dog.longest_at_ms;
    r.runs = dog.runs;
    r.ok = !r.messages.empty() && r.messages.back() == QStringLiteral("Verify Success!");
    form.Timer1->stop();
    set_message_sink({});
    return r;
}

void report(const char* name, const Result& r)
{
    std::printf("%-34s %s  %.1f s  watchdog runs %ld  longest stall %lld ms (ended %.2f s in)\n", name,
                r.ok ? "Verify Success!" : "FAILED         ", r.seconds, r.runs, static_cast<long long>(r.longest_ms),
                static_cast<double>(r.longest_at_ms) / 1000.0);
    if (!r.ok)
        for (const QString& m : r.messages)
            std::printf("    message: %s\n", qPrintable(m));
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    bool pty = false;
    bool lpt = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--pty") == 0)
            pty = true;
        if (std::strcmp(argv[i], "--lpt") == 0)
            lpt = true;
    }
    QApplication app(argc, argv);

    BoardOptions paced;
    paced.simulate = std::string();
    paced.paced = true;
    const Result in_process = run_session(paced);
    report("write + verify, paced simulator:", in_process);
    qint64 worst = in_process.longest_ms;
    bool ok = in_process.ok;

    if (pty) {
        SimBoard board(SimImage::Factory);
        PtyBoard line(board, true);
        std::string error;
        if (!line.open(error)) {
            std::fprintf(stderr, "pty: %s\n", error.c_str());
            return 1;
        }
        std::thread server([&line] { line.serve(); });
        BoardOptions options;
        options.port = line.slave_path();
        const Result through_pty = run_session(options);
        line.stop();
        server.join();
        report("write + verify, pty at 9600 baud:", through_pty);
        worst = std::max(worst, through_pty.longest_ms);
        ok = ok && through_pty.ok;
    }
    if (lpt) {
        BoardOptions parallel;
        parallel.kind = InterfaceKind::Lpt;
        parallel.simulate = std::string();
        const Result bus = run_session(parallel, 30);
        report("write + verify, parallel port 30 us:", bus);
        worst = std::max(worst, bus.longest_ms);
        ok = ok && bus.ok;
    }
    std::printf("longest stall: %lld ms (goal: at most 16 ms, one frame)\n", static_cast<long long>(worst));
    return ok ? 0 : 1;
}
