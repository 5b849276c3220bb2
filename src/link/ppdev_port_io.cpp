/*
 * Drives /dev/parportN through ppdev for the board search's base addresses. The constructor fills
 * a map from base address to device, putting a port the user named at its reported base or at the
 * placeholder 0xFF00. It also sets a message when no port is usable. in() and out() go through
 * port_at, which opens a port on first use, takes a non-blocking flock and then a time-bounded
 * PPCLAIM. A failed open is retried only after a second. A failure is stored for problem() and the
 * address reads 0xFF; the destructor releases and closes every port that was opened.
 */
#include "link/ppdev_port_io.h"

#include "link/bounded_call.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <linux/ppdev.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt593 {

namespace {

// A named port whose base the kernel does not report still needs an address of its own:
// one far above the three of the search, which no PC port uses.
constexpr std::uint16_t unreported_base = 0xFF00;

// Names the group owning the device for the usermod advice: "lp" when the file cannot be stat'ed,
// the numeric gid when the group has no name entry.
std::string group_of(const std::string& path)
{
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0)
        return "lp";
    if (const struct group* g = ::getgrgid(st.st_gid))
        return g->gr_name;
    return std::to_string(st.st_gid);
}

// USB-to-parallel adapters the kernel's usblp driver offers (/dev/usb/lp0 ...).
std::vector<std::string> usb_printer_ports(const std::filesystem::path& dev)
{
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dev / "usb", ec)) {
        const std::string name = entry.path().filename().string();
        // Prefix test: "lp0" and "lp1" match, "hiddev0" does not.
        if (name.rfind("lp", 0) == 0)
            found.push_back(entry.path().string());
    }
    // Sorted by name so that the message quotes the first adapter, e.g. /dev/usb/lp0 before
    // /dev/usb/lp1.
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace

PpdevPortIO::PpdevPortIO(std::optional<std::string> named_device, std::vector<ParportDevice> devices,
                         ParportRoots roots)
    : roots_(std::move(roots))
{
    // Only devices whose base the kernel reports get a map entry; the rest can still be reached by
    // naming them.
    for (auto& d : devices) {
        if (d.base)
            ports_[*d.base].device = d;
    }
    if (named_device) {
        // The port as the user named it; its base from the kernel's list when known.
        ParportDevice named;
        named.path = *named_device;
        named.name = std::filesystem::path(*named_device).filename().string();
        // Matched by path or by file name alone, so "/dev/parport1" and a path ending in
        // "parport1" reach the same reported base; the last match wins.
        for (const auto& d : devices)
            if (d.path == named.path || d.name == named.name)
                named.base = d.base;
        // A named port the kernel lists without a base lands at 0xFF00. It then replaces any map
        // entry already at its base.
        const std::uint16_t base = named.base.value_or(unreported_base);
        named.base = base;
        ports_[base].device = named;
        named_base_ = base;
    }
    const std::vector<std::string> usb = usb_printer_ports(roots_.dev);
    // The adapter advice is given only when the kernel lists no parallel port at all and none was
    // named.
    if (ports_.empty() && devices.empty() && !usb.empty()) {
        problem_ = "The only parallel port here is a USB-to-parallel adapter (" + usb.front()
                   + "). Such an adapter only prints: it cannot switch the board's clock and data lines one "
                     "by one. Put the board on a parallel port of the mainboard or of a PCI/PCIe card (both "
                     "are searched), or use the serial (USB) programmer board.";
    } else if (ports_.empty()) {
        problem_ = devices.empty()
                       ? "This computer has no parallel port that the system knows of (none under "
                             + roots_.proc.string()
                             + "). If it has one, load its driver with  sudo modprobe parport_pc  or name the "
                               "port with --lpt /dev/parportN."
                       : "The system does not report the I/O address of its parallel ports; name the "
                         "board's port with --lpt /dev/parportN.";
    }
}

PpdevPortIO::~PpdevPortIO()
{
    // Only ports that were opened hold a claim; each is released before its descriptor is closed.
    for (auto& [base, p] : ports_) {
        if (p.fd < 0)
            continue;
        ::ioctl(p.fd, PPRELEASE);
        ::close(p.fd);
    }
}

std::string PpdevPortIO::open_problem(const std::string& path, int error, const ParportRoots& roots)
{
    switch (error) {
    case EACCES:
    case EPERM: {
        const std::string group = group_of(path);
        return path + ": permission denied. The port belongs to the group \"" + group
               + "\"; add yourself with  sudo usermod -aG " + group + " $USER  and log in again.";
    }
    case ENOENT: {
        // The kernel knows the port but offers no device file for it: ppdev is missing.
        const std::string name = std::filesystem::path(path).filename().string();
        std::error_code ec;
        // The kernel's entry under the proc root shares the device's file name, e.g. "parport0".
        if (std::filesystem::exists(roots.proc / name, ec))
            return path + " does not exist: the ppdev module is not loaded. Load it with  sudo modprobe ppdev.";
        return path + " does not exist. Check the port's name (ls /dev/parport*) and load the ppdev module "
                      "with  sudo modprobe ppdev.";
    }
    case ENXIO:
    case ENODEV:
        return path + ": no driver answers. Load the ppdev module with  sudo modprobe ppdev.";
    case EBUSY:
        return path + " is in use by another driver or program (the printer driver lp, for one: "
                      "sudo rmmod lp).";
    case ENOTTY:
    case EINVAL:
        return path + " is not a parallel port.";
    default:
        return path + ": " + std::strerror(error);
    }
}

