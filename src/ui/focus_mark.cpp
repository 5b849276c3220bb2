/*
 * Draws a two-colour frame around whichever control of one window has the keyboard focus. It uses
 * a child widget that mouse events pass through and that follows the application's focus changes.
 * The mark moves under the focused control's parent, so its geometry shares the control's
 * coordinates. It also watches that control's move, resize, show and hide events to stay aligned.
 * mark_focus creates the mark as a child of the window, and focus_mark_of finds it again by its
 * property.
 */
#include "ui/focus_mark.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace rt593 {

namespace {

constexpr int thickness = 2;

class FocusMark final : public QWidget {
public:
    explicit FocusMark(QWidget& window) : QWidget(&window), window_(&window)
    {
        // No name: the layout capture and the window's control lists pass it by.
        setProperty("focusMark", true);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
        // The context object is the mark, so the connection ends when the mark is destroyed.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Dark outside, light inside: plain on the grey pages, the orange tabs and the teal
        // mode buttons alike.
        p.setPen(QPen(QColor(0, 60, 170), thickness));
        p.setBrush(Qt::NoBrush);
        // A two-pixel pen is centred on its path, so insetting by one pixel keeps the whole stroke
        // inside the widget.
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
        p.setPen(QPen(QColor(255, 255, 255), 1));
        // A one-pixel white line just inside the blue one.
        p.drawRect(QRect(rect()).adjusted(thickness, thickness, -thickness - 1, -thickness - 1));
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == target_) {
            switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
                place();
                break;
            default:
                break;
            }
        }
        // Events are only observed, never consumed.
        return false;
    }

private:
    // Page backgrounds and the window take the focus only to end an entry: no mark there.
    bool worth_marking(const QWidget* w) const
    {
        // Only controls of this window that take Tab focus and have a parent qualify, so the
        // window itself is excluded.
        return w && w != this && w->window() == window_ && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
               w->parentWidget();
    }

    void follow(QWidget* now)
    {
        // The filter moves with the focus, so only the current target's events reposition the
        // mark.
        if (target_)
            target_->removeEventFilter(this);
        target_ = worth_marking(now) ? now : nullptr;
        if (target_)
            target_->installEventFilter(this);
        place();
    }

    void place()
    {
        if (!target_ || !target_->isVisible()) {
            hide();
            return;
        }
        QWidget* parent = target_->parentWidget();
        if (parentWidget() != parent) {
            // setGeometry works in parent coordinates, so the mark must be a sibling of its
            // target.
            setParent(parent);
        }
        // Example: a 100×20 control at (10,10) gets a 106×26 mark at (7,7).
        setGeometry(target_->geometry().adjusted(-thickness - 1, -thickness - 1, thickness + 1, thickness + 1));
        // Kept above the target and its siblings so that the frame is not hidden behind them.
        raise();
        show();
    }

    QPointer<QWidget> window_;
    QPointer<QWidget> target_;
};

}  // namespace

void mark_focus(QWidget& window)
{
    new FocusMark(window);
}

QWidget* focus_mark_of(const QWidget& window)
{
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->property("focusMark").toBool())
            return w;
    }
    return nullptr;
}

}  // namespace rt593
