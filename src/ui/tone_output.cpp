#include "ui/tone_output.h"

#include "audio/tone_synth.h"
#include "ui/tone_stream.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace rt593::ui {

namespace {

// How often the preview looks at the stream: the end steps of a preview that ends by
// itself follow its last sound within this.
constexpr int watch_ms = 10;
// A device that has not played a preview this long after its end is not playing at all.
constexpr qint64 stall_ms = 2000;

}  // namespace

ToneOutput::ToneOutput(QObject* parent) : QObject(parent)
{
    watch_.setInterval(watch_ms);
    watch_.setTimerType(Qt::PreciseTimer);
    connect(&watch_, &QTimer::timeout, this, &ToneOutput::tick);
    connect(&sink_, &ToneSink::lost, this, &ToneOutput::go_silent);
}

ToneOutput::~ToneOutput()
{
    watch_.stop();
    sink_.close();
}

void ToneOutput::set_trouble(const QString& text)
{
    if (text == trouble_)
        return;
    trouble_ = text;
    emit trouble_changed(trouble_);
}

void ToneOutput::play(ToneSteps pass, bool repeat, std::function<void()> finished)
{
    stop();
    playing_ = true;
    finished_ = std::move(finished);
    if (pass.empty())
        return;
    auto synth = std::make_unique<ToneSynth>(std::move(pass), repeat);
    synth->on_step = [this](const ToneStep& s) {
        if (on_step)
            on_step(s);
    };
    stream_ = new ToneStream(std::move(synth), this);
    stream_->on_samples = [this](std::span<const std::int16_t> s) {
        if (on_samples)
            on_samples(s);
    };
    clock_.start();
    silent_from_ = 0;
    const QString why = sink_.open(stream_, stream_->synth().rate());
    sounding_ = why.isEmpty();
    set_trouble(why);
    watch_.start();
}

void ToneOutput::stop()
{
    playing_ = false;
    watch_.stop();
    sink_.close();
    sounding_ = false;
    if (stream_) {
        // The output it fed may still hold it until the event loop runs again.
        stream_->deleteLater();
        stream_ = nullptr;
    }
}

void ToneOutput::go_silent(const QString& why)
{
    sink_.close();
    sounding_ = false;
    if (stream_) {
        silent_from_ = stream_->synth().position();
        clock_.restart();
    }
    set_trouble(why);
}

void ToneOutput::finish()
{
    auto done = std::exchange(finished_, {});
    stop();
    // Last: the callback may start another preview.
    if (done)
        done();
}

void ToneOutput::tick()
{
    if (!stream_)
        return;
    const ToneSynth& synth = stream_->synth();
    std::int64_t heard = 0;
    if (sounding_) {
        heard = sink_.played();
    } else {
        // Taken at the pace a device would take them.
        const std::int64_t due = silent_from_ + clock_.nsecsElapsed() / 1000 * synth.rate() / 1000000;
        std::int64_t missing = due - synth.position();
        QByteArray scratch;
        while (missing > 0) {
            const std::int64_t n = std::min<std::int64_t>(missing, synth.rate());
            scratch.resize(static_cast<qsizetype>(n * 2));
            stream_->read(scratch.data(), scratch.size());
            missing -= n;
        }
        heard = synth.position();
    }
    const auto end = synth.end();
    if (!end)
        return;
    if (heard >= *end) {
        finish();
    } else if (sounding_ && clock_.elapsed() > *end * 1000 / synth.rate() + stall_ms) {
        set_trouble(QStringLiteral("The sound output stopped playing: the preview ended without it."));
        finish();
    }
}

}  // namespace rt593::ui
