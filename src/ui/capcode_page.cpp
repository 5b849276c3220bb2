/*
 * Builds and runs the capcode rows: a scrolled panel of per-slot labels, capcode entry boxes, pair
 * length selectors and mail alert lists inside the capcode frame, plus the auto increase check in
 * a second frame. The page keeps a CapcodeState (`cs_`) that mirrors the box texts and pair
 * selectors. Each operation first copies the widgets into it with `sync_state`, then calls a rule
 * from the settings layer, then writes the result back with `show_boxes` and the `apply_*`
 * methods. `ChkCapLen` moves every row's controls, including the ones other code puts into
 * `rows_`, to the row positions the layout gives and sizes the scroll bar. An event filter on the
 * whole viewport tree turns wheel turns into scroll bar movement and scrolls a control that gains
 * focus into view.
 */
#include "ui/capcode_page.h"

#include "settings/capcodes_layout.h"
#include "settings/capcodes_mail_alert.h"
#include "settings/catalogue.h"

#include "ui/accessible_names.h"
#include "ui/control_widgets.h"
#include "ui/controls.h"
#include "ui/edit_lock.h"
#include "ui/message_box.h"
#include "ui/page_layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QChildEvent>
#include <QCoreApplication>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace rt593::ui {

namespace {
// Row spacing in pixels as laid out; `measure` falls back to it when the labels give no usable
// spacing.
constexpr int design_pitch = 24;
constexpr int first_row_top = 2;
// The viewport's place and size inside the capcode frame; it clips the taller panel that scrolling
// moves.
constexpr int viewport_top = 42;
constexpr int viewport_height = 330;
constexpr int viewport_width = 652;
// Twips to pixels at 96 dpi.
constexpr double twips_per_pixel = 15.0;
// Source prompt rows are 50 twips closer together than the capcode rows.
constexpr double source_pitch_shrink = 50.0 / twips_per_pixel;

// Zero-pads to two digits, so slot 4 (shown as 5) reads "Cap #05".
QString two_digits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

}  // namespace

// The x positions are fixed per column and only the top depends on the slot: slot 3 gets top 2 +
// 24*3 = 74, so its label sits at y 76. Check-height items sit 1 or 2 pixels lower to line up with
// the lists beside them.
QRect CapcodePage::column_rect(CapcodeColumn column, int slot)
{
    const int top = first_row_top + design_pitch * slot;
    switch (column) {
    case CapcodeColumn::Label: return {4, top + 2, 58, check_height};
    case CapcodeColumn::Box: return {64, top, 90, combo_height};
    case CapcodeColumn::Length: return {158, top, 70, combo_height};
    case CapcodeColumn::En: return {234, top + 1, 42, check_height};
    case CapcodeColumn::Pri: return {278, top + 1, 48, check_height};
    case CapcodeColumn::Manual: return {328, top + 1, 70, check_height};
    case CapcodeColumn::TypeLabel: return {400, top + 2, 36, check_height};
    case CapcodeColumn::Type: return {438, top, 96, combo_height};
    case CapcodeColumn::AlertLabel: return {540, top + 2, 40, check_height};
    case CapcodeColumn::Alert: return {580, top, 70, combo_height};
    }
    // A value outside the listed columns gets an empty rectangle.
    return {};
}

CapcodePage::CapcodePage(PageContext ctx, QWidget* frame, QWidget* auto_frame)
    : QObject(frame), ctx_(std::move(ctx)), frame_(frame), auto_frame_(auto_frame)
{
}

int CapcodePage::fill_step() const { return fill_step::capcode_frame; }

