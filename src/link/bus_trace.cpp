#include "link/bus_trace.h"

#include "link/private_file.h"
#include "table/memory_map.h"

namespace rt593 {

namespace {

constexpr char scl_id = '!';
constexpr char sda_id = '"';
constexpr char sda_read_id = '#';

}  // namespace

std::unique_ptr<BusTrace> BusTrace::create(const std::string& path, PortIO& inner, Clock& clock, std::string& error)
{
    std::FILE* file = create_private_file(path, error);
    if (!file)
        return nullptr;
    return std::unique_ptr<BusTrace>(new BusTrace(file, inner, clock));
}

BusTrace::BusTrace(std::FILE* file, PortIO& inner, Clock& clock)
    : file_(file), inner_(inner), clock_(clock), start_us_(clock.now_us())
{
    header();
}

BusTrace::~BusTrace()
{
    // The end of the trace, so that a viewer shows the last levels for a while.
    stamped_us_ = -1;
    stamp();
    std::fclose(file_);
}

void BusTrace::header()
{
    std::fputs("$version rt593 parallel-port bus trace $end\n"
               "$comment SCL and SDA as the program drives them (line levels after the board's\n"
               " inverters); SDA_read is the data line as the program read it on status bit 3. $end\n"
               "$timescale 1us $end\n"
               "$scope module lpt $end\n"
               "$var wire 1 ! SCL $end\n"
               "$var wire 1 \" SDA $end\n"
               "$var wire 1 # SDA_read $end\n"
               "$upscope $end\n"
               "$enddefinitions $end\n"
               "#0\n"
               "$dumpvars\n"
               "x!\n"
               "x\"\n"
               "x#\n"
               "$end\n",
               file_);
    stamped_us_ = 0;
}

void BusTrace::stamp()
{
    const std::int64_t t = clock_.now_us() - start_us_;
    if (t == stamped_us_)
        return;
    std::fprintf(file_, "#%lld\n", static_cast<long long>(t < stamped_us_ ? stamped_us_ : t));
    stamped_us_ = t < stamped_us_ ? stamped_us_ : t;
}

void BusTrace::show(char id, std::optional<bool>& shown, std::optional<bool> value)
{
    if (shown == value)
        return;
    stamp();
    std::fprintf(file_, "%c%c\n", value ? (*value ? '1' : '0') : 'x', id);
    shown = value;
}

void BusTrace::show_data()
{
    show(sda_id, sda_shown_, masked_ ? std::nullopt : sda_level_);
    show(sda_read_id, sda_read_shown_, masked_ ? std::nullopt : sda_read_level_);
}

void BusTrace::carrying(std::optional<int> address)
{
    inner_.carrying(address);
    masked_ = address && *address >= mem::rw_password.at && *address <= mem::rw_password.last();
    show_data();
}

void BusTrace::out(std::uint16_t address, std::uint8_t value)
{
    inner_.out(address, value);
    data_port_ = address;
    // A 1 in the register pulls the line low.
    show(scl_id, scl_shown_, !(value & 0x01));
    sda_level_ = !(value & 0x02);
    show_data();
}

std::uint8_t BusTrace::in(std::uint16_t address)
{
    const std::uint8_t value = inner_.in(address);
    if (data_port_ && address == *data_port_ + 1) {
        sda_read_level_ = !(value & 0x08);
        show_data();
    }
    return value;
}

}  // namespace rt593
