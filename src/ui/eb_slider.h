// ctlEBSlider: a track with a draggable thumb. The program's one instance is the screen
// contrast slider `Slider1`. Positions follow the control's twip arithmetic (15 twips to
// the pixel), so the thumb lands on the same values as it always has.
#pragma once

#include <QColor>
#include <QWidget>

namespace rt593 {

class EBSlider : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Min READ Min WRITE setMin)
    Q_PROPERTY(int Max READ Max WRITE setMax)
    Q_PROPERTY(int Value READ Value WRITE setValue NOTIFY Changed)
    Q_PROPERTY(int SliderWidth READ SliderWidth WRITE setSliderWidth)
    Q_PROPERTY(QColor SliderColor READ SliderColor WRITE setSliderColor)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(int Orientation READ Orientation WRITE setOrientation)

public:
    static constexpr int twips_per_pixel = 15;

    explicit EBSlider(QWidget* parent = nullptr);

    int Min() const { return min_; }
    int Max() const { return max_; }
    int Value() const;
    int SliderWidth() const { return slider_width_; }  // twips
    QColor SliderColor() const { return slider_color_; }
    int BorderStyle() const { return border_style_; }
    int Orientation() const { return orientation_; }  // 0 horizontal, 1 vertical

    // Ignored when m > Max.
    void setMin(int m);
    // Ignored when m <= Min.
    void setMax(int m);
    // Clamped to Min..Max; always raises Changed.
    void setValue(int v);
    // Accepted only when shorter than the track.
    void setSliderWidth(int twips);
    void setSliderColor(const QColor& colour);
    void setBorderStyle(int style);
    void setOrientation(int orientation);

    // The thumb's leading edge along the track, in twips, and its rectangle in pixels.
    int thumb_position() const { return thumb_twips_; }
    QRect thumb_rect() const;
    // Travel of the thumb in twips (track length less the thumb).
    int travel() const;

    QSize sizeHint() const override;

signals:
    void Changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool vertical() const { return orientation_ != 0; }
    int track_twips() const;  // W or H in twips
    void place_thumb();
    // The press/drag rule: pointer at `along` twips on the track.
    void move_to(double along);

    int min_ = 0;
    int max_ = 100;
    int value_ = 50;  // as the thumb gives it (top-based when vertical)
    int slider_width_ = 315;
    QColor slider_color_;
    int border_style_ = 0;
    int orientation_ = 0;
    int thumb_twips_ = 0;
    bool dragging_ = false;
};

}  // namespace rt593
