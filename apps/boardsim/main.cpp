// rt593-boardsim: a simulated RT593 programmer board with a pager on it, served on a
// pseudo-terminal. The first line on stdout is the path to open as the serial port.
#include "files/table_image.h"
#include "sim/pty_board.h"
#include "sim/sim_board.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

// The board the signal handler stops. It is set only while serve() runs and cleared afterwards, so
// a signal outside that window does nothing.
rt593::PtyBoard* g_pty = nullptr;

// Runs on SIGTERM and SIGINT. It only asks the served board to stop, which makes serve() return so
// that main can save the memory and exit normally.
extern "C" void on_signal(int)
{
    if (g_pty)
        g_pty->stop();
}

void usage(std::ostream& out)
{
    out << "Usage: rt593-boardsim [--image FILE | --erased | --factory] [--save-to FILE]\n"
           "                      [--fault NAME]... [--wire]\n"
           "Serves a simulated RT593 programmer board on a pseudo-terminal and prints its\n"
           "path as the first line on stdout.\n\n"
           "  --image FILE    the pager memory is FILE (a 4096-byte table file)\n"
           "  --erased        the pager memory is erased (all 255)\n"
           "  --factory       the pager holds the factory table (default)\n"
           "  --save-to FILE  write the pager memory to FILE after every write and at exit\n"
           "  --wire          pace both directions at 9600 baud (1.04 ms a byte): a reply\n"
           "                  starts only once the request would have crossed the wire\n"
           "  --fault NAME    misbehave; NAME is one of:\n"
        << rt593::sim_fault_help() << "  --help          this text\n\nEnds on SIGTERM or SIGINT.\n";
}

// Written beside the target and renamed over it, so a reader never sees half a memory.
bool save_image(const std::string& path, const rt593::PagerTable& t)
{
    const std::string tmp = path + ".part";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        // Writes exactly tbl_size bytes, the whole pager memory, from the table's cells.
        out.write(reinterpret_cast<const char*>(t.cells().data()), rt593::tbl_size);
        // If the file could not be opened or written, the flush fails and the function returns
        // before the rename. Any earlier image at path then stays as it was.
        if (!out.flush())
            return false;
    }
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::optional<std::string> image;
    std::optional<std::string> save_to;
    bool erased = false;
    bool wire = false;
    // Counts the memory options, so that two of --image, --erased and --factory, or one given
    // twice, are refused. --factory only counts, because the factory image is the default.
    int memory_choices = 0;
    std::vector<std::string> faults;
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the option's value by advancing i past it. At the end of the
        // list it prints an error and returns nullopt, which the callers turn into exit status 2.
        auto value = [&](const char* name) -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                std::cerr << "rt593-boardsim: " << name << " needs a value\n";
                return std::nullopt;
            }
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            usage(std::cout);
            return 0;
        } else if (a == "--image") {
            if (!(image = value("--image")))
                return 2;
            ++memory_choices;
        } else if (a == "--erased") {
            erased = true;
            ++memory_choices;
        } else if (a == "--factory") {
            ++memory_choices;
        } else if (a == "--save-to") {
            if (!(save_to = value("--save-to")))
                return 2;
        } else if (a == "--fault") {
            const auto f = value("--fault");
            if (!f)
                return 2;
            faults.push_back(*f);
        } else if (a == "--wire") {
            wire = true;
        } else {
            std::cerr << "rt593-boardsim: unknown option " << a << "\n";
            usage(std::cerr);
            return 2;
        }
    }
    if (memory_choices > 1) {
        std::cerr << "rt593-boardsim: choose one of --image, --erased and --factory\n";
        return 2;
    }

    // The board starts from the erased or factory image. An --image file then replaces the whole
    // memory once read_image_file has accepted it.
    rt593::SimBoard board(erased ? rt593::SimImage::Erased : rt593::SimImage::Factory);
    if (image) {
        std::string error;
        const auto t = rt593::read_image_file(*image, error);
        if (!t) {
            std::cerr << "rt593-boardsim: " << error << "\n";
            return 1;
        }
        board.memory() = *t;
    }
    // Faults are applied after the memory is chosen. An unknown name exits with status 2 before
    // any pseudo-terminal is opened.
    for (const auto& f : faults)
        if (!rt593::apply_sim_fault(board, f)) {
            std::cerr << "rt593-boardsim: unknown fault " << f << "\n";
            return 2;
        }
    if (save_to)
        board.on_memory_written = [&] {
            if (!save_image(*save_to, board.memory()))
                std::cerr << "rt593-boardsim: cannot write " << *save_to << "\n";
        };

    rt593::PtyBoard pty(board, wire);
    std::string error;
    if (!pty.open(error)) {
        std::cerr << "rt593-boardsim: " << error << "\n";
        return 1;
    }
    // Set only after open() succeeded and before the handlers are installed, so a handler never
    // sees a board that is not open.
    g_pty = &pty;
    struct sigaction sa {};
    sa.sa_handler = on_signal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    // With SIGPIPE ignored, a write to a closed reader fails with an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    // std::endl flushes, so a parent reading stdout through a pipe gets the path before serving
    // starts.
    std::cout << pty.slave_path() << std::endl;
    // Blocks until stop() or a hang-up. The result is true when the other side hung up.
    const bool hung_up = pty.serve();
    g_pty = nullptr;
    if (hung_up)
        std::cerr << "rt593-boardsim: hung up after " << board.blocks_served() << " blocks\n";
    // The final save happens after any stop. A failed save turns the exit status into 1.
    if (save_to && !save_image(*save_to, board.memory())) {
        std::cerr << "rt593-boardsim: cannot write " << *save_to << "\n";
        return 1;
    }
    return 0;
}