// The viewport and panel must exist before the rows are made in them, and `measure` at the end
// reads the first two labels, so it has to run last.
void CapcodePage::build()
{
    viewport_ = new QWidget(frame_);
    viewport_->setObjectName(QStringLiteral("picCapView"));
    viewport_->setGeometry(4, viewport_top, viewport_width, viewport_height);
    panel_ = new QWidget(viewport_);
    panel_->setObjectName(QStringLiteral("picCap"));
    // The panel is tall enough for every slot; the viewport shows a part of it and scrolling moves
    // the panel up.
    panel_->setGeometry(0, 0, viewport_width, design_pitch * capcode_slots + first_row_top);
    // Click focus lets `scrolled` move the focus to the panel.
    panel_->setFocusPolicy(Qt::ClickFocus);
    panel_->setProperty(rows_panel_property, true);

    VScroll1_ = new QScrollBar(Qt::Vertical, frame_);
    VScroll1_->setObjectName(QStringLiteral("VScroll1"));
    VScroll1_->setGeometry(4 + viewport_width + 2, viewport_top, 16, viewport_height);
    VScroll1_->setFocusPolicy(Qt::NoFocus);
    connect(VScroll1_, &QScrollBar::valueChanged, this, &CapcodePage::scrolled);
    // Every control the rows get later (the binding makes most of them) is watched too.
    watch_wheel(viewport_);

    // The mail alert column: the switch and the rows' lists are the catalogue's controls.
    auto* master = make_check(frame_, QStringLiteral("chkMailAlert"), QStringLiteral("Mail Alert"),
                              QRect(4 + column_rect(CapcodeColumn::AlertLabel, 0).x(), 20, 112, check_height));
    // The switch is registered with `ctx_.widgets` under its catalogue name, so the catalogue's
    // rules can reach it.
    ctx_.widgets->adopt("chkMailAlert", master);

    const QStringList lengths = entry_list(lists::capcode_lengths);
    const QStringList alerts = entry_list(lists::mail_alerts);

    // Slots form pairs: an even slot holds pair s/2's length selector and the odd slot after it
    // holds that pair's "Short" box, so slots 4 and 5 share pair 2.
    for (int s = 0; s < capcode_slots; ++s) {
        const auto i = static_cast<std::size_t>(s);
        Label1_[i] = make_label(panel_, indexed_name("Label1", s), QStringLiteral("Cap #%1").arg(two_digits(s + 1)),
                                column_rect(CapcodeColumn::Label, s), qs(tip_short_capcode));
        txtAddr_[i] = make_entry(panel_, indexed_name("txtAddr", s), 10, column_rect(CapcodeColumn::Box, s));
        txtAddr_[i]->setAccessibleName(QStringLiteral("Cap #%1 capcode").arg(two_digits(s + 1)));
        // The last hook runs `box_left` for this slot, which checks the typed capcode; the second
        // clears `entry_rejected`.
        attach_entry_hooks(txtAddr_[i], {ctx_.background, [this] { ctx_.st.entry_rejected = false; }, {},
                                         [this, s] { box_left(s); }});
        Label2_[i] = make_label(panel_, indexed_name("Label2", s), QStringLiteral("Type"),
                                column_rect(CapcodeColumn::TypeLabel, s));
        lblAlert_[i] = make_label(panel_, indexed_name("lblAlert", s), QStringLiteral("Alert"),
                                  column_rect(CapcodeColumn::AlertLabel, s), QStringLiteral("Mail drop alert length."));
        // Slot 0 never gets a mail alert list, so `cboMailAlert_[0]` stays null and later code
        // skips it.
        if (s == 0) {
            // Capcode 1 is always personal and has no alert of its own.
            make_label(panel_, QStringLiteral("lblPersonal"), QStringLiteral("Personal"),
                       column_rect(CapcodeColumn::Type, 0).adjusted(4, 2, 0, 0));
            lblAlert_[i]->hide();
        } else {
            cboMailAlert_[i] = make_combo(panel_, indexed_name("cboMailAlert", s), alerts,
                                          column_rect(CapcodeColumn::Alert, s));
            ctx_.widgets->adopt(indexed_name("cboMailAlert", s).toStdString(), cboMailAlert_[i]);
            cboMailAlert_[i]->setAccessibleName(QStringLiteral("Cap #%1 Alert").arg(two_digits(s + 1)));
            ctx_.widgets->adopt(indexed_name("lblAlert", s).toStdString(), lblAlert_[i]);
        }
        if (s % 2 == 0) {
            const int p = s / 2;
            auto* len = make_combo(panel_, indexed_name("cboCapLen", p), lengths, column_rect(CapcodeColumn::Length, s));
            cboCapLen_[static_cast<std::size_t>(p)] = len;
            {
                // Index 0 is the short setting (`pair_long` reads index 1 as long), and it is set
                // with signals blocked so nothing already connected to the list reacts to the
                // start value.
                const QSignalBlocker block(len);
                len->setCurrentIndex(0);
            }
            // Only changes made after the build reach `pair_changed`.
            connect(len, &QComboBox::currentIndexChanged, this, [this, p] { pair_changed(p); });
        } else {
            const int p = s / 2;
            auto* sht = make_combo(panel_, indexed_name("cboCapSht", p), {QStringLiteral("Short")},
                                   column_rect(CapcodeColumn::Length, s));
            sht->setCurrentIndex(0);
            cboCapSht_[static_cast<std::size_t>(p)] = sht;
        }
    }

    optAuto1_ = make_check(auto_frame_, QStringLiteral("optAuto1"), QStringLiteral("1st Capcode Auto Increase"),
                           QRect(8, row_top(0) + 4, 260, check_height),
                           QStringLiteral("1st capcode always increments by one after writed."));
    // The toggle updates both the rule state and the program setting, so the next `sync_state`
    // reads back the same value.
    connect(optAuto1_, &QCheckBox::toggled, this, [this](bool on) {
        set_auto_increase(cs_, on);
        ctx_.st.program.auto_increase = on;
    });
    measure();
}

