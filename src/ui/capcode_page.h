// The sixteen capcode rows of the "Capcode Address" frame: number boxes, pair length
// selectors, the row labels, the scrolling inner panel, the mail alert column and "1st
// Capcode Auto Increase". The rows' bound boxes and lists (En, Pri, Manual, type) are the
// catalogue's; the binding makes them into row_parent() at column_rect() and hands them in
// (follow), with the source prompt and music rows that move with the capcode rows.
#pragma once

#include "settings/capcodes.h"
#include "ui/page.h"
#include "ui/page_context.h"

#include <QObject>
#include <QRect>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QWidget;

namespace rt593::ui {

enum class CapcodeColumn { Label, Box, Length, En, Pri, Manual, TypeLabel, Type, AlertLabel, Alert };

// The controls of other pages that stand in a capcode row and move with it.
struct FollowingRows {
    std::array<QCheckBox*, capcode_slots> en{};
    std::array<QCheckBox*, capcode_slots> pri{};
    std::array<QCheckBox*, capcode_slots> manual{};
    std::array<QComboBox*, capcode_slots> type{};
    std::array<QCheckBox*, capcode_slots> source{};
    std::array<QLineEdit*, capcode_slots> source_box{};
    std::array<QLabel*, capcode_slots> music_caption{};
    std::array<QComboBox*, capcode_slots> music_type{};
    std::array<QLineEdit*, capcode_slots> melody{};
    std::array<QPushButton*, capcode_slots> play{};
    std::array<QPushButton*, capcode_slots> stop{};
};

class CapcodePage : public QObject, public Page, public PairSelectors {
public:
    CapcodePage(PageContext ctx, QWidget* frame, QWidget* auto_frame);

    // Creates the panel, the scroll bar and the rows' own controls.
    void build() override;
    // The frame: the capcode boxes and numbers were shown at the start of the fill.
    void fill() override { set_frame(); }
    int fill_step() const override;
    void resized() override;

    QWidget* row_parent() const { return panel_; }
    // Design place of a control of row `slot` in the inner panel.
    static QRect column_rect(CapcodeColumn column, int slot);
    // The controls of other pages in the rows, once they exist.
    void follow(const FollowingRows& rows) { rows_ = rows; }

    // Copies onto the second slot of a pair set to Long that other pages own.
    PairCopyHooks pair_copies = window_pair_copies();
    // The "Frame:" value label (on the synthesizer line).
    QLabel* frame_value = nullptr;

    void read_CapLen();
    void ChkCapLen();
    void read_dftaddr();
    void set_frame();
    void measure();

    bool pair_long(int pair) const;
    LongPairs long_pairs() const override;
    CapcodeState& capcodes() { return cs_; }
    // Box texts and pair selectors copied into the capcode state before a rule runs.
    void sync_state();
    // An "En" box's rule ran on the capcode state: the boxes and the frame show its result.
    void enable_shown(const FrameView& view);

    int row_pitch() const { return pitch_; }

protected:
    // The mouse wheel anywhere over the rows scrolls them as over the scroll bar.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch_wheel(QObject* o);
    void apply_rows(const CapcodeRowsView& view);
    void apply_frame(const FrameView& view);
    void show_boxes();
    void box_left(int slot);
    void pair_changed(int pair);
    void scrolled(int value);
    void reveal(QWidget& w);

    PageContext ctx_;
    CapcodeState cs_;
    FollowingRows rows_;
    QWidget* frame_;
    QWidget* auto_frame_;
    QWidget* viewport_ = nullptr;
    QWidget* panel_ = nullptr;
    QScrollBar* VScroll1_ = nullptr;
    bool revealing_ = false;
    QCheckBox* optAuto1_ = nullptr;
    std::array<QLabel*, capcode_slots> Label1_{};
    std::array<QLineEdit*, capcode_slots> txtAddr_{};
    std::array<QLabel*, capcode_slots> Label2_{};
    std::array<QLabel*, capcode_slots> lblAlert_{};
    std::array<QComboBox*, capcode_slots> cboMailAlert_{};
    std::array<QComboBox*, capcode_pairs> cboCapLen_{};
    std::array<QComboBox*, capcode_pairs> cboCapSht_{};
    int pitch_ = 24;
    int frame_height_ = 0;
};

}  // namespace rt593::ui
