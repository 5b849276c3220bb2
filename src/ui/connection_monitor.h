// The programmer board as the main window shows it: the start-up search, the Timer1 tick
// (the serial board's connection check, or the parallel port's resting state) and the
// release of the board when the program ends.
#pragma once

#include "link/programmer_link.h"
#include "link/usb_link.h"

namespace rt593 {

class MainWindow;

// How the serial link reaches the window: the status line with the Pager menu, and Timer1.
LinkHooks window_link_hooks(MainWindow& form);

// The board search of start-up (followed by the board's resting state), the Timer1 tick
// and the exit command. Whether the status line shows the connection and whether Timer1
// runs from the first second come from the link's traits.
void install_connection_monitor(MainWindow& form, ProgrammerLink& link);

// For a board without a connection monitor: the status line after a search, with where
// the board answered or why none did.
void show_search_result(MainWindow& form, const ProgrammerLink& link, bool found);

}  // namespace rt593
