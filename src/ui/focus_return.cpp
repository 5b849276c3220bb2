/*
 * An application-wide event filter notices when any dialog window other than the main one hides.
 * On the next turn of the event loop it raises and activates the topmost modal widget still open,
 * or the main window when there is none. The helper is a child of the main window and lives as
 * long as it does.
 */
#include "ui/focus_return.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace rt593 {

namespace {

class FocusReturn final : public QObject {
public:
    explicit FocusReturn(QWidget& main) : QObject(&main), main_(&main) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow() && qobject_cast<QDialog*>(w) && w != main_)
                // After the dialog's own exec() has returned and the window manager has
                // seen it go.
                QTimer::singleShot(0, this, [this] { activate(); });
        }
        return false;
    }

private:
    void activate()
    {
        QWidget* target = QApplication::activeModalWidget();
        if (!target)
            target = main_;
        // main_ is a QPointer and becomes null once the main window is destroyed. A hidden target
        // is left alone.
        if (!target || !target->isVisible())
            return;
        target->raise();
        target->activateWindow();
    }

    QPointer<QWidget> main_;
};

}  // namespace

void return_focus_after_dialogs(QWidget& main)
{
    new FocusReturn(main);
}

}  // namespace rt593
