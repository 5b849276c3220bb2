// Where the controls of the five pages sit: the frames of each page and the place of every
// bound control inside its frame (pixels, relative to the frame). The capcode rows and the
// frequency frame lay themselves out (capcode_page, frequency_page).
#pragma once

#include "table/window_pages.h"

#include <QHash>
#include <QRect>
#include <QString>

#include <array>

class QGroupBox;
class QWidget;

namespace rt593::ui {

// Frame captions as the window shows them.
inline constexpr const char* frame_frequency = frames::frequency.data();
inline constexpr const char* frame_capcodes = frames::capcodes.data();
inline constexpr const char* frame_auto_increase = frames::auto_increase.data();
inline constexpr const char* frame_alerts = frames::alerts.data();
inline constexpr const char* frame_menu = frames::menu.data();
inline constexpr const char* frame_manual_write = frames::manual_write.data();
inline constexpr const char* frame_status = frames::status.data();
inline constexpr const char* frame_prompts = frames::prompts.data();
inline constexpr const char* frame_source_prompts = frames::source_prompts.data();
inline constexpr const char* frame_music = frames::music.data();

// Row pitch of the check boxes and selectors inside a frame.
inline constexpr int frame_row_pitch = 21;
inline constexpr int frame_first_row = 20;
inline constexpr int check_height = 19;
inline constexpr int combo_height = 21;

constexpr int row_top(int row) { return frame_first_row + row * frame_row_pitch; }

struct ControlPlace {
    QString frame;         // caption of the frame, or "" for the page itself / the outside group
    int page = -1;         // 0..4; -1 for the outside group
    QRect geometry;        // relative to the frame (or page / outside group)
    QRect label_geometry;  // the label beside a selector; empty when it has none
};

class PageLayout {
public:
    // Creates the frames of every page (the frequency and capcode frames included).
    void build_frames(const std::array<QWidget*, 5>& pages);

    QWidget* frame(const QString& caption) const { return frames_.value(caption); }
    const QHash<QString, QWidget*>& frames() const { return frames_; }

    // The place of a control by its name ("chkCtl(37)", "cboRDC"); nullptr when the
    // layout has no place for it (it then goes into the outside group).
    const ControlPlace* place(const QString& name) const;
    // The next free place in the outside group (a grid right of the visible area).
    ControlPlace next_outside_place(bool with_label);

private:
    QHash<QString, QWidget*> frames_;
    int outside_count_ = 0;
};

}  // namespace rt593::ui
