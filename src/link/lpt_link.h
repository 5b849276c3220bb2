// The parallel-port programmer board: the program drives the two lines of the pager's
// serial memory bus itself, bit by bit, through the port's data register (clock on bit 0,
// data on bit 1, both inverted by the board) and reads the data line back on status
// bit 3. The memory is a 24Cxx-type EEPROM with two address bytes and 16-byte pages.
//
// Every line change is followed by the bus delay (`bit_delay_us`, from the start-up
// password file), a busy wait that lets nothing else run; only where the progress bar
// moves, between two pages, does the window get its turn. Between operations the data
// register holds the resting state 0xFE.
#pragma once

#include "link/clock.h"
#include "link/link_messages.h"
#include "link/operator.h"
#include "link/port_io.h"
#include "link/programmer_link.h"

#include <cstdint>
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

    // `lpt_find_board`: probes the named ports, then 0x378, 0x278 and 0x3BC; shows "The
    // Programmed Board is not responding!" when none passes. A failed search keeps the
    // port of the board found last (none before the first success), so that the resting
    // state is never written to a port where no board answered.
    bool lpt_find_board(bool say_not_responding = true);
    bool lpt_probe(std::uint16_t base);
    // `wait_ms`(100), then the resting state 0xFE.
    void lpt_park();
    // One byte at `address`; on failure "Read error!" has been shown and the bus parked.
    bool lpt_read_byte(int address, std::uint8_t& value);
    // Pager addresses strt..stp into the same cells of `table`, page by page.
    bool lpt_read_pages(PagerTable& table, int strt, int stp);
    // Cells strt..stp of `wri_tbl` into the pager, 16-byte page by page.
    bool lpt_write_pages(const PagerTable& wri_tbl, int strt, int stp);
    // Pager addresses strt..stp against `tbl` in one sequential read; shows the verdict.
    bool lpt_compare(const PagerTable& tbl, int strt, int stp);
    // Timer1's tick: the resting state written again (`lpt_shadow` unchanged).
    void timer_tick();

    // Bus primitives.
    void i2c_start();
    void i2c_stop();
    bool i2c_write_byte(std::uint8_t value);
    std::uint8_t i2c_read_byte(std::uint8_t nack);
    void delay_us();

    void set_bit_delay_us(std::uint32_t us) { bit_delay_us_ = us; }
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
    void show_progress(int position);
    bool read_failed();   // parks, shows "Read error!"
    bool write_failed();  // parks, shows "Write error!"
    std::vector<std::uint16_t> search_order() const;

    PortIO& io_;
    Clock& clock_;
    Operator& op_;
    std::uint32_t bit_delay_us_ = 0;
    std::uint8_t shadow_ = lpt_bus_idle;
    std::optional<std::uint16_t> data_port_;
    std::optional<std::uint16_t> status_port_;
    std::vector<SearchReport> last_search_;
};

}  // namespace rt593
