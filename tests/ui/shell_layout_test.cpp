// Layout capture and the resize scaling of the main window, on the real window with
// every bound control the binding creates.
#include "ui_test_support.h"

#include "ui/layout.h"

#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>
#include <set>
#include <utility>

namespace rt593::test {
namespace {

struct Placed {
    QRect geometry;
    double points;
};

// What every scaled control looks like right now, by object name.
QHash<QString, Placed> snapshot(MainWindow& form)
{
    QHash<QString, Placed> out;
    for (QWidget* w : window_controls(form.inner()))
        out.insert(w->objectName() + QLatin1Char('@') + QString::number(reinterpret_cast<quintptr>(w)),
                   {w->geometry(), w->font().pointSizeF()});
    return out;
}

bool placed_by_layout(const QWidget* w)
{
    const QWidget* parent = w->parentWidget();
    return parent && parent->layout() && parent->layout()->indexOf(const_cast<QWidget*>(w)) >= 0;
}

int times(int v, double f)
{
    return static_cast<int>(std::lround(v * f));
}

class ShellLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.also_build([](MainWindow& form) {
            // A combo, a box and a text box of our own at known places, as a page holds them.
            auto* combo = new QComboBox(form.page(1));
            combo->setObjectName(QStringLiteral("cboProbe"));
            combo->addItems({QStringLiteral("one"), QStringLiteral("two")});
            combo->setGeometry(40, 50, 120, combo->sizeHint().height());
            auto* text = new QLineEdit(form.page(1));
            text->setObjectName(QStringLiteral("txtProbe"));
            text->setGeometry(40, 90, 100, 21);
            auto* hidden = new QLabel(QStringLiteral("hidden"), form.outside());
            hidden->setObjectName(QStringLiteral("lblOutsideProbe"));
            hidden->setGeometry(10, 10, 80, 20);
        });
        ASSERT_TRUE(window.start());
        ASSERT_EQ(window.form->inner()->size(), QSize(MainWindow::design_inner_width, MainWindow::design_inner_height));
        design = snapshot(*window.form);
    }

    TestWindow window;
    QHash<QString, Placed> design;
};

TEST_F(ShellLayout, CaptureTakesTheStartUpSizeAndEveryControl)
{
    EXPECT_EQ(window.form->load_width(), MainWindow::design_inner_width);
    EXPECT_EQ(window.form->load_height(), MainWindow::design_inner_height);
    for (const char* name : {"picTabBack", "picSet", "picSet7", "EMoptCode", "lblMsg", "ModifyOpt", "Slider1",
                             "cboProbe", "txtProbe", "lblOutsideProbe", "fraOutside"}) {
        QWidget* w = window.find<QWidget>(QString::fromLatin1(name));
        ASSERT_NE(w, nullptr) << name;
        EXPECT_EQ(w->property(design_geometry_property).toRect(), w->geometry()) << name;
        EXPECT_GT(w->property(design_font_size_property).toDouble(), 0.0) << name;
    }
    // The inner parts of a combo are not controls of the window.
    for (QWidget* w : window_controls(window.form->inner()))
        EXPECT_FALSE(w->objectName().startsWith(QLatin1String("qt_"))) << w->objectName().toStdString();
}

TEST_F(ShellLayout, TwiceTheSizeDoublesEveryPlaceSizeAndFontThenReturnsExactly)
{
    // The capcode rows and prompt boxes are re-laid by their pages after the scaling;
    // here only the scaling itself is looked at.
    QObject::disconnect(window.form.get(), &MainWindow::scaled, nullptr, nullptr);
    window.resize_inner(2 * MainWindow::design_inner_width, 2 * MainWindow::design_inner_height);
    ASSERT_EQ(window.form->inner()->size(), QSize(2 * MainWindow::design_inner_width, 2 * MainWindow::design_inner_height));

    int checked = 0;
    for (QWidget* w : window_controls(window.form->inner())) {
        const QRect d = w->property(design_geometry_property).toRect();
        const double points = w->property(design_font_size_property).toDouble();
        if (w->property(design_font_size_property).isValid()) {
            EXPECT_DOUBLE_EQ(w->font().pointSizeF(), points * 2) << w->objectName().toStdString();
        }
        if (placed_by_layout(w) || !w->property(design_geometry_property).isValid())
            continue;
        const QRect now = w->geometry();
        EXPECT_EQ(now.x(), 2 * d.x()) << w->objectName().toStdString();
        EXPECT_EQ(now.y(), 2 * d.y()) << w->objectName().toStdString();
        EXPECT_EQ(now.width(), 2 * d.width()) << w->objectName().toStdString();
        if (!w->objectName().startsWith(QLatin1String("cbo"))) {
            EXPECT_EQ(now.height(), 2 * d.height()) << w->objectName().toStdString();
        }
        ++checked;
    }
    EXPECT_GT(checked, 50);

    // A combo's height follows its font, not the window's height.
    auto* combo = window.find<QComboBox>(QStringLiteral("cboProbe"));
    EXPECT_EQ(combo->height(), combo->sizeHint().height());
    EXPECT_LT(combo->height(), 2 * combo->property(design_geometry_property).toRect().height());

    window.resize_inner(MainWindow::design_inner_width, MainWindow::design_inner_height);
    const auto back = snapshot(*window.form);
    for (auto it = design.constBegin(); it != design.constEnd(); ++it) {
        ASSERT_TRUE(back.contains(it.key()));
        EXPECT_EQ(back[it.key()].geometry, it.value().geometry) << it.key().toStdString();
        EXPECT_DOUBLE_EQ(back[it.key()].points, it.value().points) << it.key().toStdString();
    }
}

