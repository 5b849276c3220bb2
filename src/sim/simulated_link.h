// `--simulate`: the in-process simulated board attached as the port "sim:", so the GUI and
// the CLI find it like any board.
#pragma once

#include "link/clock.h"
#include "link/port_directory.h"
#include "link/serial_port.h"
#include "sim/sim_board.h"

#include <string_view>

namespace rt593 {

inline constexpr std::string_view sim_port_path = "sim:";
inline constexpr std::string_view sim_port_description = "Simulated RT593 programmer board";

// Registers "sim:" as a present port (present while the board is plugged in) and returns a
// factory that reaches the board on "sim:" and everything else through `other`.
SerialPortFactory attach_simulated_board(SystemPortDirectory& ports, SimBoard& board, Clock& clock,
                                         SerialPortFactory other, bool paced = false);

}  // namespace rt593
