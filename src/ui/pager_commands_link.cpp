/*
 * Builds the main window's link to the programmer board from the command-line options, and wires
 * the board's setup, a message tap, a step logger and the Pager commands together. The constructor
 * stops early when the options fail or no board link exists, leaving the logger and commands
 * unset. Step results go to the step logger, which fills in the table file's name and the board's
 * last known port. set_programming_log and set_registry can be called later and attach to whatever
 * the constructor built. The destructor clears the main window's hooks so that nothing calls back
 * into a dead object.
 */
#include "ui/pager_commands_link.h"

#include "ui/connection_monitor.h"
#include "ui/main_window.h"

#include "production/series_runner.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

namespace rt593 {

// A lone "--" ends option scanning, but it is still passed on in the result, as is every argument
// after it. A repeated option keeps its last value. For example, {"prog", "--simulate=a.img",
// "--", "--simulate"} sets simulate to "a.img" and returns {"prog", "--", "--simulate"}.
QStringList take_simulate_option(const QStringList& arguments, std::optional<std::string>& simulate)
{
    QStringList rest;
    bool options_end = false;
    for (const QString& a : arguments) {
        if (!options_end && a == QLatin1String("--"))
            options_end = true;
        if (!options_end && (a == QLatin1String("--simulate") || a == QLatin1String("-simulate"))) {
            simulate = std::string();
        } else if (!options_end && (a.startsWith(QLatin1String("--simulate=")) || a.startsWith(QLatin1String("-simulate=")))) {
            // Only the text after the first '=' is kept, so "--simulate=" gives an empty string,
            // the same as the bare flag.
            simulate = a.mid(a.indexOf(QLatin1Char('=')) + 1).toStdString();
        } else {
            rest.push_back(a);
        }
    }
    return rest;
}

std::unique_ptr<Clock> window_clock()
{
    // Waits on the window's thread let its events run; the bus work's own thread just waits.
    return std::make_unique<SteadyClock>([] {
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            QCoreApplication::processEvents();
    });
}

WindowLink::WindowLink(MainWindow& form, const BoardOptions& options, std::unique_ptr<Clock> clock)
    : clock_(clock ? std::move(clock) : window_clock()), op_(&form), form_(&form)
{
    // link_op_ wraps tap_, so messages the link sends from the bus thread pass through the same
    // tap the operations use.
    link_op_ = std::make_unique<WindowThreadOperator>(tap_, &form);
    setup_ = std::make_unique<BoardSetup>(options, *clock_, *link_op_, window_link_hooks(form));
    // On failure, commands_ and step_log_ stay null, so the rest of the class must check them
    // before use.
    if (!setup_->ok()) {
        error_ = QString::fromStdString(setup_->error());
        return;
    }
    ProgrammerLink* link = setup_->link();
    if (!link)
        return;
    install_connection_monitor(form, *link);
    step_log_ = std::make_unique<StepLogger>(nullptr, tap_, [this, link] {
        // After a lost board the link no longer names it; the port it was found on does.
        if (std::string where = link->board_location(); !where.empty())
            last_port_ = std::move(where);
        return last_port_;
    });
    // step_log_ is created before this callback, which dereferences it on every step.
    commands_ = std::make_unique<PagerCommands>(form, *link, op_, &tap_, [this](const PagerStep& step) {
        if (!form_)
            return;
        // The table file the window last opened or saved; none when the table has not
        // come from a file (the factory table, Save's default.tbl not yet written).
        const QFileInfo file(form_->state().table_path);
        // A remembered path whose file no longer exists is logged with an empty file name rather
        // than a stale one.
        step_log_->set_file(file.exists() ? file.fileName().toStdString() : std::string());
        (*step_log_)(step);
    });
    commands_->install();
}

void WindowLink::set_programming_log(const std::filesystem::path& file, bool make_folder)
{
    log_ = std::make_unique<ProgrammingLog>(file, make_folder, [this](const std::string& error) {
        op_.message("The programming log cannot be written (" + error
                        + "). The pagers are programmed all the same, without log lines.",
                    Icon::Exclamation);
    });
    if (step_log_)
        step_log_->set_log(log_.get());
}

void WindowLink::set_registry(std::shared_ptr<CapcodeRegistry> registry, std::string station)
{
    // The registry hangs off the log, so a log with an empty path is created first when none has
    // been set.
    if (!log_)
        set_programming_log({}, false);
    log_->set_registry(std::move(registry), std::move(station));
    if (!commands_)
        return;
    commands_->confirm_write = [this](const PagerTable& table) {
        CapcodeRegistry* held_in = log_ ? log_->registry() : nullptr;
        const auto capcode = first_capcode_in(table);
        // A write goes ahead without asking when there is no registry or the table gives no first
        // capcode.
        if (!held_in || !capcode)
            return true;
        std::vector<RegistryEntry> held;
        try {
            held = held_in->find(*capcode);
        } catch (const RegistryError& e) {
            op_.message(std::string(e.what()) + ". Nothing was written.", Icon::Exclamation);
            return false;
        }
        if (held.empty())
            return true;
        // Only the most recent registry entry for the capcode is named in the question.
        const RegistryEntry& last = held.back();
        return op_.ask_yes_no("Capcode " + std::to_string(*capcode) + " was programmed into a pager on "
                                  + last.station + " (" + last.record.port + ") at " + last.record.time
                                  + ". Write it into this pager as well?",
                              Icon::Question);
    };
}

WindowLink::~WindowLink()
{
    // The window may outlive the link by a little: nothing of it may call back in here.
    if (!form_)
        return;
    form_->run_pager_command = nullptr;
    MainWindowHooks& hooks = form_->hooks();
    hooks.check_firmware = nullptr;
    // has_link() dereferences setup_, which the constructor always creates.
    if (has_link()) {
        hooks.prepare_board = nullptr;
        hooks.connect_board = nullptr;
        hooks.timer1_tick = nullptr;
        hooks.exit_command = nullptr;
    }
    if (form_->Timer1)
        form_->Timer1->stop();
}

}  // namespace rt593
