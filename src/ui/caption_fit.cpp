/*
 * Computes relative luminance and contrast ratio, darkens or lightens a background in small steps
 * until text on it reaches a wanted contrast, and shrinks a font by quarter points until the
 * widest caption fits a width.
 */
#include "ui/caption_fit.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace rt593 {

namespace {

double channel(double c)
{
    c /= 255.0;
    // Turns a 0–255 channel into linear light: values up to 0.03928 are scaled linearly, brighter
    // ones follow the 2.4 power curve.
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c)
{
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

}  // namespace

double contrast_ratio(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The brighter colour is always the numerator, so the ratio is at least 1; the 0.05 keeps pure
    // black from dividing by zero.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readable_background(const QColor& text, const QColor& background, double ratio)
{
    const bool light_text = luminance(text) > luminance(background);
    QColor c = background;
    // Each step changes the colour by 6%, for at most 64 steps; if the ratio is still not reached,
    // the last colour is returned.
    for (int step = 0; step < 64 && contrast_ratio(text, c) < ratio; ++step)
        c = light_text ? c.darker(106) : c.lighter(106);
    return c;
}

QFont caption_font_for(QFont base, const QStringList& captions, int width, double largest_points)
{
    // Starting at 12 points, this tries 12, 11.75, 11.5 and so on; a size fits when the widest
    // caption plus two average character widths is within `width`. If nothing above 1 fits, 1
    // point is used.
    for (double points = largest_points; points > 1.0; points -= 0.25) {
        base.setPointSizeF(points);
        const QFontMetrics fm(base);
        int widest = 0;
        for (const QString& c : captions)
            widest = std::max(widest, fm.horizontalAdvance(c));
        if (widest + 2 * fm.averageCharWidth() <= width)
            return base;
    }
    base.setPointSizeF(1.0);
    return base;
}

}  // namespace rt593
