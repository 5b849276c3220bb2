/*
 * Places the group frames of the pages and every named control inside them. build_frames creates a
 * frame for each entry of a fixed table whose page exists and keys it by caption. It then adds the
 * reminder panel "Picture7" inside the music frame. place() looks a control's object name up in a
 * map that is built once, giving geometry relative to its frame. next_outside_place hands out
 * slots in a three-column grid, one per call, for controls the map does not know.
 */
#include "ui/page_layout.h"

#include "ui/controls.h"

#include <QFrame>
#include <QGroupBox>

namespace rt593::ui {

namespace {

// The caption is the key under which the frame is stored; name becomes its object name.
struct FrameSpec {
    const char* caption;
    const char* name;
    int page;
    QRect geometry;
};

// Pages are 692 x 530 pixels.
constexpr int page_codes = 0;
// Page 2 gets no frame from this table.
constexpr int page_status = 1;
constexpr int page_source = 3;
constexpr int page_music = 4;

// Geometry is relative to the page; on the status page the left column ends at 6 + 304 = 310 and
// the right one starts at 316.
const FrameSpec frame_specs[] = {
    {frame_frequency, "Frame2", page_codes, {6, 2, 680, 50}},
    {frame_capcodes, "Frame1(0)", page_codes, {6, 56, 680, 380}},
    {frame_auto_increase, "Frame3", page_codes, {6, 466, 680, 60}},
    {frame_status, "Frame4", page_status, {6, 2, 304, 386}},
    {frame_manual_write, "Frame5", page_status, {6, 394, 304, 132}},
    {frame_alerts, "Frame6", page_status, {316, 2, 370, 236}},
    {frame_menu, "Frame7", page_status, {316, 242, 370, 200}},
    {frame_prompts, "Frame8", page_source, {6, 2, 680, 70}},
    {frame_source_prompts, "Frame9", page_source, {6, 78, 680, 448}},
    {frame_music, "Frame10", page_music, {6, 2, 680, 524}},
};

constexpr int label_x = 8;
constexpr int selector_x = 200;
constexpr int selector_w = 126;
// The "Status" frame is the narrower column of its page.
constexpr int status_selector_x = 178;
constexpr int status_selector_w = 118;

// Row 3 gives a box at y = 20 + 3 * 21 = 83, 19 high, with no label rectangle.
ControlPlace check_at(const char* frame, int page, int x, int row, int w)
{
    return {QString::fromLatin1(frame), page, QRect(x, row_top(row), w, check_height), {}};
}

// The selector starts one pixel above the row top and its label two below that. For row 0: combo
// at y 19 (21 high), label at y 21 (19 high). A label width of 0 gives an empty label rectangle.
ControlPlace selector_at(const char* frame, int page, int row, int label_w = 188, int x = selector_x,
                         int w = selector_w, int lx = label_x)
{
    const int top = row_top(row) - 1;
    return {QString::fromLatin1(frame), page, QRect(x, top, w, combo_height),
            label_w > 0 ? QRect(lx, top + 2, label_w, check_height) : QRect()};
}

QHash<QString, ControlPlace> build_places()
{
    QHash<QString, ControlPlace> p;
    auto status = [](int x, int row, int w = 288) { return check_at(frame_status, page_status, x, row, w); };
    // The label spans 8 to 174 and the selector 178 to 296, inside the 304-wide status frame.
    auto status_selector = [](int row, int label_w = 166) {
        return selector_at(frame_status, page_status, row, label_w, status_selector_x, status_selector_w);
    };
    // Status: the lamp and display rules show the indented boxes under the box they follow.
    p["chkCtl(37)"] = status(label_x, 0);
    // These two follow chkCtl(37) and are indented to x 26.
    p["chkCtl(36)"] = status(26, 1, 270);
    p["chkCtl(38)"] = status(26, 2, 270);
    p["chkCtl(0)"] = status(label_x, 3);
    p["chkCtl(1)"] = status(label_x, 4);
    // Narrowed to 166 so the label-less cboCtl(24) fits beside it at x 178 in the same row.
    p["chkCtl(2)"] = status(label_x, 5, 166);
    p["cboCtl(24)"] = status_selector(5, 0);
    p["chkCtl(40)"] = status(label_x, 6);
    p["chkCtl(88)"] = status(label_x, 7);
    p["chkCtl(44)"] = status(label_x, 8);
    p["cboCtl(1)"] = status_selector(9);
    p["cboCtl(6)"] = status_selector(10);
    p["cboCtl(0)"] = status_selector(11);
    // Same pairing as row 5: a narrow box at x 20 with cboLamp beside it.
    p["chkCtl(8)"] = status(20, 12, 156);
    p["cboLamp"] = status_selector(12, 0);
    p["chkCtl(26)"] = status(20, 13, 276);
    // cboBatLev(0) to cboBatLev(2) take rows 14 to 16.
    for (int i = 0; i < 3; ++i)
        p[QStringLiteral("cboBatLev(%1)").arg(i)] = status_selector(14 + i);

    // 8 + 354 = 362 stays inside the 370-wide alerts frame.
    auto alerts = [](int row) { return check_at(frame_alerts, page_status, label_x, row, 354); };
    p["chkCtl(6)"] = alerts(0);
    p["chkCtl(7)"] = alerts(1);
    p["chkCtl(41)"] = alerts(2);
    p["cboRDC"] = selector_at(frame_alerts, page_status, 3);
    p["cboPersonAlert"] = selector_at(frame_alerts, page_status, 4);
    p["cboORA"] = selector_at(frame_alerts, page_status, 5);
    p["cboSLC"] = selector_at(frame_alerts, page_status, 6);
    p["cboCtl(4)"] = selector_at(frame_alerts, page_status, 7);
    // Rows 8 and 9 hold the contrast slider.

    auto menu = [](int col, int row, int w = 170) {
        return check_at(frame_menu, page_status, col == 0 ? label_x : 190, row, w);
    };
    // i 0 to 3 fill column 0, rows 0 to 3; i = 4 goes to column 0 and i = 5 to column 1, both in
    // row 4.
    for (int i = 0; i < 6; ++i)
        p[QStringLiteral("chkMenu(%1)").arg(i)] = menu(i < 4 ? 0 : i - 4, i < 4 ? i : 4);
    p["chkMenu(7)"] = menu(0, 5);
    // Narrowed to 186 so the label-less cboTone at x 200 shares row 6.
    p["chkMenu(6)"] = menu(0, 6, 186);
    p["cboTone"] = selector_at(frame_menu, page_status, 6, 0);
    p["chkCtl(33)"] = menu(1, 0);
    p["chkCtl(32)"] = menu(1, 1);
    p["chkCtl(31)"] = menu(1, 2);
    p["chkCtl(30)"] = menu(1, 3);
    // Width 354 runs across both menu columns.
    p["chkCtl(4)"] = menu(0, 7, 354);

    auto manual = [](int row) { return check_at(frame_manual_write, page_status, label_x, row, 288); };
    p["chkCtl(9)"] = manual(0);
    p["chkCtl(3)"] = manual(1);
    p["chkCtl(28)"] = manual(2);
    p["chkCtl(27)"] = manual(3);
    // A 60-wide entry at x 178 with a 166-wide label, in row 4.
    p["txtPass"] = selector_at(frame_manual_write, page_status, 4, 166, status_selector_x, 60);

    // The music type of the pager stands on the page under the right-hand frames.
    p["cboCtl(3)"] = {QString(), page_status, QRect(510, 452, 176, combo_height), QRect(322, 454, 150, check_height)};

    // Source prompts: the per-capcode rows on the left, the mode settings on the right.
    p["cboLng"] = selector_at(frame_prompts, page_source, 0, 150, 526, 140, 372);
    // Label at x 372, selector from 526 to 666 inside the 680-wide frame.
    p["cbologo"] = selector_at(frame_prompts, page_source, 1, 150, 526, 140, 372);
    p["cboCtl(2)"] = selector_at(frame_source_prompts, page_source, 0, 120, 500, 126, 372);
    p["chkCtl(43)"] = check_at(frame_source_prompts, page_source, 372, 1, 300);
    p["chkCtl(46)"] = check_at(frame_source_prompts, page_source, 372, 2, 300);
    // Seventeen boxes, chkSource(33) to chkSource(49), in rows 0 to 16; the last row's top is 20 +
    // 16 * 21 = 356.
    for (int s = 0; s <= 16; ++s)
        p[QStringLiteral("chkSource(%1)").arg(33 + s)] = check_at(frame_source_prompts, page_source, label_x, s, 112);

    auto music = [](int x, int row, int w) { return check_at(frame_music, page_music, x, row, w); };
    p["chkCtl(35)"] = music(label_x, 0, 260);
    p["chkCtl(66)"] = music(280, 0, 150);
    p["chkCtl(45)"] = music(440, 0, 230);
    p["chkCtl(47)"] = music(label_x, 1, 260);
    // In the reminder tone panel.
    p["chkCtl(87)"] = {QStringLiteral("Picture7"), page_music, QRect(4, 4, 220, check_height), {}};
    return p;
}

const QHash<QString, ControlPlace>& places()
{
    // The map is built on the first call only; every later call returns the same object.
    static const QHash<QString, ControlPlace> p = build_places();
    return p;
}

}  // namespace

// Pages given as null are skipped together with their frames; a repeated caption would replace the
// earlier entry.
void PageLayout::build_frames(const std::array<QWidget*, 5>& pages)
{
    for (const auto& frame_def : frame_specs) {
        QWidget* page = pages[static_cast<std::size_t>(frame_def.page)];
        if (!page)
            continue;
        auto* g = make_frame(page, QString::fromLatin1(frame_def.name), QString::fromLatin1(frame_def.caption), frame_def.geometry);
        frames_.insert(QString::fromLatin1(frame_def.caption), g);
    }
    // The reminder tone panel of the music frame; shown while a reminder interval is set.
    if (QWidget* music = frame(QString::fromLatin1(frame_music))) {
        // Made only when the music frame exists; 450 + 70 = 520 keeps it inside the 524-high
        // frame.
        auto* panel = new QFrame(music);
        panel->setObjectName(QStringLiteral("Picture7"));
        panel->setFrameShape(QFrame::NoFrame);
        panel->setGeometry(8, 450, 664, 70);
        frames_.insert(QStringLiteral("Picture7"), panel);
    }
}

// The returned pointer refers into the static map, so it stays valid for the whole run.
const ControlPlace* PageLayout::place(const QString& name) const
{
    auto it = places().constFind(name);
    return it == places().constEnd() ? nullptr : &it.value();
}

ControlPlace PageLayout::next_outside_place(bool with_label)
{
    // Each call takes the next slot. For example n = 4 gives column 1 and row 1: x = 240, y = 24.
    const int n = outside_count_++;
    const int x = (n % 3) * 240;
    const int y = (n / 3) * 24;
    // The label takes x to x + 148 and the selector x + 150 to x + 236. No frame and page -1 mark
    // the outside group.
    if (with_label)
        return {QString(), -1, QRect(x + 150, y, 86, combo_height), QRect(x, y + 2, 148, check_height)};
    return {QString(), -1, QRect(x, y, 236, check_height), {}};
}

}  // namespace rt593::ui
