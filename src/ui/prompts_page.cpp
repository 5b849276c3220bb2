/*
 * Builds the line edits of the prompt table and keeps them in boxes_, keyed by prompt index, so
 * reading, resizing and storing all go through that one map and do nothing before build() has run.
 * Main prompts go down two columns of the "Prompts Edit" page, the logo box goes into the prompts
 * frame and the source boxes into the source frame. Focusing a box makes it current_, which is the
 * box the alignment buttons act on. Leaving a box or aligning it stores the text in the table, and
 * shown() then either reports the refusal or refills every box from the table.
 */
#include "ui/prompts_page.h"

#include "settings/catalogue.h"
#include "settings/prompts_settings.h"
#include "ui/alerts_page.h"
#include "ui/control_widgets.h"
#include "ui/controls.h"
#include "ui/message_box.h"
#include "ui/page_layout.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace rt593::ui {

namespace {

// Index into ctx_.pages of the "Prompts Edit" page.
constexpr int page_prompts_edit = 2;
constexpr int page_source = 3;

// "Prompts Edit": two columns of caption and box.
constexpr int edit_top = 12;
// Vertical distance between rows; with edit_top, slot 23 is row 3 of the second column, so its top
// is 12 + 3 * 25 = 87.
constexpr int edit_pitch = 25;
constexpr int edit_rows = 20;
constexpr int edit_label_w = 146;
// Left x of each column; slots past the second column are still placed in the right one.
constexpr std::array<int, 2> edit_column_x = {8, 352};
constexpr int edit_box_gap = 2;

// Characters each kind of box is made wide enough for, one more than it holds.
constexpr int plain_columns = 21;
constexpr int icon_columns = 19;
constexpr int source_columns = 22;
// A line edit's frame and inner margins beside its text.
constexpr int box_margins = 8;

// Paired by position with the captions given to align_buttons: button i gets tip i and aligns as
// kind i.
constexpr std::array<const char*, 3> align_tips = {"Align Left", "Align Center", "Align Right"};
constexpr std::array<Align, 3> align_kinds = {Align::Left, Align::Center, Align::Right};

// Given to the captions of prompts whose index is 68 or more.
const QString small_font_tip = QStringLiteral(" Small Font ( Less than 19 characters ) ");

// Source boxes are one column wider than plain ones, except the group source box, which is sized
// like a plain prompt; icon prompts are narrower.
int columns_for(const PromptBox& b)
{
    if (b.kind == PromptKind::Source)
        return b.index == group_source_box ? plain_columns : source_columns;
    return b.kind == PromptKind::Icon ? icon_columns : plain_columns;
}

// Width of that many spaces in the font plus the frame margins; if a space is 4 px, 21 columns
// give 84 + 8 = 92 px.
int text_width(const QFont& font, int columns)
{
    return QFontMetrics(font).horizontalAdvance(QString(columns, QLatin1Char(' '))) + box_margins;
}

}  // namespace

PromptsPage::PromptsPage(PageContext ctx, QObject* parent) : QObject(parent), ctx_(std::move(ctx)) {}

int PromptsPage::fill_step() const { return fill_step::prompts; }

// `what` is a set of bits, so one call can reread the prompts and reapply the logo font.
void PromptsPage::refill(unsigned what)
{
    if (what & refill_prompts)
        read_prompt();
    if (what & refill_logo)
        apply_logo_font();
}

// Makes three buttons named array(0..2), each `pitch` pixels right of the one before; `logo` makes
// a click act on the logo box, whatever box had the focus.
void PromptsPage::align_buttons(QWidget* parent, const QString& array, const std::array<const char*, 3>& captions,
                                QRect first, int pitch, bool logo)
{
    for (int i = 0; i < 3; ++i) {
        const auto ii = static_cast<std::size_t>(i);
        auto* b = new QPushButton(QString::fromLatin1(captions[ii]), parent);
        b->setObjectName(indexed_name(array.toStdString(), i));
        b->setFont(window_font());
        b->setGeometry(first.translated(i * pitch, 0));
        b->setToolTip(QString::fromLatin1(align_tips[ii]));
        connect(b, &QPushButton::clicked, this, [this, how = align_kinds[ii], logo] { align(how, logo); });
    }
}

