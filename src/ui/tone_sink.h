// The sound device for one preview: the default audio output, opened when the preview
// starts and closed when it ends, pulling its samples from the preview's stream. A new one
// for every preview, so that a device that went away is looked for again next time.
// Without Qt Multimedia in the build there is never a device.
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

class QIODevice;

namespace rt593::ui {

class ToneSink : public QObject {
    Q_OBJECT
public:
    explicit ToneSink(QObject* parent = nullptr);
    ~ToneSink() override;

    // Starts pulling 16-bit mono samples at `rate` from `source`. Empty when sound goes
    // out; otherwise one line that says why it does not.
    QString open(QIODevice* source, int rate);
    // Ends the sound at once; what is still queued is dropped.
    void close();
    // Samples the device has surely played so far: it may have played more, never less.
    std::int64_t played() const;

signals:
    // The device went away while playing (sound server ended, device unplugged).
    void lost(const QString& why);

private:
    struct Device;
    std::unique_ptr<Device> device_;
    int rate_ = 0;
};

}  // namespace rt593::ui
