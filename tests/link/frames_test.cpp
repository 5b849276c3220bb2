/*
 * Checks the frame builders and checkers against worked byte sequences: a ten-byte header, a class
 * byte, an operation byte, a length, the payload, then a 16-bit checksum, high byte first. The
 * checksum adds every byte from offset 10 up to itself. Replies about pager memory carry that sum
 * less 3. Every other frame carries the plain sum. The second group checks the same fixed bytes
 * through frame_templates().
 */
#include "link/frames.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

namespace rt593 {
namespace {

// Takes the header as text and then byte values, so each expected frame is written just as it
// travels. Each value keeps only its low 8 bits.
std::vector<std::uint8_t> bytes(std::string_view head, std::initializer_list<int> rest)
{
    std::vector<std::uint8_t> out(head.begin(), head.end());
    for (int b : rest)
        out.push_back(static_cast<std::uint8_t>(b));
    return out;
}

// Returns the checksum as (high, low). The frame needs at least two bytes.
std::pair<int, int> tail(const Frame& f)
{
    return {f[f.size() - 2], f[f.size() - 1]};
}

TEST(Frames, IdentifyRequestIsTheFixedEighteenBytes)
{
    EXPECT_EQ(identify_request(), bytes("NorvaleTek", {0x35, 0x52, 0x03, 0, 0, 0, 0x00, 0x8A}));
}

TEST(Frames, WorkedRequestChecksums)
{
    struct Case {
        const char* what;
        Frame frame;
        std::size_t size;
        std::pair<int, int> sum;
    };
    // Worked sums from offset 10: mode s 1 is 0x35+0x53+2+0x73+1 = 0xFE, and read 128 at 0 is
    // 0x36+0x52+4+0x80 = 0x10C.
    const Case cases[] = {
        {"mode s 1", mode_request('s', 1), 17, {0x00, 0xFE}},
        {"mode r 0", mode_request('r', 0), 17, {0x00, 0xFC}},
        {"read 128 at 0", read_request(0, 128), 19, {0x01, 0x0C}},
        {"identify", identify_request(), 18, {0x00, 0x8A}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.frame.size(), c.size);
        EXPECT_EQ(tail(c.frame), c.sum);
    }
    EXPECT_EQ(mode_request('s', 1), bytes("NorvaleTek", {0x35, 0x53, 0x02, 0x73, 0x01, 0x00, 0xFE}));
    EXPECT_EQ(read_request(0, 128), bytes("NorvaleTek", {0x36, 0x52, 0x04, 0, 0, 0, 0x80, 0x01, 0x0C}));
}

TEST(Frames, ConstantAcknowledges)
{
    EXPECT_EQ(mode_ack(), bytes("NorvaleTek", {0x35, 0x53, 0x01, 0x06, 0x00, 0x8F}));
    EXPECT_EQ(write_ack(), bytes("NorvaleTek", {0x36, 0x53, 0x01, 0x06, 0x00, 0x8D}));
    EXPECT_TRUE(is_mode_ack(mode_ack()));
    EXPECT_TRUE(is_write_ack(write_ack()));
    // The plain sum 00 90 is not the write acknowledge.
    EXPECT_FALSE(is_write_ack(bytes("NorvaleTek", {0x36, 0x53, 0x01, 0x06, 0x00, 0x90})));
    EXPECT_FALSE(is_mode_ack(write_ack()));
    // Dropping the last byte makes the frame fail the check, even though every byte that remains
    // matches.
    Frame shorter(mode_ack().begin(), mode_ack().end() - 1);
    EXPECT_FALSE(is_mode_ack(shorter));
}

TEST(Frames, AddressesTravelAsThreeBytes)
{
    struct Case {
        int address;
        PagerAddress a;
    };
    // The low 8 bits go to a0 and the next bits to a1. 8192+300 splits as 1, 1, 0x2C, which is
    // 8192 + 256 + 44, so a2 counts units of 8192.
    for (const auto& c : {Case{0, {0, 0, 0}}, Case{951, {0, 3, 0xB7}}, Case{3968, {0, 0x0F, 0x80}},
                          Case{4095, {0, 0x0F, 0xFF}}, Case{8192 + 300, {1, 1, 0x2C}}}) {
        SCOPED_TRACE(c.address);
        const auto a = split_address(c.address);
        EXPECT_EQ(a.a2, c.a.a2);
        EXPECT_EQ(a.a1, c.a.a1);
        EXPECT_EQ(a.a0, c.a.a0);
        EXPECT_EQ(join_address(a.a2, a.a1, a.a0), c.address);
    }
    const Frame r = read_request(951, 6);
    EXPECT_EQ(r, bytes("NorvaleTek", {0x36, 0x52, 0x04, 0x00, 0x03, 0xB7, 0x06, 0x01, 0x4C}));  // 0x36 + 0x52 + 4 + 3 + 0xB7 + 6 = 0x14C
}

TEST(Frames, WriteRequestCarriesLengthAddressDataAndPlainSum)
{
    const std::vector<std::uint8_t> data = {0x10, 0x20, 0xFF};
    const Frame w = write_request(3968, data);
    ASSERT_EQ(w.size(), static_cast<std::size_t>(write_request_size(3)));
    // The length byte 6 counts the three address bytes and the three data bytes. The sum
    // 0x36+0x53+6+0x0F+0x80+0x10+0x20+0xFF comes to 0x24D.
    EXPECT_EQ(w, bytes("NorvaleTek", {0x36, 0x53, 0x06, 0x00, 0x0F, 0x80, 0x10, 0x20, 0xFF, 0x02, 0x4D}));

    // A full block: 146 bytes, and the 16-bit sum wraps instead of overflowing.
    const std::vector<std::uint8_t> full(128, 0xFF);
    const Frame big = write_request(0, full);
    EXPECT_EQ(big.size(), 146u);
    // Offset 12 is the length byte: 128 data bytes plus 3 address bytes. 10+2+1+3+128+2 makes the
    // 146 bytes.
    EXPECT_EQ(big[12], 131);
    const unsigned s = 0x36 + 0x53 + 131 + 128 * 0xFF;
    EXPECT_EQ(tail(big), std::make_pair(int((s >> 8) & 0xFF), int(s & 0xFF)));
}

TEST(Frames, ReadReplyChecksumIsTheSumLessThree)
{
    const std::vector<std::uint8_t> data = {1, 2, 3, 4, 5, 6};
    const Frame reply = read_reply(data);
    ASSERT_EQ(reply.size(), static_cast<std::size_t>(read_reply_size(6)));
    // The data 1..6 add to 21, and the length byte here is the data count alone, 6.
    const unsigned s = 0x36 + 0x52 + 6 + 21 - 3;
    EXPECT_EQ(tail(reply), std::make_pair(int(s >> 8), int(s & 0xFF)));
    EXPECT_TRUE(read_reply_ok(reply, 6));

    Frame plain = reply;
    // Adding 3 back turns the stored value into the plain sum, which a read reply must not carry.
    plain.back() = static_cast<std::uint8_t>(plain.back() + 3);
    EXPECT_FALSE(read_reply_ok(plain, 6));

    // Offsets 0..12 are not compared: only the checksum over 10..12+n counts.
    Frame other_header = reply;
    other_header[0] = 'X';
    EXPECT_TRUE(read_reply_ok(other_header, 6));

    Frame truncated(reply.begin(), reply.end() - 1);
    EXPECT_FALSE(read_reply_ok(truncated, 6));

    // S - 3 wraps below zero modulo 65536: S = 2 gives FF FF.
    Frame wrapped = bytes("NorvaleTek", {0x00, 0x00, 0x01, 0x01, 0xFF, 0xFF});
    EXPECT_TRUE(read_reply_ok(wrapped, 1));
}

TEST(Frames, IdentifyReplyCheck)
{
    // The identify reply carries the plain sum, 0x35+0x52+2+1+9 = 147, not the sum less 3.
    const Frame good = bytes("NorvaleTek", {0x35, 0x52, 0x02, 0x01, 0x09, 0x00, 0x35 + 0x52 + 2 + 1 + 9});
    EXPECT_TRUE(identify_reply_ok(good));
    EXPECT_EQ(identify_reply(0x01, 0x09), good);

    Frame wrong_sum = good;
    wrong_sum.back() = static_cast<std::uint8_t>(wrong_sum.back() - 3);
    EXPECT_FALSE(identify_reply_ok(wrong_sum));
    Frame wrong_header = good;
    // Offset 4 lies inside the header. Unlike read_reply_ok, the identify check compares the
    // header.
    wrong_header[4] = 'A';
    EXPECT_FALSE(identify_reply_ok(wrong_header));
    Frame wrong_op = bytes("NorvaleTek", {0x35, 0x53, 0x02, 0x01, 0x09, 0x00, 0x35 + 0x53 + 2 + 1 + 9});
    EXPECT_FALSE(identify_reply_ok(wrong_op));
    EXPECT_FALSE(identify_reply_ok(mode_ack()));
}

using Bytes = std::vector<std::uint8_t>;

Bytes header_then(const Bytes& rest)
{
    Bytes b{'N', 'o', 'r', 'v', 'a', 'l', 'e', 'T', 'e', 'k'};
    b.insert(b.end(), rest.begin(), rest.end());
    return b;
}

// Adds bytes from offset 10 up to `end`, not including it, modulo 65536. Needs 10 <= end <=
// frame.size().
int sum_from_class_byte(const Bytes& frame, std::size_t end)
{
    return std::accumulate(frame.begin() + 10, frame.begin() + std::ptrdiff_t(end), 0) & 0xFFFF;
}

TEST(FrameTemplates, FixedLeadingBytes)
{
    const auto& b = frame_templates();
    EXPECT_EQ(b.identify_request, header_then({0x35, 0x52, 0x03, 0x00, 0x00, 0x00, 0x00, 0x8A}));
    EXPECT_EQ(b.identify_reply, header_then({0x35, 0x52, 0x02}));
    EXPECT_EQ(b.mode_request, header_then({0x35, 0x53, 0x02}));
    EXPECT_EQ(b.mode_ack, header_then({0x35, 0x53, 0x01, 0x06, 0x00, 0x8F}));
    EXPECT_EQ(b.read_request, header_then({0x36, 0x52, 0x04}));
    EXPECT_EQ(b.write_request, header_then({0x36, 0x53}));
    EXPECT_EQ(b.write_ack, header_then({0x36, 0x53, 0x01, 0x06, 0x00, 0x8D}));
}

TEST(FrameTemplates, CompleteFramesCarryTheirChecksums)
{
    const auto& b = frame_templates();
    ASSERT_EQ(b.identify_request.size(), 18u);
    EXPECT_EQ(sum_from_class_byte(b.identify_request, 16), b.identify_request[16] * 256 + b.identify_request[17]);
    ASSERT_EQ(b.mode_ack.size(), 16u);
    // The mode acknowledge sums to 0x35+0x53+1+6 = 0x8F, its plain sum.
    EXPECT_EQ(sum_from_class_byte(b.mode_ack, 14), b.mode_ack[14] * 256 + b.mode_ack[15]);
    // Replies about pager memory carry the sum less 3.
    ASSERT_EQ(b.write_ack.size(), 16u);
    // The write acknowledge sums to 0x90, and 0x90 - 3 gives the stored 0x8D.
    EXPECT_EQ(sum_from_class_byte(b.write_ack, 14) - 3, b.write_ack[14] * 256 + b.write_ack[15]);
}

}  // namespace
}  // namespace rt593
