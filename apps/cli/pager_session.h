// What every pager command of rt593-cli shares: its command line, the start-up password,
// the link to the board (a real port, or the simulated board in-process), the operator at
// the terminal and the frame trace.
#pragma once

#include "cli_options.h"
#include "cli_production.h"
#include "pager_trace.h"

#include "boards/board_setup.h"
#include "link/clock.h"
#include "link/operations.h"
#include "production/step_log.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt593::cli {

// The options every pager command takes: the board, the traces, the programming log and
// the access at start-up.
const OptionList& board_options();

// What the board options of a pager command's line ask for.
struct PagerOptions {
    std::vector<std::string> positional;
    InterfaceKind kind = InterfaceKind::Usb;  // --interface usb|lpt
    std::optional<std::string> port;      // the first --port
    std::optional<std::string> lpt;
    std::optional<std::string> simulate;  // the first --simulate; "" for --simulate alone
    // Every --port and every --simulate, in order: more than one is a series on several
    // boards at once.
    std::vector<std::string> ports;
    std::vector<std::string> simulations;
    std::optional<std::string> log;  // --log FILE: the programming log
    std::optional<std::string> registry;  // --registry URL: the capcode registry
    bool fixed_read_pause = false;   // --fixed-read-pause
    bool paged_read = false;         // --paged-read
    bool fixed_write_pause = false;  // --fixed-write-pause
    std::optional<std::string> passfile;
    std::optional<std::string> trace;
    std::optional<std::string> bus_trace;
    std::optional<std::string> pager_password;
    bool yes = false;
    bool contrast_changed = false;  // write --contrast-changed
    std::chrono::seconds claim_timeout{600};  // write --claim-timeout SECONDS
    std::string error;  // options that exclude each other

    std::size_t board_count() const { return ports.size() + simulations.size(); }
};

PagerOptions pager_options(const Args& args);

// CR LF inside a message (the overwrite questions) becomes a plain line break.
std::string for_terminal(std::string_view text);

// The start-up password, as the program's start-up asks it: from RT593_PASSWORD, or at
// the terminal without echo (three tries there). Checked against "pager.dat" in the
// program folder, or --passfile, and the master password setting. nullopt when refused
// (the reason has been printed).
std::optional<AccessSettings> authenticate(const PagerOptions& options);

// The operator of a command-line run: messages on stderr (results on stdout), questions answered by --yes, at the terminal, or No; the pager's
// password from --pager-password, RT593_PAGER_PASSWORD or the terminal; a progress bar
// on stderr.
class TerminalOperator final : public Operator {
public:
    TerminalOperator(bool answer_yes, std::optional<std::string> pager_password);
    void message(std::string_view text, Icon icon) override;
    bool ask_yes_no(std::string_view text, Icon icon) override;
    std::optional<std::string> ask_password(std::string_view prompt, std::string_view title) override;
    void progress_maximum(int maximum) override;
    void progress_position(int position) override;
    void progress_colour(BarColour colour) override;
    void status(std::string_view text) override;

    // Messages that begin with `prefix` are the command's result and go to stdout
    // (Check Firmware's "The version is ..."); every other message stays on stderr.
    void results_to_stdout(std::string prefix) { result_prefix_ = std::move(prefix); }
    // Where answers typed at the terminal come from: `prompt` is shown, the line is read
    // with or without echo; nullopt when none came. Unset: standard input as it is.
    using LineReader = std::function<std::optional<std::string>(std::string_view prompt, bool echo)>;
    void set_line_reader(LineReader reader) { read_line_ = std::move(reader); }
    // Ends a progress line that is still open.
    void end_progress();

private:
    void draw(bool final_line);

    std::optional<std::string> read_line(std::string_view prompt, bool echo);

    bool yes_;
    std::optional<std::string> pager_password_;
    LineReader read_line_;
    std::string result_prefix_;
    bool tty_;
    std::string label_;
    int maximum_ = 0;
    int position_ = 0;
    bool line_open_ = false;
    bool line_done_ = false;
};

// The board as one command run reaches it.
class PagerSession {
public:
    // Sets up ports, the simulated board when asked, the trace; false (printed) on failure.
    bool open(const PagerOptions& options, const AccessSettings& access);
    // The start-up board search: the board found, or its message shown.
    bool find_board();
    // The program's exit command: releases the board when one was found.
    void release_board();

    TerminalOperator& op() { return *op_; }
    // How the last operation ended, in the words the person was told.
    const MessageTap& tap() const { return *tap_; }
    ProgrammerLink& link() { return *link_; }
    // The table file's name for the programming log.
    void set_table_file(std::string name)
    {
        table_file_ = name;
        step_log_->set_file(std::move(name));
    }
    // Where the board was found (empty before).
    const std::string& board_port() const { return board_port_; }
    ProgrammingLog* log() const { return log_.get(); }
    // Whether the last step's record was kept.
    bool step_recorded() const { return !step_log_ || step_log_->recorded(); }
    // A line in the programming log for a pager whose write was cut off: `table` as it was
    // handed to the write, on the board at `port`. Callable from another thread.
    void log_interrupted(std::string_view operation, const PagerTable& table, const std::string& port);
    PagerOperations& ops() { return *ops_; }
    ProgramState& state() { return state_; }

private:
    // QSerialPort wants an application object on its thread, event loop or not.
    int app_argc_ = 1;
    char app_name_[10] = "rt593-cli";
    char* app_argv_[2] = {app_name_, nullptr};
    std::unique_ptr<QCoreApplication> app_;
    SteadyClock clock_;
    std::shared_ptr<FrameTrace> trace_;
    std::unique_ptr<TerminalOperator> op_;
    std::unique_ptr<MessageTap> tap_;  // the operator as the link and the operations see it
    std::unique_ptr<ProgrammingLog> log_;
    std::unique_ptr<StepLogger> step_log_;
    std::unique_ptr<BoardSetup> setup_;
    ProgrammerLink* link_ = nullptr;
    ProgramState state_;
    std::unique_ptr<PagerOperations> ops_;
    std::string board_port_;  // where the board was found
    std::string table_file_;
};

}  // namespace rt593::cli
