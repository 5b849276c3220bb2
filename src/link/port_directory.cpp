#include "link/port_directory.h"

namespace rt593 {

SystemPortDirectory::SystemPortDirectory() = default;
void SystemPortDirectory::set_explicit_port(const std::string& path) { explicit_port_ = path; }
void SystemPortDirectory::add_virtual_port(SerialDevice device, std::function<bool()> present)
{
    virtual_ports_.emplace_back(std::move(device), std::move(present));
}
std::vector<SerialDevice> SystemPortDirectory::present_ports() { return {}; }
std::vector<std::string> SystemPortDirectory::split_port_list(const std::string&) { return {}; }

}  // namespace rt593
