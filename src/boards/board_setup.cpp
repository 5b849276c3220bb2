#include "boards/board_setup.h"

#include "link/qt_serial_port.h"
#include "sim/simulated_link.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

namespace rt593 {

std::optional<PagerTable> simulated_memory(const std::string& image, std::string& error)
{
    if (image.empty() || image == "factory")
        return SimBoard(SimImage::Factory).memory();
    if (image == "erased")
        return SimBoard(SimImage::Erased).memory();
    std::ifstream in(image, std::ios::binary);
    std::vector<char> bytes;
    if (in)
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in || bytes.size() != static_cast<std::size_t>(tbl_size)) {
        error = image + " is not a 4096-byte table file";
        return std::nullopt;
    }
    PagerTable t;
    std::transform(bytes.begin(), bytes.end(), t.cells().begin(), [](char c) { return static_cast<std::uint8_t>(c); });
    return t;
}

BoardSetup::BoardSetup(const BoardOptions& options, Clock& clock, Operator& op, LinkHooks hooks,
                       SerialWrap wrap_serial)
    : kind_(options.kind)
{
    std::optional<PagerTable> memory;
    if (options.simulate) {
        memory = simulated_memory(*options.simulate, error_);
        if (!memory)
            return;
    }
    switch (kind_) {
    case InterfaceKind::Usb: {
        SerialPortFactory factory = system_port_factory();
        if (memory) {
            serial_board_ = std::make_unique<SimBoard>(*memory);
            factory = attach_simulated_board(serial_ports_, *serial_board_, clock, factory, options.paced);
        }
        if (options.port)
            serial_ports_.set_explicit_port(*options.port);
        if (wrap_serial)
            factory = wrap_serial(std::move(factory));
        link_ = std::make_unique<UsbLink>(std::move(factory), serial_ports_, clock, op, std::move(hooks));
        break;
    }
    case InterfaceKind::Lpt:
        // No parallel-port link yet: its board search finds nothing.
        break;
    }
}

BoardSetup::~BoardSetup() = default;

}  // namespace rt593