void PromptsPage::build()
{
    // A missing layout leaves both frames null: the logo then goes on ctx_.outside, and neither
    // the source boxes nor their buttons are made.
    QWidget* edit = ctx_.pages[page_prompts_edit];
    QWidget* prompts_frame = ctx_.layout ? ctx_.layout->frame(QString::fromLatin1(frame_prompts)) : nullptr;
    QWidget* source_frame = ctx_.layout ? ctx_.layout->frame(QString::fromLatin1(frame_source_prompts)) : nullptr;

    // Main prompts, in index order down the two columns; the hidden box takes no row.
    int slot = 0;
    for (const PromptBox& b : prompt_boxes()) {
        if (b.kind == PromptKind::Source)
            continue;
        QWidget* parent = edit;
        QRect label_geometry;
        QRect box_geometry;
        const int width_px = text_width(window_font(), columns_for(b));
        if (b.index == logo_box) {
            parent = prompts_frame ? prompts_frame : ctx_.outside;
            label_geometry = QRect(8, row_top(0) + 2, 110, check_height);
            box_geometry = QRect(120, row_top(0) - 1, width_px, combo_height);
        } else {
            // A hidden box takes the position of the previous slot (or slot 0) and does not
            // advance `slot`, so the boxes after it close up.
            const int s = b.hidden ? std::max(0, slot - 1) : slot;
            const int column = s / edit_rows;
            const int top = edit_top + (s % edit_rows) * edit_pitch;
            const int x = edit_column_x[static_cast<std::size_t>(std::min(column, 1))];
            label_geometry = QRect(x, top + 2, edit_label_w, check_height);
            box_geometry = QRect(x + edit_label_w + edit_box_gap, top, width_px, combo_height);
            if (!b.hidden)
                ++slot;
        }
        // With no page to put it on, the box is not made and never enters boxes_, so reading and
        // storing skip that index.
        if (!parent)
            continue;
        auto* label = make_label(parent, indexed_name("lblPrompt", b.index), qs(b.caption), label_geometry);
        if (b.index >= 68)
            label->setToolTip(small_font_tip);
        auto* box = make_entry(parent, indexed_name("txtPrompt", b.index), b.width, box_geometry);
        // The tag holds the table address as "&H" plus uppercase hex and ",0"; address 0x1a2 gives
        // "&H1A2,0".
        set_tag(box, QStringLiteral("&H") + QString::number(b.address, 16).toUpper() + QStringLiteral(",0"));
        if (b.hidden) {
            label->setVisible(false);
            box->setVisible(false);
        }
        boxes_.insert(b.index, box);
    }

    // Source prompt boxes, beside their switches; the switches decide when they are usable.
    if (source_frame) {
        // Rows are counted from the first source box; the 190 px width is replaced by
        // prompt_resize at the end of build.
        for (int i = first_source_box; i <= group_source_box; ++i) {
            const PromptBox* b = find_prompt_box(i);
            auto* box = make_entry(source_frame, indexed_name("txtPrompt", i), b->width,
                                   QRect(124, row_top(i - first_source_box) - 1, 190, combo_height));
            set_tag(box, QStringLiteral("&H") + QString::number(b->address, 16).toUpper() + QStringLiteral(",0"));
            if (b->hidden)
                box->setVisible(false);
            // Only the source boxes are handed to the widget registry, under the same name as
            // their object name.
            ctx_.widgets->adopt(indexed_name("txtPrompt", i).toStdString(), box);
            boxes_.insert(i, box);
        }
    }

    // Every box, whatever its parent, records itself as current_ on focus; its hooks get the
    // background, a callback that clears the refused-text flag, and box_left for this index.
    for (auto it = boxes_.constBegin(); it != boxes_.constEnd(); ++it) {
        const int index = it.key();
        attach_box_filter(it.value(), [this, index] { current_ = index; });
        attach_entry_hooks(it.value(), {ctx_.background, [this] { ctx_.st.entry_rejected = false; }, {},
                                        [this, index] { box_left(index); }});
    }

    // The logo's own alignment buttons (the language and the logo font stand beside them).
    if (prompts_frame) {
        align_buttons(prompts_frame, QStringLiteral("cmdLogoAlign"), {"L", "C", "R"},
                      QRect(120, row_top(1) + 1, 26, combo_height), 30, true);
    }
    if (edit) {
        const int x = edit_column_x[1];
        // These buttons sit on the last row of the right column, 100 px apart: top 12 + 19 * 25 -
        // 2 = 485.
        align_buttons(edit, QStringLiteral("cmdAlign"), {"Left", "Center", "Right"},
                      QRect(x, edit_top + (edit_rows - 1) * edit_pitch - 2, 90, combo_height + 4), 100, false);
    }
    if (source_frame) {
        align_buttons(source_frame, QStringLiteral("cmdSourceAlign"), {"Left", "Center", "Right"},
                      QRect(372, row_top(4), 90, combo_height + 4), 100, false);
    }
    // Sets the final widths from the fonts, so the widths given above only matter until here.
    prompt_resize();
}

