/*
 * Connects the command-line commands to the shared pager operations: it turns arguments into
 * PagerOptions and checks their combinations, runs the start-up password check, and stands in for
 * the window with a terminal operator. TerminalOperator answers questions, asks passwords and
 * draws a text progress bar on stderr, sending result lines to stdout. PagerSession::open must run
 * first: it creates the operator, optional frame trace, run log, message tap, board setup, link,
 * step logger and operations, in that order, since each later part takes references to earlier
 * ones. find_board then searches and parks the board, and release_board frees it at the end.
 */
#include "pager_session.h"

#include "cli_common.h"
#include "cli_registry.h"

#include "files/file_places.h"
#include "files/master_password.h"
#include "files/password_file.h"
#include "files/startup_password.h"
#include "link/port_device.h"
#include "link/qt_serial_port.h"
#include "sim/simulated_link.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <unistd.h>

namespace rt593::cli {

namespace {

bool interactive()
{
    // The prompt goes to stderr and the answer comes from stdin, so both must be terminals for a
    // question to be asked.
    return ::isatty(STDIN_FILENO) && ::isatty(STDERR_FILENO);
}

}  // namespace

std::string for_terminal(std::string_view text)
{
    std::string s;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a carriage return directly before a newline is dropped; for example "a\r\nb"
        // becomes "a\nb", while a lone "\r" stays.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        s.push_back(text[i]);
    }
    return s;
}

const OptionList& board_options()
{
    // The list is built once on first use and shared by every command's registration.
    static const OptionList list = options_every_command_accepts() + OptionList{
        optional_value({"--simulate"}),
        flag({"--fixed-read-pause"}),
        flag({"--paged-read"}),
        flag({"--fixed-write-pause"}),
        flag({"--yes"}),
    };
    return list;
}

PagerOptions pager_options(const Args& args)
{
    PagerOptions o;
    o.positional = args.positional();
    // Every --port and --simulate is kept for several boards; the first of each also fills port
    // and simulate for the single-board paths.
    o.ports = args.values("--port");
    o.simulations = args.values("--simulate");
    if (!o.ports.empty())
        o.port = o.ports.front();
    if (!o.simulations.empty())
        o.simulate = o.simulations.front();
    o.lpt = args.value("--lpt");
    o.log = args.value("--log");
    o.registry = args.value("--registry");
    o.fixed_read_pause = args.has("--fixed-read-pause");
    o.paged_read = args.has("--paged-read");
    o.fixed_write_pause = args.has("--fixed-write-pause");
    o.passfile = args.value("--passfile");
    o.trace = args.value("--trace");
    o.bus_trace = args.value("--bus-trace");
    o.pager_password = args.value("--pager-password");
    o.yes = args.has("--yes");
    // An --interface value other than usb or lpt returns at once, so none of the later combination
    // checks are made.
    if (const auto kind = args.value("--interface")) {
        if (*kind == "lpt") {
            o.kind = InterfaceKind::Lpt;
        } else if (*kind != "usb") {
            o.error = "--interface takes usb or lpt, not " + *kind;
            return o;
        }
    }
    // The checks form one chain, so only the first conflict found is reported.
    if (o.port && o.simulate)
        o.error = "--port and --simulate exclude each other";
    else if (o.lpt && o.simulate)
        o.error = "--lpt and --simulate exclude each other";
    else if (o.kind == InterfaceKind::Lpt && o.port)
        o.error = "--port names a serial port; the parallel-port board takes --lpt /dev/parportN";
    else if (o.kind == InterfaceKind::Lpt && o.trace)
        o.error = "--trace logs the serial board's frames; the parallel-port board has none";
    else if (o.kind == InterfaceKind::Lpt && o.board_count() > 1)
        o.error = "one parallel-port board at a time: give --simulate once";
    else if (o.kind == InterfaceKind::Usb && o.lpt)
        o.error = "--lpt belongs to the parallel-port board (--interface lpt)";
    else if (o.kind == InterfaceKind::Usb && o.bus_trace)
        o.error = "--bus-trace records the parallel-port board's bus (--interface lpt); the serial board has --trace";
    else if (o.kind == InterfaceKind::Usb && (o.paged_read || o.fixed_write_pause))
        o.error = std::string(o.paged_read ? "--paged-read" : "--fixed-write-pause")
                  + " belongs to the parallel-port board (--interface lpt)";
    else if (o.board_count() > 1 && o.trace)
        o.error = "--trace follows one board; give it with a single --port or --simulate";
    // Before anything is opened or written: two threads on one board would interleave
    // their frames on one line. A path that leads nowhere is named later, by the search.
    std::vector<std::optional<PortDevice>> devices;
    for (auto p = o.ports.begin(); o.error.empty() && p != o.ports.end(); ++p) {
        // A path given twice is caught by its text first, before the device comparison.
        if (std::find(o.ports.begin(), p, *p) != p) {
            o.error = "--port " + *p + " is given twice; one board is reached through one port";
            break;
        }
        // port_device identifies the device behind a path; two different paths, such as a link and
        // its target, can lead to one device.
        devices.push_back(port_device(*p));
        // A path that gives no device is not compared, and an error found here ends the outer loop
        // as well through its error check.
        for (std::size_t i = 0; devices.back() && i + 1 < devices.size(); ++i) {
            if (devices[i] == devices.back()) {
                o.error = "--port " + *p + " leads to the same device as --port " + o.ports[i]
                    + "; one board is reached through one port";
                break;
            }
        }
    }
    return o;
}

