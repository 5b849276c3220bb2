#include "link/bus_trace.h"

#include "link/private_file.h"
#include "table/memory_map.h"

namespace rt593 {

namespace {

constexpr char scl_id = '!';
constexpr char sda_id = '"';

bool within(int address, const Run& run)
{
    return address >= run.at && address <= run.last();
}

}  // namespace

bool secret_cell(int address)
{
    return within(address, mem::rw_password) || within(address, mem::manual_password);
}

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
    period_.push_back({0, scl_, sda_low_, masked_});
}

BusTrace::~BusTrace()
{
    flush();
    // The end of the trace, so that a viewer shows the last levels for a while.
    stamp(now());
    std::fclose(file_);
}

void BusTrace::header()
{
    std::fputs("$version rt593 parallel-port bus trace $end\n"
               "$comment SCL as the program drives it and SDA as the bus carries it (low when the\n"
               " program or the memory pulls it low), line levels after the board's inverters. $end\n"
               "$timescale 1us $end\n"
               "$scope module lpt $end\n"
               "$var wire 1 ! SCL $end\n"
               "$var wire 1 \" SDA $end\n"
               "$upscope $end\n"
               "$enddefinitions $end\n"
               "#0\n"
               "$dumpvars\n"
               "x!\n"
               "x\"\n"
               "$end\n",
               file_);
    stamped_us_ = 0;
}

std::int64_t BusTrace::now()
{
    // Never back in time, whatever the clock does.
    const std::int64_t t = clock_.now_us() - start_us_;
    last_us_ = t > last_us_ ? t : last_us_;
    return last_us_;
}

void BusTrace::stamp(std::int64_t t)
{
    if (t == stamped_us_)
        return;
    std::fprintf(file_, "#%lld\n", static_cast<long long>(t));
    stamped_us_ = t;
}

void BusTrace::show(std::int64_t t, char id, std::optional<bool>& shown, std::optional<bool> value)
{
    if (shown == value)
        return;
    stamp(t);
    std::fprintf(file_, "%c%c\n", value ? (*value ? '1' : '0') : 'x', id);
    shown = value;
}

void BusTrace::note(std::int64_t t)
{
    period_.push_back({t, scl_, sda_low_, masked_});
}

void BusTrace::flush()
{
    // What the memory did in this period shows only where no secret passed when it was
    // seen; a level seen just before a secret's first bit would otherwise be that bit.
    const bool memory_low = memory_low_.value_or(false) && !memory_seen_masked_;
    for (const Moment& m : period_) {
        show(m.t, scl_id, scl_shown_, m.scl);
        std::optional<bool> sda;
        if (!m.masked && m.sda_low)
            sda = !(*m.sda_low || memory_low);
        show(m.t, sda_id, sda_shown_, sda);
    }
    period_.clear();
    memory_low_.reset();
    memory_seen_masked_ = false;
}

void BusTrace::carrying(std::optional<int> address)
{
    inner_.carrying(address);
    masked_ = address && secret_cell(*address);
    note(now());
}

void BusTrace::out(std::uint16_t address, std::uint8_t value)
{
    inner_.out(address, value);
    data_port_ = address;
    const std::int64_t t = now();
    // A 1 in the register pulls the line low.
    const bool scl = !(value & 0x01);
    if (scl_ && *scl_ && !scl) {
        // The clock falls: the period before it is complete, and the memory may change
        // its side from here on.
        flush();
    }
    scl_ = scl;
    sda_low_ = (value & 0x02) != 0;
    note(t);
}

std::uint8_t BusTrace::in(std::uint16_t address)
{
    const std::uint8_t value = inner_.in(address);
    // Where the program leaves the line, the level it reads is the memory's.
    if (data_port_ && address == *data_port_ + 1 && sda_low_ && !*sda_low_) {
        memory_low_ = (value & 0x08) != 0;
        memory_seen_masked_ = memory_seen_masked_ || masked_;
    }
    return value;
}

}  // namespace rt593
