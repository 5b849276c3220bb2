// `--trace FILE`: a timestamped hex log of every frame sent to the board and every byte
// received from it, made by wrapping the serial port. The pager's passwords are secrets:
// the bytes of the read/write password (cells 951..956) and of the manual-write
// "Password(4 Dec)" (cells 876..879) show as "**" in both directions.
#pragma once

#include "link/serial_port.h"
#include "table/memory_map.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rt593::cli {

class FrameTrace {
public:
    // Creates the file, or empties an existing regular file, readable and writable by its
    // owner only whatever it was before. A symbolic link at `path` is refused, never
    // followed. nullptr with `error` set when it cannot be made.
    static std::unique_ptr<FrameTrace> create(const std::string& path, std::string& error);
    ~FrameTrace();
    FrameTrace(const FrameTrace&) = delete;
    FrameTrace& operator=(const FrameTrace&) = delete;

    void note(std::string_view text);            // "open /dev/pts/3", "close", ...
    void sent(std::span<const std::uint8_t> frame);
    void received(std::span<const std::uint8_t> bytes);  // part of a reply, kept for the line
    void end_received();                           // the reply so far becomes one line

private:
    explicit FrameTrace(std::FILE* file) : file_(file) {}
    void line(std::string_view direction, const std::string& text);
    std::string stamp() const;
    bool secret_received(std::size_t at) const;

    std::FILE* file_;
    std::string rx_text_;
    std::string rx_stamp_;
    // Everything received since the last frame was sent, and where read replies start
    // in it: the password cells are found by parsing each reply, whatever noise or
    // late answer comes before it.
    std::vector<std::uint8_t> rx_;
    std::vector<std::size_t> rx_replies_;
    // (first cell, count) of the read requests of this exchange and the one before, whose
    // late reply may still arrive now.
    std::vector<std::pair<int, int>> reads_;
};

// A serial port that reports everything it moves to a trace.
class TracingPort final : public SerialPort {
public:
    TracingPort(std::unique_ptr<SerialPort> inner, std::shared_ptr<FrameTrace> trace)
        : inner_(std::move(inner)), trace_(std::move(trace)) {}
    OpenResult open(const std::string& path) override;
    bool close() override;
    bool is_open() override { return inner_->is_open(); }
    bool flush() override;
    bool write(std::span<const std::uint8_t> bytes) override;
    int bytes_waiting() override { return inner_->bytes_waiting(); }
    int read(std::span<std::uint8_t> out) override;
    int read_byte() override;

private:
    std::unique_ptr<SerialPort> inner_;
    std::shared_ptr<FrameTrace> trace_;
};

// True when pager cell `address` belongs to one of the pager's passwords.
constexpr bool secret_cell(int address)
{
    return (address >= mem::rw_password.at && address <= mem::rw_password.last())
        || (address >= mem::manual_password.at && address <= mem::manual_password.last());
}

}  // namespace rt593::cli
