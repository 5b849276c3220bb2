/*
 * Runs a production series from the terminal over several programmer boards, the named ports first
 * and then the simulations. Each board gets a BoardOperator that sends its messages, questions and
 * progress to the shared BoardLines and one TerminalOperator. run_series_on_boards builds the
 * SeriesPlan, the SeriesHooks and the connect functions, then runs SeriesRunner under a Ctrl+C
 * watcher and prints a summary of the capcodes. read_answer polls stdin so that a stop ends a
 * question still waiting for an answer.
 */
#include "pager_boards.h"

#include "board_lines.h"
#include "cli_common.h"
#include "stop_on_signal.h"

#include "link/usb_link.h"
#include "production/series_runner.h"
#include "settings/capcodes_codec.h"
#include "sim/simulated_link.h"

#include <QCoreApplication>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <iostream>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace rt593::cli {

namespace {

// A line from the terminal that gives up when the series is stopped meanwhile.
std::optional<std::string> read_answer(std::string_view prompt, bool echo, const std::atomic<bool>& stopped)
{
    std::cerr << prompt << std::flush;
    termios saved{};
    // Echo is switched off only when asked for and when stdin's settings can be read, and the
    // saved settings are put back afterwards.
    const bool quiet = !echo && ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (quiet) {
        termios t = saved;
        t.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &t);
    }
    std::optional<std::string> answer;
    std::string line;
    while (!stopped.load()) {
        pollfd p{STDIN_FILENO, POLLIN, 0};
        // A 100 ms poll lets the loop see the stop flag about ten times a second while nothing is
        // typed.
        const int r = ::poll(&p, 1, 100);
        // An interrupted poll retries; any other error ends the question with no answer.
        if (r < 0 && errno != EINTR)
            break;
        if (r <= 0)
            continue;
        char c = 0;
        // One byte at a time; end of input gives no answer, and a last line without a newline is
        // dropped.
        const ssize_t n = ::read(STDIN_FILENO, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        // The newline ends the answer and is not part of it; any other byte, '\r' included, is
        // kept.
        if (c == '\n') {
            answer = line;
            break;
        }
        line.push_back(c);
    }
    if (quiet)
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    // A hidden entry echoed no Enter, and a question without an answer left the cursor on the
    // prompt, so one newline follows in both cases.
    if (!echo || !answer)
        std::cerr << '\n';
    return answer;
}

// One board's side of the terminal: its messages above the board lines, its questions one
// at a time with the board named, its progress on its own line.
class BoardOperator final : public Operator {
public:
    BoardOperator(int index, std::string name, BoardLines& lines, TerminalOperator& desk)
        : index_(index), name_(std::move(name)), lines_(lines), desk_(desk) {}

    void message(std::string_view text, Icon) override { lines_.print(named(text)); }
    bool ask_yes_no(std::string_view text, Icon icon) override
    {
        // The question goes through lines_.ask, which wraps the desk question in the shared
        // BoardLines, and the board's name is put in front.
        return lines_.ask([&] { return desk_.ask_yes_no(named(text), icon); });
    }
    std::optional<std::string> ask_password(std::string_view prompt, std::string_view title) override
    {
        return lines_.ask([&] { return desk_.ask_password(named(prompt), title); });
    }
    // The maximum is kept because set_progress takes it together with each position.
    void progress_maximum(int maximum) override { maximum_ = maximum; }
    void progress_position(int position) override { lines_.set_progress(index_, position, maximum_); }
    void progress_colour(BarColour) override {}
    void status(std::string_view text) override { lines_.set_status(index_, std::string(text)); }

