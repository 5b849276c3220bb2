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

void install_connection_monitor(MainWindow& form, ProgrammerLink& link)
{
    const LinkTraits& traits = link.traits();
    form.set_board_watch({traits.watches_connection, !traits.watches_connection});
    form.hooks().prepare_board = [&link](const AccessSettings& access) { link.prepare(access); };
    form.hooks().connect_board = [&form, &link] {
        const bool found = link.connect_board(form.state().starting_up);
        link.park();
        return found;
    };
    form.hooks().timer1_tick = [&link] { link.tick(); };
    form.hooks().exit_command = [&link] { link.release(); };
}

}  // namespace rt593
