// Plays the melody preview: one audio stream for the whole preview, fed on demand from the
// synthesiser, so that steps follow each other on the sample and none waits for the
// device. The window stays usable; Stop ends the sound at once. Where no sound output can
// be had, or it goes away, a clock takes the same samples at the same pace, so the preview
// keeps its timing silently and trouble() says why.
#pragma once

#include "settings/music_players.h"
#include "ui/tone_sink.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <span>

namespace rt593::ui {

class ToneStream;

class ToneOutput : public QObject {
    Q_OBJECT
public:
    explicit ToneOutput(QObject* parent = nullptr);
    ~ToneOutput() override;

    ToneOutput(const ToneOutput&) = delete;
    ToneOutput& operator=(const ToneOutput&) = delete;

    // Starts `pass` (again and again while `repeat`, until stop()). A pass that does not
    // repeat ends by itself once its last sample has been played, and then `finished`
    // runs. An empty pass plays nothing and still counts as playing until stop().
    void play(ToneSteps pass, bool repeat, std::function<void()> finished = {});
    // Ends the sound at once.
    void stop();
    // The playing flag: set by play(), cleared by stop() and by a pass that ended.
    bool playing() const { return playing_; }
    // Empty while the preview sounds; otherwise one line that says why it does not.
    const QString& trouble() const { return trouble_; }

    // Each step and every sample as the stream hands them to the output (tests, diagnostics).
    std::function<void(const ToneStep&)> on_step;
    std::function<void(std::span<const std::int16_t>)> on_samples;

signals:
    void trouble_changed(const QString& text);

private:
    void tick();
    void go_silent(const QString& why);
    void finish();
    void set_trouble(const QString& text);

    ToneSink sink_;
    ToneStream* stream_ = nullptr;
    bool sounding_ = false;  // the sink plays this preview; otherwise the clock paces it
    QTimer watch_;
    QElapsedTimer clock_;
    std::int64_t silent_from_ = 0;  // the stream's position when the clock took over
    bool playing_ = false;
    std::function<void()> finished_;
    QString trouble_;
};

}  // namespace rt593::ui
