// Frames of the serial programmer board: "NorvaleTek", class, operation, length, payload
// and a 16-bit checksum, high byte first.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace rt593 {

using Frame = std::vector<std::uint8_t>;

// Header every frame of the serial board starts with.
inline constexpr std::string_view frame_header = "NorvaleTek";

// Fixed leading bytes of the board's frames. The complete constant frames
// (identify_request, mode_ack, write_ack) are held whole, checksum included.
struct FrameTemplates {
    Frame identify_request;
    Frame identify_reply;
    Frame mode_request;
    Frame mode_ack;
    Frame read_request;
    Frame write_request;
    Frame write_ack;
};
const FrameTemplates& frame_templates();

inline constexpr int frame_header_size = 10;
inline constexpr int frame_overhead = 15;  // header, class, operation, length, checksum
inline constexpr std::uint8_t class_board = 0x35;  // "5"
inline constexpr std::uint8_t class_pager = 0x36;  // "6"
inline constexpr std::uint8_t op_read = 0x52;      // "R"
inline constexpr std::uint8_t op_set = 0x53;       // "S"
inline constexpr std::uint8_t mode_set = 's';
inline constexpr std::uint8_t mode_release = 'r';
inline constexpr int usb_block_size = 128;

inline constexpr int identify_request_size = 18;
inline constexpr int identify_reply_size = 17;
inline constexpr int mode_request_size = 17;
inline constexpr int ack_size = 16;
inline constexpr int read_request_size = 19;
constexpr int read_reply_size(int n) { return n + 15; }
constexpr int write_request_size(int n) { return n + 18; }

// 16-bit sum of bytes [from, to] of `bytes`.
std::uint16_t frame_sum(std::span<const std::uint8_t> bytes, int from, int to);

// Pager address as the three bytes a2 a1 a0.
struct PagerAddress {
    std::uint8_t a2, a1, a0;
};
PagerAddress split_address(int address);
int join_address(std::uint8_t a2, std::uint8_t a1, std::uint8_t a0);

// Requests, each with checksum S.
Frame identify_request();
Frame mode_request(std::uint8_t letter, std::uint8_t value);
Frame read_request(int address, int n);
Frame write_request(int address, std::span<const std::uint8_t> data);

// Replies as the board sends them (the simulated board builds them with these).
Frame identify_reply(std::uint8_t p0, std::uint8_t p1);  // checksum S
const Frame& mode_ack();
Frame read_reply(std::span<const std::uint8_t> data);    // checksum S - 3
const Frame& write_ack();

// Checks of what came back.
// The 17 bytes of an identify reply: header, 35 52 02, plain checksum over offsets 10..14.
bool identify_reply_ok(std::span<const std::uint8_t> reply);
// A read reply of n data bytes: only its checksum S - 3 over offsets 10..12+n counts.
bool read_reply_ok(std::span<const std::uint8_t> reply, int n);
bool is_mode_ack(std::span<const std::uint8_t> reply);
bool is_write_ack(std::span<const std::uint8_t> reply);

}  // namespace rt593
