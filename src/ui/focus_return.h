// When a message box, a dialog or the programming window closes, the keyboard goes back to
// the window under it. Window managers differ in where they put the focus then (openbox
// left no window active after a box answered by mouse), and in Write mode the Space bar,
// F3, F4 and F9 must work at once without a click.
#pragma once

class QWidget;

namespace rt593 {

// From now on, each time a dialog of the program hides, the topmost modal window still open
// is activated, or `main` when none is.
void return_focus_after_dialogs(QWidget& main);

}  // namespace rt593
