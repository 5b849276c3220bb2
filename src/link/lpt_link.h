// The parallel-port programmer board: the program drives the two lines of the pager's
// serial memory bus itself, bit by bit, through the port's data register (clock on bit 0,
// data on bit 1, both inverted by the board) and reads the data line back on status
// bit 3. The memory is a 24Cxx-type EEPROM with two address bytes and 16-byte pages.
//
// Every line change is followed by the bus delay (`bit_delay_us`, from the start-up
// password file), a busy wait; the bus work therefore runs off the window's thread (see
// the programming window). Between operations the data register holds the resting state
// 0xFE.
//
// By default a range is read in one sequential pass after a single address phase (the
// memory's address counter runs across its pages), and a page write ends as soon as the
// memory acknowledges its select code again, instead of after a fixed pause. The
// page-by-page reads and the fixed 10 ms pause stay available (LptProtocol) for a board
// or memory that needs them.
#pragma once

#include "link/clock.h"
#include "link/link_messages.h"
#include "link/operator.h"
#include "link/port_io.h"
#include "link/programmer_link.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace rt593 {

// Whole values of the data register (bits 2..7 always 1) and the bus state they make.
inline constexpr std::uint8_t lpt_bus_idle = 0xFC;      // clock high, data high (end of STOP)
inline constexpr std::uint8_t lpt_resting = 0xFE;       // clock high, data low
inline constexpr std::uint8_t lpt_both_low = 0xFF;      // clock low, data low
inline constexpr std::uint8_t lpt_clock_bit = 0x01;     // 1 pulls the clock line low
inline constexpr std::uint8_t lpt_data_bit = 0x02;      // 1 pulls the data line low
inline constexpr std::uint8_t lpt_status_sda_low = 0x08;  // status: the data line is low

inline constexpr std::uint8_t eeprom_select = 0xA0;  // write select code; + 1 to read
inline constexpr int eeprom_page_size = 16;
inline constexpr int lpt_select_sends = 10;     // address phase: sends of the select code
inline constexpr int lpt_ack_poll_ms = 500;     // page write: acknowledge polling
inline constexpr int lpt_page_pause_ms = 10;    // page write: the memory storing a page
inline constexpr int lpt_park_wait_ms = 100;
inline constexpr int lpt_probe_wait_ms = 50;

// Bus delays of each primitive: what a transfer's time is counted from.
inline constexpr int lpt_start_delays = 3;
inline constexpr int lpt_stop_delays = 3;
inline constexpr int lpt_write_byte_delays = 27;
inline constexpr int lpt_read_byte_delays = 19;

// How the range operations use the bus.
struct LptProtocol {
    // Every 16-byte page read with an address phase of its own (otherwise one address
    // phase for the whole range).
    bool paged_read = false;
    // A fixed 10 ms pause after every page written before the acknowledge polling starts
    // (otherwise the polling starts at once and ends when the memory has stored the page).
    bool fixed_write_pause = false;
};

// The device select code and the two address bytes of a pager address.
struct EepromAddress {
    std::uint8_t select;  // 0xA0 OR blk (address bits 13..15 on bits 1..3)
    std::uint8_t hi;      // address bits 8..12
    std::uint8_t lo;      // address bits 0..7
};
constexpr EepromAddress eeprom_address(int address)
{
    return {static_cast<std::uint8_t>(eeprom_select | ((address & 0xE000) / 4096)),
            static_cast<std::uint8_t>((address & 0x1F00) / 256), static_cast<std::uint8_t>(address & 0xFF)};
}

class LptLink final : public ProgrammerLink {
public:
    LptLink(PortIO& io, Clock& clock, Operator& op);

    // `lpt_find_board`: probes the named ports, then 0x378, 0x278 and 0x3BC, then every
    // other port the system reports (cards); shows "The
    // Programmed Board is not responding!" when none passes. A failed search keeps the
    // port of the board found last (none before the first success), so that the resting
    // state is never written to a port where no board answered.
    bool lpt_find_board(bool say_not_responding = true);
    bool lpt_probe(std::uint16_t base);
    // `wait_ms`(100), then the resting state 0xFE.
    void lpt_park();
    // One byte at `address`; on failure "Read error!" has been shown and the bus parked.
    bool lpt_read_byte(int address, std::uint8_t& value);
    // Pager addresses strt..stp into the same cells of `table`: in one pass, or page by
    // page with `paged_read`.
    bool lpt_read_pages(PagerTable& table, int strt, int stp);
    // Cells strt..stp of `wri_tbl` into the pager, 16-byte page by page.
    bool lpt_write_pages(const PagerTable& wri_tbl, int strt, int stp);
    // Pager addresses strt..stp against `tbl` in one sequential read; shows the verdict.
    bool lpt_compare(const PagerTable& tbl, int strt, int stp);
    // Timer1's tick: the resting state written again (`lpt_shadow` unchanged), unless an
    // operation is using the bus (from this thread, during one of its waits, or from
    // another): a line change in the middle of a probe or a transfer corrupts it.
    void timer_tick();

