#include "link/lpt_link.h"

#include <algorithm>

namespace rt593 {

LptLink::LptLink(PortIO& io, Clock& clock, Operator& op) : io_(io), clock_(clock), op_(op) {}

const LinkTraits& LptLink::traits() const
{
    static const LinkTraits lpt = [] {
        LinkTraits t;
        t.model_text_length = 6;  // "RT593 "
        t.model_version_tested = false;
        t.read_model_check = ReadModelCheck::RestrictedModelOnly;
        t.reads_into_table = true;
        t.contrast_read_only_when_used = true;
        t.watches_connection = false;
        return t;
    }();
    return lpt;
}

void LptLink::prepare(const AccessSettings& access)
{
    bit_delay_us_ = access.bit_delay_us;
    clock_.calibrate_delay();
}

// ---- lines and primitives ----------------------------------------------------------

void LptLink::delay_us()
{
    clock_.delay_us(bit_delay_us_);
}

void LptLink::write_data(std::uint8_t value)
{
    if (data_port_)
        io_.out(*data_port_, value);
}

void LptLink::write_shadow(int value)
{
    shadow_ = static_cast<std::uint8_t>(value);
    write_data(shadow_);
}

std::uint8_t LptLink::read_status()
{
    return data_port_ ? io_.in(static_cast<std::uint16_t>(*data_port_ + 1)) : 0xFF;
}

void LptLink::i2c_start()
{
    write_data(lpt_bus_idle);
    delay_us();
    write_data(lpt_resting);
    delay_us();
    write_shadow(lpt_both_low);
    delay_us();
}

void LptLink::i2c_stop()
{
    write_data(lpt_both_low);
    delay_us();
    write_data(lpt_resting);
    delay_us();
    write_shadow(lpt_bus_idle);
    delay_us();
}

void LptLink::clock_pulse()
{
    delay_us();
    clock_release();
    delay_us();
    clock_low();
    delay_us();
}

bool LptLink::i2c_write_byte(std::uint8_t value)
{
    for (int mask = 128; mask > 0; mask /= 2) {
        if (value & mask)
            data_release();
        else
            data_low();
        clock_pulse();
    }
    data_release();
    delay_us();
    clock_release();
    delay_us();
    const std::uint8_t status = read_status();
    clock_low();
    delay_us();
    // The memory acknowledges by holding the data line low.
    return (status & lpt_status_sda_low) != 0;
}

std::uint8_t LptLink::i2c_read_byte(std::uint8_t nack)
{
    data_release();
    int result = 0;
    for (int bit = 0; bit < 8; ++bit) {
        result *= 2;
        clock_release();
        delay_us();
        if (!(read_status() & lpt_status_sda_low))
            result |= 1;
        clock_low();
        delay_us();
    }
    if (nack != 0)
        data_release();
    else
        data_low();
    clock_pulse();
    return static_cast<std::uint8_t>(result);
}

void LptLink::lpt_park()
{
    const BusUse use(*this);
    clock_.wait_ms(lpt_park_wait_ms);
    write_shadow(lpt_resting);
    delay_us();
}

void LptLink::timer_tick()
{
    // try_lock succeeds for the thread that holds the bus too (a wait inside an operation
    // lets the window's timer run): the count of users tells that case apart.
    const std::unique_lock<std::recursive_mutex> free(bus_, std::try_to_lock);
    if (!free.owns_lock() || bus_users_ > 0)
        return;
    write_data(lpt_resting);
}

// ---- the board search ---------------------------------------------------------------

bool LptLink::lpt_probe(std::uint16_t base)
{
    const BusUse use(*this);
    i2c_stop();
    clock_.wait_ms(lpt_probe_wait_ms);
    i2c_stop();
    clock_.wait_ms(lpt_probe_wait_ms);
    clock_low();
    // These two steps start from what the register holds now (a timer tick may have
    // rewritten it meanwhile) and leave lpt_shadow alone.
    io_.out(base, static_cast<std::uint8_t>(io_.in(base) | lpt_data_bit));
    clock_.wait_ms(lpt_probe_wait_ms);
    io_.out(base, static_cast<std::uint8_t>(io_.in(base) & ~lpt_data_bit));
    clock_.wait_ms(lpt_probe_wait_ms);
    const int released = io_.in(static_cast<std::uint16_t>(base + 1)) & lpt_status_sda_low;
    i2c_stop();
    // With the data line released a board reports it high.
    return released == 0;
}

std::vector<std::uint16_t> LptLink::search_order() const
{
    std::vector<std::uint16_t> order = io_.named_bases();
    const auto add = [&order](std::uint16_t base) {
        if (std::find(order.begin(), order.end(), base) == order.end())
            order.push_back(base);
    };
    for (const std::uint16_t base : lpt_bases)
        add(base);
    for (const std::uint16_t base : io_.reported_bases())
        add(base);
    return order;
}

bool LptLink::lpt_find_board(bool say_not_responding)
{
    const BusUse use(*this);
    const std::optional<std::uint16_t> found_before = data_port_;
    const std::vector<std::uint16_t> named = io_.named_bases();
    shadow_ = lpt_bus_idle;
    last_search_.clear();
    for (const std::uint16_t base : search_order()) {
        data_port_ = base;
        SearchReport report;
        report.port = io_.describe(base);
        report.named_by_user = std::find(named.begin(), named.end(), base) != named.end();
        report.answered = lpt_probe(base);
        report.verdict = report.answered ? "board answers" : "no answer";
        last_search_.push_back(report);
        if (report.answered) {
            status_port_ = static_cast<std::uint16_t>(base + 1);
            return true;
        }
    }
    // Nothing answered: the bus routines, the resting state and the timer tick stay on the
    // port of the board found last, not on the last address probed.
    data_port_ = found_before;
    if (say_not_responding)
        op_.message(msg_not_responding, Icon::Exclamation);
    return false;
}

bool LptLink::connect_board(bool starting_up)
{
    const bool found = lpt_find_board(false);
    if (found)
        return true;
    // At start-up what keeps the ports out of reach (known once the search tried them)
    // comes first: it says more than "not responding".
    if (starting_up) {
        if (const std::string why = io_.problem(); !why.empty())
            op_.message(why, Icon::Exclamation);
    }
    op_.message(msg_not_responding, Icon::Exclamation);
    return false;
}

std::string LptLink::problem() const
{
    return io_.problem();
}

std::string LptLink::board_location() const
{
    return data_port_ ? io_.describe(*data_port_) : std::string();
}

// ---- transfers ----------------------------------------------------------------------

bool LptLink::address_phase(int address)
{
    io_.carrying(std::nullopt);
    const EepromAddress a = eeprom_address(address);
    i2c_start();
    bool acknowledged = false;
    for (int send = 1; send <= lpt_select_sends && !acknowledged; ++send) {
        if (send > 1)
            i2c_start();
        acknowledged = i2c_write_byte(a.select);
    }
    if (!acknowledged)
        return false;
    // Their acknowledges are not looked at: a wrong address shows in the data.
    i2c_write_byte(a.hi);
    i2c_write_byte(a.lo);
    i2c_start();
    i2c_write_byte(static_cast<std::uint8_t>(a.select + 1));
    return true;
}

void LptLink::show_progress(int position)
{
    op_.progress_position(position);
    // The bar is seen to move: the window gets its turn between two pages, where the bus
    // waits on the program anyway (the clock line is the program's to hold).
    clock_.wait_ms(0);
}

bool LptLink::read_failed()
{
    io_.carrying(std::nullopt);
    lpt_park();
    op_.message(msg_read_error, Icon::None);
    return false;
}

bool LptLink::write_failed()
{
    io_.carrying(std::nullopt);
    lpt_park();
    op_.message(msg_write_error, Icon::None);
    return false;
}

bool LptLink::lpt_read_byte(int address, std::uint8_t& value)
{
    const BusUse use(*this);
    value = 0;
    if (!address_phase(address))
        return read_failed();
    io_.carrying(address);
    value = i2c_read_byte(255);
    io_.carrying(std::nullopt);
    i2c_stop();
    return true;
}

bool LptLink::read_cells(int strt, std::span<std::uint8_t> out)
{
    const BusUse use(*this);
    if (out.empty())
        return false;
    if (protocol_.paged_read) {
        // One byte after the other, stopping at the first failure.
        for (std::size_t i = 0; i < out.size(); ++i)
            if (!lpt_read_byte(strt + static_cast<int>(i), out[i]))
                return false;
        return true;
    }
    std::fill(out.begin(), out.end(), std::uint8_t{0});
    if (!address_phase(strt))
        return read_failed();
    for (std::size_t i = 0; i < out.size(); ++i) {
        io_.carrying(strt + static_cast<int>(i));
        out[i] = i2c_read_byte(i + 1 == out.size() ? 255 : 0);
    }
    io_.carrying(std::nullopt);
    i2c_stop();
    return true;
}

bool LptLink::lpt_read_pages(PagerTable& table, int strt, int stp)
{
    if (strt < 0 || stp < strt || stp > tbl_last)
        return false;
    const BusUse use(*this);
    return protocol_.paged_read ? read_page_by_page(table, strt, stp) : read_pages_in_one_pass(table, strt, stp);
}

bool LptLink::read_pages_in_one_pass(PagerTable& table, int strt, int stp)
{
    // The memory's address counter runs on across its pages: one address phase, every
    // byte but the last acknowledged. The bar moves where a page read would move it.
    if (!address_phase(strt))
        return read_failed();
    for (int a = strt; a < stp; ++a) {
        io_.carrying(a);
        table[a] = i2c_read_byte(0);
        if ((a + 1) % eeprom_page_size == 0)
            show_progress(a);
    }
    io_.carrying(stp);
    table[stp] = i2c_read_byte(255);
    io_.carrying(std::nullopt);
    i2c_stop();
    return true;
}

bool LptLink::read_page_by_page(PagerTable& table, int strt, int stp)
{
    for (int a = strt; a <= stp; ++a) {
        // Every page starts with its own address phase, without a STOP in front: the
        // previous page ended with a byte that was not acknowledged. The last byte of a
        // range gets one too when it starts a page.
        if (a % eeprom_page_size == 0 || a == strt) {
            if (!address_phase(a))
                return read_failed();
        }
        io_.carrying(a);
        if (a == stp) {
            table[a] = i2c_read_byte(255);
            break;
        }
        if ((a + 1) % eeprom_page_size != 0) {
            table[a] = i2c_read_byte(0);
        } else {
            table[a] = i2c_read_byte(255);
            show_progress(a);
        }
    }
    io_.carrying(std::nullopt);
    i2c_stop();
    return true;
}

bool LptLink::poll_select(std::uint8_t select)
{
    i2c_start();
    const std::int64_t noted = clock_.now_ms();
    // The memory answers once it has stored the last page. The deadline is looked at
    // before each further try, and one try always follows it: a thread that was held up
    // past the deadline still asks the memory once more before calling it lost.
    bool acknowledged = i2c_write_byte(select);
    while (!acknowledged) {
        const bool late = clock_.now_ms() - noted > lpt_ack_poll_ms;
        i2c_start();
        acknowledged = i2c_write_byte(select);
        if (late)
            break;
    }
    return acknowledged;
}

bool LptLink::lpt_write_pages(const PagerTable& wri_tbl, int strt, int stp)
{
    if (strt < 0 || stp < strt || stp > tbl_last)
        return false;
    const BusUse use(*this);
    for (int a = strt; a <= stp; ++a) {
        if (a % eeprom_page_size == 0 || a == strt) {
            if (a != strt) {
                i2c_stop();
                if (protocol_.fixed_write_pause)
                    clock_.sleep_ms(lpt_page_pause_ms);  // the memory stores the page just sent
            }
            const EepromAddress e = eeprom_address(a);
            io_.carrying(std::nullopt);
            const bool acknowledged = poll_select(e.select);
            if (a % eeprom_page_size == 0)
                show_progress(a);
            if (!acknowledged || !i2c_write_byte(e.hi) || !i2c_write_byte(e.lo))
                return write_failed();
        }
        io_.carrying(a);
        if (!i2c_write_byte(wri_tbl[a]))
            return write_failed();
    }
    io_.carrying(std::nullopt);
    i2c_stop();
    // The last page gets its time to be stored like every other: the compare that follows
    // a write would otherwise find the memory busy and take its silence for a read error.
    if (protocol_.fixed_write_pause) {
        clock_.sleep_ms(lpt_page_pause_ms);
        return true;
    }
    // A memory that never comes back from storing it has not stored it.
    const bool stored = poll_select(eeprom_select);
    i2c_stop();
    return stored || write_failed();
}

bool LptLink::lpt_compare(const PagerTable& tbl, int strt, int stp)
{
    if (strt < 0 || stp < strt || stp > tbl_last)
        return false;
    const BusUse use(*this);
    if (!address_phase(strt))
        return read_failed();
    for (int a = strt; a < stp; ++a) {
        io_.carrying(a);
        const std::uint8_t v = i2c_read_byte(0);
        if (v != tbl[a]) {
            io_.carrying(std::nullopt);
            lpt_park();
            op_.message(msg_verify_error, Icon::None);
            io_.carrying(a + 1);
            i2c_read_byte(255);
            io_.carrying(std::nullopt);
            i2c_stop();
            return false;
        }
        if (a % eeprom_page_size == 0)
            show_progress(a);
    }
    io_.carrying(stp);
    const bool same = i2c_read_byte(255) == tbl[stp];
    io_.carrying(std::nullopt);
    lpt_park();
    op_.message(same ? msg_verify_success : msg_verify_error, Icon::None);
    i2c_stop();
    return same;
}

}  // namespace rt593
