#include "ui/mode_option.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionFocusRect>

#include <algorithm>
#include <cmath>

namespace rt593 {

namespace {

// Proportions of the button, from its height, so that they scale with the window.
int frame_width(int height) { return std::max(1, height / 16); }
int side_pad(int height) { return std::max(2, height / 8); }

}  // namespace

ModeOption::ModeOption(const QString& caption, QWidget* parent) : QRadioButton(caption, parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

ModeOption::Parts ModeOption::parts() const
{
    const QRect box = rect();
    const int frame = frame_width(box.height());
    const int pad = side_pad(box.height());
    QFont font = this->font();
    font.setBold(isChecked());
    Parts p;
    // The design size fits with the widget's own font; a box made narrower than its caption
    // (a small window) takes a smaller font rather than cutting the caption off.
    for (;;) {
        const QFontMetrics fm(font);
        const int mark = std::max(4, static_cast<int>(std::lround(fm.height() * 0.6)));
        const int gap = std::max(2, mark / 2);
        const int text_width = fm.horizontalAdvance(text());
        const int needed = pad + mark + gap + text_width + pad;
        const bool fits = needed <= box.width() && fm.height() <= box.height() - 2 * frame;
        if (fits || font.pointSizeF() <= 1.0) {
            p.font = font;
            p.mark = QRect(pad, (box.height() - mark) / 2, mark, mark);
            p.caption = QRect(pad + mark + gap, frame, box.width() - (pad + mark + gap) - pad, box.height() - 2 * frame);
            return p;
        }
        font.setPointSizeF(std::max(1.0, font.pointSizeF() * 0.95));
    }
}

QFont ModeOption::caption_font() const { return parts().font; }
QRect ModeOption::mark_rect() const { return parts().mark; }
QRect ModeOption::caption_rect() const { return parts().caption; }

QSize ModeOption::sizeHint() const
{
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    const int height = fm.height() + 4;
    const int mark = static_cast<int>(std::lround(fm.height() * 0.6));
    return {2 * side_pad(height) + mark + std::max(2, mark / 2) + fm.horizontalAdvance(text()), height};
}

QSize ModeOption::minimumSizeHint() const { return sizeHint(); }

bool ModeOption::hitButton(const QPoint& pos) const
{
    // The whole box is the button, not only its mark and caption.
    return rect().contains(pos);
}

void ModeOption::paintEvent(QPaintEvent*)
{
    const Parts p = parts();
    const bool on = isChecked();
    QColor ink = on ? checked_colour() : unchecked_colour();
    if (!isEnabled())
        ink = ink.darker(150);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(rect(), background_colour());

    if (on) {
        const int frame = frame_width(height());
        QPen pen(ink, frame);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const qreal half = frame / 2.0;
        painter.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
    }

    // The mark: a filled dot for the mode in force, an empty ring for the other.
    const qreal ring = std::max(1.0, p.mark.width() / 6.0);
    painter.setPen(QPen(ink, ring));
    painter.setBrush(on ? QBrush(ink) : QBrush(Qt::NoBrush));
    painter.drawEllipse(QRectF(p.mark).adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));

    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(p.font);
    painter.setPen(ink);
    painter.drawText(p.caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = p.caption.adjusted(-1, 0, 1, 0);
        focus.backgroundColor = background_colour();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

}  // namespace rt593
