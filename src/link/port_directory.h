// The serial ports present on this machine, as the board search and the connection
// monitor see them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rt593 {

// Description under which built-in serial ports appear.
inline constexpr std::string_view comm_port_description = "Communications Port";
// Description of the programmer board's USB-to-serial adapter, and its USB vendor id.
inline constexpr std::string_view prolific_description = "Prolific USB-to-Serial Comm Port";
inline constexpr std::uint16_t prolific_vendor_id = 0x067B;

struct SerialDevice {
    std::string path;         // what SerialPort::open takes ("/dev/ttyUSB0", "/dev/pts/3", "sim:")
    std::string name;         // short port name ("ttyUSB0")
    std::string description;  // device description
    std::optional<std::uint16_t> vendor_id;
    bool named_by_user = false;  // --port or RT593_SERIAL_PORTS: always a candidate, tried first
};

// A port the user named that is not there (no device file at its path).
struct MissingPort {
    std::string path;
    std::string named_by;  // "--port" or "RT593_SERIAL_PORTS"
};

// What the board search says about it, e.g. "The port /dev/ttyUSB9 named by --port does
// not exist; the board search leaves it out."
std::string missing_port_message(const MissingPort& port);

class PortDirectory {
public:
    virtual ~PortDirectory() = default;
    // Every present serial port, ports named by the user first.
    virtual std::vector<SerialDevice> present_ports() = 0;
    // The ports the user named that present_ports() leaves out because they do not exist
    // (a typing error, an adapter not plugged in yet).
    virtual std::vector<MissingPort> missing_named_ports() { return {}; }
};

// A fixed list; for tests and for callers that assemble the list themselves.
class ListedPorts final : public PortDirectory {
public:
    std::vector<SerialDevice> ports;
    std::vector<MissingPort> missing;
    std::vector<SerialDevice> present_ports() override { return ports; }
    std::vector<MissingPort> missing_named_ports() override { return missing; }
};

// The machine's ports from QSerialPortInfo, behind the ports the user named.
// Built-in ports (no USB vendor) are described as communications ports; the Prolific
// adapter is recognised by its description or its vendor id.
class SystemPortDirectory final : public PortDirectory {
public:
    // Reads the comma-separated list in RT593_SERIAL_PORTS.
    SystemPortDirectory();
    // An explicit --port; it comes before everything else.
    void set_explicit_port(const std::string& path);
    // A port that is not a device file, e.g. the in-process simulated board ("sim:").
    // `present` tells whether it is plugged in right now.
    void add_virtual_port(SerialDevice device, std::function<bool()> present);
    std::vector<SerialDevice> present_ports() override;
    std::vector<MissingPort> missing_named_ports() override;

    // Paths from a comma-separated list, blanks trimmed, empty items dropped.
    static std::vector<std::string> split_port_list(const std::string& list);

private:
    std::optional<std::string> explicit_port_;
    std::vector<std::string> env_ports_;
    std::vector<std::pair<SerialDevice, std::function<bool()>>> virtual_ports_;
};

}  // namespace rt593
