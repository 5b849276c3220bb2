// Layout capture and scaling of the main window's content. Every control remembers the
// place, size and font size it had when the window finished starting up; a resize
// computes every control afresh from those values, so any number of resizes never
// drifts and returning to the start-up size restores the start-up layout exactly.
#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace rt593 {

// The window's controls below `root`, in creation order: named widgets that the program
// made, not the inner parts of compound widgets (a combo's list, a scroll area's
// viewport) and not separate windows.
QList<QWidget*> window_controls(QWidget* root);

// True when the first three characters of the name are "opt", "txt", "cbo", "chk" or
// "Tex" (case-sensitive): the controls Write mode disables.
bool is_edit_control_name(const QString& name);

// Stores every control's geometry and font size as its design values.
void capture_layout(QWidget* root);

// Places every captured control at design × (sx, sy), font size at design × min(sx, sy).
// Combo boxes keep the height their font gives them. A control positioned by a Qt layout
// gets its font only; one marked "layoutFixed" is left alone.
void scale_layout(QWidget* root, double sx, double sy);

}  // namespace rt593
