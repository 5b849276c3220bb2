// picTabBack: the surface behind the tabs and pages, tiled with a small grey texture.
#pragma once

#include <QImage>
#include <QWidget>

namespace rt593 {

// The 100 x 100 texture, drawn once from the window's four greys.
const QImage& background_texture();

class Background : public QWidget {
    Q_OBJECT
public:
    explicit Background(QWidget* parent = nullptr);

signals:
    // The mouse moved over the background itself (not over a page or control on it).
    void mouse_moved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

}  // namespace rt593
