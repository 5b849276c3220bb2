// The order the Tab key walks the main window: the tab buttons shown and the mode buttons,
// then the controls of the page in front, in the order they are read (frame by frame, each
// row left to right). Pages behind the front one are stacked, not hidden, so the toolkit's
// own chain would walk into them; and a box that must not be entered on the way (the R/W
// Password, which empties itself on focus) is left out, though a click still reaches it.
#pragma once

#include <QList>

class QWidget;

namespace rt593 {

// Set true on a control that Tab passes by.
inline constexpr const char* tab_skip_property = "tabSkip";

// The controls of `page` that Tab stops at, in reading order.
QList<QWidget*> page_tab_walk(QWidget* page);

// The widget after (or before) `from` in `walk`, wrapping; the first (last) when `from` is
// not in it; nullptr when `walk` is empty.
QWidget* next_in_walk(const QList<QWidget*>& walk, QWidget* from, bool forward);

}  // namespace rt593
