#include "link/qt_serial_port.h"

#include <QSerialPort>

namespace rt593 {

QtSerialPort::QtSerialPort() : port_(std::make_unique<QSerialPort>()) {}
QtSerialPort::~QtSerialPort() = default;
OpenResult QtSerialPort::open(const std::string&) { return {}; }
bool QtSerialPort::close() { return false; }
bool QtSerialPort::is_open() { return false; }
bool QtSerialPort::flush() { return false; }
bool QtSerialPort::write(std::span<const std::uint8_t>) { return false; }
int QtSerialPort::bytes_waiting() { return -1; }
int QtSerialPort::read(std::span<std::uint8_t>) { return -1; }
int QtSerialPort::read_byte() { return -1; }
std::string permission_advice(const std::string&) { return {}; }
SerialPortFactory system_port_factory()
{
    return [](const std::string&) { return std::make_unique<QtSerialPort>(); };
}

}  // namespace rt593
