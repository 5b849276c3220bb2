/*
 * Makes the tiled grey surface behind the pages. background_texture builds one 100 x 100 image
 * once. Background repaints itself by tiling that image and reports mouse moves over itself
 * through mouse_moved.
 */
#include "ui/background.h"

#include <QMouseEvent>
#include <QPainter>

#include <array>
#include <cstdint>

namespace rt593 {

const QImage& background_texture()
{
    // The image is built on first use and kept for the rest of the program.
    static const QImage texture = [] {
        const std::array<QRgb, 4> greys = {qRgb(197, 197, 197), qRgb(213, 213, 213), qRgb(205, 205, 205),
                                           qRgb(222, 222, 222)};
        QImage img(100, 100, QImage::Format_RGB32);
        // A fixed pseudo-random grain, the same on every run, so the tiles never show a seam
        // pattern of their own.
        std::uint32_t seed = 0x2014'0307u;
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                // This is a linear congruential step; bits 24 and 25 of the result pick one of the
                // four greys.
                seed = seed * 1664525u + 1013904223u;
                img.setPixel(x, y, greys[(seed >> 24) & 3u]);
            }
        }
        return img;
    }();
    return texture;
}

Background::Background(QWidget* parent) : QWidget(parent)
{
    // Opaque painting is declared because the tiles cover every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void Background::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QImage& tile = background_texture();
    const int w = tile.width();
    const int h = tile.height();
    // Using <= adds one more tile in each direction to cover a partial edge: a width of 250 draws
    // tiles at 0, 100 and 200.
    for (int i = 0; i <= width() / w; ++i)
        for (int j = 0; j <= height() / h; ++j)
            painter.drawImage(i * w, j * h, tile);
}

void Background::mouseMoveEvent(QMouseEvent* event)
{
    // The signal goes out before the base handler runs.
    emit mouse_moved();
    QWidget::mouseMoveEvent(event);
}

}  // namespace rt593