bool PpdevPortIO::open(Port& p)
{
    // Stamped first so that every failed return below leaves the retry time set; success clears
    // it.
    p.failed_at = std::chrono::steady_clock::now();
    const int fd = ::open(p.device.path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        problem_ = open_problem(p.device.path, errno, roots_);
        return false;
    }
    // LOCK_NB makes a second RT593 program fail at once with EWOULDBLOCK instead of waiting.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        problem_ = error == EWOULDBLOCK
                       ? p.device.path + " is in use by another RT593 program (a second rt593-lpt or rt593-cli "
                                         "--interface lpt); close it and try again."
                       : open_problem(p.device.path, error, roots_);
        ::close(fd);
        return false;
    }
    // An errno of ETIMEDOUT is reported as the claim not given in time; claim_limit of 2000 ms is
    // shown as "2 seconds".
    if (call_within(claim_limit, [fd] { return ::ioctl(fd, PPCLAIM); }) != 0) {
        const int error = errno;
        problem_ = error == ETIMEDOUT
                       ? p.device.path + " is held by another program or driver and was not given free within "
                             + std::to_string(claim_limit.count() / 1000)
                             + " seconds (the printer driver lp, for one: sudo rmmod lp)."
                       : open_problem(p.device.path, error, roots_);
        ::close(fd);
        return false;
    }
    p.fd = fd;
    p.failed_at.reset();
    return true;
}

PpdevPortIO::Port* PpdevPortIO::port_at(std::uint16_t base)
{
    // A base with no map entry never opens anything and reads as an empty slot.
    const auto it = ports_.find(base);
    if (it == ports_.end())
        return nullptr;
    Port& p = it->second;
    // A port that could not be opened is tried again a second later (the module may have
    // been loaded meanwhile, the other program closed), not at every line change of the
    // probe that found it unusable.
    if (p.fd < 0) {
        constexpr auto retry_after = std::chrono::seconds(1);
        // Example: an open fails at time t; a call at t+0.4 s returns nullptr without trying, a
        // call at t+1.2 s opens again.
        if (p.failed_at && std::chrono::steady_clock::now() - *p.failed_at < retry_after)
            return nullptr;
        if (!open(p))
            return nullptr;
    }
    return &p;
}

std::uint8_t PpdevPortIO::in(std::uint16_t address)
{
    // The data register at the base, the status register one above.
    if (Port* p = port_at(address)) {
        unsigned char value = 0xFF;
        if (::ioctl(p->fd, PPRDATA, &value) == 0)
            return value;
    } else if (Port* s = port_at(static_cast<std::uint16_t>(address - 1))) {
        unsigned char value = 0xFF;
        if (::ioctl(s->fd, PPRSTATUS, &value) == 0)
            return value;
    }
    // A failed ioctl also reads 0xFF; a base whose data read fails is not then tried as a status
    // address.
    return 0xFF;
}

void PpdevPortIO::out(std::uint16_t address, std::uint8_t value)
{
    // Writes reach only the data register at a base; any other address is dropped.
    if (Port* p = port_at(address)) {
        unsigned char v = value;
        ::ioctl(p->fd, PPWDATA, &v);
    }
}

std::vector<std::uint16_t> PpdevPortIO::named_bases() const
{
    if (named_base_)
        return {*named_base_};
    return {};
}

std::vector<std::uint16_t> PpdevPortIO::reported_bases() const
{
    std::vector<std::uint16_t> bases;
    for (const auto& [base, p] : ports_) {
        // Standard bases, the 0xFF00 placeholder and the named base are left out, because the
        // search already tries them elsewhere; the map yields the rest in ascending order.
        const bool standard = std::find(std::begin(lpt_bases), std::end(lpt_bases), base) != std::end(lpt_bases);
        if (!standard && base != unreported_base && base != named_base_)
            bases.push_back(base);
    }
    return bases;
}

std::string PpdevPortIO::describe(std::uint16_t base) const
{
    const auto it = ports_.find(base);
    if (it == ports_.end())
        return hex_address(base);
    // 0xFF00 is no real address, so only the device path is shown; a reported base shows as "0x378
    // (/dev/parport0)".
    if (base == unreported_base)
        return it->second.device.path;
    return hex_address(base) + " (" + it->second.device.path + ")";
}

std::string PpdevPortIO::problem() const
{
    // The message from the constructor or the latest failed open; a later successful open does not
    // clear it.
    return problem_;
}

}  // namespace rt593