std::optional<AccessSettings> authenticate(const PagerOptions& options)
{
    const FilePlaces& places = file_places();
    const std::filesystem::path passfile =
        options.passfile ? std::filesystem::path(*options.passfile) : places.password_file();
    // A problem with the master password setting is printed but does not stop the check; the
    // entered password is still compared.
    const MasterPasswordSetting master = load_master_password(places.system_folder);
    if (!master.error.empty())
        print_error(master.error);

    const bool from_environment = std::getenv("RT593_PASSWORD") != nullptr;
    // A password from RT593_PASSWORD or from a non-terminal stdin gets one try, since a repeat
    // would bring the same text; a terminal gets password_tries.
    const int tries = from_environment || !::isatty(STDIN_FILENO) ? 1 : password_tries;
    for (int attempt = 0; attempt < tries; ++attempt) {
        const std::optional<std::string> entered = read_secret("Please Input Password: ", "RT593_PASSWORD");
        // read_secret giving nothing, as at end of input, ends authentication at once.
        if (!entered)
            return std::nullopt;
        const StartupPasswordCheck check = check_startup_password(*entered, master.password, passfile);
        if (check.accepted())
            return check.access;
        // An unusable password file ends at once with help about that file, because no retry could
        // succeed.
        if (check.file_unusable()) {
            std::cerr << password_file_help(check, passfile) << '\n';
            return std::nullopt;
        }
        std::cerr << check.message << '\n';
        if (!check.detail.empty())
            print_error(check.detail);
        // Some refused passwords end the program outright; others leave the loop to ask again
        // until the tries run out.
        if (check.ends_program())
            return std::nullopt;
    }
    return std::nullopt;
}

TerminalOperator::TerminalOperator(bool answer_yes, std::optional<std::string> pager_password)
    : yes_(answer_yes), pager_password_(std::move(pager_password)), tty_(::isatty(STDERR_FILENO) != 0)
{
}

void TerminalOperator::message(std::string_view text, Icon)
{
    // Any open bar line is ended first, so the message starts on a line of its own.
    end_progress();
    // A message counts as a result only when a prefix is set and the text starts with it; results
    // go to stdout, everything else to stderr.
    const bool result = !result_prefix_.empty() && text.substr(0, result_prefix_.size()) == result_prefix_;
    (result ? std::cout : std::cerr) << for_terminal(text) << std::endl;
}

bool TerminalOperator::ask_yes_no(std::string_view text, Icon)
{
    end_progress();
    const std::string question = for_terminal(text);
    // --yes answers before any terminal check, so it works in scripts too.
    if (yes_) {
        std::cerr << question << " -> Yes (--yes)\n";
        return true;
    }
    if (!interactive()) {
        std::cerr << question << " -> No (not a terminal; answer Yes with --yes)\n";
        return false;
    }
    // The question is repeated until a recognised answer comes; an empty line or end of input
    // counts as No.
    for (;;) {
        const std::optional<std::string> answer = read_line(question + " [y/N] ", true);
        if (!answer)
            return false;
        const std::string& line = *answer;
        if (line == "y" || line == "Y" || line == "yes" || line == "Yes")
            return true;
        if (line.empty() || line == "n" || line == "N" || line == "no" || line == "No")
            return false;
    }
}

