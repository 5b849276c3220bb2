/*
 * Lets the keyboard reach a menu bar: a proxy style turns on Alt-key navigation, and an F10
 * shortcut opens the first visible, enabled entry that has a menu.
 */
#include "ui/menu_keys.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QProxyStyle>
#include <QShortcut>

namespace rt593 {

namespace {

class AltKeyStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        if (hint == SH_MenuBar_AltKeyNavigation)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

}  // namespace

void open_menu_bar_keys(QMenuBar& bar)
{
    // The proxy wraps a fresh copy of the current application style by name, so only the Alt hint
    // changes; parenting it to the bar deletes it with the bar.
    auto* style = new AltKeyStyle(QApplication::style()->name());
    style->setParent(&bar);
    bar.setStyle(style);

    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), bar.window());
    f10->setContext(Qt::WindowShortcut);
    // The shortcut belongs to the bar's window, so F10 works from any widget in it; entries
    // without a menu are passed over.
    QObject::connect(f10, &QShortcut::activated, &bar, [&bar] {
        for (QAction* a : bar.actions()) {
            if (a->isVisible() && a->isEnabled() && a->menu()) {
                bar.setActiveAction(a);
                return;
            }
        }
    });
}

}  // namespace rt593