TEST_F(ShellLayout, WidthAloneScalesAcrossButKeepsFontsAndHeights)
{
    window.resize_inner(2 * MainWindow::design_inner_width, MainWindow::design_inner_height);
    for (const char* name : {"picSet", "EMoptStatus", "lblMsg", "txtProbe", "ModifyOpt"}) {
        QWidget* w = window.find<QWidget>(QString::fromLatin1(name));
        const QRect d = w->property(design_geometry_property).toRect();
        EXPECT_EQ(w->geometry(), QRect(2 * d.x(), d.y(), 2 * d.width(), d.height())) << name;
        EXPECT_DOUBLE_EQ(w->font().pointSizeF(), w->property(design_font_size_property).toDouble()) << name;
    }
    auto* combo = window.find<QComboBox>(QStringLiteral("cboProbe"));
    EXPECT_EQ(combo->height(), combo->property(design_geometry_property).toRect().height());
}

TEST_F(ShellLayout, ManyResizesDoNotDrift)
{
    const QSize sizes[] = {{900, 700}, {733, 584}, {1000, 590}, {640, 500}, {1111, 999}, {745, 601}};
    for (int round = 0; round < 3; ++round)
        for (QSize s : sizes)
            window.resize_inner(s.width(), s.height());

    // An odd factor: every control is computed from its design values, so rounding never
    // piles up.
    const double sx = 1111.0 / MainWindow::design_inner_width;
    const double sy = 999.0 / MainWindow::design_inner_height;
    window.resize_inner(1111, 999);
    auto* text = window.find<QLineEdit>(QStringLiteral("txtProbe"));
    const QRect d = text->property(design_geometry_property).toRect();
    EXPECT_EQ(text->geometry(), QRect(times(d.x(), sx), times(d.y(), sy), times(d.width(), sx), times(d.height(), sy)));
    EXPECT_DOUBLE_EQ(text->font().pointSizeF(),
                     text->property(design_font_size_property).toDouble() * std::min(sx, sy));

    window.resize_inner(MainWindow::design_inner_width, MainWindow::design_inner_height);
    const auto back = snapshot(*window.form);
    for (auto it = design.constBegin(); it != design.constEnd(); ++it) {
        EXPECT_EQ(back[it.key()].geometry, it.value().geometry) << it.key().toStdString();
        EXPECT_DOUBLE_EQ(back[it.key()].points, it.value().points) << it.key().toStdString();
    }
}

TEST_F(ShellLayout, HiddenGroupStaysRightOfTheVisibleArea)
{
    for (QSize s : {QSize(1400, 1100), QSize(500, 400)}) {
        window.resize_inner(s.width(), s.height());
        QWidget* outside = window.form->outside();
        EXPECT_GE(outside->x(), window.form->inner()->width()) << s.width();
    }
}

TEST_F(ShellLayout, ScalingKeepsEachControlVisibleOrHidden)
{
    auto* probe = window.find<QLineEdit>(QStringLiteral("txtProbe"));
    probe->hide();
    window.resize_inner(900, 700);
    EXPECT_TRUE(probe->isHidden());
    EXPECT_FALSE(window.find<QWidget>(QStringLiteral("picSet"))->isHidden());
}

}  // namespace
}  // namespace rt593::test

