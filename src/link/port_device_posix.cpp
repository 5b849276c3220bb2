/*
 * Finds the device behind a path with stat, which follows links, so a by-id link and its ttyUSB
 * node give the same rdev.
 */
#include "link/port_device.h"

#include <sys/stat.h>

namespace rt593 {

std::optional<PortDevice> port_device(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    PortDevice d;
    d.is_device = S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode);
    d.rdev = st.st_rdev;
    d.dev = st.st_dev;
    d.inode = st.st_ino;
    return d;
}

}  // namespace rt593
