// The Modify and Write option buttons. In Write mode the Space bar writes a pager, so the
// mode in force must be plain at a glance at every window size: the checked button is
// framed, its mark filled and its caption bold; the other is dimmed. The button paints
// itself so that its mark grows and shrinks with its font when the window scales, and its
// caption never runs past its box.
#pragma once

#include <QColor>
#include <QRadioButton>

namespace rt593 {

class ModeOption final : public QRadioButton {
    Q_OBJECT
public:
    explicit ModeOption(const QString& caption, QWidget* parent = nullptr);

    // The design's colours: teal background, white caption.
    static QColor background_colour() { return {0, 128, 128}; }
    static QColor checked_colour() { return {255, 255, 255}; }
    // The caption and mark of the button that is not checked.
    static QColor unchecked_colour() { return {150, 200, 200}; }

    // What paintEvent draws with, for the current size and check state: the font (the
    // widget's own, made smaller only where the box is too narrow for the caption), the
    // mark's circle and the caption's box.
    QFont caption_font() const;
    QRect mark_rect() const;
    QRect caption_rect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    struct Parts {
        QFont font;
        QRect mark;
        QRect caption;
    };
    Parts parts() const;
};

}  // namespace rt593
