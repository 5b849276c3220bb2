#include "link/qt_serial_port.h"

#include "link/port_holder.h"

#include <QSerialPort>
#include <QThread>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt593 {

QtSerialPort::QtSerialPort() : port_(std::make_unique<QSerialPort>()) {}

QtSerialPort::~QtSerialPort()
{
    if (port_->isOpen())
        port_->close();
}

OpenResult QtSerialPort::open(const std::string& path)
{
    if (port_->isOpen())
        return {false, path + " is already open", false};
    // A lock file of another program that still runs is respected before QSerialPort
    // looks: it takes a lock file in the old UUCP form ("      1234") for a broken one of
    // its own and removes it when it may, opening the port under that program's hands.
    if (const auto holder = find_lock_holder(path); holder && holder->pid > 0 && !holder->stale
                                                    && holder->pid != static_cast<long>(::getpid())) {
        OpenResult r{false, port_in_use_message(path, holder), false};
        r.in_use = true;
        return r;
    }
    // The port's notifiers belong to the thread that made it: an exchange on another
    // thread (the bus work runs off the window's thread) gets a port of its own.
    if (port_->thread() != QThread::currentThread())
        port_ = std::make_unique<QSerialPort>();
    port_->clearError();
    port_->setPortName(QString::fromStdString(path));
    if (!port_->open(QIODevice::ReadWrite)) {
        const auto error = port_->error();
        OpenResult r{false, path + ": " + port_->errorString().toStdString(), false};
        // QSerialPort says "permission" for a device the user may not open, for a lock file
        // of another program (or one a crashed program left) and for a device another
        // program keeps to itself; only the first is a matter of groups.
        if (error == QSerialPort::PermissionError) {
            if (::access(path.c_str(), R_OK | W_OK) != 0) {
                r.permission_denied = true;
                r.reason = permission_advice(path);
            } else {
                r.in_use = true;
                r.reason = port_in_use_message(path, find_port_holder(path));
            }
        }
        port_->clearError();
        return r;
    }
    const bool line_set = port_->setBaudRate(QSerialPort::Baud9600) && port_->setDataBits(QSerialPort::Data8)
        && port_->setParity(QSerialPort::NoParity) && port_->setStopBits(QSerialPort::OneStop)
        && port_->setFlowControl(QSerialPort::NoFlowControl);
    if (!line_set) {
        OpenResult r{false, path + ": cannot set 9600 baud 8N1: " + port_->errorString().toStdString(), false};
        port_->close();
        port_->clearError();
        return r;
    }
    // The board sees DTR and RTS on while the port is open, whatever the driver or the
    // program before left them at (they drop when the port closes). A device without
    // modem lines (a pseudo-terminal) refuses them, which costs it nothing.
    modem_lines_set_ = port_->setDataTerminalReady(board_dtr) && port_->setRequestToSend(board_rts);
    port_->clearError();
    return {true, {}, false};
}

// A vanished device (adapter pulled, pseudo-terminal gone) leaves the port unusable; it is
// then closed here so that nothing is left open behind the caller's back.
bool QtSerialPort::healthy()
{
    if (!port_->isOpen())
        return false;
    switch (port_->error()) {
    case QSerialPort::NoError:
        return true;
    case QSerialPort::ResourceError:
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
    case QSerialPort::DeviceNotFoundError:
        port_->close();
        return false;
    default:
        port_->clearError();
        return true;
    }
}

bool QtSerialPort::close()
{
    if (!port_->isOpen())
        return false;
    const bool ok = healthy();
    if (port_->isOpen())
        port_->close();
    port_->clearError();
    return ok;
}

bool QtSerialPort::is_open()
{
    return healthy();
}

bool QtSerialPort::flush()
{
    return healthy() && port_->clear(QSerialPort::AllDirections) && healthy();
}

bool QtSerialPort::write(std::span<const std::uint8_t> bytes)
{
    if (!healthy())
        return false;
    const auto size = static_cast<qint64>(bytes.size());
    if (port_->write(reinterpret_cast<const char*>(bytes.data()), size) != size)
        return false;
    // Hand the bytes to the driver now: nothing else runs an event loop for this port.
    while (port_->bytesToWrite() > 0) {
        if (!port_->waitForBytesWritten(2000))
            return false;
    }
    return healthy();
}

int QtSerialPort::bytes_waiting()
{
    if (!healthy())
        return -1;
    port_->waitForReadyRead(0);
    if (!healthy())
        return -1;
    return static_cast<int>(port_->bytesAvailable());
}

int QtSerialPort::read(std::span<std::uint8_t> out)
{
    if (!healthy())
        return -1;
    if (port_->bytesAvailable() < static_cast<qint64>(out.size()))
        port_->waitForReadyRead(0);
    const qint64 n = port_->read(reinterpret_cast<char*>(out.data()), static_cast<qint64>(out.size()));
    if (n < 0 || !healthy())
        return -1;
    return static_cast<int>(n);
}

int QtSerialPort::read_byte()
{
    if (!healthy())
        return -1;
    if (port_->bytesAvailable() == 0) {
        port_->waitForReadyRead(0);
        if (!healthy() || port_->bytesAvailable() == 0)
            return -1;
    }
    char c = 0;
    if (!port_->getChar(&c))
        return -1;
    return static_cast<unsigned char>(c);
}

std::string permission_advice(const std::string& path)
{
    const std::string text = "Permission denied opening " + path + ": ";
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (const struct group* g = ::getgrgid(st.st_gid); g && st.st_gid != 0) {
            const std::string group = g->gr_name;
            return text + "add your user to the group '" + group + "' that owns " + path + " (sudo usermod -aG "
                + group + " $USER), then log in again.";
        }
    }
    return text + "ask for read and write access to " + path + ".";
}

SerialPortFactory system_port_factory()
{
    return [](const std::string&) -> std::unique_ptr<SerialPort> { return std::make_unique<QtSerialPort>(); };
}

}  // namespace rt593
