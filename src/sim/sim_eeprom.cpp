/*
 * Models a serial memory bit by bit on a PagerTable: drive() receives the released state of the
 * clock and data lines and turns edges into START, STOP and bit clocks. A state machine goes from
 * Select to two address bytes and then to buffered page writes, or from a read select to shifting
 * bytes out. sda_pulled_ is what the memory itself drives on the data line. Page writes are
 * committed only at STOP and start a busy time, taken from the shared Clock, during which selects
 * get no acknowledge. Faults can ignore selects, stop acknowledging data or flip a bit on reading.
 */
#include "sim/sim_eeprom.h"

#include <algorithm>

namespace rt593 {

namespace {

// tbl_size must be a power of two; with 4096 the mask is 4095, so address 0x1234 becomes 0x234.
constexpr int memory_mask = tbl_size - 1;  // a 4096-byte memory ignores the higher address bits
constexpr int page_mask = 15;

}  // namespace

SimEeprom::SimEeprom(const PagerTable& memory, Clock& clock) : memory_(memory), clock_(clock) {}

void SimEeprom::drive(bool scl_released, bool sda_released)
{
    // The clock first, then the data line: a write that changes both is a clock edge
    // followed by a data change at the new clock level.
    if (scl_released != scl_) {
        scl_ = scl_released;
        if (scl_)
            on_rise();
        else
            on_fall();
    }
    const bool before = sda_high();
    sda_master_ = sda_released;
    const bool after = sda_high();
    // A data change while the clock is high is a START (falling) or a STOP (rising), never a data
    // bit.
    if (scl_ && before != after) {
        if (after)
            on_stop();
        else
            on_start();
    }
}

void SimEeprom::on_start()
{
    ++starts_;
    // A START in the middle of a write throws the page away, as the memory does.
    page_bytes_ = 0;
    std::fill(std::begin(page_used_), std::end(page_used_), false);
    state_ = State::Select;
    bit_ = 0;
    shift_ = 0;
    ack_slot_ = false;
    sda_pulled_ = false;
}

void SimEeprom::on_stop()
{
    ++stops_;
    // Only a STOP after data bytes of a write commits; a read, or a STOP after the address alone,
    // writes nothing.
    if (state_ == State::WriteData && page_bytes_ > 0) {
        for (int i = 0; i < 16; ++i)
            if (page_used_[i])
                memory_[page_base_ + i] = page_[i];
        busy_until_us_ = clock_.now_us() + write_cycle_us;
        ++pages_written_;
        int first = 0;
        // page_bytes_ > 0 guarantees a used cell, so the loop ends; the record starts at the
        // lowest used offset.
        while (!page_used_[first])
            ++first;
        transfers_.push_back({'w', page_base_ + first, page_bytes_});
    }
    page_bytes_ = 0;
    std::fill(std::begin(page_used_), std::end(page_used_), false);
    state_ = State::Idle;
    ack_slot_ = false;
    sda_pulled_ = false;
    selects_since_stop_ = 0;
}

void SimEeprom::on_rise()
{
    switch (state_) {
    case State::Select:
    case State::AddressHigh:
    case State::AddressLow:
    case State::WriteData:
        // Bits past the eighth before the acknowledge slot are ignored.
        if (!ack_slot_ && bit_ < 8) {
            shift_ = static_cast<std::uint8_t>(shift_ << 1 | (sda_high() ? 1 : 0));
            ++bit_;
        }
        break;
    case State::ReadData:
        if (ack_slot_)
            master_acked_ = !sda_high();
        else
            ++bit_;
        break;
    case State::Idle:
    case State::Ignore:
        break;
    }
}

void SimEeprom::on_fall()
{
    if (state_ == State::Idle || state_ == State::Ignore)
        return;
    if (ack_slot_) {
        // The ninth clock is over.
        ack_slot_ = false;
        sda_pulled_ = false;
        bit_ = 0;
        shift_ = 0;
        if (state_ != State::ReadData)
            return;
        if (acknowledging_) {
            // Our acknowledge of the read select code: the first byte follows.
            acknowledging_ = false;
            transfers_.push_back({'r', pointer_, 0});
            load_read_byte();
            return;
        }
        // Reads run on across the whole memory, unlike writes, which wrap within a page.
        pointer_ = (pointer_ + 1) & memory_mask;
        if (master_acked_)
            load_read_byte();
        else
            state_ = State::Ignore;  // not acknowledged: the read is over
        return;
    }
    if (state_ == State::ReadData) {
        if (bit_ < 8) {
            // Each bit is set up on a falling edge, most significant first; pulling low sends a 0.
            sda_pulled_ = !((shift_ >> (7 - bit_)) & 1);
        } else {
            sda_pulled_ = false;  // the program's acknowledge slot
            ack_slot_ = true;
        }
        return;
    }
    // The eighth bit is taken at its falling edge; acknowledging_ survives only after a read
    // select, so the next acknowledge slot's fall loads the first byte.
    if (bit_ == 8) {
        acknowledging_ = take_byte(shift_);
        sda_pulled_ = acknowledging_;
        ack_slot_ = true;
        if (state_ != State::ReadData)
            acknowledging_ = false;
    }
}

bool SimEeprom::take_byte(std::uint8_t byte)
{
    switch (state_) {
    case State::Select: {
        ++selects_;
        ++selects_since_stop_;
        // Example: 0xA0 selects for writing, 0xA1 for reading, and 0xA2 is not ours.
        const bool ours = (byte & 0xF0) == 0xA0 && (byte & 0x0E) == 0;
        if (!ours) {
            state_ = State::Ignore;
            return false;
        }
        // selects_since_stop_ resets at STOP, so with ignored_selects = K the first K selects
        // after each STOP go unanswered.
        if (busy() || selects_since_stop_ <= faults.ignored_selects) {
            ++unacknowledged_selects_;
            state_ = State::Ignore;
            return false;
        }
        state_ = (byte & 1) ? State::ReadData : State::AddressHigh;
        return true;
    }
    case State::AddressHigh:
        high_ = byte;
        state_ = State::AddressLow;
        return true;
    case State::AddressLow:
        // Address bits above the memory size are dropped.
        pointer_ = ((high_ << 8) | byte) & memory_mask;
        page_base_ = pointer_ & ~page_mask;
        page_bytes_ = 0;
        std::fill(std::begin(page_used_), std::end(page_used_), false);
        state_ = State::WriteData;
        return true;
    case State::WriteData:
        // Past the limit a byte is neither stored nor acknowledged.
        if (faults.acknowledged_data_bytes >= 0 && data_bytes_acked_ >= faults.acknowledged_data_bytes)
            return false;
        page_[pointer_ & page_mask] = byte;
        page_used_[pointer_ & page_mask] = true;
        ++page_bytes_;
        ++data_bytes_acked_;
        // Within the page: the sixteenth byte is followed by the page's first again.
        pointer_ = page_base_ | ((pointer_ + 1) & page_mask);
        return true;
    case State::ReadData:
    case State::Idle:
    case State::Ignore:
        break;
    }
    return false;
}

void SimEeprom::load_read_byte()
{
    if (!transfers_.empty())
        ++transfers_.back().bytes;
    std::uint8_t value = memory_[pointer_];
    // Only the value sent is flipped; the memory keeps its true cell.
    if (pointer_ == faults.flipped_bit_at)
        value ^= 0x01;
    shift_ = value;
    bit_ = 0;
    sda_pulled_ = !(value & 0x80);
}

}  // namespace rt593
