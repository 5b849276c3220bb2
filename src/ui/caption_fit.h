// Captions that have to stay readable in the boxes the design gives them, at every window
// size: a font chosen to leave room around the longest caption, and a background darkened
// just enough for its text to stand out.
#pragma once

#include <QColor>
#include <QFont>
#include <QStringList>

namespace rt593 {

// The contrast of two colours as the WCAG defines it: 1 (the same) to 21 (black on white).
double contrast_ratio(const QColor& a, const QColor& b);

// `background` made darker (or lighter, for dark text) step by step until `text` on it
// reaches `ratio`; the colour itself when it already does.
QColor readable_background(const QColor& text, const QColor& background, double ratio);

// Contrast a caption needs to be read at a glance (WCAG AA for normal text).
inline constexpr double readable_contrast = 4.5;

// `base` at the largest point size up to `largest_points` at which every caption, with one
// average character of room on each side, fits `width` pixels.
QFont caption_font_for(QFont base, const QStringList& captions, int width, double largest_points);

}  // namespace rt593