    // Bus primitives.
    void i2c_start();
    void i2c_stop();
    bool i2c_write_byte(std::uint8_t value);
    std::uint8_t i2c_read_byte(std::uint8_t nack);
    void delay_us();

    void set_bit_delay_us(std::uint32_t us) { bit_delay_us_ = us; }
    void set_protocol(LptProtocol protocol) { protocol_ = protocol; }
    const LptProtocol& protocol() const { return protocol_; }
    std::uint32_t bit_delay_us() const { return bit_delay_us_; }
    // The port the bus routines drive; nullopt before a board was first found.
    std::optional<std::uint16_t> lpt_data_port() const { return data_port_; }
    std::optional<std::uint16_t> lpt_status_port() const { return status_port_; }
    std::uint8_t lpt_shadow() const { return shadow_; }

    // ProgrammerLink
    InterfaceKind kind() const override { return InterfaceKind::Lpt; }
    const LinkTraits& traits() const override;
    void prepare(const AccessSettings& access) override;
    bool connect_board(bool starting_up) override;
    bool board_for_operation() override { return lpt_find_board(); }
    std::string board_location() const override;
    std::vector<SearchReport> last_search_report() const override { return last_search_; }
    std::string problem() const override;
    bool read_cells(int strt, std::span<std::uint8_t> out) override;
    bool read_range(PagerTable& image, int strt, int stp) override { return lpt_read_pages(image, strt, stp); }
    bool write_range(const PagerTable& wri_tbl, int strt, int stp) override
    {
        return lpt_write_pages(wri_tbl, strt, stp);
    }
    bool verify_range(const PagerTable& tbl, int strt, int stp) override { return lpt_compare(tbl, strt, stp); }
    void park() override { lpt_park(); }
    void tick() override { timer_tick(); }
    void release() override {}
    Clock& clock() override { return clock_; }

private:
    // Held by every operation on the bus, from its first line change to its last.
    class BusUse {
    public:
        explicit BusUse(LptLink& link) : link_(link)
        {
            link_.bus_.lock();
            ++link_.bus_users_;
        }
        ~BusUse()
        {
            --link_.bus_users_;
            link_.bus_.unlock();
        }
        BusUse(const BusUse&) = delete;
        BusUse& operator=(const BusUse&) = delete;

    private:
        LptLink& link_;
    };

    void write_data(std::uint8_t value);
    void write_shadow(int value);  // writes and remembers
    void clock_low() { write_shadow(shadow_ | lpt_clock_bit); }
    void clock_release() { write_shadow(shadow_ & ~lpt_clock_bit); }
    void data_low() { write_shadow(shadow_ | lpt_data_bit); }
    void data_release() { write_shadow(shadow_ & ~lpt_data_bit); }
    // One clock period with the data line as it is: delay, release, delay, low, delay.
    void clock_pulse();
    std::uint8_t read_status();
    // START, the write select code (up to ten sends), the two address bytes, a repeated
    // START and the read select code. False when no send was acknowledged.
    bool address_phase(int address);
    // Acknowledge polling: START and the write select code until the memory acknowledges
    // it; once 500 ms have passed, one more try. Leaves the bus after the select code.
    bool poll_select(std::uint8_t select);
    bool read_pages_in_one_pass(PagerTable& table, int strt, int stp);
    bool read_page_by_page(PagerTable& table, int strt, int stp);
    void show_progress(int position);
    bool read_failed();   // parks, shows "Read error!"
    bool write_failed();  // parks, shows "Write error!"
    std::vector<std::uint16_t> search_order() const;

    PortIO& io_;
    Clock& clock_;
    Operator& op_;
    std::uint32_t bit_delay_us_ = 0;
    LptProtocol protocol_;
    std::recursive_mutex bus_;
    std::atomic<int> bus_users_ = 0;
    std::uint8_t shadow_ = lpt_bus_idle;
    std::optional<std::uint16_t> data_port_;
    std::optional<std::uint16_t> status_port_;
    std::vector<SearchReport> last_search_;
};

}  // namespace rt593
