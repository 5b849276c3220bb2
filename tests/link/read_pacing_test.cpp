// When a block read looks for its reply: at once, taking the reply the moment it is
// complete (the default), or after the fixed 300 ms pause of a board that needs it. Both
// give up 5300 ms after the request. In-process with a clock that moves only when waited
// on, and through the real serial port code against rt593-boardsim --wire.
#include "link_test_support.h"
#include "support/boardsim_process.h"

#include "link/qt_serial_port.h"
#include "sim/wire_line.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rt593::test {
namespace {

// Wire time of a 19-byte read request and its 143-byte reply, in whole milliseconds.
const std::int64_t block_wire_ms = static_cast<std::int64_t>(std::ceil((19 + 143) * wire_us_per_byte / 1000.0));

TEST(WireLine, AReplyStartsOnlyOnceTheRequestHasCrossedTheWire)
{
    WireLine line(true);
    const double in = line.to_board(1000.0, 19);
    EXPECT_DOUBLE_EQ(in, 1000.0 + 19 * wire_us_per_byte);
    const auto reply = line.from_board(in, 3);
    ASSERT_EQ(reply.size(), 3u);
    EXPECT_DOUBLE_EQ(reply[0], in + wire_us_per_byte);
    EXPECT_DOUBLE_EQ(reply[2], in + 3 * wire_us_per_byte);

    // Bytes handed over while earlier ones are still on the wire queue behind them, and a
    // reply waits for the previous one to leave.
    WireLine busy(true);
    busy.to_board(0.0, 10);
    EXPECT_DOUBLE_EQ(busy.to_board(1.0, 10), 20 * wire_us_per_byte);
    busy.from_board(0.0, 100);
    EXPECT_NEAR(busy.from_board(0.0, 1)[0], 121 * wire_us_per_byte, 1e-6);

    WireLine unpaced(false);
    EXPECT_DOUBLE_EQ(unpaced.to_board(5.0, 1000), 5.0);
    EXPECT_EQ(unpaced.from_board(5.0, 2), (std::vector<double>{5.0, 5.0}));
}

TEST(ReadPacing, ABlockIsTakenTheMomentItsLastByteArrives)
{
    SimLink s(SimImage::Factory, /*paced=*/true);
    ASSERT_EQ(s.link->read_pacing(), ReadPacing::Wire);
    auto start = s.clock.now_ms();
    ASSERT_TRUE(s.link->usb_read_range(0, 127));
    // Polling looks every millisecond: at most one slice after the wire time.
    EXPECT_GE(s.clock.now_ms() - start, block_wire_ms - 1);
    EXPECT_LE(s.clock.now_ms() - start, block_wire_ms + poll_slice_ms);

    start = s.clock.now_ms();
    ASSERT_TRUE(s.link->usb_read_range(0, tbl_last));
    EXPECT_LE(s.clock.now_ms() - start, 32 * (block_wire_ms + poll_slice_ms));
    EXPECT_TRUE(std::equal(s.board.memory().cells().begin(), s.board.memory().cells().end(),
                           s.link->read_buffer().begin()));
}

TEST(ReadPacing, TheFixedPauseWaits300MsBeforeLookingAtEachBlock)
{
    SimLink s(SimImage::Factory, /*paced=*/true);
    s.link->set_read_pacing(ReadPacing::FixedPause);
    const auto start = s.clock.now_ms();
    ASSERT_TRUE(s.link->usb_read_range(0, tbl_last));
    // The 143-byte reply is long there when the pause ends: nothing is waited beyond it.
    EXPECT_EQ(s.clock.now_ms() - start, 32 * read_pause_ms);
    EXPECT_TRUE(s.op.shown.empty());
}

// A silent board: given up 5300 ms after the request with the fixed pause; at wire speed
// the block is asked once more with the pause first, so 5300 + 5300 ms.
TEST(ReadPacing, ASilentBoardIsGivenUpAfterTheRequestAndItsOneRetry)
{
    for (const ReadPacing pacing : {ReadPacing::Wire, ReadPacing::FixedPause}) {
        SCOPED_TRACE(pacing == ReadPacing::Wire ? "wire" : "fixed pause");
        SimLink s;
        s.link->set_read_pacing(pacing);
        s.board.faults.silent = true;
        const auto start = s.clock.now_ms();
        EXPECT_FALSE(s.link->usb_read_range(2016, 2027));
        EXPECT_EQ(s.op.texts(), std::vector<std::string>{"Read Time Out!"});
        const int tries = pacing == ReadPacing::Wire ? 2 : 1;
        EXPECT_GT(s.clock.now_ms() - start, tries * (read_pause_ms + read_timeout_ms));
        EXPECT_LE(s.clock.now_ms() - start, tries * (read_pause_ms + read_timeout_ms + 2 * poll_slice_ms));
        EXPECT_EQ(s.link->read_pacing(), ReadPacing::FixedPause);
    }
}

// A board that misses a request at wire speed: that block is asked again after the pause,
// the read goes on with the pause for every later block and the rest of the run, and the
// status line says so. No "Read Time Out!".
TEST(ReadPacing, AFirstTimeOutAtWireSpeedRetriesTheBlockWithThePauseAndKeepsIt)
{
    for (const int lost : {0, 1, 31}) {
        SCOPED_TRACE(lost);
        SimLink s(SimImage::Factory, /*paced=*/true);
        s.board.faults.lose_read_request = lost;
        ASSERT_TRUE(s.link->usb_read_range(0, tbl_last));
        EXPECT_TRUE(s.op.shown.empty()) << s.op.texts().front();
        EXPECT_TRUE(std::equal(s.board.memory().cells().begin(), s.board.memory().cells().end(),
                               s.link->read_buffer().begin()));
        EXPECT_EQ(s.link->read_pacing(), ReadPacing::FixedPause);
        EXPECT_EQ(s.op.statuses, std::vector<std::string>{std::string(status_read_pause)});
        // 33 requests for 32 blocks: the lost one twice.
        EXPECT_EQ(s.board.requests().size(), 33u);

        // The next read of the run pauses at once, and is not retried or said again.
        s.board.faults.silent = true;
        const auto start = s.clock.now_ms();
        EXPECT_FALSE(s.link->usb_read_range(0, 127));
        EXPECT_LE(s.clock.now_ms() - start, read_pause_ms + read_timeout_ms + 2 * poll_slice_ms);
        EXPECT_EQ(s.op.statuses.size(), 1u);
    }
}

// The steady clock, with every wait of the pause's length counted.
class PauseCountingClock final : public Clock {
public:
    std::int64_t now_ms() override { return inner.now_ms(); }
    void delay_us(std::int64_t us) override { inner.delay_us(us); }
    void wait_ms(std::int64_t ms) override
    {
        if (ms >= read_pause_ms)
            ++pauses;
        inner.wait_ms(ms);
    }
    SteadyClock inner;
    int pauses = 0;
};

TEST(ReadPacingOnAPty, TheRealPortTakesRepliesAtWireSpeedOrAfterTheFixedPause)
{
    BoardsimProcess sim({"--wire", "--factory"});
    ASSERT_FALSE(sim.path.empty());
    ListedPorts ports;
    SerialDevice d;
    d.path = sim.path;
    d.named_by_user = true;
    ports.ports.push_back(d);
    const PagerTable expected = SimBoard(SimImage::Factory).memory();

    for (const ReadPacing pacing : {ReadPacing::Wire, ReadPacing::FixedPause}) {
        SCOPED_TRACE(pacing == ReadPacing::Wire ? "wire" : "fixed pause");
        PauseCountingClock clock;
        ScriptedOperator op;
        UsbLink link(system_port_factory(), ports, clock, op);
        link.set_read_pacing(pacing);
        ASSERT_TRUE(link.usb_find_board());
        ASSERT_TRUE(link.usb_read_range(0, 1023));
        EXPECT_TRUE(std::equal(expected.cells().begin(), expected.cells().begin() + 1024, link.read_buffer().begin()));
        EXPECT_EQ(clock.pauses, pacing == ReadPacing::Wire ? 0 : 8);
        EXPECT_TRUE(op.shown.empty());
        link.exit_command();
    }
}

TEST(ReadPacingOnAPty, ABoardThatMissesARequestAtWireSpeedIsReadWithThePause)
{
    BoardsimProcess sim({"--wire", "--factory", "--fault", "lose-read=1"});
    ASSERT_FALSE(sim.path.empty());
    ListedPorts ports;
    SerialDevice d;
    d.path = sim.path;
    d.named_by_user = true;
    ports.ports.push_back(d);
    const PagerTable expected = SimBoard(SimImage::Factory).memory();
    PauseCountingClock clock;
    ScriptedOperator op;
    UsbLink link(system_port_factory(), ports, clock, op);
    ASSERT_TRUE(link.usb_find_board());
    ASSERT_TRUE(link.usb_read_range(0, 1023));
    EXPECT_TRUE(std::equal(expected.cells().begin(), expected.cells().begin() + 1024, link.read_buffer().begin()));
    // Block 0 at wire speed; block 1 lost, then again after the pause, and so blocks 2..7.
    EXPECT_EQ(clock.pauses, 7);
    EXPECT_EQ(link.read_pacing(), ReadPacing::FixedPause);
    EXPECT_TRUE(op.shown.empty());
    EXPECT_EQ(op.statuses, std::vector<std::string>{std::string(status_read_pause)});
    link.exit_command();
}

}  // namespace
}  // namespace rt593::test
