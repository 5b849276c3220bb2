#include "ui/tone_stream.h"

#include <cstring>
#include <utility>
#include <vector>

namespace rt593::ui {

ToneStream::ToneStream(std::unique_ptr<ToneSynth> synth, QObject* parent) : QIODevice(parent), synth_(std::move(synth))
{
    // Unbuffered: a read renders exactly what was asked for, nothing ahead of it.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 ToneStream::bytesAvailable() const
{
    // Always a second ahead: there is no end to wait for.
    return QIODevice::bytesAvailable() + static_cast<qint64>(synth_->rate()) * 2;
}

qint64 ToneStream::readData(char* data, qint64 max_size)
{
    const auto count = static_cast<std::size_t>(max_size / 2);
    std::vector<std::int16_t> samples(count);
    synth_->render(samples);
    if (on_samples)
        on_samples(samples);
    // The output's buffer need not be aligned for 16-bit values.
    std::memcpy(data, samples.data(), count * 2);
    return static_cast<qint64>(count * 2);
}

qint64 ToneStream::writeData(const char*, qint64) { return -1; }

}  // namespace rt593::ui
