#include "ui/tone_output.h"

#ifdef RT593_HAVE_MULTIMEDIA
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QByteArray>
#include <QMediaDevices>

#include <cmath>
#endif

#include <algorithm>
#include <utility>

namespace rt593::ui {

#ifdef RT593_HAVE_MULTIMEDIA
// A square wave, the closest thing to the PC speaker the pager's tones were made for.
struct ToneOutput::Sound {
    static constexpr int rate = 44100;
    static constexpr qint16 amplitude = 6000;

    std::unique_ptr<QAudioSink> sink;
    QBuffer buffer;
    bool tried = false;

    bool ready()
    {
        if (!tried) {
            tried = true;
            const QAudioDevice device = QMediaDevices::defaultAudioOutput();
            if (!device.isNull()) {
                QAudioFormat format;
                format.setSampleRate(rate);
                format.setChannelCount(1);
                format.setSampleFormat(QAudioFormat::Int16);
                if (device.isFormatSupported(format))
                    sink = std::make_unique<QAudioSink>(device, format);
            }
        }
        return sink != nullptr;
    }

    void tone(int hz, int ms)
    {
        silence();
        if (hz <= 0 || ms <= 0 || !ready())
            return;
        const int samples = rate * ms / 1000;
        QByteArray data(static_cast<qsizetype>(samples) * 2, Qt::Uninitialized);
        auto* out = reinterpret_cast<qint16*>(data.data());
        const double half_period = rate / (2.0 * hz);
        for (int i = 0; i < samples; ++i) {
            const bool high = static_cast<long>(std::floor(i / half_period)) % 2 == 0;
            out[i] = high ? amplitude : static_cast<qint16>(-amplitude);
        }
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        sink->start(&buffer);
    }

    void silence()
    {
        if (sink)
            sink->stop();
        buffer.close();
    }
};

bool ToneOutput::has_sound() { return true; }
#else
struct ToneOutput::Sound {
    void tone(int, int) {}
    void silence() {}
};

bool ToneOutput::has_sound() { return false; }
#endif

ToneOutput::ToneOutput(QObject* parent) : QObject(parent), sound_(std::make_unique<Sound>())
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &ToneOutput::next);
}

ToneOutput::~ToneOutput()
{
    timer_.stop();
    sound_->silence();
}

void ToneOutput::play(ToneSteps pass, bool repeat, std::function<void()> finished)
{
    stop();
    pass_ = std::move(pass);
    pos_ = 0;
    repeat_ = repeat;
    finished_ = std::move(finished);
    playing_ = true;
    if (!pass_.empty())
        next();
}

void ToneOutput::stop()
{
    playing_ = false;
    timer_.stop();
    sound_->silence();
}

void ToneOutput::next()
{
    if (!playing_)
        return;
    if (pos_ >= pass_.size()) {
        if (!repeat_) {
            stop();
            // Last: the callback may start another preview.
            if (auto done = std::exchange(finished_, {}))
                done();
            return;
        }
        pos_ = 0;
    }
    const ToneStep step = pass_[pos_++];
    if (on_step)
        on_step(step);
    if (step.hz > 0)
        sound_->tone(step.hz, step.ms);
    else
        sound_->silence();
    timer_.start(std::max(0, step.ms));
}

}  // namespace rt593::ui