    // The text passes through for_terminal and gets the board's name in brackets in front.
    std::string named(std::string_view text) const { return "[" + name_ + "] " + for_terminal(text); }

private:
    int index_;
    std::string name_;
    BoardLines& lines_;
    TerminalOperator& desk_;
    int maximum_ = 0;
};

std::string capcode_text(std::uint64_t capcode, std::uint64_t limit)
{
    // A long capcode limit gives 10 digits, any other limit gives 7.
    return format_capcode(static_cast<std::int64_t>(capcode), limit == long_capcode_max ? 10 : 7);
}

// "0001000-0001004, 0001006"
std::string capcode_ranges(const std::vector<std::uint64_t>& sorted, std::uint64_t limit)
{
    std::string out;
    // Expects ascending order and collapses each run of consecutive capcodes: 1000, 1001, 1002,
    // 1004 gives "0001000-0001002, 0001004". A repeated value ends a run, and an empty list gives
    // "".
    for (std::size_t i = 0; i < sorted.size();) {
        std::size_t j = i;
        while (j + 1 < sorted.size() && sorted[j + 1] == sorted[j] + 1)
            ++j;
        if (!out.empty())
            out += ", ";
        out += capcode_text(sorted[i], limit);
        if (j > i)
            out += "-" + capcode_text(sorted[j], limit);
        i = j + 1;
    }
    return out;
}

void print_summary(const SeriesResult& r, std::uint64_t limit)
{
    const auto& c = r.capcodes;
    std::cout << "Series: " << c.programmed.size() << " of " << r.count << " pagers programmed on "
              << r.boards.size() << " boards" << (c.stopped ? " (stopped)" : "") << ".\n";
    if (!c.programmed.empty())
        std::cout << "Programmed capcodes: " << capcode_ranges(c.programmed, limit) << '\n';
    if (!c.not_programmed.empty())
        std::cout << "Not programmed (their pagers failed): " << capcode_ranges(c.not_programmed, limit) << '\n';
    if (const int failed = r.failed(); failed > 0)
        std::cout << "Pagers that failed: " << failed << '\n';
    if (!r.capcode_mismatch.empty())
        std::cout << "Stopped: " << r.capcode_mismatch << '\n';
    if (!r.registry_error.empty())
        std::cout << "Stopped: " << r.registry_error << '\n';
    for (const auto& s : r.skipped)
        std::cout << "Skipped " << capcode_text(s.capcode, limit) << ": " << s.reason << '\n';
    // The next capcode is shown only when the run did not complete.
    if (!r.complete() && c.next)
        std::cout << "Not handed out: from " << capcode_text(*c.next, limit) << '\n';
    for (const auto& b : r.boards) {
        std::cout << b.name << ": ";
        if (!b.found)
            std::cout << "no board\n";
        else
            std::cout << b.programmed << " programmed" << (b.failed ? ", " + std::to_string(b.failed) + " failed" : "")
                      << '\n';
    }
    std::cout << std::flush;
}

}  // namespace

