#include "ui/tone_sink.h"

#if defined(RT593_HAVE_MULTIMEDIA) && !defined(RT593_HAVE_PULSE)
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <QPointer>
#endif

#include <algorithm>

namespace rt593::ui {

#if defined(RT593_HAVE_PULSE)
// ui/tone_sink_pulse.cpp
#elif defined(RT593_HAVE_MULTIMEDIA)
namespace {

// The sink is fed from the window's thread: its buffer rides over a busy moment of the
// window (about half of it waits in the client, half in the sound server). Stop drops it,
// so a longer buffer only delays the end steps of a preview that ends by itself.
constexpr int buffer_ms = 200;

QString describe(QAudio::Error e)
{
    switch (e) {
    case QAudio::OpenError:
        return QStringLiteral("it could not be opened");
    case QAudio::IOError:
        return QStringLiteral("it stopped taking sound");
    case QAudio::FatalError:
        return QStringLiteral("it is no longer available");
    default:
        return QStringLiteral("it failed");
    }
}

}  // namespace

struct ToneSink::Device {
    std::unique_ptr<QAudioSink> sink;
};

QString ToneSink::open(QIODevice* source, int rate)
{
    close();
    rate_ = rate;
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (output.isNull())
        return QStringLiteral("No sound output found: the preview plays silently.");
    QAudioFormat format;
    format.setSampleRate(rate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!output.isFormatSupported(format))
        return QStringLiteral("The sound output \"%1\" does not play 16-bit mono: the preview plays silently.")
            .arg(output.description());
    device_ = std::make_unique<Device>();
    device_->sink = std::make_unique<QAudioSink>(output, format);
    QAudioSink* sink = device_->sink.get();
    sink->setBufferSize(static_cast<qsizetype>(rate) * 2 * buffer_ms / 1000);
    sink->start(source);
    if (sink->error() != QAudio::NoError || sink->state() == QAudio::StoppedState) {
        const QString why = describe(sink->error());
        close();
        return QStringLiteral("The sound output \"%1\": %2; the preview plays silently.").arg(output.description(), why);
    }
    const QString name = output.description();
    // An underrun leaves the sink idle until the next feed; only a stop with an error is a
    // device that went away. The backend may report from its own thread, so the report
    // can arrive after this preview's sink was closed.
    const QPointer<QAudioSink> guard(sink);
    connect(sink, &QAudioSink::stateChanged, this, [this, guard, name](QAudio::State state) {
        if (!guard || !device_ || device_->sink.get() != guard)
            return;
        if (state == QAudio::StoppedState && guard->error() != QAudio::NoError)
            emit lost(QStringLiteral("The sound output \"%1\" was lost (%2): the preview went on silently.")
                          .arg(name, describe(guard->error())));
    });
    return {};
}

void ToneSink::close()
{
    if (!device_)
        return;
    QAudioSink* sink = device_->sink.release();
    device_.reset();
    sink->disconnect(this);
    sink->stop();
    // Its backend lets window events run while it goes away: not in the middle of a click.
    sink->deleteLater();
}

std::int64_t ToneSink::played() const
{
    if (!device_)
        return 0;
    // What the sink reports includes, until it has measured the server's latency, samples
    // that only reached the server; closing the stream then would cut them off.
    const std::int64_t reported = device_->sink->processedUSecs() * rate_ / 1000000;
    return std::max<std::int64_t>(0, reported - std::int64_t{rate_} * buffer_ms / 1000);
}
#else
struct ToneSink::Device {};

QString ToneSink::open(QIODevice*, int)
{
    return QStringLiteral("This build has no sound output: the preview plays silently.");
}

void ToneSink::close() {}

std::int64_t ToneSink::played() const { return 0; }
#endif

#ifndef RT593_HAVE_PULSE
ToneSink::ToneSink(QObject* parent) : QObject(parent) {}

ToneSink::~ToneSink() { close(); }
#endif

}  // namespace rt593::ui
