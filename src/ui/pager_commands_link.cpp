#include "ui/pager_commands_link.h"

#include "ui/connection_monitor.h"
#include "ui/main_window.h"

#include <QCoreApplication>
#include <QTimer>

namespace rt593 {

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
            simulate = a.mid(a.indexOf(QLatin1Char('=')) + 1).toStdString();
        } else {
            rest.push_back(a);
        }
    }
    return rest;
}

std::unique_ptr<Clock> window_clock()
{
    return std::make_unique<SteadyClock>([] { QCoreApplication::processEvents(); });
}

WindowLink::WindowLink(MainWindow& form, const BoardOptions& options, std::unique_ptr<Clock> clock)
    : clock_(clock ? std::move(clock) : window_clock()), op_(&form), form_(&form)
{
    setup_ = std::make_unique<BoardSetup>(options, *clock_, op_, window_link_hooks(form));
    if (!setup_->ok()) {
        error_ = QString::fromStdString(setup_->error());
        return;
    }
    ProgrammerLink* link = setup_->link();
    if (!link)
        return;
    install_connection_monitor(form, *link);
    commands_ = std::make_unique<PagerCommands>(form, *link, op_);
    commands_->install();
}

WindowLink::~WindowLink()
{
    // The window may outlive the link by a little: nothing of it may call back in here.
    if (!form_)
        return;
    form_->run_pager_command = nullptr;
    MainWindowHooks& hooks = form_->hooks();
    hooks.check_firmware = nullptr;
    if (has_link()) {
        hooks.connect_board = nullptr;
        hooks.timer1_tick = nullptr;
        hooks.exit_command = nullptr;
    }
    if (form_->Timer1)
        form_->Timer1->stop();
}

}  // namespace rt593
