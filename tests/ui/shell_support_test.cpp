// The slider control's property rules and geometry, and the About box.
#include "ui_test_support.h"

#include "ui/about_box.h"
#include "ui/eb_slider.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace rt593::test {
namespace {

// The contrast slider as the window has it: 150 pixels = 2250 twips long, thumb 315
// twips, so the thumb travels L = 1935 twips.
class ShellSlider : public ::testing::Test {
protected:
    void SetUp() override
    {
        app();
        slider.resize(150, 22);
        slider.setMin(1);
        slider.setMax(8);
        slider.setValue(8);
        slider.show();
        // Lets the resize and show take effect before any test reads thumb geometry.
        pump_events();
    }
    EBSlider slider;
};

TEST_F(ShellSlider, NewInstanceHasTheDefaults)
{
    EBSlider fresh;
    EXPECT_EQ(fresh.Min(), 0);
    EXPECT_EQ(fresh.Max(), 100);
    EXPECT_EQ(fresh.Value(), 50);
    EXPECT_EQ(fresh.SliderWidth(), 315);
    EXPECT_EQ(fresh.BorderStyle(), 0);
    EXPECT_EQ(fresh.Orientation(), 0);
}

TEST_F(ShellSlider, ValueIsClampedAndAlwaysRaisesChanged)
{
    QSignalSpy changed(&slider, &EBSlider::Changed);
    slider.setValue(12);
    EXPECT_EQ(slider.Value(), 8);
    slider.setValue(-3);
    EXPECT_EQ(slider.Value(), 1);
    slider.setValue(1);  // the same value again
    // Clamping does not suppress the signal, and neither does setting the current value: three
    // calls, three Changed.
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(ShellSlider, MinAndMaxRefuseToCross)
{
    slider.setMin(9);  // above Max: ignored
    EXPECT_EQ(slider.Min(), 1);
    slider.setMax(1);  // not above Min: ignored
    EXPECT_EQ(slider.Max(), 8);

    // Moving a bound drags Value into the new range: Value 3 becomes 5 when Min rises to 5.
    slider.setValue(3);
    slider.setMin(5);  // raises Value
    EXPECT_EQ(slider.Min(), 5);
    EXPECT_EQ(slider.Value(), 5);
    slider.setValue(8);
    slider.setMax(6);  // lowers Value
    EXPECT_EQ(slider.Max(), 6);
    EXPECT_EQ(slider.Value(), 6);

    slider.setMin(6);  // Min may reach Max...
    EXPECT_EQ(slider.Min(), 6);
    slider.setMax(6);  // ...but Max may not be set to Min
    EXPECT_EQ(slider.Max(), 6);
    EXPECT_EQ(slider.Value(), 6);
}

TEST_F(ShellSlider, ThumbSitsAtItsShareOfTheTravel)
{
    // Travel is track length minus thumb length.
    EXPECT_EQ(slider.travel(), 2250 - 315);
    const struct {
        int value;
        int edge_twips;
    } cases[] = {{1, 0}, {8, 1935}, {4, 829}, {5, 1106}};
    for (const auto& c : cases) {
        slider.setValue(c.value);
        EXPECT_EQ(slider.thumb_position(), c.edge_twips) << c.value;
    }
}

TEST_F(ShellSlider, PressOnTheTrackJumpsAndRounds)
{
    const struct {
        int x_px;
        int edge_twips;
        int value;
    } cases[] = {
        {5, 0, 1},        // left of half a thumb: start and Min
        {75, 960, 4},     // (1125 - 157.5) rounds to 968, \15 = 64 -> 960; 960 / 276.43 + 1 = 4.47
        {149, 1935, 8},   // past the travel: its end
    };
    for (const auto& c : cases) {
        slider.setValue(c.x_px < 60 ? 8 : 1);  // keep the thumb away from the pointer
        QSignalSpy changed(&slider, &EBSlider::Changed);
        QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(c.x_px, 10));
        EXPECT_EQ(slider.thumb_position(), c.edge_twips) << c.x_px;
        EXPECT_EQ(slider.Value(), c.value) << c.x_px;
        // A click is a press and a release; the jump must raise Changed once, not again on
        // release.
        EXPECT_EQ(changed.count(), 1) << c.x_px;
    }
}

TEST_F(ShellSlider, DraggingTheThumbFollowsTheLeftButtonOnly)
{
    slider.setValue(1);
    const QPoint on_thumb = slider.thumb_rect().center();
    QSignalSpy changed(&slider, &EBSlider::Changed);
    QTest::mousePress(&slider, Qt::LeftButton, {}, on_thumb);
    EXPECT_EQ(changed.count(), 0);  // pressing the thumb itself does not move it

    QMouseEvent move(QEvent::MouseMove, QPointF(140, 10), slider.mapToGlobal(QPointF(140, 10)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&slider, &move);
    // Dragging to 140 px, 2100 twips, minus half a thumb is 1942.5, past the 1935 travel, so the
    // thumb stops at the end and Value is Max.
    EXPECT_EQ(slider.Value(), 8);
    EXPECT_EQ(changed.count(), 1);
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(140, 10));

    // Moving with no button pressed is ignored.
    QMouseEvent idle(QEvent::MouseMove, QPointF(10, 10), slider.mapToGlobal(QPointF(10, 10)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&slider, &idle);
    EXPECT_EQ(slider.Value(), 8);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(ShellSlider, ThumbLengthMustBeShorterThanTheTrack)
{
    // 2250 twips is the whole track, not shorter than it, so the thumb keeps 315.
    slider.setSliderWidth(2250);
    EXPECT_EQ(slider.SliderWidth(), 315);
    slider.setSliderWidth(450);
    EXPECT_EQ(slider.SliderWidth(), 450);
    // 450 twips at 15 twips per pixel is 30 pixels.
    EXPECT_EQ(slider.thumb_rect().width(), 30);
}

TEST_F(ShellSlider, ARangeOfOneValueNeverDividesByZero)
{
    slider.setMin(8);  // Min = Max = 8
    // With Min = Max the value span is 0; a track press must still leave Value at 8.
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(60, 10));
    EXPECT_EQ(slider.Value(), 8);
}

TEST_F(ShellSlider, VerticalValueReadsFromTheBottom)
{
    EBSlider v;
    v.resize(22, 150);
    v.setOrientation(1);
    v.setMin(1);
    v.setMax(8);
    v.setValue(8);
    EXPECT_EQ(v.Value(), 8);
    // Vertically, Max is at the top (edge 0) and Min at the bottom end of the travel.
    EXPECT_EQ(v.thumb_position(), 0);  // the top
    v.setValue(1);
    EXPECT_EQ(v.thumb_position(), 1935);
}

TEST(ShellAbout, ShowsTitleAndVersionForEachBuild)
{
    app();
    for (const auto& [kind_enum, kind] : {std::pair{InterfaceKind::Usb, "USB"}, std::pair{InterfaceKind::Lpt, "LPT"}}) {
        AboutBox box(kind_enum);
        // The title is "About " with its trailing space and no name after it.
        EXPECT_EQ(box.windowTitle(), QStringLiteral("About "));
        EXPECT_EQ(box.lblTitle->text(), QStringLiteral(" RT593(%1) Pager Programmer").arg(QString::fromLatin1(kind)));
        EXPECT_EQ(box.lblVersion->text(), QStringLiteral("Version 1.09(2014.3.7)"));
        EXPECT_TRUE(box.cmdOK->isDefault());
        box.show();
        // Escape must close the box just as the default OK button does.
        QTest::keyClick(&box, Qt::Key_Escape);
        EXPECT_FALSE(box.isVisible()) << kind;
        box.show();
        QTest::mouseClick(box.cmdOK, Qt::LeftButton);
        EXPECT_FALSE(box.isVisible()) << kind;
    }
}

}  // namespace
}  // namespace rt593::test
