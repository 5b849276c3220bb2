// The sixteen capcode rows of the "Capcode Address" frame: number boxes, pair length
// selectors, the unbound row controls, the scrolling inner panel and "1st Capcode Auto
// Increase". The bound boxes of each row (En, Pri, Manual, type) are created by the
// binding into row_parent() at column_rect() and found again by name.
#pragma once

#include "settings/capcodes.h"
#include "ui/app_state.h"

#include <QObject>
#include <QRect>
#include <QString>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QScrollBar;
class QWidget;

namespace rt593::ui {

enum class CapcodeColumn { Label, Box, Length, En, Pri, Manual, TypeLabel, Type, AlertLabel, Alert };

class CapcodePage : public QObject {
public:
    CapcodePage(AppState& state, QWidget* frame, QWidget* auto_frame, QWidget* background);

    // Creates the panel, the scroll bar and every unbound control of the rows.
    void build();
    QWidget* row_parent() const { return panel_; }
    // Design place of a control of row `slot` in the inner panel.
    static QRect column_rect(CapcodeColumn column, int slot);

    // Finds any control of the window by objectName (the bound boxes, the source prompt
    // and music rows that follow the capcode rows).
    std::function<QWidget*(const QString&)> lookup;
    // Refills every control (init_ctl), after a pair changed its length.
    std::function<void()> refill;
    // Copies onto the second slot of a pair set to Long that other pages own.
    PairCopyHooks pair_copies = window_pair_copies();
    // After an accepted entry while the source prompt mode is "Auto Cap." stored the
    // capcode prompt: the source prompt page shows it.
    std::function<void(int slot)> capcode_prompt;
    // The "Frame:" value label (on the synthesizer line).
    QLabel* frame_value = nullptr;

    void read_CapLen();
    void ChkCapLen();
    void read_dftaddr();
    void set_frame();
    void read_MailAlert();
    void measure();

    bool pair_long(int pair) const;
    CapcodeState& capcodes() { return cs_; }
    // Box texts and pair selectors copied into the capcode state before a rule runs.
    void sync_state();
    // An "En" box's rule ran on the capcode state: the boxes and the frame show its result.
    void enable_shown(const FrameView& view);

    // Row visibility of the alert label and selector of slot 1..15.
    void show_alert(int slot, bool shown);
    void show_alerts(const std::array<bool, capcode_slots>& shown);
    QCheckBox* chkMailAlert() const { return chkMailAlert_; }

    int row_pitch() const { return pitch_; }

private:
    void apply_rows(const CapcodeRowsView& view);
    void apply_frame(const FrameView& view);
    void show_boxes();
    void box_left(int slot);
    void pair_changed(int pair);
    void mail_alert_changed(int slot);
    void master_switch_changed();
    void scrolled(int value);
    QWidget* named(const QString& name) const;

    AppState& st_;
    CapcodeState cs_;
    QWidget* frame_;
    QWidget* auto_frame_;
    QWidget* background_;
    QWidget* viewport_ = nullptr;
    QWidget* panel_ = nullptr;
    QScrollBar* VScroll1_ = nullptr;
    QCheckBox* chkMailAlert_ = nullptr;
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
