/*
 * Builds the board search's list of serial ports from four sources in a fixed order: virtual ports
 * that report themselves present, the --port path, the RT593_SERIAL_PORTS paths, then the ports
 * QSerialPortInfo reports. Paths are compared by their canonical form, and a later port with an
 * already-seen form is dropped. A user-named port therefore keeps its place and its named_by_user
 * flag ahead of the system's copy of the same device.
 */
#include "link/port_directory.h"

#include <QFileInfo>
#include <QSerialPortInfo>

#include <algorithm>
#include <cstdlib>

namespace rt593 {

namespace {

std::string base_name(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string canonical(const std::string& path)
{
    // canonicalFilePath is empty for a file that does not exist, so such a path is compared as
    // written.
    const QFileInfo info(QString::fromStdString(path));
    const QString c = info.canonicalFilePath();
    return c.isEmpty() ? path : c.toStdString();
}

// What the machine says about a port, described the way the board search expects.
SerialDevice describe(const QSerialPortInfo& info)
{
    SerialDevice d;
    d.path = info.systemLocation().toStdString();
    d.name = info.portName().toStdString();
    const std::string desc = info.description().toStdString();
    if (info.hasVendorIdentifier())
        d.vendor_id = info.vendorIdentifier();
    // The Prolific adapter is recognised by either its vendor id or its description. A port with
    // neither vendor nor product id counts as built-in, and other USB adapters keep the system's
    // description.
    if (d.vendor_id == prolific_vendor_id || desc == prolific_description)
        d.description = prolific_description;
    else if (!info.hasVendorIdentifier() && !info.hasProductIdentifier())
        d.description = comm_port_description;  // a built-in port
    else
        d.description = desc;
    return d;
}

}  // namespace

std::string missing_port_message(const MissingPort& port)
{
    return "The port " + port.path + " named by " + port.named_by + " does not exist; the board search leaves it out.";
}

SystemPortDirectory::SystemPortDirectory()
{
    // Read once at construction, so a later change to the environment is not seen.
    if (const char* env = std::getenv("RT593_SERIAL_PORTS"))
        env_ports_ = split_port_list(env);
}

void SystemPortDirectory::set_explicit_port(const std::string& path)
{
    explicit_port_ = path;
}

void SystemPortDirectory::add_virtual_port(SerialDevice device, std::function<bool()> present)
{
    // Virtual ports are flagged like ports the user named, so they rank as candidates the same
    // way.
    device.named_by_user = true;
    virtual_ports_.emplace_back(std::move(device), std::move(present));
}

std::vector<std::string> SystemPortDirectory::split_port_list(const std::string& list)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    // The `<=` visits the item after a trailing comma, and min turns npos into the end: " /dev/a,
    // ,/dev/b," gives "/dev/a" and "/dev/b", and an empty list gives nothing.
    while (start <= list.size()) {
        const auto comma = std::min(list.find(',', start), list.size());
        std::string item = list.substr(start, comma - start);
        const auto first = item.find_first_not_of(" \t");
        const auto last = item.find_last_not_of(" \t");
        if (first != std::string::npos)
            out.push_back(item.substr(first, last - first + 1));
        start = comma + 1;
    }
    return out;
}

std::vector<MissingPort> SystemPortDirectory::missing_named_ports()
{
    std::vector<MissingPort> out;
    // Only existence is checked; a path that exists but is no serial device is not reported here.
    auto check = [&](const std::string& path, const char* named_by) {
        if (!QFileInfo::exists(QString::fromStdString(path)))
            out.push_back({path, named_by});
    };
    if (explicit_port_)
        check(*explicit_port_, "--port");
    for (const auto& p : env_ports_)
        check(p, "RT593_SERIAL_PORTS");
    return out;
}

std::vector<SerialDevice> SystemPortDirectory::present_ports()
{
    std::vector<SerialDevice> out;
    std::vector<std::string> seen;
    auto add = [&](SerialDevice d) {
        const std::string key = canonical(d.path);
        if (std::find(seen.begin(), seen.end(), key) != seen.end())
            return;
        seen.push_back(key);
        out.push_back(std::move(d));
    };

    const auto system_ports = QSerialPortInfo::availablePorts();
    auto named = [&](const std::string& path) {
        // A named port is present while its device file exists.
        if (!QFileInfo::exists(QString::fromStdString(path)))
            return;
        SerialDevice d;
        // The system's description and vendor id are taken from the entry with the same canonical
        // path, and the path stays as the user wrote it.
        for (const auto& info : system_ports)
            if (canonical(info.systemLocation().toStdString()) == canonical(path))
                d = describe(info);
        d.path = path;
        // Without a matching system entry, the name is the path's last component: "/dev/pts/3"
        // gives "3".
        if (d.name.empty())
            d.name = base_name(path);
        d.named_by_user = true;
        add(std::move(d));
    };

    for (const auto& [device, present] : virtual_ports_)
        if (!present || present())
            add(device);
    if (explicit_port_)
        named(*explicit_port_);
    for (const auto& p : env_ports_)
        named(p);
    for (const auto& info : system_ports)
        add(describe(info));
    return out;
}

}  // namespace rt593
