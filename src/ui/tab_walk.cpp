/*
 * Works out the Tab order of one page: every control that takes Tab is grouped under the page's
 * direct child that holds it, those sections are ordered by position, and each section's controls
 * are put in reading order before the sections are joined. next_in_walk then steps through that
 * list, wrapping at both ends.
 */
#include "ui/tab_walk.h"

#include "ui/layout.h"

#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace rt593 {

namespace {

// Controls whose middles are this close in height are one row.
constexpr int row_tolerance = 8;

// Visibility is judged against the page, so controls of a page that is itself behind others still
// count; controls with the skip property or a focus proxy are left out.
bool stops_here(const QWidget* w, const QWidget* page)
{
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled() && w->isVisibleTo(page) &&
           !w->property(tab_skip_property).toBool() && !w->focusProxy();
}

// The page's own child that holds `w`: its frame, or `w` itself.
QWidget* section_of(QWidget* w, const QWidget* page)
{
    // Climbs until the parent is the page; a widget outside the page ends at its topmost ancestor.
    while (w->parentWidget() && w->parentWidget() != page)
        w = w->parentWidget();
    return w;
}

struct Stop {
    QWidget* w;
    QPoint at;  // top-left in the section
    // Vertical middle in section coordinates, used to group stops into rows.
    int middle;
};

// Row by row, each row left to right.
void reading_order(std::vector<Stop>& stops)
{
    std::sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) { return a.middle < b.middle; });
    auto row_start = stops.begin();
    while (row_start != stops.end()) {
        auto row_end = row_start;
        // Rows are measured from the row's first stop, not chained: middles 10, 15, 19 give the
        // row 10 and 15, and 19 starts the next row.
        while (row_end != stops.end() && row_end->middle - row_start->middle < row_tolerance)
            ++row_end;
        std::stable_sort(row_start, row_end, [](const Stop& a, const Stop& b) { return a.at.x() < b.at.x(); });
        row_start = row_end;
    }
}

}  // namespace

QList<QWidget*> page_tab_walk(QWidget* page)
{
    if (!page)
        return {};
    struct Section {
        QWidget* w;
        std::vector<Stop> stops;
    };
    std::vector<Section> sections;
    for (QWidget* w : window_controls(page)) {
        if (!stops_here(w, page))
            continue;
        QWidget* section = section_of(w, page);
        auto it = std::find_if(sections.begin(), sections.end(), [&](const Section& s) { return s.w == section; });
        if (it == sections.end()) {
            sections.push_back({section, {}});
            it = std::prev(sections.end());
        }
        const QPoint at = w->mapTo(section, QPoint(0, 0));
        it->stops.push_back({w, at, at.y() + w->height() / 2});
    }
    std::stable_sort(sections.begin(), sections.end(), [](const Section& a, const Section& b) {
        // Sections whose tops differ by 8 px or more are ordered by top; closer ones by left edge.
        if (std::abs(a.w->y() - b.w->y()) >= row_tolerance)
            return a.w->y() < b.w->y();
        return a.w->x() < b.w->x();
    });
    QList<QWidget*> walk;
    for (Section& s : sections) {
        reading_order(s.stops);
        for (const Stop& stop : s.stops)
            walk.push_back(stop.w);
    }
    return walk;
}

QWidget* next_in_walk(const QList<QWidget*>& walk, QWidget* from, bool forward)
{
    if (walk.isEmpty())
        return nullptr;
    const qsizetype i = walk.indexOf(from);
    if (i < 0)
        return forward ? walk.front() : walk.back();
    const qsizetype n = walk.size();
    // Back from index 0 of 5 gives (0 + 4) % 5 = 4, the last widget.
    return walk[(i + (forward ? 1 : n - 1)) % n];
}

}  // namespace rt593
