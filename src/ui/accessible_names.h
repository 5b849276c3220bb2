// Names for screen readers and UI-automation tools. Every control of the window is named by
// its caption; a box or list without one by the label beside it (the row's label and the
// column's heading in a table of rows, such as the capcode rows), and its tooltip becomes
// its description where it says more.
#pragma once

#include <QString>

class QWidget;

namespace rt593 {

// Set true on a widget whose children are rows, each led by a label.
inline constexpr const char* rows_panel_property = "rowsPanel";

// Names every control below `root` that has no accessible name yet.
void name_controls_for_assistive_tools(QWidget* root);

// The caption a control shows itself ("&&" as "&", mnemonics removed); empty for boxes and lists.
QString own_caption(const QWidget* w);

}  // namespace rt593
