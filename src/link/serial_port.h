// The nine serial operations the programmer link needs from a port. The real backend is
// QSerialPort; the simulated board and the fault injectors implement the same calls.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace rt593 {

struct OpenResult {
    bool ok = false;
    std::string reason;  // why the port could not be opened, and what fixes it when known
    bool permission_denied = false;
    // Another program holds the port (its lock file, or the device kept open to itself).
    bool in_use = false;
    explicit operator bool() const { return ok; }
};

class SerialPort {
public:
    virtual ~SerialPort() = default;

    // Opens `path` at 9600 baud, 8 data bits, no parity, 1 stop bit, no flow control.
    virtual OpenResult open(const std::string& path) = 0;
    // False when the port could not be closed (e.g. it was not open or has vanished).
    virtual bool close() = 0;
    virtual bool is_open() = 0;
    // Empties both the input and the output queue.
    virtual bool flush() = 0;
    // Hands over the whole buffer or fails.
    virtual bool write(std::span<const std::uint8_t> bytes) = 0;
    // Received bytes waiting to be read; negative on failure.
    virtual int bytes_waiting() = 0;
    // Reads up to out.size() bytes; the count read, negative on failure.
    virtual int read(std::span<std::uint8_t> out) = 0;
    // The next received byte 0..255, or -1 when none is waiting.
    virtual int read_byte() = 0;
};

// Makes an (unopened) port object able to reach `path`.
using SerialPortFactory = std::function<std::unique_ptr<SerialPort>(const std::string& path)>;

}  // namespace rt593
