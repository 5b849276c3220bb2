// The samples of one preview as a device an audio output pulls from: it never runs dry
// (after a pass that does not repeat it gives silence), so the output never stops or
// starves on its own; the preview decides when the stream ends.
#pragma once

#include "audio/tone_synth.h"

#include <QIODevice>

#include <functional>
#include <memory>
#include <span>

namespace rt593::ui {

class ToneStream : public QIODevice {
public:
    explicit ToneStream(std::unique_ptr<ToneSynth> synth, QObject* parent = nullptr);

    ToneSynth& synth() { return *synth_; }
    const ToneSynth& synth() const { return *synth_; }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

    // Every sample as it is handed out (tests, diagnostics).
    std::function<void(std::span<const std::int16_t>)> on_samples;

protected:
    qint64 readData(char* data, qint64 max_size) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    std::unique_ptr<ToneSynth> synth_;
};

}  // namespace rt593::ui
