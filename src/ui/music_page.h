// The "Music &&Tone" page: for every capcode and for the reminder (in its panel) a caption,
// a music type list, a user melody box and Preview/Stop buttons; the three filter match
// sound rows of the hidden group. The type lists are the catalogue's controls; the page
// makes them in their rows and shows each row's melody box for "User". A line above the
// Preview buttons says when the preview cannot sound.
#pragma once

#include "settings/music.h"
#include "ui/page.h"
#include "ui/page_context.h"

#include <QObject>
#include <QRect>

#include <array>

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace rt593::ui {

class ToneOutput;

class MusicPage : public QObject, public Page {
public:
    explicit MusicPage(PageContext ctx, QObject* parent = nullptr);

    void build() override;
    // The rows' melody boxes shown for "User", and every melody in its form.
    void fill() override;
    int fill_step() const override;
    void refill(unsigned what) override;
    void resized() override { melody_resize(); }

    // Every row's melody box shown for "User" (rows whose type matches no entry keep theirs).
    void show_rows();
    // Every melody box in the form "Multiple Tone" chooses.
    void read_UserMsc();
    // Melody boxes as wide as their 16 characters in their current font.
    void melody_resize();

    // The Preview and Stop buttons of row `row`.
    void preview(int row);
    void stop(int row);

    ToneOutput& output() { return *output_; }
    // Why the preview is silent, shown above the Preview buttons; empty while it sounds.
    QLabel* sound_line() const { return lblSound_; }

    QLabel* caption(int row) const { return lblCapMsc_[static_cast<std::size_t>(row)]; }
    QComboBox* type_list(int row) const { return cboMusicType_[static_cast<std::size_t>(row)]; }
    QLineEdit* melody(int row) const { return txtUser_[static_cast<std::size_t>(row)]; }
    QPushButton* play_button(int row) const { return cmdMusic_[static_cast<std::size_t>(row)]; }
    QPushButton* stop_button(int row) const { return cmdStop_[static_cast<std::size_t>(row)]; }

private:
    void show_melody(int row);
    bool melody_key_allowed(QKeyEvent* key);
    void melody_left(int row);
    void build_row(int row, QWidget* parent, QRect label, QRect list, QRect box, QRect play, QRect halt);
    // The player has returned: the connection monitor runs again if the preview stopped it.
    void resume_timer1();

    PageContext ctx_;
    std::array<QLabel*, music_row_count> lblCapMsc_{};
    std::array<QComboBox*, music_row_count> cboMusicType_{};
    std::array<QLineEdit*, music_row_count> txtUser_{};
    std::array<QPushButton*, music_row_count> cmdMusic_{};
    std::array<QPushButton*, music_row_count> cmdStop_{};
    std::array<bool, music_row_count> melody_visible_{};
    QLineEdit* txtBeep_ = nullptr;
    QLabel* lblSound_ = nullptr;
    ToneOutput* output_ = nullptr;
    bool timer1_was_active_ = false;
};

}  // namespace rt593::ui