void PromptsPage::set_box_text(QLineEdit* box, const QString& text, int width)
{
    // The width limits typing only: a longer stored text (the logo after a font change)
    // is shown whole and kept.
    box->setMaxLength(std::max(width, static_cast<int>(text.size())));
    // Example: width 16 with a stored 20-character text gives a maximum length of 20, so the box
    // never cuts a stored text.
    box->setText(text);
}

void PromptsPage::read_prompt()
{
    const PagerTable& t = ctx_.st.table;
    // The qualified call reaches the table-reading function, not this member; indices with no box
    // are skipped.
    for (const PromptText& p : rt593::read_prompt(t)) {
        if (QLineEdit* b = boxes_.value(p.index))
            set_box_text(b, QString::fromStdString(p.text), prompt_width(t, p.index));
    }
}

void PromptsPage::apply_logo_font()
{
    QLineEdit* logo = boxes_.value(logo_box);
    if (!logo)
        return;
    const PagerTable& t = ctx_.st.table;
    const int width = logo_width(t);
    QFont f = logo->font();
    // Bold only for the first logo font width; the box is made one column wider than the logo
    // holds, as the other boxes are.
    f.setBold(width == logo_font_widths[0]);
    logo->setFont(f);
    logo->setMaxLength(std::max(width, static_cast<int>(logo->text().size())));
    logo->resize(text_width(f, width + 1), logo->height());
}

void PromptsPage::prompt_resize()
{
    apply_logo_font();
    for (auto it = boxes_.constBegin(); it != boxes_.constEnd(); ++it) {
        // The logo's width depends on the logo font, which apply_logo_font has just set; sizing it
        // by columns_for would undo that.
        if (it.key() == logo_box)
            continue;
        const PromptBox* b = find_prompt_box(it.key());
        if (!b)
            continue;
        QLineEdit* box = it.value();
        box->resize(text_width(box->font(), columns_for(*b)), box->height());
    }
}

void PromptsPage::box_left(int index)
{
    QLineEdit* b = boxes_.value(index);
    if (!b)
        return;
    // The stored result decides, in shown(), whether the box keeps the focus.
    shown(b, store_prompt_box(ctx_.st.table, index, b->text().toStdString(), ctx_.long_pairs()));
}

void PromptsPage::shown(QLineEdit* b, const Outcome& o)
{
    if (!o.ok()) {
        show_message(b->window(), QString::fromStdString(o.message), o.icon);
        // The flag makes align() ignore the button whose click took the focus from this box.
        ctx_.st.entry_rejected = true;
        refocus_later(b);
        return;
    }
    // Rereading every box shows the text as the table holds it, which may differ from what was
    // typed.
    read_prompt();
}

void PromptsPage::align(Align how, bool logo)
{
    // The box the button took the focus from refused its text and has the focus back.
    if (ctx_.st.entry_rejected)
        return;
    if (logo)
        current_ = logo_box;
    // current_ starts at 0; if no box has that index, or no box has had the focus, nothing
    // happens.
    QLineEdit* b = boxes_.value(current_);
    if (!b)
        return;
    shown(b, align_prompt(ctx_.st.table, current_, b->text().toStdString(), how, ctx_.long_pairs()));
}

}  // namespace rt593::ui