// A pair is long only when its selector shows the second entry; a missing selector counts as
// short.
bool CapcodePage::pair_long(int pair) const
{
    auto* c = cboCapLen_[static_cast<std::size_t>(pair)];
    return c && c->currentIndex() == 1;
}

LongPairs CapcodePage::long_pairs() const
{
    LongPairs pairs{};
    for (int p = 0; p < capcode_pairs; ++p)
        pairs[static_cast<std::size_t>(p)] = pair_long(p);
    return pairs;
}

// Every rule call begins here, so `cs_` reflects what is on screen and not an earlier result.
void CapcodePage::sync_state()
{
    for (int s = 0; s < capcode_slots; ++s)
        cs_.box[static_cast<std::size_t>(s)] = txtAddr_[static_cast<std::size_t>(s)]->text().toStdString();
    cs_.pair_long = long_pairs();
    cs_.capcode_in_gap = ctx_.st.capcode_in_gap;
    cs_.auto_increase = ctx_.st.program.auto_increase;
}

// Writes the rule's box texts back and hands the gap flag back to the shared state.
void CapcodePage::show_boxes()
{
    for (int s = 0; s < capcode_slots; ++s)
        txtAddr_[static_cast<std::size_t>(s)]->setText(QString::fromStdString(cs_.box[static_cast<std::size_t>(s)]));
    ctx_.st.capcode_in_gap = cs_.capcode_in_gap;
}

// The rows' own controls; the catalogue's controls in the rows follow the pair selectors
// by their own rules.
void CapcodePage::apply_rows(const CapcodeRowsView& view)
{
    // Signals are blocked, so setting the selector from the view does not run `pair_changed`
    // again.
    for (int p = 0; p < capcode_pairs; ++p) {
        const auto pi = static_cast<std::size_t>(p);
        auto* len = cboCapLen_[pi];
        const QSignalBlocker block(len);
        len->setCurrentIndex(view.pair_long[pi] ? 1 : 0);
        cboCapSht_[pi]->setVisible(view.short_box_visible[pi]);
    }
    for (int s = 0; s < capcode_slots; ++s) {
        const auto& row = view.rows[static_cast<std::size_t>(s)];
        const auto i = static_cast<std::size_t>(s);
        Label1_[i]->setVisible(row.visible);
        Label1_[i]->setToolTip(qs(row.tooltip));
        txtAddr_[i]->setVisible(row.visible);
        Label2_[i]->setVisible(row.visible);
    }
}

