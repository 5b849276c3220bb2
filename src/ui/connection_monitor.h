// The serial board as the main window shows it: the status line and the Pager menu follow
// the board's connection, Timer1 runs the once-a-second check, and leaving the program
// releases the board.
#pragma once

#include "link/usb_link.h"

namespace rt593 {

class MainWindow;

// How the link reaches the window: the status line with the Pager menu, and Timer1.
LinkHooks window_link_hooks(MainWindow& form);

// The board search of start-up, the Timer1 tick and the exit command (mode "r" when a
// board is known), for the serial board. Nothing is installed for the other board kind.
void install_connection_monitor(MainWindow& form, UsbLink& link);

}  // namespace rt593
