#include "sim/sim_serial_port.h"

namespace rt593 {

OpenResult SimSerialPort::open(const std::string&) { return {}; }
bool SimSerialPort::close() { return false; }
bool SimSerialPort::is_open() { return false; }
bool SimSerialPort::flush() { return false; }
bool SimSerialPort::write(std::span<const std::uint8_t>) { return false; }
int SimSerialPort::bytes_waiting() { return -1; }
int SimSerialPort::read(std::span<std::uint8_t>) { return -1; }
int SimSerialPort::read_byte() { return -1; }

}  // namespace rt593