void CapcodePage::read_CapLen()
{
    sync_state();
    apply_rows(rt593::read_CapLen(ctx_.st.table, cs_));
}

void CapcodePage::read_dftaddr()
{
    sync_state();
    rt593::read_dftaddr(ctx_.st.table, cs_);
    show_boxes();
}

// The rows above the active count: their boxes disabled and their "En" unticked (the rule
// cleared the bit, the box's own change runs as the original program's did).
void CapcodePage::apply_frame(const FrameView& view)
{
    // Unticking "En" is done with signals live, so that box's own change handler runs.
    for (int s = 0; s < capcode_slots; ++s) {
        const auto i = static_cast<std::size_t>(s);
        const bool on = view.row_enabled[i];
        if (!on && rows_.en[i])
            rows_.en[i]->setChecked(false);
        for (QWidget* w : {static_cast<QWidget*>(Label1_[i]), static_cast<QWidget*>(txtAddr_[i]),
                           static_cast<QWidget*>(Label2_[i])})
            set_rule_enabled(w, on);
    }
    // Nothing is shown when no frame value label has been set.
    if (frame_value)
        frame_value->setText(QString::fromStdString(view.text));
}

void CapcodePage::set_frame()
{
    sync_state();
    apply_frame(rt593::set_frame(ctx_.st.table, cs_));
}

void CapcodePage::enable_shown(const FrameView& view)
{
    show_boxes();
    apply_frame(view);
}

void CapcodePage::box_left(int slot)
{
    auto* box = txtAddr_[static_cast<std::size_t>(slot)];
    sync_state();
    const CapcodeEntryResult r = capcode_entry(ctx_.st.table, cs_, slot, box->text().toStdString());
    // On refusal the page shows the rule's message and puts the focus back into the box after the
    // message.
    if (!r.outcome.ok()) {
        if (r.entry_rejected)
            ctx_.st.entry_rejected = true;
        // A number in the gap stays as typed; any other refusal shows the table again.
        if (!r.entry_rejected)
            show_boxes();
        ctx_.st.capcode_in_gap = cs_.capcode_in_gap;
        show_message(box->window(), QString::fromStdString(r.outcome.message), r.outcome.icon);
        refocus_later(box);
        return;
    }
    show_boxes();
    apply_frame(r.frame);
    // When the rule asks for it, the automatic capcode prompt is stored and the prompt pages are
    // refilled to show it.
    if (r.auto_cap_prompt) {
        store_auto_cap_prompt(ctx_.st.table, cs_, slot);
        if (ctx_.refills)
            ctx_.refills->refill_pages(refill_prompts);
    }
}

void CapcodePage::pair_changed(int pair)
{
    sync_state();
    const bool to_long = pair_long(pair);
    // The rule compares with what the selector showed before this change.
    cs_.pair_long[static_cast<std::size_t>(pair)] = !to_long;
    const CapcodeRowsView view = switch_pair_length(ctx_.st.table, cs_, pair, to_long, pair_copies);
    show_boxes();
    apply_rows(view);
    // Other pages show controls that depend on the pair lengths, so all of them are refilled.
    if (ctx_.refills)
        ctx_.refills->refill_all();
}

void CapcodePage::measure()
{
    // The first two labels start 24 pixels apart (y 4 and y 28); a zero or negative gap falls back
    // to the design pitch.
    pitch_ = Label1_[1]->y() - Label1_[0]->y();
    if (pitch_ <= 0)
        pitch_ = design_pitch;
    // The viewport height at measure time is what the scroll rule receives as the frame height.
    frame_height_ = viewport_->height();
}

