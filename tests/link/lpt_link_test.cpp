// The parallel-port link at the bus: search, page read, page write with acknowledge
// polling, sequential compare and the resting state, against the simulated EEPROM.
#include "lpt_test_support.h"

#include <gtest/gtest.h>

namespace rt593::test {
namespace {

PagerTable pattern(std::uint8_t seed)
{
    PagerTable t;
    for (int i = 0; i < tbl_size; ++i)
        t[i] = static_cast<std::uint8_t>((i * 7 + seed) & 0xFF);
    return t;
}

std::vector<int> every_page(int first, int step = eeprom_page_size)
{
    std::vector<int> out;
    for (int a = first; a < tbl_size; a += step)
        out.push_back(a);
    return out;
}

// ---- the board search ---------------------------------------------------------------

TEST(LptSearch, WhereTheBoardSits)
{
    struct Case {
        const char* name;
        std::optional<std::uint16_t> board;
        bool found;
        int probes;  // bases tried
    };
    const Case cases[] = {
        {"on 0x378", std::uint16_t{0x378}, true, 1},
        {"on 0x278 only", std::uint16_t{0x278}, true, 2},
        {"on 0x3BC", std::uint16_t{0x3BC}, true, 3},
        {"no board", std::nullopt, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LptRig rig(SimImage::Factory, c.board);
        EXPECT_EQ(rig.found(), c.found);
        EXPECT_EQ(rig.link.last_search_report().size(), static_cast<std::size_t>(c.probes));
        // Four waits of 50 ms for every base probed.
        EXPECT_EQ(rig.clock.waits, std::vector<std::int64_t>(static_cast<std::size_t>(4 * c.probes), 50));
        if (c.found) {
            EXPECT_EQ(rig.link.lpt_data_port(), c.board);
            EXPECT_EQ(rig.link.lpt_status_port(), static_cast<std::uint16_t>(*c.board + 1));
            EXPECT_TRUE(rig.op.shown.empty());
        } else {
            EXPECT_EQ(rig.op.shown, (std::vector<Shown>{{"The Programmed Board is not responding!", Icon::Exclamation}}));
        }
    }
}

TEST(LptSearch, AFailedSearchNeverLeavesThePortOnAnAddressWithoutABoard)
{
    LptRig rig(SimImage::Factory, std::uint16_t{0x278});
    // Before any board was found, the resting state and the tick go nowhere.
    rig.link.timer_tick();
    rig.link.lpt_park();
    EXPECT_EQ(rig.port.writes(), 0);
    EXPECT_FALSE(rig.link.lpt_data_port());

    ASSERT_TRUE(rig.found());
    rig.port.move_board(std::nullopt);  // the board is unplugged
    EXPECT_FALSE(rig.found());
    // Still the board's port, not 0x3BC, the last address probed.
    EXPECT_EQ(rig.link.lpt_data_port(), std::uint16_t{0x278});
    EXPECT_EQ(rig.link.board_location(), "0x278");
}

TEST(LptSearch, TheTickRewritesTheRestingStateAndLeavesTheShadow)
{
    LptRig rig;
    ASSERT_TRUE(rig.found());
    rig.link.i2c_start();
    ASSERT_EQ(rig.link.lpt_shadow(), 0xFF);
    rig.link.timer_tick();
    EXPECT_EQ(rig.port.data_register(), 0xFE);
    EXPECT_EQ(rig.link.lpt_shadow(), 0xFF);
    rig.link.lpt_park();
    EXPECT_EQ(rig.port.data_register(), 0xFE);
    EXPECT_EQ(rig.link.lpt_shadow(), 0xFE);
    EXPECT_EQ(rig.clock.waits.back(), 100);
}

// ---- primitives -----------------------------------------------------------------------

TEST(LptBus, DelaysPerByte)
{
    LptRig rig;
    ASSERT_TRUE(rig.found());
    rig.link.set_bit_delay_us(30);
    const long before = rig.clock.delays;
    const std::int64_t t0 = rig.clock.us;
    rig.link.i2c_write_byte(0x5A);
    EXPECT_EQ(rig.clock.delays - before, 27);
    EXPECT_EQ(rig.clock.us - t0, 27 * 30);
    const long mid = rig.clock.delays;
    rig.link.i2c_read_byte(255);
    EXPECT_EQ(rig.clock.delays - mid, 19);
}

// ---- reads ----------------------------------------------------------------------------

TEST(LptRead, WholeMemoryPageByPage)
{
    LptRig rig;
    ASSERT_TRUE(rig.found());
    rig.eeprom.memory() = pattern(3);
    PagerTable table;
    const int stops_before = rig.eeprom.stops();
    ASSERT_TRUE(rig.link.lpt_read_pages(table, 0, tbl_last));
    EXPECT_EQ(table, rig.eeprom.memory());
    // The bar moves at the last byte of every page but the memory's last.
    std::vector<int> positions = every_page(15);
    positions.pop_back();
    EXPECT_EQ(rig.op.positions, positions);
    std::vector<EepromTransfer> pages;
    for (int a = 0; a < tbl_size; a += 16)
        pages.push_back({'r', a, 16});
    EXPECT_EQ(rig.eeprom.transfers(), pages);
    // Pages follow each other with repeated STARTs; one STOP ends the read.
    EXPECT_EQ(rig.eeprom.stops() - stops_before, 1);
    EXPECT_TRUE(rig.op.shown.empty());
}

TEST(LptRead, RangesThatStartInsideAPageOrEndOnOne)
{
    struct Case {
        int strt, stp;
        std::vector<EepromTransfer> reads;
    };
    const Case cases[] = {
        {8, 40, {{'r', 8, 8}, {'r', 16, 16}, {'r', 32, 9}}},
        {100, 100, {{'r', 100, 1}}},
        // The last byte starts a page: it gets an address phase of its own.
        {0, 32, {{'r', 0, 16}, {'r', 16, 16}, {'r', 32, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.strt << ".." << c.stp);
        LptRig rig;
        ASSERT_TRUE(rig.found());
        rig.eeprom.memory() = pattern(9);
        PagerTable table = pattern(200);
        const PagerTable before = table;
        ASSERT_TRUE(rig.link.lpt_read_pages(table, c.strt, c.stp));
        for (int a = 0; a < tbl_size; ++a)
            ASSERT_EQ(table[a], a >= c.strt && a <= c.stp ? rig.eeprom.memory()[a] : before[a]) << a;
        EXPECT_EQ(rig.eeprom.transfers(), c.reads);
    }
}

TEST(LptRead, SelectCodesNotAcknowledged)
{
    // Ten sends of the select code at most: the tenth acknowledged is still a read.
    for (const int ignored : {9, 10}) {
        SCOPED_TRACE(ignored);
        LptRig rig;
        ASSERT_TRUE(rig.found());
        rig.eeprom.faults.ignored_selects = ignored;
        std::uint8_t value = 1;
        const bool ok = rig.link.lpt_read_byte(2016, value);
        EXPECT_EQ(ok, ignored == 9);
        EXPECT_EQ(rig.eeprom.unacknowledged_selects(), std::min(ignored, 10));
        if (ok) {
            EXPECT_EQ(value, 'R');
            EXPECT_TRUE(rig.op.shown.empty());
        } else {
            EXPECT_EQ(value, 0);
            EXPECT_EQ(rig.op.shown, (std::vector<Shown>{{"Read error!", Icon::None}}));
            EXPECT_EQ(rig.port.data_register(), 0xFE);  // parked
        }
    }
}

TEST(LptRead, SingleBytesStopAtTheFirstFailure)
{
    LptRig rig;
    ASSERT_TRUE(rig.found());
    rig.eeprom.faults.ignored_selects = 100;
    std::array<std::uint8_t, 6> out{};
    EXPECT_FALSE(rig.link.read_cells(951, out));
    EXPECT_EQ(rig.op.texts(), std::vector<std::string>{"Read error!"});
}

// ---- writes ---------------------------------------------------------------------------

TEST(LptWrite, WholeMemoryInPagesWithAPauseAfterEach)
{
    LptRig rig;
    ASSERT_TRUE(rig.found());
    const PagerTable image = pattern(11);
    ASSERT_TRUE(rig.link.lpt_write_pages(image, 0, tbl_last));
    EXPECT_EQ(rig.eeprom.memory(), image);
    EXPECT_EQ(rig.eeprom.pages_written(), 256);
    // Before every page but the first, and after the last, which is stored before the
    // compare that follows a write asks for it.
    EXPECT_EQ(rig.clock.sleeps, std::vector<std::int64_t>(256, 10));
    EXPECT_EQ(rig.op.positions, every_page(0));
    EXPECT_EQ(rig.eeprom.unacknowledged_selects(), 0);  // stored within the pause
    EXPECT_TRUE(rig.op.shown.empty());
}

TEST(LptWrite, AcknowledgePollingWaitsForASlowMemory)
{
    LptRig rig;
    ASSERT_TRUE(rig.found());
    rig.link.set_bit_delay_us(30);
    rig.eeprom.write_cycle_us = 12'000;  // longer than the 10 ms pause
    const PagerTable image = pattern(12);
    ASSERT_TRUE(rig.link.lpt_write_pages(image, 0, 63));
    EXPECT_EQ(rig.eeprom.memory()[63], image[63]);
    EXPECT_EQ(rig.eeprom.pages_written(), 4);
    // Each of the three later pages polled until the memory had stored the one before.
    EXPECT_GE(rig.eeprom.unacknowledged_selects(), 3);
}

TEST(LptWrite, WriteErrors)
{
    struct Case {
        const char* name;
        std::function<void(LptRig&)> arrange;
        int pages_stored;
    };
    const Case cases[] = {
        // Still storing after 500 ms of polling.
        {"busy memory", [](LptRig& r) { r.eeprom.write_cycle_us = 2'000'000; }, 1},
        {"data bytes no longer acknowledged", [](LptRig& r) { r.eeprom.faults.acknowledged_data_bytes = 40; }, 2},
        {"select never acknowledged", [](LptRig& r) { r.eeprom.faults.ignored_selects = 1'000'000; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LptRig rig;
        ASSERT_TRUE(rig.found());
        c.arrange(rig);
        const std::int64_t t0 = rig.clock.us;
        EXPECT_FALSE(rig.link.lpt_write_pages(pattern(13), 0, tbl_last));
        EXPECT_EQ(rig.op.shown, (std::vector<Shown>{{"Write error!", Icon::None}}));
        EXPECT_EQ(rig.eeprom.pages_written(), c.pages_stored);
        EXPECT_EQ(rig.port.data_register(), 0xFE);
        EXPECT_LT(rig.clock.us - t0, 3'000'000);  // the polling gave up
    }
}

TEST(LptWrite, ARangeInsideAPageAndAcrossPages)
{
    LptRig rig;
    ASSERT_TRUE(rig.found());
    const PagerTable before = rig.eeprom.memory();
    const PagerTable image = pattern(14);
    ASSERT_TRUE(rig.link.lpt_write_pages(image, 8, 40));
    for (int a = 0; a < tbl_size; ++a)
        ASSERT_EQ(rig.eeprom.memory()[a], a >= 8 && a <= 40 ? image[a] : before[a]) << a;
    EXPECT_EQ(rig.eeprom.transfers(),
              (std::vector<EepromTransfer>{{'w', 8, 8}, {'w', 16, 16}, {'w', 32, 9}}));
    EXPECT_EQ(rig.op.positions, (std::vector<int>{16, 32}));
}

// ---- compare --------------------------------------------------------------------------

TEST(LptCompare, OneSequentialPass)
{
    LptRig rig;
    ASSERT_TRUE(rig.found());
    EXPECT_TRUE(rig.link.lpt_compare(rig.eeprom.memory(), 0, tbl_last));
    EXPECT_EQ(rig.op.shown, (std::vector<Shown>{{"Verify Success!", Icon::None}}));
    EXPECT_EQ(rig.eeprom.transfers(), (std::vector<EepromTransfer>{{'r', 0, tbl_size}}));
    EXPECT_EQ(rig.op.positions, every_page(0));
    EXPECT_EQ(rig.link.lpt_shadow(), 0xFC);  // stopped after the resting state
}

TEST(LptCompare, FirstDifferenceEndsThePass)
{
    for (const int at : {0, 17, 2045, tbl_last}) {
        SCOPED_TRACE(at);
        LptRig rig;
        ASSERT_TRUE(rig.found());
        rig.eeprom.faults.flipped_bit_at = at;
        EXPECT_FALSE(rig.link.lpt_compare(rig.eeprom.memory(), 0, tbl_last));
        EXPECT_EQ(rig.op.texts(), std::vector<std::string>{"Verify Error!"});
        ASSERT_EQ(rig.eeprom.transfers().size(), 1u);
        EXPECT_LE(rig.eeprom.transfers()[0].bytes, at + 2);
        // The bus ends stopped, and the next operation finds the memory listening.
        std::uint8_t v = 0;
        rig.op.shown.clear();
        EXPECT_TRUE(rig.link.lpt_read_byte(2016, v));
        EXPECT_EQ(v, 'R');
    }
}

}  // namespace
}  // namespace rt593::test
