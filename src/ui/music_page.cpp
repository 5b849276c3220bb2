/*
 * Builds and runs the music rows: each has a caption, a list of music types, a melody box, and
 * Preview and Stop buttons, placed in the music frame, the reminder panel or the hidden outside
 * group depending on the row. Every widget is registered with ctx_.widgets under its indexed name.
 * fill and refill read row visibility and melody texts from ctx_.st.table; melody keys are checked
 * as they are typed and the whole text when the box is left, then stored with User_Data. Preview
 * stops timer1, makes a box being edited store itself, disables every Preview button and plays
 * through ToneOutput; stop undoes this and restarts timer1 only if it had been running.
 */
#include "ui/music_page.h"

#include "settings/catalogue.h"
#include "settings/cp1252.h"
#include "settings/music_players.h"
#include "settings/music_switches.h"
#include "ui/accessible_names.h"
#include "ui/alerts_page.h"
#include "ui/control_widgets.h"
#include "ui/controls.h"
#include "ui/message_box.h"
#include "ui/page_layout.h"
#include "ui/tone_output.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTimer>

#include <utility>

namespace rt593::ui {

namespace {

// Columns of a row inside the music frame; the reminder panel sits 8 pixels in.
constexpr int label_x = 8;
// Each column starts a few pixels past the end of the one before: 8 + 150 + 4 = 162, 162 + 128 + 8
// = 298, 440 + 80 + 6 = 526.
constexpr int label_w = 150;
constexpr int list_x = 162;
constexpr int list_w = 128;
constexpr int box_x = 298;
constexpr int play_x = 440;
constexpr int play_w = 80;
constexpr int stop_x = 526;
constexpr int stop_w = 64;
// Row n of the frame starts at 64 + 24 × n; the sixteenth row, n = 15, starts at 424.
constexpr int first_row_top = 64;
constexpr int row_pitch = 24;
// Subtracted from every column, so that the reminder row in the panel lines up with the rows of
// the frame.
constexpr int panel_x = 8;
constexpr int panel_row_top = 28;
// One more than the 16 characters a melody box holds, and the frame around its text.
constexpr int melody_columns = 17;
constexpr int box_margins = 8;
constexpr int sound_x = 280;

// Measured in the given font, so the box scales with it: if a space is 4 pixels wide, 17 spaces
// plus the margins give 76 pixels.
int melody_box_width(const QFont& font)
{
    return QFontMetrics(font).horizontalAdvance(QString(melody_columns, QLatin1Char(' '))) + box_margins;
}

}  // namespace

MusicPage::MusicPage(PageContext ctx, QObject* parent)
    : QObject(parent), ctx_(std::move(ctx)), output_(new ToneOutput(this))
{
}

int MusicPage::fill_step() const { return fill_step::music_rows; }

// row indexes music_rows and every per-row array. The list holds only the first
// music_entry_count(row) type texts, each paired with its code from music_code, so a row can offer
// fewer types than another.
void MusicPage::build_row(int row, QWidget* parent, QRect label, QRect list, QRect box, QRect play, QRect halt)
{
    const auto r = static_cast<std::size_t>(row);
    const MusicRow& mr = music_rows()[r];
    lblCapMsc_[r] = make_label(parent, indexed_name("lblCapMsc", row), qs(mr.caption), label);
    QStringList entries;
    QList<int> codes;
    for (int p = 0; p < music_entry_count(row); ++p) {
        entries << qs(music_type_texts[static_cast<std::size_t>(p)]);
        codes << music_code(row, p);
    }
    auto* list_box = make_combo(parent, indexed_name("cboMusicType", row), entries, list,
                                std::span<const int>(codes.data(), codes.size()));
    cboMusicType_[r] = list_box;
    ctx_.widgets->adopt(indexed_name("cboMusicType", row).toStdString(), list_box);
    ctx_.widgets->adopt(indexed_name("lblCapMsc", row).toStdString(), lblCapMsc_[r]);

    auto* melody = make_entry(parent, indexed_name("txtUser", row), melody_slots, box);
    txtUser_[r] = melody;
    ctx_.widgets->adopt(indexed_name("txtUser", row).toStdString(), melody);
    // Each row's caption names the row ("Cap #01 Music Type:"); its list and box say which.
    const QString row_name = qs(mr.caption).remove(QLatin1Char(':')).simplified();
    list_box->setAccessibleName(row_name);
    melody->setAccessibleName(row_name + QStringLiteral(" melody"));
    // The filter refuses a key before it reaches the box; returning true lets it through.
    attach_box_filter(melody, {}, [this](QKeyEvent* key) { return melody_key_allowed(key); });
    // One hook clears entry_rejected and another runs melody_left when the box is left; preview
    // relies on both to learn whether storing the melody was refused.
    attach_entry_hooks(melody, {ctx_.background, [this] { ctx_.st.entry_rejected = false; }, {},
                                [this, row] { melody_left(row); }});

    auto* play_button = new QPushButton(QStringLiteral("Preview"), parent);
    play_button->setObjectName(indexed_name("cmdMusic", row));
    play_button->setFont(window_font());
    play_button->setGeometry(play);
    cmdMusic_[r] = play_button;
    ctx_.widgets->adopt(indexed_name("cmdMusic", row).toStdString(), play_button);
    connect(play_button, &QPushButton::clicked, this, [this, row] { preview(row); });

    auto* stop_button = new QPushButton(QStringLiteral("Stop"), parent);
    stop_button->setObjectName(indexed_name("cmdStop", row));
    stop_button->setFont(window_font());
    stop_button->setGeometry(halt);
    // Stop starts disabled; preview enables only its own row's Stop.
    stop_button->setEnabled(false);
    cmdStop_[r] = stop_button;
    ctx_.widgets->adopt(indexed_name("cmdStop", row).toStdString(), stop_button);
    connect(stop_button, &QPushButton::clicked, this, [this, row] { stop(row); });
}

void MusicPage::build()
{
    QWidget* frame = ctx_.layout ? ctx_.layout->frame(QString::fromLatin1(frame_music)) : nullptr;
    QWidget* panel = ctx_.layout ? ctx_.layout->frame(QStringLiteral("Picture7")) : nullptr;
    const int box_w = melody_box_width(window_font());
    // Both containers, where present, carry the property that marks them as holding rows.
    for (QWidget* rows : {frame, panel}) {
        if (rows)
            rows->setProperty(rows_panel_property, true);
    }
    // Rows below 16 go in the frame when it exists, reminder_row goes in the panel when it exists,
    // and every other row takes places from the hidden outside group.
    for (int row = 0; row < music_row_count; ++row) {
        if (row < 16 && frame) {
            const int top = first_row_top + row * row_pitch;
            build_row(row, frame, QRect(label_x, top + 2, label_w, check_height),
                      QRect(list_x, top, list_w, combo_height), QRect(box_x, top, box_w, combo_height),
                      QRect(play_x, top - 1, play_w, combo_height + 2), QRect(stop_x, top - 1, stop_w, combo_height + 2));
        } else if (row == reminder_row && panel) {
            const int top = panel_row_top;
            build_row(row, panel, QRect(label_x - panel_x, top + 2, label_w, check_height),
                      QRect(list_x - panel_x, top, list_w, combo_height),
                      QRect(box_x - panel_x, top, box_w, combo_height),
                      QRect(play_x - panel_x, top - 1, play_w, combo_height + 2),
                      QRect(stop_x - panel_x, top - 1, stop_w, combo_height + 2));
            // Stands in the list's place while "Reminder Select Tone" is unticked.
            txtBeep_ = make_entry(panel, QStringLiteral("txtBeep"), 4, QRect(list_x - panel_x, top, list_w, combo_height));
            txtBeep_->setText(qs(reminder_fixed_text));
            txtBeep_->setReadOnly(true);
            txtBeep_->setFocusPolicy(Qt::NoFocus);
            // Lowered beneath its siblings, so the list covers it wherever both are shown.
            txtBeep_->lower();
            ctx_.widgets->adopt("txtBeep", txtBeep_);
        } else {
            // The filter match sounds live in the hidden group with the filter words.
            const ControlPlace list = ctx_.layout->next_outside_place(true);
            const ControlPlace box = ctx_.layout->next_outside_place(false);
            const ControlPlace buttons = ctx_.layout->next_outside_place(false);
            const QRect b = buttons.geometry;
            // The box keeps its left edge and is set to box_w wide. A shared place 100 pixels wide
            // gives Preview 48 pixels at its left and Stop 50 pixels from x + 50.
            build_row(row, ctx_.outside, list.label_geometry, list.geometry, box.geometry.adjusted(0, 0, box_w - box.geometry.width(), 0),
                      QRect(b.x(), b.y(), b.width() / 2 - 2, b.height()),
                      QRect(b.x() + b.width() / 2, b.y(), b.width() / 2, b.height()));
        }
    }
    if (frame) {
        // Beside "Manual Write", above the Preview column.
        // From its row down to the first music row, wrapped: the whole notice is read at
        // the design width.
        lblSound_ = make_label(frame, QStringLiteral("lblSound"), QString(),
                               QRect(sound_x, row_top(1) - 2, frame->width() - sound_x - label_x,
                                     first_row_top - row_top(1)));
        lblSound_->setWordWrap(true);
        // Two lines of a smaller text fit beside "Manual Write".
        QFont notice = lblSound_->font();
        notice.setPointSizeF(7.0);
        lblSound_->setFont(notice);
        lblSound_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        QPalette pal = lblSound_->palette();
        pal.setColor(QPalette::WindowText, QColor(255, 0, 0));
        lblSound_->setPalette(pal);
        // The label's text follows every change that ToneOutput reports.
        connect(output_, &ToneOutput::trouble_changed, lblSound_, [this](const QString& text) {
            lblSound_->setText(text);
            // The whole line, where the label is too narrow for it.
            lblSound_->setToolTip(text);
        });
    }
    // Only the melody boxes are resized, to the width their current font needs.
    melody_resize();
}

void MusicPage::fill()
{
    show_rows();
    read_UserMsc();
}

// what is a set of bits; each bit refreshes one part, and both together do what fill does.
void MusicPage::refill(unsigned what)
{
    if (what & refill_music_rows)
        show_rows();
    if (what & refill_melodies)
        read_UserMsc();
}

// A box is shown only when its row is shown for the current long_pairs and its own melody flag is
// set.
void MusicPage::show_melody(int row)
{
    const auto r = static_cast<std::size_t>(row);
    if (txtUser_[r])
        txtUser_[r]->setVisible(music_row_shown(row, ctx_.long_pairs()) && melody_visible_[r]);
}

void MusicPage::show_rows()
{
    const auto views = rt593::read_music(ctx_.st.table);
    for (int row = 0; row < music_row_count; ++row) {
        const auto r = static_cast<std::size_t>(row);
        // A view without a melody flag leaves the flag from an earlier read as it was.
        if (views[r].melody_visible)
            melody_visible_[r] = *views[r].melody_visible;
        show_melody(row);
    }
}

void MusicPage::read_UserMsc()
{
    const auto texts = rt593::read_UserMsc(ctx_.st.table);
    // Rows without a box, those not built, are passed over.
    for (std::size_t r = 0; r < texts.size(); ++r) {
        if (txtUser_[r])
            txtUser_[r]->setText(QString::fromStdString(texts[r]));
    }
}

void MusicPage::melody_resize()
{
    for (QLineEdit* box : txtUser_) {
        if (box)
            box->resize(melody_box_width(box->font()), box->height());
    }
}

// Returns true to let the key into the box, false to drop it.
bool MusicPage::melody_key_allowed(QKeyEvent* key)
{
    const QString text = key->text();
    // Keys without text move the cursor or edit; control characters (Backspace) edit.
    if (text.isEmpty() || text.at(0).unicode() < 32)
        return true;
    // Text that fails to convert, or converts to nothing, is dropped; only the first code point is
    // checked.
    const auto u = utf8_to_u32(text.toStdString());
    if (!u || u->empty())
        return false;
    const Outcome o = melody_key(u->front(), multiple_tone(ctx_.st.table));
    if (o.ok())
        return true;
    // The message belongs to the background's window, or to no window when there is no background.
    show_message(ctx_.background ? ctx_.background->window() : nullptr, QString::fromStdString(o.message), o.icon);
    return false;
}

void MusicPage::melody_left(int row)
{
    QLineEdit* box = txtUser_[static_cast<std::size_t>(row)];
    const std::string text = box->text().toStdString();
    // An empty box is not stored; every box gets back the text the table holds.
    if (text.empty()) {
        read_UserMsc();
        return;
    }
    // A pasted text has not met the key check.
    const bool multiple = multiple_tone(ctx_.st.table);
    const Outcome check = check_melody_text(text, multiple);
    if (!check.ok()) {
        show_message(box->window(), QString::fromStdString(check.message), check.icon);
        // The flag tells preview that storing failed; focus goes back to the box afterwards.
        ctx_.st.entry_rejected = true;
        refocus_later(box);
        return;
    }
    // The box then shows what was stored, which may differ from what was typed.
    const MelodyStore stored = User_Data(ctx_.st.table, row, text);
    box->setText(QString::fromStdString(stored.text));
}

void MusicPage::preview(int row)
{
    const auto r = static_cast<std::size_t>(row);
    if (row < 0 || row >= music_row_count || !cmdMusic_[r])
        return;
    QTimer* t1 = ctx_.timer1;
    // Recorded so that resume_timer1 restarts the timer only if it was running here.
    timer1_was_active_ = t1 && t1->isActive();
    if (t1)
        t1->stop();
    // Leaving a melody box being edited stores it first.
    ctx_.st.entry_rejected = false;
    // Moving focus away makes a melody box being edited run melody_left, which sets entry_rejected
    // on a refusal; hence the flag is cleared just before and read just after.
    if (ctx_.background)
        ctx_.background->setFocus(Qt::OtherFocusReason);
    if (ctx_.st.entry_rejected) {
        resume_timer1();
        return;
    }
    // Every Preview button is disabled, so only one row plays at a time until stop runs.
    for (QPushButton* b : cmdMusic_) {
        if (b)
            b->setEnabled(false);
    }
    cmdStop_[r]->setEnabled(true);
    const Preview p = rt593::preview(cboMusicType_[r]->currentIndex(), multiple_tone(ctx_.st.table),
                                     txtUser_[r]->text().toStdString());
    const bool sounds = !p.pass.empty();
    // When the player ends by itself, the callback runs stop(row) as if Stop were pressed;
    // otherwise only the Stop button ends it.
    output_->play(p.pass, p.repeats, p.stops_by_itself ? std::function<void()>([this, row] { stop(row); })
                                                       : std::function<void()>());
    // "Vibration" and "Flash Only" play nothing: their player returns at once, while the
    // buttons wait for Stop.
    if (!sounds)
        resume_timer1();
}

void MusicPage::resume_timer1()
{
    // exchange clears the flag, so a second call, say from Stop after a silent preview, does not
    // start the timer again.
    if (std::exchange(timer1_was_active_, false)) {
        if (QTimer* t1 = ctx_.timer1)
            t1->start();
    }
}

void MusicPage::stop(int row)
{
    const auto r = static_cast<std::size_t>(row);
    // Out-of-range rows and rows without a Stop button are ignored.
    if (row < 0 || row >= music_row_count || !cmdStop_[r])
        return;
    for (QPushButton* b : cmdMusic_) {
        if (b)
            b->setEnabled(true);
    }
    cmdStop_[r]->setEnabled(false);
    output_->stop();
    resume_timer1();
}

}  // namespace rt593::ui