void CapcodePage::resized()
{
    measure();
    ChkCapLen();
}

void CapcodePage::ChkCapLen()
{
    sync_state();
    const CapcodeLayout layout = rt593::ChkCapLen(ctx_.st.table, cs_);
    // The source prompt pitch shrinks with the row pitch: at pitch 24 it is 24 - 3.33 = 20.67,
    // rounded to 21.
    const int source_pitch = static_cast<int>(std::lround(pitch_ - source_pitch_shrink * pitch_ / design_pitch));
    auto move_top = [](QWidget* w, int top) {
        if (w)
            w->move(w->x(), top);
    };
    // Every row's control keeps its place relative to row 0's.
    auto follow = [&move_top](const auto& column, std::size_t i, int shift) {
        // Row 0 never moves and is the anchor; a row whose control or anchor is missing is
        // skipped.
        if (i > 0 && column[0] && column[i])
            move_top(column[i], column[0]->y() + shift);
    };
    QWidget* type0 = txtAddr_[0];  // row 0 has no type selector; the box shares its top
    for (int s = 0; s < capcode_slots; ++s) {
        const auto i = static_cast<std::size_t>(s);
        const CapcodeLayoutRow& row = layout.rows[i];
        if (row.visible) {
            Label1_[i]->setText(QString::fromStdString(row.label));
            if (rows_.source[i])
                rows_.source[i]->setText(QString::fromStdString(row.source_caption));
            if (rows_.music_caption[i])
                rows_.music_caption[i]->setText(QString::fromStdString(row.music_caption));
        }
        // A row's position counts in pitches below row 0: position 3 at pitch 24 puts it 72 pixels
        // lower.
        const int shift = pitch_ * row.position;
        follow(Label1_, i, shift);
        follow(txtAddr_, i, shift);
        follow(Label2_, i, shift);
        follow(lblAlert_, i, shift);
        if (s > 0) {
            move_top(cboMailAlert_[i], type0->y() + shift);
            move_top(rows_.type[i], type0->y() + shift);
        }
        follow(rows_.en, i, shift);
        follow(rows_.pri, i, shift);
        follow(rows_.manual, i, shift);
        // Even slots move their pair's length selector and odd slots the pair's "Short" box, both
        // aligned with row 0's box.
        if (s % 2 == 0)
            move_top(cboCapLen_[i / 2], type0->y() + shift);
        else
            move_top(cboCapSht_[i / 2], type0->y() + shift);
        follow(rows_.music_caption, i, shift);
        follow(rows_.music_type, i, shift);
        follow(rows_.melody, i, shift);
        follow(rows_.play, i, shift);
        follow(rows_.stop, i, shift);
        // Source prompts use their own, smaller pitch and row 0's source prompt as the anchor.
        if (s > 0) {
            const int source_shift = source_pitch * row.position;
            if (rows_.source[0])
                move_top(rows_.source[i], rows_.source[0]->y() + source_shift);
            if (rows_.source_box[0])
                move_top(rows_.source_box[i], rows_.source_box[0]->y() + source_shift);
        }
    }
    // Where a hidden second row lies under its first, the first row's controls stay in front.
    for (int s = 0; s < capcode_slots; ++s) {
        const auto i = static_cast<std::size_t>(s);
        for (QWidget* w : {static_cast<QWidget*>(rows_.type[i]), static_cast<QWidget*>(rows_.pri[i]),
                           static_cast<QWidget*>(rows_.manual[i]), static_cast<QWidget*>(rows_.source[i]),
                           static_cast<QWidget*>(rows_.source_box[i])}) {
            if (w)
                w->raise();
        }
    }
    for (int s = 0; s < capcode_slots; ++s) {
        const auto i = static_cast<std::size_t>(s);
        for (QWidget* w : {static_cast<QWidget*>(lblAlert_[i]), static_cast<QWidget*>(cboMailAlert_[i]),
                           static_cast<QWidget*>(rows_.music_type[i]), static_cast<QWidget*>(rows_.melody[i])}) {
            if (w)
                w->lower();
        }
    }

    // Example: pitch 24 becomes 360 twips, and the 330-pixel viewport becomes 4950 twips.
    const int visible_height = viewport_->height();
    // The scroll rule works in twips; the window lays out in pixels.
    const int tw = static_cast<int>(twips_per_pixel);
    const CapcodeScroll scroll =
        capcode_scroll(layout.visible_rows, pitch_ * tw, frame_height_ * tw, visible_height * tw);
    // Rounds back to pixels: 4950 twips gives 330.
    auto px = [](int twips) { return static_cast<int>(std::lround(twips / twips_per_pixel)); };
    // Whatever the rule returns, the panel stays tall enough to hold every visible row.
    panel_->resize(panel_->width(), std::max(px(scroll.panel_height), layout.visible_rows * pitch_ + first_row_top));
    VScroll1_->setMaximum(std::max(0, px(scroll.max) + first_row_top));
    VScroll1_->setSingleStep(std::max(1, px(scroll.small_change)));
    VScroll1_->setPageStep(std::max(1, px(scroll.large_change)));
    // Setting the maximum can clamp the bar's value, so the panel is placed again from the current
    // value.
    panel_->move(0, -VScroll1_->value());
}

