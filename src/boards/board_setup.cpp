/*
 * BoardSetup builds the link for the chosen interface. With a simulation option it loads a memory
 * image and places a simulated board behind the serial port factory or the parallel port; without
 * one it uses the system serial ports or a ppdev port. A failure sets `error_` and returns before
 * `link_` is made. The boards, port IO and bus trace are kept in members because the link is given
 * `*io` or `*ports`, not ownership of them.
 */
#include "boards/board_setup.h"

#include "files/table_image.h"

#include "link/lpt_link.h"
#include "link/ppdev_port_io.h"
#include "link/qt_serial_port.h"
#include "sim/simulated_link.h"

#include <algorithm>
#include <vector>

namespace rt593 {

namespace {

// The one port of this board (its named port, or the simulated board), without the
// machine's other ports and those of RT593_SERIAL_PORTS.
class OnePort final : public PortDirectory {
public:
    OnePort(PortDirectory& inner, std::string path) : inner_(inner), path_(std::move(path)) {}
    std::vector<SerialDevice> present_ports() override
    {
        std::vector<SerialDevice> all = inner_.present_ports();
        // Keeps only the entries whose path matches exactly.
        std::erase_if(all, [this](const SerialDevice& d) { return d.path != path_; });
        return all;
    }
    std::vector<MissingPort> missing_named_ports() override
    {
        std::vector<MissingPort> all = inner_.missing_named_ports();
        std::erase_if(all, [this](const MissingPort& m) { return m.path != path_; });
        return all;
    }

private:
    PortDirectory& inner_;
    std::string path_;
};

}  // namespace

std::optional<PagerTable> simulated_memory(const std::string& image, std::string& error)
{
    // An empty name or "factory" gives the factory image and "erased" the erased one; any other
    // name is read as an image file, which fills `error` on failure.
    if (image.empty() || image == "factory")
        return SimBoard(SimImage::Factory).memory();
    if (image == "erased")
        return SimBoard(SimImage::Erased).memory();
    return read_image_file(image, error);
}

BoardSetup::BoardSetup(const BoardOptions& options, Clock& clock, Operator& op, LinkHooks hooks,
                       SerialWrap wrap_serial)
    : kind_(options.kind)
{
    std::optional<PagerTable> memory;
    if (options.simulate) {
        memory = simulated_memory(*options.simulate, error_);
        // `error_` was already filled by `simulated_memory`.
        if (!memory)
            return;
    }
    switch (kind_) {
    case InterfaceKind::Usb: {
        if (options.bus_trace) {
            error_ = "--bus-trace records the parallel-port board's bus; the serial board has --trace in rt593-cli";
            return;
        }
        SerialPortFactory factory = system_port_factory();
        if (memory) {
            serial_board_ = std::make_unique<SimBoard>(*memory);
            // The returned factory serves the simulated board on its port; `options.paced` is
            // passed through.
            factory = attach_simulated_board(serial_ports_, *serial_board_, clock, factory, options.paced);
        }
        if (options.port)
            serial_ports_.set_explicit_port(*options.port);
        // The wrapper is applied last, so it covers the simulated board as well as the system
        // ports.
        if (wrap_serial)
            factory = wrap_serial(std::move(factory));
        PortDirectory* ports = &serial_ports_;
        if (options.only_named_port) {
            // A simulated board is searched for only on its own port. Otherwise the named port is
            // searched, or an empty path when no port was named.
            search_ports_ = std::make_unique<OnePort>(serial_ports_, memory ? std::string(sim_port_path)
                                                                            : options.port.value_or(std::string()));
            ports = search_ports_.get();
        }
        auto usb = std::make_unique<UsbLink>(std::move(factory), *ports, clock, op, std::move(hooks));
        usb->set_read_pacing(options.fixed_read_pause ? ReadPacing::FixedPause : ReadPacing::Wire);
        link_ = std::move(usb);
        break;
    }
    case InterfaceKind::Lpt: {
        PortIO* io = nullptr;
        if (memory) {
            eeprom_ = std::make_unique<SimEeprom>(*memory, clock);
            parallel_board_ = std::make_unique<SimParallelPort>(*eeprom_);
            io = parallel_board_.get();
        } else {
            port_io_ = std::make_unique<PpdevPortIO>(options.lpt);
            io = port_io_.get();
        }
        if (options.bus_trace) {
            // The trace sits between the link and the port, so every bus access passes through it;
            // a failure fills `error_`.
            bus_trace_ = BusTrace::create(*options.bus_trace, *io, clock, error_);
            if (!bus_trace_)
                return;
            io = bus_trace_.get();
        }
        auto lpt = std::make_unique<LptLink>(*io, clock, op);
        lpt->set_protocol({.paged_read = options.paged_read, .fixed_write_pause = options.fixed_write_pause});
        link_ = std::move(lpt);
        break;
    }
    }
}

BoardSetup::~BoardSetup() = default;

}  // namespace rt593
