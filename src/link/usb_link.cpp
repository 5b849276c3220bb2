#include "link/usb_link.h"

namespace rt593 {

UsbLink::UsbLink(SerialPortFactory factory, PortDirectory& ports, Clock& clock, Operator& op, LinkHooks hooks)
    : factory_(std::move(factory)), ports_(ports), registry_(ports), clock_(clock), op_(op), hooks_(std::move(hooks))
{
}
UsbLink::~UsbLink() = default;
bool UsbLink::usb_open_port(const std::string&) { return false; }
void UsbLink::usb_close_port() {}
bool UsbLink::usb_read_range(int, int, int) { return false; }
bool UsbLink::usb_write_range(const PagerTable&, int, int, int) { return false; }
bool UsbLink::usb_board_mode(std::uint8_t, bool) { return false; }
bool UsbLink::usb_find_board() { return false; }
void UsbLink::mark_board_disconnected() {}
BoardState UsbLink::monitor_tick() { return BoardState::Disconnected; }
void UsbLink::exit_command() {}
std::vector<SerialDevice> UsbLink::GetDevInfo(std::string_view) { return {}; }

}  // namespace rt593
