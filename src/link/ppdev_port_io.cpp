#include "link/ppdev_port_io.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt593 {

namespace {

// A named port whose base the kernel does not report still needs an address of its own:
// one far above the three of the search, which no PC port uses.
constexpr std::uint16_t unreported_base = 0xFF00;

std::string group_of(const std::string& path)
{
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0)
        return "lp";
    if (const struct group* g = ::getgrgid(st.st_gid))
        return g->gr_name;
    return std::to_string(st.st_gid);
}

}  // namespace

PpdevPortIO::PpdevPortIO(std::optional<std::string> named_device, std::vector<ParportDevice> devices,
                         ParportRoots roots)
    : roots_(std::move(roots))
{
    for (auto& d : devices) {
        if (d.base)
            ports_[*d.base].device = d;
    }
    if (named_device) {
        // The port as the user named it; its base from the kernel's list when known.
        ParportDevice named;
        named.path = *named_device;
        named.name = std::filesystem::path(*named_device).filename().string();
        for (const auto& d : devices)
            if (d.path == named.path || d.name == named.name)
                named.base = d.base;
        const std::uint16_t base = named.base.value_or(unreported_base);
        named.base = base;
        ports_[base].device = named;
        named_base_ = base;
    }
    if (ports_.empty()) {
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
    const int fd = ::open(p.device.path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        problem_ = open_problem(p.device.path, errno, roots_);
        return false;
    }
    if (::ioctl(fd, PPCLAIM) != 0) {
        problem_ = open_problem(p.device.path, errno, roots_);
        ::close(fd);
        return false;
    }
    p.fd = fd;
    return true;
}

PpdevPortIO::Port* PpdevPortIO::port_at(std::uint16_t base)
{
    const auto it = ports_.find(base);
    if (it == ports_.end())
        return nullptr;
    Port& p = it->second;
    // A port that could not be opened is tried again next time: the module may have been
    // loaded meanwhile.
    if (p.fd < 0 && !open(p))
        return nullptr;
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
    return 0xFF;
}

void PpdevPortIO::out(std::uint16_t address, std::uint8_t value)
{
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

std::string PpdevPortIO::describe(std::uint16_t base) const
{
    const auto it = ports_.find(base);
    if (it == ports_.end())
        return hex_address(base);
    if (base == unreported_base)
        return it->second.device.path;
    return hex_address(base) + " (" + it->second.device.path + ")";
}

std::string PpdevPortIO::problem() const
{
    return problem_;
}

}  // namespace rt593
