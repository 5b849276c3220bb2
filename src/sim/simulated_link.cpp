/*
 * Exposes the simulated board as "sim:" in the port directory and wraps the factory so only that
 * path opens a SimSerialPort.
 */
#include "sim/simulated_link.h"

#include "sim/sim_serial_port.h"

namespace rt593 {

SerialPortFactory attach_simulated_board(SystemPortDirectory& ports, SimBoard& board, Clock& clock,
                                         SerialPortFactory other, bool paced)
{
    SerialDevice device;
    device.path = std::string(sim_port_path);
    device.name = std::string(sim_port_path);
    device.description = std::string(sim_port_description);
    ports.add_virtual_port(device, [&board] { return board.plugged(); });
    // Board and clock are held by reference, so both must outlive the factory; each open of "sim:"
    // makes a new port.
    return [&board, &clock, other = std::move(other), paced](const std::string& path) -> std::unique_ptr<SerialPort> {
        if (path == sim_port_path)
            return std::make_unique<SimSerialPort>(board, clock, paced);
        return other(path);
    };
}

}  // namespace rt593
