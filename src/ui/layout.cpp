/*
 * Records each control's designed geometry, font size and, for combos, height hint as dynamic
 * properties, then scales those recorded values to a new window size. window_controls decides
 * which widgets take part: named ones, not Qt's own, not windows, and not parts of a combo or spin
 * box. capture_layout must run first. scale_layout then always works from the stored design rather
 * than from the current geometry, so repeated resizes do not pile up rounding.
 */
#include "ui/layout.h"

#include "ui/main_window.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLayout>
#include <QRect>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace rt593 {

namespace {

constexpr const char* design_hint_height_property = "designHintHeight";  // int, combos only

bool inside_compound(const QWidget* w, const QWidget* root)
{
    // Walks up only as far as root, so a line edit inside a combo is skipped but the combo itself
    // is kept.
    for (const QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget()) {
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p))
            return true;
    }
    return false;
}

bool placed_by_layout(const QWidget* w)
{
    const QWidget* parent = w->parentWidget();
    // A widget managed by a QLayout keeps the layout's placement; only its font is scaled.
    return parent && parent->layout() && parent->layout()->indexOf(const_cast<QWidget*>(w)) >= 0;
}

int scaled(int v, double factor)
{
    return static_cast<int>(std::lround(v * factor));
}

}  // namespace

QList<QWidget*> window_controls(QWidget* root)
{
    QList<QWidget*> out;
    if (!root)
        return out;
    const auto all = root->findChildren<QWidget*>();
    for (QWidget* w : all) {
        const QString name = w->objectName();
        // Unnamed widgets, such as the focus mark, never take part.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || w->isWindow())
            continue;
        if (inside_compound(w, root))
            continue;
        out.push_back(w);
    }
    return out;
}

bool is_edit_control_name(const QString& name)
{
    const QStringView head = QStringView(name).left(3);
    // A case-sensitive test of the first three characters. "Tex" is checked separately from "txt".
    return head == QLatin1String("opt") || head == QLatin1String("txt") || head == QLatin1String("cbo") ||
           head == QLatin1String("chk") || head == QLatin1String("Tex");
}

void capture_layout(QWidget* root)
{
    for (QWidget* w : window_controls(root)) {
        w->setProperty(design_geometry_property, w->geometry());
        const double points = w->font().pointSizeF();
        // A font sized in pixels reports −1 here and so gets no recorded size.
        if (points > 0)
            w->setProperty(design_font_size_property, points);
        if (qobject_cast<QComboBox*>(w))
            w->setProperty(design_hint_height_property, w->sizeHint().height());
    }
}

void scale_layout(QWidget* root, double sx, double sy)
{
    // Written as !(x > 0) so that NaN is refused along with zero and negatives.
    if (!(sx > 0) || !(sy > 0))
        return;
    // Fonts use the smaller factor so that text fits both ways. Example: sx 1.5 and sy 1.2 turn a
    // 9-point font into 10.8 points.
    const double f = std::min(sx, sy);
    for (QWidget* w : window_controls(root)) {
        // Controls marked fixed keep both their font and their geometry.
        if (w->property(layout_fixed_property).toBool())
            continue;
        const QVariant font_size = w->property(design_font_size_property);
        if (font_size.isValid()) {
            const double points = font_size.toDouble() * f;
            // A font too small to exist keeps its last size, like any other failed step.
            if (points >= 1.0) {
                QFont font = w->font();
                font.setPointSizeF(points);
                w->setFont(font);
            }
        }
        const QVariant geometry = w->property(design_geometry_property);
        if (!geometry.isValid() || placed_by_layout(w))
            continue;
        const QRect r = geometry.toRect();
        const int left = scaled(r.x(), sx);
        const int top = scaled(r.y(), sy);
        const int width = scaled(r.width(), sx);
        int height = scaled(r.height(), sy);
        if (w->objectName().startsWith(QLatin1String("cbo"))) {
            // The font decides a combo's height: its designed height moves only by as much
            // as the font's own height changed.
            const int design_hint = w->property(design_hint_height_property).toInt();
            // Example: designed height 21 and hint 20 at capture; if the hint is now 24, the
            // height becomes 25.
            height = r.height() + (design_hint > 0 ? w->sizeHint().height() - design_hint : 0);
        }
        // Widths and heights that come out negative are set to zero.
        w->setGeometry(left, top, std::max(width, 0), std::max(height, 0));
    }
}

}  // namespace rt593
