/*
 * Returns the given factory unchanged and ignores its other arguments.
 */
#include "link/simulated_link.h"

namespace rt593 {

SerialPortFactory attach_simulated_board(SystemPortDirectory&, SimBoard&, Clock&, SerialPortFactory other, bool)
{
    return other;
}

}  // namespace rt593
