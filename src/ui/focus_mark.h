// A plain frame around the control that has the keyboard focus in the main window. The
// styles' own focus marks are a dotted line inside the control, lost on the coloured tab
// buttons, on the teal Modify/Write buttons and at small window sizes.
#pragma once

class QWidget;

namespace rt593 {

// Marks the focused control of `window` from now on.
void mark_focus(QWidget& window);

// The mark, for tests.
QWidget* focus_mark_of(const QWidget& window);

}  // namespace rt593
