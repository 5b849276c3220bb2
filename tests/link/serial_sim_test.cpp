// Block reads, block writes and the mode exchange against the in-process simulated board.
#include "link_test_support.h"

#include "link/frames.h"
#include "table/factory.h"

#include <gtest/gtest.h>

#include <deque>
#include <numeric>

namespace rt593::test {
namespace {

using Blocks = std::vector<std::pair<int, int>>;  // (address, n) of each request

// Lists, in order, the block read requests sent to the board. A frame counts as a read when bytes
// 10 and 11 match. It yields the address joined from bytes 13 to 15 and the cell count from byte
// 16.
Blocks read_blocks(const SimLink& s)
{
    Blocks out;
    for (const auto& f : s.requests())
        if (f[10] == 0x36 && f[11] == 0x52)
            out.emplace_back(join_address(f[13], f[14], f[15]), f[16]);
    return out;
}

// Same for write frames, which differ at byte 11. Byte 12 less three is taken as the cell count,
// so a 128-cell frame carries 131 there.
Blocks write_blocks(const SimLink& s)
{
    Blocks out;
    for (const auto& f : s.requests())
        if (f[10] == 0x36 && f[11] == 0x53)
            out.emplace_back(join_address(f[13], f[14], f[15]), f[12] - 3);
    return out;
}

// Cells are filled so that a misplaced cell shows: neighbours differ by 7, and cell i + 256 is one
// more than cell i, since 256 * 7 is a multiple of 256. For example, cell 300 is (2100 + 1) & 0xFF
// = 53 and cell 44 is 308 & 0xFF = 52.
PagerTable pattern_table()
{
    PagerTable t;
    for (int i = 0; i < tbl_size; ++i)
        t[i] = static_cast<std::uint8_t>((i * 7 + i / 256) & 0xFF);
    return t;
}

TEST(SerialRead, WholeMemoryIn32BlocksWithProgress)
{
    // With default pacing the simulated board answers at once, so the whole read stays below one
    // pause.
    SimLink s;
    const auto start = s.clock.now_ms();
    ASSERT_TRUE(s.link->usb_read_range(0, tbl_last));

    EXPECT_TRUE(std::equal(s.board.memory().cells().begin(), s.board.memory().cells().end(),
                           s.link->read_buffer().begin()));
    EXPECT_EQ(s.link->read_buffer().size(), 4096u);
    Blocks expected;
    std::vector<int> positions;
    // Expected are 32 requests of 128 cells at 0, 128, ..., 3968. After each block the bar moves
    // to the block's end, from 128 up to 4096.
    for (int a = 0; a < 4096; a += 128) {
        expected.emplace_back(a, 128);
        positions.push_back(a + 128);
    }
    EXPECT_EQ(read_blocks(s), expected);
    EXPECT_EQ(s.op.positions, positions);
    EXPECT_TRUE(s.op.shown.empty());
    // The board answers at once here, and each block is taken as soon as it is there.
    EXPECT_LT(s.clock.now_ms() - start, read_pause_ms);
    // The read opens the port once and closes it once, and a good read reports no board state.
    EXPECT_EQ(s.opens, 1);
    EXPECT_EQ(s.closes, 1);
    EXPECT_EQ(s.link->board_port(), "sim:");
    EXPECT_TRUE(s.states.empty());
}

TEST(SerialRead, RangesSplitIntoBlocks)
{
    // strt and stp are inclusive addresses, and blocks are the requests expected for them.
    struct Case {
        int strt, stp;
        Blocks blocks;
    };
    // 0..4000 is 4001 cells. 31 full blocks end at 3967, which leaves 4001 - 3968 = 33 cells for
    // the last request.
    Blocks to_4000;
    for (int a = 0; a < 3968; a += 128)
        to_4000.emplace_back(a, 128);
    to_4000.emplace_back(3968, 33);
    // 100..355 is exactly 256 cells, so two blocks. One more cell adds a third, one-cell block at
    // 356.
    const Case cases[] = {
        {0, 0, {{0, 1}}},
        {873, 873, {{873, 1}}},
        {951, 956, {{951, 6}}},
        {2016, 2027, {{2016, 12}}},
        {2042, 2045, {{2042, 4}}},
        {0, 4000, to_4000},
        {100, 355, {{100, 128}, {228, 128}}},
        {100, 356, {{100, 128}, {228, 128}, {356, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.strt) + ".." + std::to_string(c.stp));
        SimLink s;
        s.board.memory() = pattern_table();
        ASSERT_TRUE(s.link->usb_read_range(c.strt, c.stp));
        EXPECT_EQ(read_blocks(s), c.blocks);
        const auto& buf = s.link->read_buffer();
        // The buffer always covers 0..stp, with the cells below strt left zero.
        ASSERT_EQ(buf.size(), static_cast<std::size_t>(c.stp + 1));
        for (int a = 0; a <= c.stp; ++a)
            ASSERT_EQ(buf[static_cast<std::size_t>(a)], a < c.strt ? 0 : s.board.memory()[a]) << a;
        // Only a read from address 0 moves the bar.
        if (c.strt != 0) {
            EXPECT_TRUE(s.op.positions.empty());
        }
    }
}

// The second, shorter read must not keep cells of the first: its 957-cell buffer is zero below
// 951.
TEST(SerialRead, EachReadStartsWithAFreshBuffer)
{
    SimLink s;
    s.board.memory() = pattern_table();
    ASSERT_TRUE(s.link->usb_read_range(0, tbl_last));
    ASSERT_TRUE(s.link->usb_read_range(951, 956));
    const auto& buf = s.link->read_buffer();
    ASSERT_EQ(buf.size(), 957u);
    EXPECT_TRUE(std::all_of(buf.begin(), buf.begin() + 951, [](auto b) { return b == 0; }));
}

TEST(SerialPortUse, OpenStaysOpenUntilTheTransferClosesIt)
{
    SimLink s;
    // A port the caller opened is used as it is by the transfer, which still closes it at the end.
    ASSERT_TRUE(s.link->usb_open_port("sim:"));
    EXPECT_EQ(s.opens, 1);
    // The transfer finds the port open, so it does not open it again, and closes it.
    ASSERT_TRUE(s.link->usb_read_range(0, 0));
    EXPECT_EQ(s.opens, 1);
    EXPECT_EQ(s.closes, 1);
    // Closing a closed port does nothing.
    s.link->usb_close_port();
    EXPECT_EQ(s.closes, 1);
    ASSERT_TRUE(s.link->usb_open_port("sim:"));
    s.link->usb_close_port();
    EXPECT_EQ(s.closes, 2);

    // Once the board is unplugged the open fails, and its reason is kept for last_open_error.
    s.board.unplug();
    EXPECT_FALSE(s.link->usb_open_port("sim:"));
    EXPECT_EQ(s.link->last_open_error(), "the simulated board is unplugged");
}

TEST(SerialWrite, WholeMemoryIn32FramesOf146Bytes)
{
    SimLink s(SimImage::Erased);
    const PagerTable t = pattern_table();
    // Each frame carries 128 cells in 146 bytes.
    ASSERT_TRUE(s.link->usb_write_range(t, 0, tbl_last));
    EXPECT_EQ(s.board.memory(), t);
    Blocks expected;
    // The write bar starts at the first address, 0, before any frame, then moves 128 per frame up
    // to 4096.
    std::vector<int> positions = {0};
    for (int a = 0; a < 4096; a += 128) {
        expected.emplace_back(a, 128);
        positions.push_back(a + 128);
    }
    EXPECT_EQ(write_blocks(s), expected);
    for (const auto& f : s.requests())
        EXPECT_EQ(f.size(), 146u);
    // The bar's maximum is the last address less 16: 4095 - 16 = 4079 here, and 1000 - 16 = 984 in
    // the partial write.
    EXPECT_EQ(s.op.maximum, 4079);
    EXPECT_EQ(s.op.positions, positions);
    EXPECT_EQ(s.op.colour, BarColour::Write);
    // One status line covers the whole write, and the port is closed once.
    EXPECT_EQ(s.op.statuses, std::vector<std::string>{"Writing Now......."});
    EXPECT_TRUE(s.op.shown.empty());
    EXPECT_EQ(s.closes, 1);
}

TEST(SerialWrite, PartialRangeChangesOnlyItsCells)
{
    SimLink s;
    const PagerTable before = s.board.memory();
    PagerTable t = before;
    for (int a = 873; a <= 1000; ++a)
        t[a] = static_cast<std::uint8_t>(a);
    t[2000] = 0x42;  // outside the range: must not reach the pager
    ASSERT_TRUE(s.link->usb_write_range(t, 873, 1000));
    PagerTable expected = before;
    for (int a = 873; a <= 1000; ++a)
        expected[a] = static_cast<std::uint8_t>(a);
    EXPECT_EQ(s.board.memory(), expected);
    // 873..1000 is exactly 128 cells, so one frame at 873. The bar goes from 873 to 1001.
    EXPECT_EQ(write_blocks(s), (Blocks{{873, 128}}));
    EXPECT_EQ(s.op.maximum, 1000 - 16);
    EXPECT_EQ(s.op.positions, (std::vector<int>{873, 1001}));
}

// Writing onto an erased board and reading back must give the factory table unchanged.
TEST(SerialWrite, WriteThenReadBack)
{
    SimLink s(SimImage::Erased);
    const PagerTable t = build_factory_table();
    ASSERT_TRUE(s.link->usb_write_range(t, 0, tbl_last));
    ASSERT_TRUE(s.link->usb_read_range(0, tbl_last));
    EXPECT_TRUE(std::equal(t.cells().begin(), t.cells().end(), s.link->read_buffer().begin()));
}

// Faults of the board: the message, what the caller's buffer holds and whether the board
// is given up.
struct FaultCase {
    const char* name;
    // Sets the fault on a fresh board before the transfer runs.
    void (*arm)(SimBoard&);
    const char* read_message;
    const char* write_message;
    // When true, the fault gives the board up: the board port is cleared, one Disconnected state
    // is reported and the port is never closed.
    bool disconnects;
};

// Only the hang-up disconnects. Silence, noise and a plain sum each fail the transfer but keep the
// board.
const FaultCase fault_cases[] = {
    {"silent", [](SimBoard& b) { b.faults.silent = true; }, "Read Time Out!", "Write error!", false},
    {"garbage before", [](SimBoard& b) { b.faults.garbage_before = true; }, "Read error!", "Write error!", false},
    {"garbage inside", [](SimBoard& b) { b.faults.garbage_inside = true; }, "Read error!", "Write error!", false},
    {"plain sum", [](SimBoard& b) { b.faults.plain_sum = true; }, "Read error!", "Write error!", false},
    {"hang-up at once", [](SimBoard& b) { b.faults.hang_up_after_block = 0; }, "Read error!", "Write error!", true},
};

TEST(SerialFaults, ReadFailsWithItsMessage)
{
    for (const auto& c : fault_cases) {
        SCOPED_TRACE(c.name);
        SimLink s;
        c.arm(s.board);
        const auto start = s.clock.now_ms();
        // Whatever the fault, the read buffer is still the full 4096 cells, all zero, and exactly
        // one message is shown.
        EXPECT_FALSE(s.link->usb_read_range(0, tbl_last));
        EXPECT_EQ(s.op.shown, (std::vector<Shown>{{c.read_message, Icon::None}}));
        const auto& buf = s.link->read_buffer();
        EXPECT_EQ(buf.size(), 4096u);
        EXPECT_TRUE(std::all_of(buf.begin(), buf.end(), [](auto b) { return b == 0; }));
        EXPECT_EQ(s.link->board_port().empty(), c.disconnects);
        EXPECT_EQ(s.states, c.disconnects ? std::vector<BoardState>{BoardState::Disconnected} : std::vector<BoardState>{});
        EXPECT_EQ(s.opens, 1);
        EXPECT_EQ(s.closes, c.disconnects ? 0 : 1);  // a vanished port cannot be closed
        // Silence is reported only after more than the pause plus the read timeout has passed.
        if (std::string(c.name) == "silent") {
            EXPECT_GT(s.clock.now_ms() - start, read_pause_ms + read_timeout_ms);
        }
    }
}

TEST(SerialFaults, WriteFailsWithItsMessage)
{
    for (const auto& c : fault_cases) {
        SCOPED_TRACE(c.name);
        SimLink s(SimImage::Erased);
        c.arm(s.board);
        const auto start = s.clock.now_ms();
        EXPECT_FALSE(s.link->usb_write_range(pattern_table(), 0, tbl_last));
        EXPECT_EQ(s.op.shown, (std::vector<Shown>{{c.write_message, Icon::None}}));
        EXPECT_EQ(s.link->board_port().empty(), c.disconnects);
        EXPECT_EQ(s.states, c.disconnects ? std::vector<BoardState>{BoardState::Disconnected} : std::vector<BoardState>{});
        // A silent board during a write fails after the write timeout, and within 100 ms of it.
        if (std::string(c.name) == "silent") {
            EXPECT_GT(s.clock.now_ms() - start, write_timeout_ms);
            EXPECT_LT(s.clock.now_ms() - start, write_timeout_ms + 100);
        }
    }
}

TEST(SerialFaults, WrongReadChecksumIsAReadErrorButWritesStillWork)
{
    SimLink s;
    // With this fault the block-0 write succeeds, but the read fails while the port stays named.
    s.board.faults.wrong_checksum = true;
    EXPECT_TRUE(s.link->usb_write_range(pattern_table(), 0, 127));
    EXPECT_FALSE(s.link->usb_read_range(2016, 2027));
    EXPECT_EQ(s.op.texts(), std::vector<std::string>{"Read error!"});
    EXPECT_EQ(s.link->board_port(), "sim:");
}

TEST(SerialFaults, HangUpMidReadKeepsTheBlocksBeforeIt)
{
    SimLink s;
    s.board.memory() = pattern_table();
    // The board hangs up after two blocks. Cells 0..255 then hold board data, the rest stays zero
    // and the bar stops at 256.
    s.board.faults.hang_up_after_block = 2;
    s.ports.ports.clear();  // the adapter is gone from the machine's port list too
    // With the port list emptied, the known port count set to 1 must drop to 0 once the board is
    // lost.
    s.link->set_known_port_count(1);
    EXPECT_FALSE(s.link->usb_read_range(0, tbl_last));
    EXPECT_EQ(s.op.texts(), std::vector<std::string>{"Read error!"});
    const auto& buf = s.link->read_buffer();
    for (int a = 0; a < 4096; ++a)
        ASSERT_EQ(buf[static_cast<std::size_t>(a)], a < 256 ? s.board.memory()[a] : 0) << a;
    EXPECT_EQ(s.op.positions, (std::vector<int>{128, 256}));
    EXPECT_EQ(s.link->board_port(), "");
    EXPECT_EQ(s.link->known_port_count(), 0);
    EXPECT_EQ(s.states, std::vector<BoardState>{BoardState::Disconnected});
}

TEST(SerialFaults, HangUpMidWriteLeavesTheBlocksWrittenSoFar)
{
    SimLink s(SimImage::Erased);
    const PagerTable t = pattern_table();
    // Five frames land on the board, cells 0..639. Cell 640 keeps the erased value 255.
    s.board.faults.hang_up_after_block = 5;
    EXPECT_FALSE(s.link->usb_write_range(t, 0, tbl_last));
    EXPECT_EQ(s.op.texts(), std::vector<std::string>{"Write error!"});
    EXPECT_EQ(s.board.memory()[5 * 128 - 1], t[5 * 128 - 1]);
    EXPECT_EQ(s.board.memory()[5 * 128], 255);
    EXPECT_EQ(s.op.positions.back(), 5 * 128);
    EXPECT_EQ(s.states, std::vector<BoardState>{BoardState::Disconnected});
}

TEST(SerialFaults, TransferWithoutBoardIsALinkFailure)
{
    SimLink s;
    // With no board port both transfers fail without opening a port or sending a frame. Each one
    // reports Disconnected.
    s.link->set_board_port("");
    EXPECT_FALSE(s.link->usb_read_range(0, 10));
    EXPECT_FALSE(s.link->usb_write_range(pattern_table(), 0, 10));
    EXPECT_EQ(s.op.texts(), (std::vector<std::string>{"Read error!", "Write error!"}));
    EXPECT_EQ(s.states, (std::vector<BoardState>{BoardState::Disconnected, BoardState::Disconnected}));
    EXPECT_EQ(s.opens, 0);
    EXPECT_TRUE(s.requests().empty());
}

// A port whose driver throws: an unexpected run-time error inside a transfer.
class ThrowingPort final : public SerialPort {
public:
    // Open and every query succeed, so a transfer gets as far as write, where it throws.
    OpenResult open(const std::string&) override { return {true, {}, false}; }
    bool close() override { return true; }
    bool is_open() override { return true; }
    bool flush() override { return true; }
    bool write(std::span<const std::uint8_t>) override { throw std::runtime_error("driver fault"); }
    int bytes_waiting() override { return 0; }
    int read(std::span<std::uint8_t>) override { return 0; }
    int read_byte() override { return -1; }
};

// The throw must end as a plain failure for read and write alike: the usual message, a
// Disconnected state and a cleared board port.
TEST(SerialFaults, UnexpectedErrorEndsAsLinkFailure)
{
    FakeClock clock;
    ScriptedOperator op;
    ListedPorts ports;
    std::vector<BoardState> states;
    LinkHooks hooks;
    hooks.board_state = [&](BoardState st) { states.push_back(st); };
    UsbLink link([](const std::string&) { return std::make_unique<ThrowingPort>(); }, ports, clock, op, hooks);
    link.set_board_port("/dev/ttyUSB0");
    EXPECT_FALSE(link.usb_read_range(0, 127));
    EXPECT_FALSE(link.usb_write_range(PagerTable{}, 0, 127));
    EXPECT_EQ(op.texts(), (std::vector<std::string>{"Read error!", "Write error!"}));
    EXPECT_EQ(states.size(), 2u);
    EXPECT_EQ(link.board_port(), "");
}

// Wraps the simulated board's port. `late` is the answer to an earlier exchange that the
// board sent after the link stopped waiting: it arrives right after the next transfer
// emptied the queues, in front of that transfer's reply. With `vanish_after_read` the
// reply comes garbled and the port is gone once it has been read.
class LateBytesPort final : public SerialPort {
public:
    // late may be empty, and then only vanish_after_read has any effect.
    LateBytesPort(std::unique_ptr<SerialPort> inner, Frame late, bool vanish_after_read = false)
        : inner_(std::move(inner)), late_(std::move(late)), vanish_(vanish_after_read)
    {
    }
    OpenResult open(const std::string& path) override { return inner_->open(path); }
    bool close() override { return inner_->close(); }
    bool is_open() override { return !gone_ && inner_->is_open(); }
    // The late bytes are queued on the first flush only, and after the inner flush, so the link's
    // emptying of the queues cannot remove them. Later flushes add nothing.
    bool flush() override
    {
        const bool ok = inner_->flush();
        if (!injected_) {
            pending_.assign(late_.begin(), late_.end());
            injected_ = true;
        }
        return ok;
    }
    bool write(std::span<const std::uint8_t> bytes) override { return inner_->write(bytes); }
    // Counts the queued late bytes along with the inner ones. A vanished port reports -1, and an
    // inner error is passed on as it is.
    int bytes_waiting() override
    {
        const int n = inner_->bytes_waiting();
        return gone_ ? -1 : n < 0 ? n : n + static_cast<int>(pending_.size());
    }
    // Late bytes are handed out first, then the rest of out is filled from the inner port.
    int read(std::span<std::uint8_t> out) override
    {
        std::size_t i = 0;
        for (; i < out.size() && !pending_.empty(); ++i) {
            out[i] = pending_.front();
            pending_.pop_front();
        }
        const int rest = inner_->read(out.subspan(i));
        if (rest < 0)
            return rest;
        // The flipped byte is the last one the inner port gave in this call. From then on, is_open
        // and bytes_waiting both say the port is gone.
        if (vanish_ && rest > 0) {
            out[i + static_cast<std::size_t>(rest) - 1] ^= 0xFF;  // the checksum
            gone_ = true;
        }
        return static_cast<int>(i) + rest;
    }
    // Single-byte reads also drain the late bytes before they read the inner port.
    int read_byte() override
    {
        if (pending_.empty())
            return inner_->read_byte();
        const int b = pending_.front();
        pending_.pop_front();
        return b;
    }

private:
    std::unique_ptr<SerialPort> inner_;
    Frame late_;
    bool vanish_;
    bool injected_ = false;
    bool gone_ = false;
    std::deque<std::uint8_t> pending_;
};

struct LateBytesLink {
    explicit LateBytesLink(Frame late, bool vanish_after_read = false)
    {
        LinkHooks hooks;
        hooks.board_state = [this](BoardState st) { states.push_back(st); };
        // Every port the link makes wraps a new simulated port and gets its own copy of late and
        // its own injected_ flag.
        link = std::make_unique<UsbLink>(
            [this, late, vanish_after_read](const std::string&) -> std::unique_ptr<SerialPort> {
                return std::make_unique<LateBytesPort>(std::make_unique<SimSerialPort>(board, clock), late,
                                                       vanish_after_read);
            },
            ports, clock, op, hooks);
        // Naming the port skips the board search.
        link->set_board_port("sim:");
    }
    // These members, reached by the factory through this, are built before the constructor body
    // runs. link is declared last, so it is destroyed before them.
    SimBoard board{SimImage::Factory};
    FakeClock clock;
    ScriptedOperator op;
    ListedPorts ports;
    std::vector<BoardState> states;
    std::unique_ptr<UsbLink> link;
};

TEST(SerialLateAnswer, AnEarlierExchangesLateAnswerIsNotTakenForTheReply)
{
    const std::pair<const char*, Frame> lates[] = {
        {"mode acknowledge", mode_ack()},
        {"identify answer", identify_reply(0x01, 0x09)},  // longer than a one-byte read's reply
    };
    for (const auto& [name, late] : lates) {
        SCOPED_TRACE(name);
        // The ranges are one block, one cell and the whole table. Each range gets its own link and
        // so meets the late frame afresh.
        for (const auto& [strt, stp] : std::vector<std::pair<int, int>>{{2016, 2027}, {873, 873}, {0, tbl_last}}) {
            LateBytesLink s(late);
            ASSERT_TRUE(s.link->usb_read_range(strt, stp)) << strt;
            for (int a = strt; a <= stp; ++a)
                ASSERT_EQ(s.link->read_buffer()[static_cast<std::size_t>(a)], s.board.memory()[a]) << a;
            EXPECT_TRUE(s.op.shown.empty());
        }
        LateBytesLink w(late);
        PagerTable t = pattern_table();
        // A two-frame write must also get past the late bytes and land its last cell.
        EXPECT_TRUE(w.link->usb_write_range(t, 0, 255));
        EXPECT_EQ(w.board.memory()[255], t[255]);
        EXPECT_TRUE(w.op.shown.empty());
    }
}

TEST(SerialLateAnswer, AGarbledReplyFromAPortThatVanishedIsALostBoard)
{
    // With no late bytes, the first reply comes back with its last byte flipped and the port is
    // then gone. This must count as a lost board, not only a read error.
    LateBytesLink s({}, true);
    EXPECT_FALSE(s.link->usb_read_range(0, 127));
    EXPECT_EQ(s.op.texts(), std::vector<std::string>{"Read error!"});
    EXPECT_EQ(s.states, std::vector<BoardState>{BoardState::Disconnected});
    EXPECT_EQ(s.link->board_port(), "");

    LateBytesLink w({}, true);
    EXPECT_FALSE(w.link->usb_write_range(pattern_table(), 0, 127));
    EXPECT_EQ(w.op.texts(), std::vector<std::string>{"Write error!"});
    EXPECT_EQ(w.states, std::vector<BoardState>{BoardState::Disconnected});
}

TEST(BoardMode, SetAndReleaseAreAcknowledged)
{
    SimLink s;
    // (1, false) sends mode_request('s', 1) and sets that mode. (1, true) releases the board to
    // 'r' 0.
    EXPECT_TRUE(s.link->usb_board_mode(1, false));
    EXPECT_EQ(s.board.mode_letter(), 's');
    EXPECT_EQ(s.board.mode_value(), 1);
    EXPECT_EQ(s.requests().back(), mode_request('s', 1));
    EXPECT_TRUE(s.link->usb_board_mode(1, true));
    EXPECT_EQ(s.board.mode_letter(), 'r');
    EXPECT_EQ(s.board.mode_value(), 0);
    EXPECT_TRUE(s.op.shown.empty());
    // Each mode exchange closes the port, so two closes in all.
    EXPECT_EQ(s.closes, 2);
}

TEST(BoardMode, NoiseBeforeTheAnswerIsSkipped)
{
    SimLink s;
    s.board.faults.garbage_before = true;
    // Bytes ahead of the acknowledge are skipped, and the mode is still set.
    EXPECT_TRUE(s.link->usb_board_mode(1, false));
    EXPECT_TRUE(s.op.shown.empty());
}

TEST(BoardMode, MissingOrWrongAcknowledgeIsAnInitialError)
{
    // Silence, noise inside the answer and an unplugged board all give the same initial error.
    const std::pair<const char*, void (*)(SimBoard&)> cases[] = {
        {"silent", [](SimBoard& b) { b.faults.silent = true; }},
        {"garbage inside", [](SimBoard& b) { b.faults.garbage_inside = true; }},
        {"unplugged", [](SimBoard& b) { b.unplug(); }},
    };
    for (const auto& [name, arm] : cases) {
        SCOPED_TRACE(name);
        SimLink s;
        arm(s.board);
        const auto start = s.clock.now_ms();
        EXPECT_FALSE(s.link->usb_board_mode(1, false));
        EXPECT_EQ(s.op.shown, (std::vector<Shown>{{"Programmer Initial Error !", Icon::None}}));
        // At most 500 ms for the "N", then at most 500 ms for the rest.
        EXPECT_LE(s.clock.now_ms() - start, 2 * resync_timeout_ms + 10);
        // The mode exchange never gives the board up.
        EXPECT_EQ(s.link->board_port(), "sim:");
        EXPECT_TRUE(s.states.empty());
    }
}

TEST(PacedLink, TransfersAtWireSpeedStillSucceed)
{
    // The board is paced, so every byte takes wire time: the write must last at least 32 * (146 +
    // 16) = 5184 byte times.
    SimLink s(SimImage::Factory, /*paced=*/true);
    const PagerTable t = pattern_table();
    auto start = s.clock.now_ms();
    ASSERT_TRUE(s.link->usb_write_range(t, 0, tbl_last));
    // 32 frames of 146 bytes and their 16-byte acknowledges at 1.04 ms a byte.
    EXPECT_GE(s.clock.now_ms() - start, static_cast<std::int64_t>(32 * (146 + 16) * wire_us_per_byte / 1000));
    start = s.clock.now_ms();
    // Reading back at wire pace returns the table just written, with each block well within a
    // pause plus 5 ms.
    ASSERT_TRUE(s.link->usb_read_range(0, tbl_last));
    EXPECT_TRUE(std::equal(t.cells().begin(), t.cells().end(), s.link->read_buffer().begin()));
    // The 143-byte answer is there well within the 300 ms pause.
    EXPECT_LT(s.clock.now_ms() - start, 32 * (read_pause_ms + 5));
}

}  // namespace
}  // namespace rt593::test
