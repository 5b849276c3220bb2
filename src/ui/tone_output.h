// Plays the melody preview: (frequency, duration) steps one after the other from a timer,
// so the window stays usable while a melody plays and Stop can end it at any step. The
// tones go to the default audio output when the program was built with Qt Multimedia and
// the machine has one; otherwise the steps run silently with the same timing.
#pragma once

#include "settings/music_players.h"

#include <QObject>
#include <QTimer>

#include <cstddef>
#include <functional>
#include <memory>

namespace rt593::ui {

class ToneOutput : public QObject {
    Q_OBJECT
public:
    explicit ToneOutput(QObject* parent = nullptr);
    ~ToneOutput() override;

    ToneOutput(const ToneOutput&) = delete;
    ToneOutput& operator=(const ToneOutput&) = delete;

    // Starts `pass` (again and again while `repeat`, until stop()). `finished` runs when a
    // pass that does not repeat has ended by itself. An empty pass plays nothing and
    // still counts as playing until stop().
    void play(ToneSteps pass, bool repeat, std::function<void()> finished = {});
    // Ends the current step at once.
    void stop();
    // The playing flag: set by play(), cleared by stop() and by a pass that ended.
    bool playing() const { return playing_; }

    // Every step as it starts (tests, diagnostics).
    std::function<void(const ToneStep&)> on_step;

    // Built with sound output.
    static bool has_sound();

private:
    void next();

    QTimer timer_;
    ToneSteps pass_;
    std::size_t pos_ = 0;
    bool repeat_ = false;
    bool playing_ = false;
    std::function<void()> finished_;
    struct Sound;
    std::unique_ptr<Sound> sound_;
};

}  // namespace rt593::ui
