#include "ui/connection_monitor.h"

#include "ui/main_window.h"
#include "ui/window_thread.h"

#include <QPointer>
#include <QTimer>

namespace rt593 {

LinkHooks window_link_hooks(MainWindow& form)
{
    LinkHooks hooks;
    // The link may outlive the window by a few statements at exit.
    QPointer<MainWindow> window(&form);
    // The link calls these from the thread of the bus work as well.
    hooks.board_state = [window](BoardState s) {
        on_window_thread(window, [&] {
            if (window)
                window->show_board_state(s == BoardState::Connected);
        });
    };
    hooks.timer = [window](bool run) {
        on_window_thread(window, [&] {
            if (!window || !window->Timer1)
                return;
            if (run)
                window->Timer1->start();
            else
                window->Timer1->stop();
        });
    };
    return hooks;
}

void show_search_result(MainWindow& form, const ProgrammerLink& link, bool found)
{
    if (link.traits().watches_connection)
        return;  // the connection monitor keeps the line
    QString detail;
    if (found) {
        detail = QStringLiteral("(%1)").arg(QString::fromStdString(link.board_location()));
    } else if (const std::string why = link.problem(); !why.empty()) {
        detail = QString::fromStdString(why).simplified();
    } else {
        QStringList tried;
        for (const SearchReport& r : link.last_search_report())
            tried << QString::fromStdString(r.port);
        if (!tried.isEmpty())
            detail = QStringLiteral("No answer at ") + tried.join(QStringLiteral(", ")) + QLatin1Char('.');
    }
    form.show_board_status(found, detail);
}

void install_connection_monitor(MainWindow& form, ProgrammerLink& link)
{
    const LinkTraits& traits = link.traits();
    // Every board has the status line; a board without a connection monitor is looked for
    // at start-up and before each operation, and the line says what that search found.
    form.set_board_watch({true, !traits.watches_connection});
    form.hooks().prepare_board = [&link](const AccessSettings& access) { link.prepare(access); };
    form.hooks().connect_board = [&form, &link] {
        const bool found = link.connect_board(form.state().starting_up);
        link.park();
        show_search_result(form, link, found);
        return found;
    };
    form.hooks().timer1_tick = [&link] { link.tick(); };
    form.hooks().exit_command = [&link] { link.release(); };
}

}  // namespace rt593
