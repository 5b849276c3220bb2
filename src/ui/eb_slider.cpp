/*
 * A track-and-thumb slider whose geometry is worked out in twips, at 15 to the pixel, and turned
 * into pixels only for painting and hit testing. value_ holds the value as the thumb gives it, so
 * when vertical, Value and setValue mirror it through Max + Min − v. The setters for range, value,
 * thumb length and orientation go through place_thumb, which derives the thumb's leading edge from
 * value_ and repaints. Mouse presses and drags go the other way through move_to, which sets the
 * edge first and derives value_ from it.
 */
#include "ui/eb_slider.h"

#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

#include <algorithm>
#include <cmath>

namespace rt593 {

namespace {

// Whole-number rounding as the control always did it: halves go to the even neighbour.
int round_even(double v)
{
    return static_cast<int>(std::nearbyint(v));
}

}  // namespace

EBSlider::EBSlider(QWidget* parent) : QWidget(parent), slider_color_(palette().color(QPalette::Button))
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // resizeEvent places the thumb again each time the size changes, so this first placement is
    // replaced once the widget has its real size.
    place_thumb();
}

int EBSlider::Value() const
{
    // Example: range 0..100, vertical, and a thumb 30 parts down the track (value_ 30) reads as
    // 70.
    return vertical() ? max_ + min_ - value_ : value_;
}

int EBSlider::track_twips() const
{
    // Example: a slider 120 pixels wide has a 1800-twip track.
    return (vertical() ? height() : width()) * twips_per_pixel;
}

int EBSlider::travel() const
{
    // Example: 1800 − 315 = 1485. The result is negative when the widget is shorter than the
    // thumb.
    return track_twips() - slider_width_;
}

void EBSlider::setMin(int m)
{
    // A value equal to Max is accepted. place_thumb then leaves the thumb where it was, because
    // the range is empty.
    if (m > max_)
        return;
    min_ = m;
    // value_ is pulled into the new range without raising Changed.
    if (value_ < m)
        value_ = m;
    place_thumb();
}

void EBSlider::setMax(int m)
{
    if (m <= min_)
        return;
    max_ = m;
    if (value_ > m)
        value_ = m;
    place_thumb();
}

void EBSlider::setValue(int v)
{
    v = std::clamp(v, min_, max_);
    // Stored mirrored when vertical. Example: with range 0..100, setValue(70) stores 30, so the
    // thumb sits 30 parts from the top. Changed is raised even when the value did not change.
    value_ = vertical() ? max_ + min_ - v : v;
    place_thumb();
    emit Changed();
}

void EBSlider::setSliderWidth(int twips)
{
    // Measured against the track at its current size. Example: on a 120-pixel track, 1800 twips or
    // more is refused.
    if (twips >= track_twips())
        return;
    slider_width_ = twips;
    place_thumb();
}

void EBSlider::setSliderColor(const QColor& colour)
{
    slider_color_ = colour;
    update();
}

void EBSlider::setBorderStyle(int style)
{
    border_style_ = style;
    update();
}

void EBSlider::setOrientation(int orientation)
{
    // value_ is not mirrored here, so Value() flips with the direction. A value_ of 30 reads 30
    // horizontally and 70 vertically.
    orientation_ = orientation;
    setSliderWidth(slider_width_);
    place_thumb();
}

void EBSlider::place_thumb()
{
    if (max_ != min_) {
        // Example: value_ 50 on 0..100 with travel 1485 gives 742.5, which lround turns into 743
        // (halves go away from zero here, unlike round_even).
        const double edge = static_cast<double>(value_ - min_) * travel() / (max_ - min_);
        thumb_twips_ = static_cast<int>(std::lround(edge));
    }
    update();
}

QRect EBSlider::thumb_rect() const
{
    // Example: edge 743 / 15 = 49.53, which gives pixel 50. A thumb of 315 twips is 21 pixels
    // long. The cross size is one pixel less than the widget, but at least 1.
    const int edge = round_even(static_cast<double>(thumb_twips_) / twips_per_pixel);
    const int length = round_even(static_cast<double>(slider_width_) / twips_per_pixel);
    if (vertical())
        return {0, edge, std::max(width() - 1, 1), length};
    return {edge, 0, length, std::max(height() - 1, 1)};
}

void EBSlider::move_to(double along)
{
    const int range = max_ - min_;
    const int l = travel();
    // Taking half a thumb off centres the thumb on the pointer. The integer division then snaps to
    // whole pixels. Example: along 900 gives 742.5, round_even gives 742, and dividing by 15 gives
    // 49, so the edge is 735 twips. A negative p is set to 0 before it is scaled back up.
    int p = round_even(along - slider_width_ / 2.0) / twips_per_pixel;
    if (p < 0) {
        p = 0;
    } else {
        p *= twips_per_pixel;
        if (p > l)
            p = l;
    }
    thumb_twips_ = p;
    // A track no longer than its thumb, or a range of one value, leaves only Min.
    if (l > 0 && range != 0)
        value_ = std::clamp(round_even(p / (static_cast<double>(l) / range) + min_), min_, max_);
    else
        value_ = min_;
    update();
    // Raised on every press or drag step, even when value_ did not move.
    emit Changed();
}

QSize EBSlider::sizeHint() const
{
    return vertical() ? QSize(24, 120) : QSize(120, 24);
}

void EBSlider::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place_thumb();
}

void EBSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& pal = palette();
    const int w1 = width() - 1;
    const int h1 = height() - 1;
    // 0 means no border, 2 a sunken one-pixel panel, and any other value a raised one.
    if (border_style_ != 0)
        qDrawShadePanel(&painter, rect(), pal, border_style_ == 2, 1);

    // The groove: a dark line with a light one beside it, along the middle.
    const int inset = 1;  // 15 twips
    if (vertical()) {
        painter.setPen(pal.color(QPalette::Dark));
        painter.drawLine(w1 / 2, inset, w1 / 2, h1 - inset);
        painter.setPen(pal.color(QPalette::Light));
        painter.drawLine(w1 / 2 + 1, inset, w1 / 2 + 1, h1 - inset);
    } else {
        painter.setPen(pal.color(QPalette::Dark));
        painter.drawLine(inset, h1 / 2, w1 - inset, h1 / 2);
        painter.setPen(pal.color(QPalette::Light));
        painter.drawLine(inset, h1 / 2 + 1, w1 - inset, h1 / 2 + 1);
    }

    const QRect thumb = thumb_rect();
    QBrush fill(slider_color_);
    // The thumb is a raised panel with two-pixel shading, filled with SliderColor.
    qDrawShadePanel(&painter, thumb, pal, false, 2, &fill);
}

void EBSlider::mousePressEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    // A press on the thumb changes nothing. It starts a drag only with the left button.
    if (thumb_rect().contains(at.toPoint())) {
        dragging_ = event->button() == Qt::LeftButton;
        return;
    }
    dragging_ = false;
    // A press anywhere else, with any button, jumps the thumb so that it is centred on the
    // pointer.
    move_to((vertical() ? at.y() : at.x()) * twips_per_pixel);
}

void EBSlider::mouseMoveEvent(QMouseEvent* event)
{
    // Drag steps follow the pointer only while a drag started on the thumb and the left button is
    // still held.
    if (!dragging_ || !(event->buttons() & Qt::LeftButton))
        return;
    const QPointF at = event->position();
    move_to((vertical() ? at.y() : at.x()) * twips_per_pixel);
}

void EBSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        dragging_ = false;
}

}  // namespace rt593
