#include "ui/connection_monitor.h"

#include "ui/main_window.h"

#include <QPointer>
#include <QTimer>

namespace rt593 {

LinkHooks window_link_hooks(MainWindow& form)
{
    LinkHooks hooks;
    // The link may outlive the window by a few statements at exit.
    QPointer<MainWindow> window(&form);
    hooks.board_state = [window](BoardState s) {
        if (window)
            window->show_board_state(s == BoardState::Connected);
    };
    hooks.timer = [window](bool run) {
        if (!window || !window->Timer1)
            return;
        if (run)
            window->Timer1->start();
        else
            window->Timer1->stop();
    };
    return hooks;
}

void install_connection_monitor(MainWindow& form, UsbLink& link)
{
    if (form.state().interface_kind != QLatin1String(interface_usb))
        return;
    form.hooks().connect_board = [&form, &link] {
        link.starting_up = form.state().starting_up;
        const bool found = link.usb_find_board();
        link.starting_up = false;
        return found;
    };
    form.hooks().timer1_tick = [&link] { link.monitor_tick(); };
    form.hooks().exit_command = [&link] { link.exit_command(); };
}

}  // namespace rt593