namespace rt593::test {
namespace {

using Pair = std::pair<QString, QString>;

// Visible controls of one parent whose boxes cross, by name.
std::set<Pair> overlapping(MainWindow& form)
{
    QHash<QWidget*, QList<QWidget*>> by_parent;
    for (QWidget* w : window_controls(form.inner())) {
        if (w->isVisibleTo(form.inner()) && w->parentWidget() != form.outside() &&
            !form.outside()->isAncestorOf(w))
            by_parent[w->parentWidget()].push_back(w);
    }
    std::set<Pair> out;
    for (const QList<QWidget*>& siblings : by_parent) {
        for (qsizetype i = 0; i < siblings.size(); ++i) {
            for (qsizetype j = i + 1; j < siblings.size(); ++j) {
                // A pixel's crossing is a rounding of the scaling, not a control covering another.
                const QRect both = siblings[i]->geometry().intersected(siblings[j]->geometry());
                if (both.width() > 1 && both.height() > 1)
                    out.insert(std::minmax(siblings[i]->objectName(), siblings[j]->objectName()));
                if (both.width() > 1 && both.height() > 1 && qEnvironmentVariableIsSet("RT593_SHOW_OVERLAPS"))
                    std::printf("    %s %d,%d %dx%d\n", qPrintable(siblings[i]->objectName()), both.x(), both.y(),
                                both.width(), both.height());
            }
        }
    }
    return out;
}

double smallest_points(MainWindow& form)
{
    double smallest = 1000;
    for (QWidget* w : window_controls(form.inner())) {
        if (w->isVisibleTo(form.inner()) && w->font().pointSizeF() > 0)
            smallest = std::min(smallest, w->font().pointSizeF());
    }
    return smallest;
}

// The window goes no smaller than a size where every control still has its own place and
// text stays readable.
TEST(ShellMinimumSize, NothingOverlapsAtTheSmallestSizeTheWindowTakes)
{
    TestWindow window;
    ASSERT_TRUE(window.start());
    MainWindow& form = *window.form;
    // Pages lie on one another; every control is looked at on whichever page it is.
    const std::set<Pair> at_design = overlapping(form);
    const int w0 = MainWindow::design_inner_width;
    const int h0 = MainWindow::design_inner_height;
    if (qEnvironmentVariableIsSet("RT593_SHOW_OVERLAPS")) {
        for (double f = 1.0; f > 0.55; f -= 0.05) {
            for (const QSize size : {QSize(times(w0, f), h0), QSize(w0, times(h0, f))}) {
                form.setMinimumSize(0, 0);
                form.inner()->setMinimumSize(0, 0);
                window.resize_inner(size.width(), size.height());
                std::size_t extra = 0;
                for (const Pair& p : overlapping(form)) {
                    if (!at_design.count(p)) {
                        ++extra;
                        std::printf("  %dx%d: %s / %s\n", size.width(), size.height(), qPrintable(p.first),
                                    qPrintable(p.second));
                    }
                }
                std::printf("%dx%d: %zu new overlaps, smallest font %.2f\n", size.width(), size.height(), extra,
                            smallest_points(form));
            }
        }
        return;
    }
    const QSize least = form.inner()->minimumSize();
    EXPECT_EQ(least, QSize(MainWindow::least_inner_width, MainWindow::least_inner_height));
    EXPECT_LT(least.width(), w0);
    // Asked for less in either direction, the window takes its least size; every size from
    // there to the design size keeps every control clear of its neighbours.
    std::vector<QSize> sizes = {QSize(200, 150), QSize(w0, 150), QSize(200, h0)};
    for (int w = least.width(); w <= w0; w += 3)
        sizes.push_back(QSize(w, least.height() + (w - least.width()) % 7));
    for (const QSize asked : sizes) {
        window.resize_inner(asked.width(), asked.height());
        EXPECT_GE(form.inner()->width(), least.width());
        EXPECT_GE(form.inner()->height(), least.height());
        for (const Pair& p : overlapping(form)) {
            EXPECT_TRUE(at_design.count(p)) << asked.width() << "x" << asked.height() << ": " << p.first.toStdString()
                                            << " / " << p.second.toStdString();
        }
        // The smallest text, the two-line sound notice, is 7 points at the design size.
        EXPECT_GE(smallest_points(form), 7.0 * 0.9 - 0.01);
    }
    // One pixel less would not be the least size.
    window.resize_inner(least.width(), least.height());
    EXPECT_EQ(form.inner()->size(), least);
}

}  // namespace
}  // namespace rt593::test

namespace rt593::test {
namespace {

// Under the status line the window shows nothing but the background: no sliver of a
// control lies between it and the window's lower edge.
TEST(ShellBottomEdge, NothingShowsBelowTheStatusLine)
{
    TestWindow window;
    ASSERT_TRUE(window.start());
    MainWindow& form = *window.form;
    QWidget* inner = form.inner();
    const int status_bottom = form.lblMsg->mapTo(inner, QPoint(0, form.lblMsg->height())).y();
    for (QWidget* w : inner->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(inner) || w == form.picTabBack() || w->isWindow() || form.outside()->isAncestorOf(w) ||
            w == form.outside())
            continue;
        const QRect at(w->mapTo(inner, QPoint(0, 0)), w->size());
        // What its parents clip away is not seen.
        QRect seen = at;
        for (QWidget* p = w->parentWidget(); p && p != inner; p = p->parentWidget())
            seen &= QRect(p->mapTo(inner, QPoint(0, 0)), p->size());
        if (seen.isEmpty() || seen.bottom() < status_bottom || seen.top() >= inner->height())
            continue;
        if (w == form.lblMsg || form.lblMsg->isAncestorOf(w))
            continue;
        ADD_FAILURE() << w->objectName().toStdString() << " (" << w->metaObject()->className() << ") at y "
                      << seen.top() << ".." << seen.bottom() << ", status line ends at " << status_bottom;
    }
}

}  // namespace
}  // namespace rt593::test
