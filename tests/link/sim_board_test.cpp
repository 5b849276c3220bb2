// The simulated board on its own: its memory images, how it reads frames off the line and
// the switches that make it misbehave.
#include "link/frames.h"
#include "link/version_masks.h"
#include "sim/sim_board.h"
#include "table/factory.h"
#include "table/memory_map.h"

#include <gtest/gtest.h>

namespace rt593 {
namespace {

// Builds a fixed-size view of the version record straight over the table's cells, starting at
// mem::version_record.at. The span points into t's storage, so it must not outlive t.
std::span<const std::uint8_t, version_record_size> record_of(const PagerTable& t)
{
    return std::span<const std::uint8_t, version_record_size>(t.cells().data() + mem::version_record.at, version_record_size);
}

TEST(VersionMasks, DistinctNonZeroAndSelfChecking)
{
    // Each of the three masks must be non-zero, and every pair must differ, so all three are
    // checked against each other.
    EXPECT_NE(version_masks[0], 0);
    EXPECT_NE(version_masks[1], 0);
    EXPECT_NE(version_masks[2], 0);
    EXPECT_NE(version_masks[0], version_masks[1]);
    EXPECT_NE(version_masks[1], version_masks[2]);
    EXPECT_NE(version_masks[0], version_masks[2]);
    // The versions include both ends of the byte range, 0 and 255, as well as values in between.
    // Byte 0 of a built record must hold the version as given.
    for (int v : {0, 5, 23, 109, 255}) {
        const auto r = make_version_record(static_cast<std::uint8_t>(v));
        EXPECT_EQ(r[0], v);
        EXPECT_TRUE(version_record_valid(r)) << v;
    }
    // An all-255 record, as erased memory would leave it, must not pass as a valid record.
    const std::array<std::uint8_t, 4> erased = {255, 255, 255, 255};
    EXPECT_FALSE(version_record_valid(erased));
    auto broken = make_version_record(23);
    // Flipping a single bit of the last byte must be enough to make the record fail its check.
    broken[3] ^= 1;
    EXPECT_FALSE(version_record_valid(broken));
}

TEST(SimBoardMemory, ErasedAndFactoryImages)
{
    const SimBoard erased(SimImage::Erased);
    EXPECT_TRUE(std::all_of(erased.memory().cells().begin(), erased.memory().cells().end(), [](auto b) { return b == 255; }));

    const SimBoard factory(SimImage::Factory);
    const PagerTable& m = factory.memory();
    EXPECT_EQ(m.text_at(mem::model_text.at, 12), "RT593 V01.09");
    EXPECT_TRUE(prompt_checksum_ok(m));
    EXPECT_TRUE(version_record_valid(record_of(m)));
    EXPECT_EQ(m[mem::version_record.at], sim_default_version);
    EXPECT_EQ(m[mem::write_marker.at], 1);
    // Apart from what a write stores, it is the factory table.
    PagerTable expected = build_factory_table();
    // The built table gets its prompt checksum stored, and its write marker set to 1, so that it
    // can match the board's table.
    prompt_checksum(expected);
    expected[mem::write_marker.at] = 1;
    // The four version record cells are copied from the board, so the comparison at the end covers
    // every other cell of the image.
    for (int i = 0; i < 4; ++i)
        expected[mem::version_record.at + i] = m[mem::version_record.at + i];
    EXPECT_EQ(m, expected);
}

TEST(SimBoardLine, AnswersEachFrameOnceComplete)
{
    SimBoard b(SimImage::Factory);
    const Frame req = read_request(2016, 12);
    // Noise and a split frame: nothing until the last byte has arrived.
    const std::vector<std::uint8_t> noise = {0x00, 'N', 'o', 0x55};
    EXPECT_TRUE(b.receive(noise).empty());
    // The first 7 bytes of the request are only buffered. The reply comes out of the call that
    // delivers the frame's last byte.
    EXPECT_TRUE(b.receive(std::span(req).first(7)).empty());
    const auto reply = b.receive(std::span(req).subspan(7));
    ASSERT_EQ(reply.size(), static_cast<std::size_t>(read_reply_size(12)));
    EXPECT_TRUE(read_reply_ok(reply, 12));
    // The 12 data bytes start at offset 13 of the reply. In the factory image, cells 2016..2027
    // hold the model text.
    EXPECT_EQ(std::string(reply.begin() + 13, reply.begin() + 25), "RT593 V01.09");
    // Only the completed good frame is counted as a request; the noise is not.
    EXPECT_EQ(b.requests().size(), 1u);

    // Two frames in one chunk: two answers, back to back.
    Frame two = mode_request('s', 1);
    const Frame id = identify_request();
    two.insert(two.end(), id.begin(), id.end());
    const auto replies = b.receive(two);
    // The replies come out in the order of the requests. The split at 16 assumes that the mode
    // acknowledge is 16 bytes long.
    ASSERT_EQ(replies.size(), mode_ack().size() + identify_reply_size);
    EXPECT_TRUE(is_mode_ack(std::span(replies).first(16)));
    EXPECT_TRUE(identify_reply_ok(std::span(replies).subspan(16)));
}

TEST(SimBoardLine, IgnoresFramesWithABadChecksum)
{
    SimBoard b(SimImage::Factory);
    Frame req = read_request(0, 1);
    // Flipping the low bit of the last byte breaks the frame's checksum. The frame is then dropped
    // without a reply and is not recorded.
    req.back() ^= 0x01;
    EXPECT_TRUE(b.receive(req).empty());
    EXPECT_TRUE(b.requests().empty());
    // The line recovers with the next good frame.
    EXPECT_EQ(b.receive(read_request(0, 1)).size(), 16u);
}

TEST(SimBoardLine, WritesChangeMemoryAndAreAcknowledged)
{
    SimBoard b(SimImage::Erased);
    int written = 0;
    b.on_memory_written = [&] { ++written; };
    const std::vector<std::uint8_t> data = {1, 2, 3};
    // The write covers cells 4094..4096. Only 4094 and 4095 exist, but the write is still
    // acknowledged with the normal ack.
    EXPECT_EQ(b.receive(write_request(4094, data)), write_ack());
    EXPECT_EQ(b.memory()[4094], 1);
    EXPECT_EQ(b.memory()[4095], 2);  // the byte past the memory is dropped
    // The callback fires once for the whole write request, not once for each byte.
    EXPECT_EQ(written, 1);
    EXPECT_EQ(b.blocks_served(), 1);
    // Reading past the end gives erased bytes.
    const auto reply = b.receive(read_request(4095, 2));
    // A 2-byte read from 4095 gives a 17-byte reply. reply[13] is cell 4095, which still holds the
    // 2 from the write, and reply[14] falls past the end and reads 255.
    ASSERT_EQ(reply.size(), 17u);
    EXPECT_EQ(reply[13], 2);
    EXPECT_EQ(reply[14], 255);
}

TEST(SimBoardFaults, ParsedFromTheirNames)
{
    // Each case pairs a fault name with a check of the flag or the memory change that the name
    // should set.
    struct Case {
        const char* fault;
        bool (*check)(const SimBoard&);
    };
    const Case cases[] = {
        {"silent", [](const SimBoard& b) { return b.faults.silent; }},
        {"garbage-before", [](const SimBoard& b) { return b.faults.garbage_before; }},
        {"garbage-inside", [](const SimBoard& b) { return b.faults.garbage_inside; }},
        {"wrong-checksum", [](const SimBoard& b) { return b.faults.wrong_checksum; }},
        {"plain-sum", [](const SimBoard& b) { return b.faults.plain_sum; }},
        {"hang-up=3", [](const SimBoard& b) { return b.faults.hang_up_after_block == 3; }},
        {"other-model", [](const SimBoard& b) { return b.memory().text_at(mem::model_text.at, 12) == "RT594 V01.09"; }},
        {"bad-version", [](const SimBoard& b) { return b.memory().text_at(mem::model_text.at, 12) == "RT593 VAB.CD"; }},
        {"password=Ab3456", [](const SimBoard& b) { return b.memory().text_at(mem::rw_password.at, 6) == "Ab3456"; }},
        {"bad-prompt-checksum", [](const SimBoard& b) { return !prompt_checksum_ok(b.memory()); }},
        {"firmware=19", [](const SimBoard& b) { return b.memory()[mem::version_record.at] == 19 && version_record_valid(record_of(b.memory())); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        // Each case starts from a fresh factory board, so no fault carries over into the next
        // case.
        SimBoard b(SimImage::Factory);
        ASSERT_TRUE(apply_sim_fault(b, c.fault));
        EXPECT_TRUE(c.check(b));
    }
    SimBoard b(SimImage::Factory);
    // The names that must be rejected are: empty, unknown, a count that is missing, not a number
    // or negative, a 5-character password, a firmware value above 255, and a value given to a
    // plain flag.
    for (const char* bad : {"", "loud", "hang-up", "hang-up=", "hang-up=x", "hang-up=-1", "password=12345",
                            "firmware=256", "silent=1"})
        EXPECT_FALSE(apply_sim_fault(b, bad)) << bad;
    // Rejected names must leave memory exactly as the factory image has it.
    EXPECT_EQ(b.memory(), SimBoard(SimImage::Factory).memory());
}

TEST(SimBoardFaults, ReplyShapes)
{
    const Frame req = read_request(0, 4);
    SimBoard plain(SimImage::Factory);
    const auto good = plain.receive(req);

    SimBoard before(SimImage::Factory);
    before.faults.garbage_before = true;
    auto r = before.receive(req);
    // With garbage_before, sim_noise comes first and the good reply follows it unchanged, as its
    // last good.size() bytes.
    ASSERT_EQ(r.size(), good.size() + sizeof sim_noise);
    EXPECT_TRUE(std::equal(good.begin(), good.end(), r.end() - static_cast<std::ptrdiff_t>(good.size())));

    SimBoard sum(SimImage::Factory);
    sum.faults.plain_sum = true;
    r = sum.receive(req);
    // With plain_sum, the last byte of this 4-byte read comes out 3 above the correct one, and a
    // write acknowledge ends in 0x90.
    EXPECT_EQ(r[r.size() - 1], static_cast<std::uint8_t>(good.back() + 3));
    EXPECT_EQ(sum.receive(write_request(0, std::vector<std::uint8_t>{1})).back(), 0x90);

    SimBoard wrong(SimImage::Factory);
    wrong.faults.wrong_checksum = true;
    EXPECT_FALSE(read_reply_ok(wrong.receive(req), 4));

    SimBoard hang(SimImage::Factory);
    // With a hang-up after block 1, the first request is still answered and the board stays
    // plugged. The next request gets no answer and unplugs the board, which then ignores any frame
    // until plug() is called.
    hang.faults.hang_up_after_block = 1;
    EXPECT_FALSE(hang.receive(req).empty());
    EXPECT_TRUE(hang.plugged());
    EXPECT_TRUE(hang.receive(req).empty());
    EXPECT_FALSE(hang.plugged());
    EXPECT_TRUE(hang.receive(identify_request()).empty());
    hang.plug();
    EXPECT_FALSE(hang.receive(req).empty());

    SimBoard silent(SimImage::Factory);
    silent.faults.silent = true;
    // A silent board gives no reply even to an identify request.
    EXPECT_TRUE(silent.receive(identify_request()).empty());
}

}  // namespace
}  // namespace rt593
