// The keys that open a window's menu bar without the mouse: F10 opens its first menu, and
// Alt pressed and released alone selects the bar (the mnemonics Alt+F, Alt+P, Alt+H open
// their menus as Qt does anyway). Desktop styles on Linux leave the lone Alt off.
#pragma once

class QMenuBar;

namespace rt593 {

void open_menu_bar_keys(QMenuBar& bar);

}  // namespace rt593