std::optional<std::string> TerminalOperator::ask_password(std::string_view prompt, std::string_view)
{
    end_progress();
    // A password from --pager-password is used first, before the environment or a prompt.
    if (pager_password_)
        return pager_password_;
    // Without the environment variable and without a terminal on stdin there is no way to get the
    // password, so it is treated as Cancel.
    if (!std::getenv("RT593_PAGER_PASSWORD") && !::isatty(STDIN_FILENO)) {
        // No one to ask: the same as Cancel.
        std::cerr << prompt << " -> no entry (give it with --pager-password or RT593_PAGER_PASSWORD)\n";
        return std::nullopt;
    }
    // The read_line_ hook is used only when the environment has no password; otherwise read_secret
    // takes it from RT593_PAGER_PASSWORD.
    if (read_line_ && !std::getenv("RT593_PAGER_PASSWORD"))
        return read_line_(std::string(prompt) + " ", false);
    return read_secret(std::string(prompt) + " ", "RT593_PAGER_PASSWORD");
}

std::optional<std::string> TerminalOperator::read_line(std::string_view prompt, bool echo)
{
    // An installed read_line_ hook replaces stdin completely, echo flag included.
    if (read_line_)
        return read_line_(prompt, echo);
    std::cerr << prompt << std::flush;
    std::string line;
    if (!std::getline(std::cin, line))
        return std::nullopt;
    return line;
}

void TerminalOperator::progress_maximum(int maximum)
{
    maximum_ = maximum;
}

void TerminalOperator::progress_position(int position)
{
    position_ = position;
    // Nothing is drawn before status() has named the work, or after the finished bar has ended the
    // line.
    if (label_.empty() || line_done_)
        return;
    const bool complete = maximum_ > 0 && position_ >= maximum_;
    // On a terminal the bar is redrawn in place on each position; elsewhere only the finished bar
    // is written once, so a log gets one line.
    if (tty_)
        draw(complete);
    else if (complete)
        draw(true);  // a log gets the finished bar only
}

// Colour has no meaning in the text bar and is ignored.
void TerminalOperator::progress_colour(BarColour) {}

void TerminalOperator::status(std::string_view text)
{
    // A new status ends the old bar and allows a new one to be drawn under this label.
    end_progress();
    label_ = std::string(text);
    line_done_ = false;
}

void TerminalOperator::draw(bool final_line)
{
    constexpr int width = 32;
    // position_ is clamped to 0..maximum; with maximum 0 the upper bound is 1, and filled and
    // percent both stay 0.
    const int shown = std::clamp(position_, 0, std::max(maximum_, 1));
    // For example maximum 200 and position 50 give filled 50 * 32 / 200 = 8 and percent 50 * 100 /
    // 200 = 25.
    const int filled = maximum_ > 0 ? shown * width / maximum_ : 0;
    const int percent = maximum_ > 0 ? shown * 100 / maximum_ : 0;
    std::string bar = label_ + " [" + std::string(static_cast<std::size_t>(filled), '#')
                      + std::string(static_cast<std::size_t>(width - filled), '-') + "] " + std::to_string(percent) + "%";
    if (tty_)
        std::cerr << '\r' << bar << "\x1b[K";
    else
        std::cerr << bar;
    line_open_ = true;
    if (final_line) {
        std::cerr << '\n';
        line_open_ = false;
        // line_done_ keeps later positions from drawing a second finished bar until status()
        // starts a new one.
        line_done_ = true;
    }
    std::cerr << std::flush;
}

void TerminalOperator::end_progress()
{
    // A newline is written only while a bar line is open, so calling this twice adds no empty
    // line.
    if (line_open_) {
        std::cerr << '\n' << std::flush;
        line_open_ = false;
    }
}

