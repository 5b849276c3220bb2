/*
 * Gives each focusable control of a window an accessible name and, where it adds something, a
 * description. The name comes from the first non-empty source in turn: the control's own caption,
 * the nearest label to its left, its tooltip, then the title of the group box around it. In a rows
 * panel, the row's leading label goes in front of that name. All texts pass through plain, so
 * mnemonic ampersands never reach a screen reader.
 */
#include "ui/accessible_names.h"

#include "ui/layout.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

#include <QVariant>

namespace rt593 {

namespace {

QString plain(QString text)
{
    // "&&" is parked on a control character so that removing the single ampersands keeps it:
    // "&Save && Exit" becomes "Save & Exit".
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text.simplified();
}

bool overlaps_vertically(const QRect& a, const QRect& b)
{
    // The comparisons are strict, so rectangles that only touch do not count as overlapping.
    return a.top() < b.bottom() && b.top() < a.bottom();
}

QList<QLabel*> labels_beside(const QWidget* w)
{
    QList<QLabel*> out;
    if (!w->parentWidget())
        return out;
    for (QObject* o : w->parentWidget()->children()) {
        auto* l = qobject_cast<QLabel*>(o);
        // isHidden is used rather than isVisible, so a label hidden only because its page is not
        // shown still counts.
        if (l && !plain(l->text()).isEmpty() && !l->isHidden())
            out.push_back(l);
    }
    return out;
}

// The label left of the control on its row: the nearest one, or the first of the row.
QString label_left(const QWidget* w, bool nearest)
{
    const QRect g = w->geometry();
    QLabel* best = nullptr;
    for (QLabel* l : labels_beside(w)) {
        // A label set as the control's buddy wins at once, but only in the nearest search.
        if (l->buddy() == w && nearest)
            return plain(l->text());
        const QRect lg = l->geometry();
        // A label qualifies when its right edge is at most 2 pixels past the control's left edge
        // and it shares rows with the control.
        if (lg.right() > g.left() + 2 || !overlaps_vertically(lg, g))
            continue;
        // The nearest search keeps the label ending furthest right; the other keeps the one
        // starting furthest left, which is the row's leading label.
        if (!best || (nearest ? lg.right() > best->geometry().right() : lg.left() < best->geometry().left()))
            best = l;
    }
    return best ? plain(best->text()) : QString();
}

QString frame_title(const QWidget* w)
{
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (auto* box = qobject_cast<const QGroupBox*>(p))
            return plain(box->title());
    }
    return {};
}

QString name_for(const QWidget* w)
{
    QString name = own_caption(w);
    if (name.isEmpty())
        name = label_left(w, true);
    if (name.isEmpty())
        name = plain(w->toolTip());
    if (name.isEmpty())
        name = frame_title(w);
    // In a table of rows every row has the same captions; the row's label tells them apart.
    if (w->parentWidget() && w->parentWidget()->property(rows_panel_property).toBool()) {
        const QString row = label_left(w, false);
        // The prefix is skipped when the row label already is the name, so it never appears twice.
        if (!row.isEmpty() && row != name)
            name = row + QLatin1Char(' ') + name;
    }
    return name;
}

}  // namespace

QString own_caption(const QWidget* w)
{
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return plain(b->text());
    if (auto* box = qobject_cast<const QGroupBox*>(w))
        return plain(box->title());
    return {};
}

void name_controls_for_assistive_tools(QWidget* root)
{
    for (QWidget* w : window_controls(root)) {
        // Labels are left unnamed, as are controls that Tab cannot reach.
        if (qobject_cast<QLabel*>(w) || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        // An existing accessible name is kept; the tooltip becomes the description only when it
        // differs from that name.
        if (w->accessibleName().isEmpty())
            w->setAccessibleName(name_for(w));
        const QString tip = plain(w->toolTip());
        if (w->accessibleDescription().isEmpty() && !tip.isEmpty() && tip != w->accessibleName())
            w->setAccessibleDescription(tip);
    }
}

}  // namespace rt593
