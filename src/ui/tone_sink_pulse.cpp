// The sound device through the PulseAudio client library (PipeWire serves the same
// protocol). Every preview makes its own connection to the sound server, so a server that
// started after the program, or restarted, is found by the next preview; the toolkit's
// audio backend connects once per process and never looks again. Everything runs on the
// window's thread: the client's main loop is turned from a timer, and the stream asks for
// samples from there.
#ifdef RT593_HAVE_PULSE
#include "ui/tone_sink.h"

#include <QElapsedTimer>
#include <QIODevice>
#include <QPointer>
#include <QTimer>

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <vector>

namespace rt593::ui {

namespace {

// The stream is fed from the window's thread: its buffer rides over a busy moment of the
// window. Stop drops it; the time the server reports is of samples played, so the buffer
// delays nothing that the preview counts.
constexpr int buffer_ms = 200;
// Connecting to a local server takes milliseconds; a server that does not answer in this
// long is not there.
constexpr int connect_ms = 2000;
constexpr int turn_ms = 5;

QString error_text(pa_context* ctx)
{
    return QString::fromUtf8(pa_strerror(ctx ? pa_context_errno(ctx) : PA_ERR_UNKNOWN));
}

}  // namespace

struct ToneSink::Device {
    ToneSink* owner = nullptr;
    pa_mainloop* loop = nullptr;
    pa_context* ctx = nullptr;
    pa_stream* stream = nullptr;
    QPointer<QIODevice> source;
    QTimer turn;
    QString server;
    bool reported = false;
    std::vector<char> scratch;

    ~Device()
    {
        turn.stop();
        if (stream) {
            pa_stream_set_write_callback(stream, nullptr, nullptr);
            pa_stream_set_state_callback(stream, nullptr, nullptr);
            // Stop drops what is queued.
            pa_stream_disconnect(stream);
            pa_stream_unref(stream);
        }
        if (ctx) {
            pa_context_set_state_callback(ctx, nullptr, nullptr);
            pa_context_disconnect(ctx);
            pa_context_unref(ctx);
        }
        if (loop)
            pa_mainloop_free(loop);
    }

    // Runs the client's loop until `done` or the time is up.
    template <class Done>
    bool run_until(Done done, int ms)
    {
        QElapsedTimer t;
        t.start();
        while (!done()) {
            if (t.elapsed() > ms)
                return false;
            if (pa_mainloop_prepare(loop, 10'000) < 0 || pa_mainloop_poll(loop) < 0 || pa_mainloop_dispatch(loop) < 0)
                return false;
        }
        return true;
    }

    void feed(std::size_t bytes)
    {
        if (!source || bytes == 0)
            return;
        scratch.resize(bytes & ~std::size_t{1});
        const qint64 n = source->read(scratch.data(), static_cast<qint64>(scratch.size()));
        if (n > 0)
            pa_stream_write(stream, scratch.data(), static_cast<std::size_t>(n), nullptr, 0, PA_SEEK_RELATIVE);
    }

    // The connection or the stream ended while playing: said once, after the loop's turn.
    void check_lost()
    {
        if (reported || !ctx || !stream)
            return;
        const bool ctx_gone = !PA_CONTEXT_IS_GOOD(pa_context_get_state(ctx));
        const bool stream_gone = !PA_STREAM_IS_GOOD(pa_stream_get_state(stream));
        if (!ctx_gone && !stream_gone)
            return;
        reported = true;
        turn.stop();
        const QString why = error_text(ctx);
        QPointer<ToneSink> sink(owner);
        QTimer::singleShot(0, owner, [sink, why] {
            if (sink)
                emit sink->lost(QStringLiteral("The sound output was lost (%1): the preview went on silently.").arg(why));
        });
    }
};

ToneSink::ToneSink(QObject* parent) : QObject(parent) {}

ToneSink::~ToneSink() { close(); }

QString ToneSink::open(QIODevice* source, int rate)
{
    close();
    rate_ = rate;
    auto d = std::make_unique<Device>();
    d->owner = this;
    d->source = source;
    d->loop = pa_mainloop_new();
    d->ctx = d->loop ? pa_context_new(pa_mainloop_get_api(d->loop), "RT593 programmer") : nullptr;
    if (!d->ctx)
        return QStringLiteral("The sound library could not start: the preview plays silently.");
    // No server is started on the program's behalf: one that is not there is said.
    if (pa_context_connect(d->ctx, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
        !d->run_until([&] { return pa_context_get_state(d->ctx) == PA_CONTEXT_READY ||
                                   !PA_CONTEXT_IS_GOOD(pa_context_get_state(d->ctx)); },
                      connect_ms) ||
        pa_context_get_state(d->ctx) != PA_CONTEXT_READY)
        return QStringLiteral("No sound output found (%1): the preview plays silently; the next one looks again.")
            .arg(error_text(d->ctx));
    d->server = QString::fromUtf8(pa_context_get_server(d->ctx) ? pa_context_get_server(d->ctx) : "sound server");

    const pa_sample_spec format{PA_SAMPLE_S16LE, static_cast<std::uint32_t>(rate), 1};
    d->stream = pa_stream_new(d->ctx, "Melody preview", &format, nullptr);
    if (!d->stream)
        return QStringLiteral("The sound output \"%1\" does not play 16-bit mono: the preview plays silently.")
            .arg(d->server);
    const auto bytes = static_cast<std::uint32_t>(rate * 2 * buffer_ms / 1000);
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.tlength = bytes;
    attr.prebuf = static_cast<std::uint32_t>(-1);
    attr.minreq = static_cast<std::uint32_t>(-1);
    attr.fragsize = static_cast<std::uint32_t>(-1);
    Device* raw = d.get();
    pa_stream_set_write_callback(
        d->stream, [](pa_stream*, std::size_t n, void* self) { static_cast<Device*>(self)->feed(n); }, raw);
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE |
                                                      PA_STREAM_ADJUST_LATENCY);
    if (pa_stream_connect_playback(d->stream, nullptr, &attr, flags, nullptr, nullptr) < 0 ||
        !d->run_until([&] { return pa_stream_get_state(d->stream) != PA_STREAM_CREATING; }, connect_ms) ||
        pa_stream_get_state(d->stream) != PA_STREAM_READY)
        return QStringLiteral("The sound output \"%1\": it could not be opened (%2); the preview plays silently.")
            .arg(d->server, error_text(d->ctx));

    d->turn.setInterval(turn_ms);
    d->turn.setTimerType(Qt::PreciseTimer);
    QObject::connect(&d->turn, &QTimer::timeout, this, [raw] {
        while (pa_mainloop_iterate(raw->loop, 0, nullptr) > 0) {
        }
        raw->check_lost();
    });
    d->turn.start();
    device_ = std::move(d);
    return {};
}

void ToneSink::close()
{
    device_.reset();
}

std::int64_t ToneSink::played() const
{
    if (!device_ || !device_->stream)
        return 0;
    pa_usec_t t = 0;
    // Before the server's first timing report nothing counts as played.
    if (pa_stream_get_time(device_->stream, &t) < 0)
        return 0;
    return static_cast<std::int64_t>(t) * rate_ / 1000000;
}

}  // namespace rt593::ui
#endif