bool PagerSession::open(const PagerOptions& options, const AccessSettings& access)
{
    // A QCoreApplication is created only when none exists yet; an existing one is left alone.
    if (!QCoreApplication::instance())
        app_ = std::make_unique<QCoreApplication>(app_argc_, app_argv_);
    op_ = std::make_unique<TerminalOperator>(options.yes, options.pager_password);
    SerialWrap wrap;
    if (options.trace) {
        std::string error;
        trace_ = FrameTrace::create(*options.trace, error);
        if (!trace_) {
            print_error(error);
            return false;
        }
        // With --trace every serial port the factory opens is wrapped in a TracingPort sharing one
        // trace; a port that fails to open stays null and is not wrapped.
        wrap = [trace = trace_](SerialPortFactory inner) -> SerialPortFactory {
            return [inner = std::move(inner), trace](const std::string& path) -> std::unique_ptr<SerialPort> {
                auto port = inner(path);
                if (!port)
                    return nullptr;
                return std::make_unique<TracingPort>(std::move(port), trace);
            };
        };
    }
    LinkHooks link_hooks;
    // The main window's red status line, when the board vanishes mid-transfer.
    link_hooks.board_state = [this](BoardState state) {
        if (state == BoardState::Disconnected) {
            op_->end_progress();
            std::cerr << status_disconnected << '\n';
        }
    };
    const ProgramSettings settings = cli_program_settings();
    // The run log and registry are opened before any board is touched; when they cannot be opened
    // the session stops.
    log_ = open_run_log(options.log, options.registry, settings);
    if (!log_)
        return false;
    tap_ = std::make_unique<MessageTap>(*op_);
    BoardOptions board;
    board.kind = options.kind;
    board.port = options.port;
    board.lpt = options.lpt;
    board.bus_trace = options.bus_trace;
    board.simulate = options.simulate;
    // A pause or paged read is on when either the command line or rt593.conf asks for it; neither
    // can turn the other off.
    board.fixed_read_pause = options.fixed_read_pause || settings.fixed_read_pause;
    board.paged_read = options.paged_read || settings.paged_read;
    board.fixed_write_pause = options.fixed_write_pause || settings.fixed_write_pause;
    if (trace_)
        trace_->note(board.fixed_read_pause ? "reads wait a fixed 300 ms before they look for the reply"
                                            : "reads take the reply as soon as it is complete");
    setup_ = std::make_unique<BoardSetup>(board, clock_, *tap_, link_hooks, wrap);
    // The setup reports its own error, such as a port that cannot be opened, before any link is
    // taken from it.
    if (!setup_->ok()) {
        print_error(setup_->error());
        return false;
    }
    link_ = setup_->link();
    if (!link_) {
        print_error("this kind of programmer board cannot be reached by this program");
        return false;
    }
    state_.access = access;
    // The link learns the access rights before any operation runs on it.
    link_->prepare(access);
    // The logger asks for the port at each step; it keeps the last location the link named, so
    // steps after a lost board still carry the port.
    step_log_ = std::make_unique<StepLogger>(log_.get(), *tap_, [this] {
        // After a lost board the link no longer names it; the port it was found on does.
        if (const std::string where = link_->board_location(); !where.empty())
            board_port_ = where;
        return board_port_;
    });
    // No controls to refill here: the table goes to the pager as the operations leave it.
    OperationHooks hooks;
    hooks.step_done = [this](const PagerStep& step) { (*step_log_)(step); };
    // The operations share state_ with the session, so pager_action and contrast_changed set by
    // the commands reach them.
    ops_ = std::make_unique<PagerOperations>(*link_, *tap_, state_, std::move(hooks));
    return true;
}

bool PagerSession::find_board()
{
    const bool found = link_->connect_board(true);
    // The location is read right after the search, while the link still names the board, and
    // before park.
    board_port_ = link_->board_location();
    link_->park();
    return found;
}

void PagerSession::log_interrupted(std::string_view operation, const PagerTable& table, const std::string& port)
{
    // Without a run log there is nowhere to record the interruption, and nothing is written.
    if (!log_)
        return;
    log_->append(step_record(PagerStep{operation, table, false, std::nullopt}, port, table_file_,
                             "interrupted: Ctrl+C twice stopped the write before it ended"));
}

void PagerSession::release_board()
{
    // Either member may still be null when open stopped early, so each is checked before use.
    if (link_)
        link_->release();
    if (op_)
        op_->end_progress();
}

}  // namespace rt593::cli
