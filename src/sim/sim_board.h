// A programmer board with a pager on it, in software: it answers identify, mode, read and
// write frames as the real board does and keeps the pager's 4096-byte memory. Switches
// make it misbehave the ways real boards and adapters do. No Qt and no I/O: bytes in,
// bytes out.
#pragma once

#include "table/pager_table.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rt593 {

// Faults of the board or the line.
struct SimFaults {
    bool silent = false;           // never answers anything
    bool garbage_before = false;   // noise bytes in front of every reply
    bool garbage_inside = false;   // noise bytes in the middle of every reply
    bool wrong_checksum = false;   // read replies carry a wrong checksum
    bool plain_sum = false;        // read replies and the write acknowledge carry the plain sum
    int hang_up_after_block = -1;  // after this many read/write blocks the adapter is gone
    // The read request of this number (from 0) goes unanswered, once: a board that missed
    // a request sent before it was ready for it.
    int lose_read_request = -1;
};

// How a fresh pager memory starts.
enum class SimImage { Erased, Factory };

// Firmware version byte the board's pager reports unless told otherwise (2.3).
inline constexpr std::uint8_t sim_default_version = 23;
// Noise the faults insert; it holds no "N", so a resynchronising reader skips all of it.
inline constexpr std::uint8_t sim_noise[] = {0x00, 0xFF, 0xA5, 0x0D, 0x0A, 0x13};

class SimBoard {
public:
    // An erased memory (all 255), or the factory image with a version record.
    explicit SimBoard(SimImage image = SimImage::Erased);
    explicit SimBoard(const PagerTable& memory);

    // Bytes from the program; returns the bytes the board sends back (complete replies).
    // Bytes that do not form a frame with a right checksum are dropped, as the board does.
    std::vector<std::uint8_t> receive(std::span<const std::uint8_t> bytes);

    PagerTable& memory() { return memory_; }
    const PagerTable& memory() const { return memory_; }
    SimFaults faults;

    // Pager contents that the checks of a read or write notice.
    void set_model_text(std::string_view text);     // e.g. "RT594 V01.09" for another model
    void set_bad_version_text();                    // "RT593 VAB.CD": version digits not numeric
    void set_pager_password(std::string_view six);  // cells 951..956
    void break_prompt_checksum();                   // 4089/4090 no longer match 256..835
    void set_version_record(std::uint8_t version_x10);

    // False once a hang-up fault has fired (or after unplug()); plug() brings it back.
    bool plugged() const { return plugged_; }
    void unplug() { plugged_ = false; }
    void plug();

    // Counters for tests and diagnostics.
    int blocks_served() const { return blocks_; }
    std::uint8_t mode_letter() const { return mode_letter_; }
    std::uint8_t mode_value() const { return mode_value_; }
    const std::vector<std::vector<std::uint8_t>>& requests() const { return requests_; }

    // Called after every write frame has changed the memory.
    std::function<void()> on_memory_written;

private:
    std::vector<std::uint8_t> answer(const std::vector<std::uint8_t>& frame);
    std::vector<std::uint8_t> decorate(std::vector<std::uint8_t> reply) const;

    PagerTable memory_;
    std::vector<std::uint8_t> pending_;
    std::vector<std::vector<std::uint8_t>> requests_;
    bool plugged_ = true;
    int blocks_ = 0;
    int read_requests_ = 0;
    std::uint8_t mode_letter_ = 0;
    std::uint8_t mode_value_ = 0;
};

// Parses a fault name as `rt593-boardsim --fault` takes it: silent, garbage-before,
// garbage-inside, wrong-checksum, plain-sum, hang-up=K, lose-read=K, other-model, bad-version,
// password=XXXXXX, bad-prompt-checksum. False for an unknown name.
bool apply_sim_fault(SimBoard& board, std::string_view fault);
// The names apply_sim_fault accepts, for help texts.
std::string_view sim_fault_help();

}  // namespace rt593