// Installs the filter on the object and its whole existing subtree.
void CapcodePage::watch_wheel(QObject* o)
{
    o->installEventFilter(this);
    for (QObject* child : o->children())
        watch_wheel(child);
}

bool CapcodePage::eventFilter(QObject* watched, QEvent* event)
{
    // Children added later get the filter too, so the controls other code adds to the rows are
    // covered.
    if (event->type() == QEvent::ChildAdded) {
        if (QObject* child = static_cast<QChildEvent*>(event)->child())
            watch_wheel(child);
    } else if (event->type() == QEvent::FocusIn) {
        // Only controls inside the panel scroll into view; the panel itself does not.
        if (auto* w = qobject_cast<QWidget*>(watched); w && w != panel_ && panel_->isAncestorOf(w))
            reveal(*w);
    } else if (event->type() == QEvent::Wheel && VScroll1_) {
        // An open list's popup is a window of its own and scrolls its entries.
        const auto* w = qobject_cast<QWidget*>(watched);
        // Wheel turns over a popup window are left to it.
        if (!w || w->window() != viewport_->window())
            return false;
        // Whatever control is under the mouse: a list the rows scroll past keeps its entry.
        QCoreApplication::sendEvent(VScroll1_, event);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// Moving the focus to the panel during scrolling keeps a focused list from holding it, except
// during `reveal`, where the revealed control keeps the focus.
void CapcodePage::scrolled(int value)
{
    panel_->move(0, -value);
    if (!revealing_)
        panel_->setFocus(Qt::OtherFocusReason);
}

// A row reached with the keyboard scrolls into view, as one scrolled to by the bar would.
void CapcodePage::reveal(QWidget& w)
{
    // The rectangle is in panel coordinates, and the bar's value is how far the panel is moved up.
    // Example: value 0, viewport 330, a control at y 340 with height 22 has bottom 361, so the
    // view scrolls to 361 + 3 - 330 = 34.
    const QRect r(w.mapTo(panel_, QPoint(0, 0)), w.size());
    const int top = VScroll1_->value();
    const int height = viewport_->height();
    int wanted = top;
    if (r.top() < top)
        wanted = r.top() - 2;
    else if (r.bottom() >= top + height)
        wanted = r.bottom() + 3 - height;
    if (wanted == top)
        return;
    // The flag keeps `scrolled` from taking the focus away from the control being revealed.
    revealing_ = true;
    VScroll1_->setValue(std::clamp(wanted, VScroll1_->minimum(), VScroll1_->maximum()));
    revealing_ = false;
}

}  // namespace rt593::ui
