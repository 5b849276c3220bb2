// The parallel port on Linux: /dev/parportN through the ppdev driver. The board search's
// base addresses are mapped to the ports the kernel reports; a port named on the command
// line (--lpt /dev/parportN) is searched first, the ports of cards (other addresses the
// kernel reports) last. A port is opened and claimed the first time it is used and stays
// claimed until the program ends (a port that could not be opened is tried again a second
// later).
//
// Before claiming, the program takes an exclusive lock on the device file without waiting
// for it: a second RT593 program on the same port is told so at once, instead of sleeping
// in PPCLAIM (where it would hold the kernel's port lock and freeze the first one). The
// claim itself is bounded in time, for a port another kind of program holds. An address
// that reaches no usable
// port reads 0xFF, as an empty slot of a PC does; why it could not be used is kept for
// problem().
#pragma once

#include "link/parport_map.h"
#include "link/port_io.h"

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rt593 {

class PpdevPortIO final : public PortIO {
public:
    explicit PpdevPortIO(std::optional<std::string> named_device = std::nullopt,
                         std::vector<ParportDevice> devices = list_parports(), ParportRoots roots = {});
    ~PpdevPortIO() override;
    PpdevPortIO(const PpdevPortIO&) = delete;
    PpdevPortIO& operator=(const PpdevPortIO&) = delete;

    std::uint8_t in(std::uint16_t address) override;
    void out(std::uint16_t address, std::uint8_t value) override;
    std::vector<std::uint16_t> named_bases() const override;
    std::vector<std::uint16_t> reported_bases() const override;
    std::string describe(std::uint16_t base) const override;
    std::string problem() const override;

    // What a failed open of `path` means, with what fixes it (errno `error`).
    static std::string open_problem(const std::string& path, int error, const ParportRoots& roots = {});
    // How long a claim may wait for a port another program holds.
    static constexpr std::chrono::milliseconds claim_limit{2000};

private:
    struct Port {
        ParportDevice device;
        int fd = -1;
        std::optional<std::chrono::steady_clock::time_point> failed_at;
    };
    // The port whose data register is at `base`; opened and claimed on first use.
    Port* port_at(std::uint16_t base);
    bool open(Port& p);

    std::map<std::uint16_t, Port> ports_;  // by base address
    std::optional<std::uint16_t> named_base_;
    ParportRoots roots_;
    std::string problem_;
};

}  // namespace rt593
