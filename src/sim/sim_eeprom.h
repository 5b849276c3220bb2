// A 24Cxx-type serial EEPROM on a two-wire bus, in software, bit by bit: it watches the
// clock and data lines for START and STOP, takes the device select code with its
// acknowledge, two address bytes, sequential reads that run on across pages, and writes of
// up to 16 bytes that wrap inside their page and are stored at the STOP. While it stores a
// page it acknowledges no select code, which is what acknowledge polling waits out.
//
// The lines are open-drain: the bus level is low when either side pulls it low. Time comes
// from a Clock, so a test clock makes the write cycle cost no real time.
#pragma once

#include "link/clock.h"
#include "table/pager_table.h"

#include <cstdint>
#include <vector>

namespace rt593 {

// One read (from an address phase to its last byte) or one stored page, for tests.
struct EepromTransfer {
    char kind;    // 'r' read, 'w' page stored
    int address;  // first address
    int bytes;
    bool operator==(const EepromTransfer&) const = default;
};

struct EepromFaults {
    // After every STOP this many select codes go unacknowledged (9: only the tenth is).
    int ignored_selects = 0;
    // Data bytes of writes that are acknowledged before the memory stops acknowledging
    // them; negative: it never stops.
    int acknowledged_data_bytes = -1;
    // The address whose bit 0 reads back flipped; negative: none.
    int flipped_bit_at = -1;
};

class SimEeprom {
public:
    SimEeprom(const PagerTable& memory, Clock& clock);

    // The lines as the program drives them (true: released, high). Called whenever the
    // program writes the port.
    void drive(bool scl_released, bool sda_released);
    // The data line as the bus carries it: low when either side pulls it low.
    bool sda_high() const { return sda_master_ && !sda_pulled_; }
    bool scl_high() const { return scl_; }

    PagerTable& memory() { return memory_; }
    const PagerTable& memory() const { return memory_; }
    EepromFaults faults;
    // How long storing a page takes, with no acknowledge meanwhile: by default the write
    // cycle time tWR (max.) of a 24LC32A, 5 ms, the datasheet's figure for a page.
    std::int64_t write_cycle_us = 5000;

    // Counters for tests.
    int starts() const { return starts_; }
    int stops() const { return stops_; }
    int selects() const { return selects_; }
    int unacknowledged_selects() const { return unacknowledged_selects_; }
    int pages_written() const { return pages_written_; }
    bool busy() { return clock_.now_us() < busy_until_us_; }
    const std::vector<EepromTransfer>& transfers() const { return transfers_; }
    void forget_transfers() { transfers_.clear(); }

private:
    enum class State { Idle, Select, AddressHigh, AddressLow, WriteData, ReadData, Ignore };

    void on_start();
    void on_stop();
    void on_rise();
    void on_fall();
    // A whole byte has been received: whether to acknowledge it.
    bool take_byte(std::uint8_t byte);
    void load_read_byte();

    PagerTable memory_;
    Clock& clock_;
    bool scl_ = true;
    bool sda_master_ = true;
    bool sda_pulled_ = false;  // the memory holds the data line low

    State state_ = State::Idle;
    int bit_ = 0;               // bits of the current byte clocked so far
    bool ack_slot_ = false;     // the ninth clock of a byte
    bool acknowledging_ = false;
    std::uint8_t shift_ = 0;
    int pointer_ = 0;           // the address counter
    std::uint8_t high_ = 0;
    bool master_acked_ = false;

    // The page being written, stored at the STOP.
    std::uint8_t page_[16] = {};
    bool page_used_[16] = {};
    int page_base_ = 0;
    int page_bytes_ = 0;
    std::int64_t busy_until_us_ = 0;
    int selects_since_stop_ = 0;
    int data_bytes_acked_ = 0;

    int starts_ = 0;
    int stops_ = 0;
    int selects_ = 0;
    int unacknowledged_selects_ = 0;
    int pages_written_ = 0;
    std::vector<EepromTransfer> transfers_;
};

}  // namespace rt593