int run_series_on_boards(const PagerOptions& options, const AccessSettings& access, const PagerTable& table,
                         int count, bool no_wait)
{
    // QSerialPort wants an application object, event loop or not.
    int argc = 1;
    // argc and argv must stay valid while the QCoreApplication exists, so they live in this frame;
    // an application object that already exists is reused.
    char name[] = "rt593-cli";
    char* argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance())
        app = std::make_unique<QCoreApplication>(argc, argv);

    // Ports come first, then one name per simulation, numbered from 1 after sim_port_path.
    std::vector<std::string> names = options.ports;
    for (std::size_t i = 0; i < options.simulations.size(); ++i)
        names.push_back(std::string(sim_port_path) + std::to_string(i + 1));

    const bool tty = ::isatty(STDERR_FILENO) != 0;
    // Questions are put only when both stderr and stdin are terminals.
    const bool interactive = tty && ::isatty(STDIN_FILENO) != 0;
    BoardLines lines(names, tty);
    std::atomic<bool> stopped{false};
    TerminalOperator desk(options.yes, options.pager_password);
    // The desk reads its answers through read_answer, so they give up once the series is stopped.
    desk.set_line_reader([&stopped](std::string_view prompt, bool echo) { return read_answer(prompt, echo, stopped); });

    const ProgramSettings settings = cli_program_settings();
    const auto log = open_run_log(options.log, options.registry, settings,
                                  [&lines](const std::string& text) { lines.print("rt593-cli: " + text); });
    // Without a run log the board lines are closed and the run fails before any board is touched.
    if (!log) {
        lines.finish();
        return exit_failed;
    }

    std::vector<std::unique_ptr<BoardOperator>> operators;
    std::vector<SeriesBoard> boards;
    for (std::size_t i = 0; i < names.size(); ++i) {
        operators.push_back(std::make_unique<BoardOperator>(static_cast<int>(i), names[i], lines, desk));
        BoardOptions board;
        // Indices below the port count are real ports; the rest index the simulations.
        if (i < options.ports.size())
            board.port = options.ports[i];
        else
            board.simulate = options.simulations[i - options.ports.size()];
        board.fixed_read_pause = options.fixed_read_pause || settings.fixed_read_pause;
        board.only_named_port = true;
        BoardOperator* op = operators.back().get();
        SeriesBoard b;
        b.name = names[i];
        b.op = op;
        // The board options and operator pointer are copied in, because the function runs later
        // inside the runner.
        b.connect = [board, op](Clock& clock, Operator& tapped, std::string& error) -> std::shared_ptr<ProgrammerLink> {
            LinkHooks hooks;
            hooks.board_state = [op](BoardState state) {
                if (state == BoardState::Disconnected)
                    op->message(status_disconnected, Icon::None);
            };
            auto setup = std::make_shared<BoardSetup>(board, clock, tapped, hooks);
            if (!setup->ok() || !setup->link()) {
                error = setup->ok() ? "this kind of programmer board cannot be reached by this program" : setup->error();
                return nullptr;
            }
            // The aliasing shared_ptr points at the link but owns the BoardSetup, so the setup
            // lives as long as the link is held.
            return std::shared_ptr<ProgrammerLink>(setup, setup->link());
        };
        boards.push_back(std::move(b));
    }

    SeriesPlan plan;
    plan.table = table;
    plan.file_name = table_file_name(options.positional.front());
    plan.access = access;
    plan.contrast_changed = options.contrast_changed;
    plan.count = count;
    plan.claim_timeout = options.claim_timeout;

    std::uint64_t limit = short_capcode_limit;
    std::function<bool()> runner_stopped;
    SeriesHooks hooks;
    // Waiting for a pager is asked only on an interactive terminal without no_wait; otherwise
    // next_pager stays unset.
    if (interactive && !no_wait) {
        hooks.next_pager = [&](int board) {
            const auto answer = lines.ask([&] {
                return read_answer(operators[static_cast<std::size_t>(board)]->named(
                                       "put the next pager on this board and press Enter (q: this board stops): "),
                                   true, stopped);
            });
            // No answer, "q" or "Q" stops that board; any other line, an empty one included, goes
            // on.
            return answer && *answer != "q" && *answer != "Q";
        };
    }
    // limit is captured by reference and set from series_start further down, so capcodes are
    // printed in the series' width.
    hooks.report = [&](int board, const BoardReport& r) {
        const BoardOperator& op = *operators[static_cast<std::size_t>(board)];
        const std::string capcode = capcode_text(r.capcode, limit);
        switch (r.kind) {
        case BoardReport::Kind::Found:
            lines.set_state(board, "board found");
            break;
        case BoardReport::Kind::NotFound:
            lines.set_state(board, "no board");
            lines.print(op.named("no board: " + r.text));
            break;
        case BoardReport::Kind::Writing:
            lines.set_state(board, "capcode " + capcode);
            if (r.failed_on)
                lines.print(op.named("capcode " + capcode + " again: its pager on " + *r.failed_on + " failed"));
            break;
        case BoardReport::Kind::Programmed:
            lines.set_state(board, "capcode " + capcode + " programmed");
            break;
        case BoardReport::Kind::Failed:
            lines.set_state(board, "capcode " + capcode + " failed");
            lines.print(op.named("capcode " + capcode + " was not programmed"
                                 + (runner_stopped() ? std::string() : "; it goes to the next pager")));
            break;
        case BoardReport::Kind::Skipped:
            lines.print(op.named("capcode " + capcode + " skipped: " + r.text));
            break;
        case BoardReport::Kind::Ended:
            lines.set_state(board, "ended: " + r.text);
            break;
        }
    };

    std::unique_ptr<SeriesRunner> runner;
    // The hooks already capture runner_stopped, which is defined before the runner exists and so
    // tests the pointer for null.
    runner_stopped = [&] { return runner && runner->stopped(); };
    runner = std::make_unique<SeriesRunner>(std::move(plan), std::move(boards), log.get(), std::move(hooks));
    std::string start_error;
    if (const auto start = series_start(table, start_error))
        limit = start->limit;
    SeriesResult result;
    {
        // The watcher lives only for the run: every Ctrl+C stops the runner and the questions, and
        // the first and later ones get different notices.
        const StopOnSignal on_signal([&](int times) {
            stopped.store(true);
            runner->stop();
            lines.print(times == 1 ? "Stopping: no further pager is started; pagers being written finish."
                                   : "Still finishing the pagers being written.");
        });
        result = runner->run();
    }
    lines.finish();
    // An error here means the first capcode could not be handed out, which is reported as a
    // failure before any summary.
    if (!result.error.empty()) {
        print_error("the series cannot start: the first capcode: " + result.error);
        return exit_failed;
    }
    if (!result.limit_message.empty())
        std::cerr << result.limit_message << '\n';
    print_summary(result, limit);
    // A script takes the status as the run's word: a pager that failed on the way is a
    // failure even when its capcode was programmed on another.
    return result.all_went_well() ? exit_ok : exit_failed;
}

}  // namespace rt593::cli
