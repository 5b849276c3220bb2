// The real serial port, on QSerialPort: any device path (ttyUSB, ttyS, /dev/pts for the
// simulated board on a pseudo-terminal). Works without a running event loop.
#pragma once

#include "link/serial_port.h"

#include <memory>

class QSerialPort;

namespace rt593 {

// The levels of the modem lines while the port is open.
inline constexpr bool board_dtr = true;
inline constexpr bool board_rts = true;

class QtSerialPort final : public SerialPort {
public:
    QtSerialPort();
    ~QtSerialPort() override;

    OpenResult open(const std::string& path) override;
    bool close() override;
    bool is_open() override;
    bool flush() override;
    bool write(std::span<const std::uint8_t> bytes) override;
    int bytes_waiting() override;
    int read(std::span<std::uint8_t> out) override;
    int read_byte() override;

    // Whether the device took DTR and RTS at the last open (a pseudo-terminal has no
    // modem lines).
    bool modem_lines_set() const { return modem_lines_set_; }

private:
    bool healthy();
    std::unique_ptr<QSerialPort> port_;
    bool modem_lines_set_ = false;
};

// Why `path` could not be opened for lack of permission, and what fixes it
// (the group that owns the device).
std::string permission_advice(const std::string& path);

// Makes QtSerialPort objects for every path.
SerialPortFactory system_port_factory();

}  // namespace rt593
