// The "Music &&Tone" page: a music type list, a user melody box and Preview/Stop buttons
// for every capcode and for the reminder (in its panel), and the three filter match
// sound rows of the hidden group.
#pragma once

#include "settings/music.h"
#include "ui/binding.h"

#include <QObject>

#include <array>

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace rt593::ui {

class ToneOutput;

class MusicPage : public QObject {
public:
    explicit MusicPage(PageContext ctx, QObject* parent = nullptr);

    void build();
    void attach(FeatureFills& fills, FeatureEffects& effects);

    // Every row's type from its type byte; the melody box shown for "User" only.
    void read_music();
    // Every melody box in the form "Multiple Tone" chooses.
    void read_UserMsc();
    // Melody boxes as wide as their 16 characters in their current font.
    void melody_resize();

    // The Preview and Stop buttons of row `row`.
    void preview(int row);
    void stop(int row);

    ToneOutput& output() { return *output_; }

private:
    QWidget* named(const QString& name) const;
    bool row_shown(int row) const;
    void show_row(int row);
    void type_chosen(int row, int position);
    bool melody_key_allowed(QKeyEvent* key);
    void melody_left(int row);
    void show_fixed_reminder_text();
    void build_row(int row, QWidget* parent, QRect label, QRect list, QRect box, QRect play, QRect halt);
    QTimer* timer1() const;

    PageContext ctx_;
    std::array<QLabel*, music_row_count> lblCapMsc_{};
    std::array<QComboBox*, music_row_count> cboMusicType_{};
    std::array<QLineEdit*, music_row_count> txtUser_{};
    std::array<QPushButton*, music_row_count> cmdMusic_{};
    std::array<QPushButton*, music_row_count> cmdStop_{};
    std::array<bool, music_row_count> melody_visible_{};
    QLineEdit* txtBeep_ = nullptr;
    ToneOutput* output_ = nullptr;
    bool timer1_was_active_ = false;
};

}  // namespace rt593::ui
