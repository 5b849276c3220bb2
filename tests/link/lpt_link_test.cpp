// The parallel-port link at the bus: search, reads in one pass and page by page, page
// writes that poll for the acknowledge with and without a fixed pause, sequential compare
// and the resting state, against the simulated EEPROM.
#include "lpt_test_support.h"

#include "table/memory_map.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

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

TEST(LptSearch, APortOfACardIsSearchedAfterTheThreeAddresses)
{
    // The machine reports a card at 0xD010, where the board sits.
    struct WithCard final : PortIO {
        explicit WithCard(PortIO& port) : inner(port) {}
        std::uint8_t in(std::uint16_t address) override { return inner.in(address); }
        void out(std::uint16_t address, std::uint8_t value) override { inner.out(address, value); }
        std::vector<std::uint16_t> reported_bases() const override { return {0x378, 0xD010}; }
        PortIO& inner;
    };
    LptRig rig(SimImage::Factory, std::uint16_t{0xD010});
    WithCard machine(rig.port);
    LptLink link(machine, rig.clock, rig.op);
    ASSERT_TRUE(link.lpt_find_board());
    std::vector<std::string> searched;
    for (const SearchReport& r : link.last_search_report())
        searched.push_back(r.port);
    EXPECT_EQ(searched, (std::vector<std::string>{"0x378", "0x278", "0x3BC", "0xD010"}));
    EXPECT_EQ(link.lpt_status_port(), std::uint16_t{0xD011});
    std::uint8_t v = 0;
    EXPECT_TRUE(link.lpt_read_byte(2016, v));
    EXPECT_EQ(v, 'R');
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

TEST(LptSearch, TheTickStaysOffTheBusWhileAnOperationRuns)
{
    // The waits of an operation let the window's events run, Timer1's tick among them;
    // a tick there once made Check Firmware's probe fail now and then.
    LptRig rig;
    int ticks = 0;
    int ticks_that_wrote = 0;
    rig.clock.during_wait = [&] {
        const long before = rig.port.writes();
        rig.link.timer_tick();
        ++ticks;
        ticks_that_wrote += rig.port.writes() != before ? 1 : 0;
    };
    ASSERT_TRUE(rig.found());
    std::array<std::uint8_t, 4> record{};
    EXPECT_TRUE(rig.link.read_cells(mem::version_record.at, record));
    EXPECT_TRUE(rig.link.lpt_write_pages(pattern(5), 0, 63));
    EXPECT_TRUE(rig.link.lpt_compare(pattern(5), 0, 63));
    EXPECT_GE(ticks, 12);
    EXPECT_EQ(ticks_that_wrote, 0);
    // Between operations it rewrites the resting state as before.
    const long before = rig.port.writes();
    rig.link.timer_tick();
    EXPECT_EQ(rig.port.writes(), before + 1);
}

TEST(LptSearch, TheTickOfAnotherThreadWaitsForNoOperation)
{
    LptRig rig;
    ASSERT_TRUE(rig.found());
    std::atomic<bool> inside{false};
    std::atomic<bool> leave{false};
    // The operation holds the bus in one of its waits until the tick has been tried.
    rig.clock.during_wait = [&] {
        inside = true;
        while (!leave)
            std::this_thread::yield();
    };
    std::thread operation([&] { rig.link.lpt_park(); });
    while (!inside)
        std::this_thread::yield();
    const long before = rig.port.writes();
    rig.link.timer_tick();
    EXPECT_EQ(rig.port.writes(), before);
    leave = true;
    operation.join();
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

constexpr LptProtocol one_pass{};
constexpr LptProtocol paged{.paged_read = true};
constexpr LptProtocol fixed_pause{.fixed_write_pause = true};

TEST(LptRead, WholeMemoryInOnePassOrPageByPage)
{
    std::vector<EepromTransfer> pages;
    for (int a = 0; a < tbl_size; a += 16)
        pages.push_back({'r', a, 16});
    struct Case {
        const char* name;
        LptProtocol protocol;
        std::vector<EepromTransfer> reads;
        long delays;  // the bus delays of the whole read
    };
    constexpr long address_phase = 3 + 27 * 3 + 3 + 27;
    const Case cases[] = {
        {"one pass", one_pass, {{'r', 0, tbl_size}}, address_phase + 19L * tbl_size + 3},
        {"page by page", paged, pages, 256 * address_phase + 19L * tbl_size + 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LptRig rig(SimImage::Factory, std::uint16_t{0x378}, nullptr, c.protocol);
        ASSERT_TRUE(rig.found());
        rig.eeprom.memory() = pattern(3);
        PagerTable table;
        const int stops_before = rig.eeprom.stops();
        const long delays_before = rig.clock.delays;
        ASSERT_TRUE(rig.link.lpt_read_pages(table, 0, tbl_last));
        EXPECT_EQ(table, rig.eeprom.memory());
        EXPECT_EQ(rig.clock.delays - delays_before, c.delays);
        // The bar moves at the last byte of every page but the memory's last.
        std::vector<int> positions = every_page(15);
        positions.pop_back();
        EXPECT_EQ(rig.op.positions, positions);
        EXPECT_EQ(rig.eeprom.transfers(), c.reads);
        // Pages follow each other with repeated STARTs; one STOP ends the read.
        EXPECT_EQ(rig.eeprom.stops() - stops_before, 1);
        EXPECT_TRUE(rig.op.shown.empty());
    }
}

TEST(LptRead, OnePassRangesAreOneTransferWhereverTheyStartAndEnd)
{
    for (const auto& [strt, stp] : {std::pair{8, 40}, {100, 100}, {0, 32}, {4080, tbl_last}, {tbl_last, tbl_last}}) {
        SCOPED_TRACE(testing::Message() << strt << ".." << stp);
        LptRig rig;
        ASSERT_TRUE(rig.found());
        rig.eeprom.memory() = pattern(9);
        PagerTable table = pattern(200);
        const PagerTable before = table;
        ASSERT_TRUE(rig.link.lpt_read_pages(table, strt, stp));
        for (int a = 0; a < tbl_size; ++a)
            ASSERT_EQ(table[a], a >= strt && a <= stp ? rig.eeprom.memory()[a] : before[a]) << a;
        EXPECT_EQ(rig.eeprom.transfers(), (std::vector<EepromTransfer>{{'r', strt, stp - strt + 1}}));
    }
}

TEST(LptRead, PagedRangesThatStartInsideAPageOrEndOnOne)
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
        LptRig rig(SimImage::Factory, std::uint16_t{0x378}, nullptr, paged);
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

TEST(LptRead, SmallReadsInOnePassOrByteByByte)
{
    for (const bool by_byte : {false, true}) {
        SCOPED_TRACE(by_byte ? "byte by byte" : "one pass");
        LptRig rig(SimImage::Factory, std::uint16_t{0x378}, nullptr, {.paged_read = by_byte});
        ASSERT_TRUE(rig.found());
        rig.eeprom.memory().put_text(951, "1A2B3C");
        std::array<std::uint8_t, 6> out{};
        ASSERT_TRUE(rig.link.read_cells(951, out));
        EXPECT_EQ(std::string(out.begin(), out.end()), "1A2B3C");
        EXPECT_EQ(rig.eeprom.transfers().size(), by_byte ? 6u : 1u);

        // Both stop at the first failure and say so once.
        rig.eeprom.faults.ignored_selects = 100;
        EXPECT_FALSE(rig.link.read_cells(951, out));
        EXPECT_EQ(rig.op.texts(), std::vector<std::string>{"Read error!"});
        EXPECT_EQ(rig.port.data_register(), 0xFE);
    }
}

// ---- writes ---------------------------------------------------------------------------

TEST(LptWrite, WholeMemoryPollingUntilEachPageIsStored)
{
    LptRig rig;
    ASSERT_TRUE(rig.found());
    rig.link.set_bit_delay_us(30);
    const PagerTable image = pattern(11);
    const std::int64_t t0 = rig.clock.us;
    ASSERT_TRUE(rig.link.lpt_write_pages(image, 0, tbl_last));
    EXPECT_EQ(rig.eeprom.memory(), image);
    EXPECT_EQ(rig.eeprom.pages_written(), 256);
    EXPECT_TRUE(rig.clock.sleeps.empty());
    EXPECT_EQ(rig.op.positions, every_page(0));
    EXPECT_TRUE(rig.op.shown.empty());
    // The memory was really busy after every page, the last one included (the compare
    // that follows must find it listening) ...
    EXPECT_GE(rig.eeprom.unacknowledged_selects(), 256);
    EXPECT_FALSE(rig.eeprom.busy());
    // ... and each wait ended within one try of the select code after the memory was done.
    const std::int64_t page_us = (3 + 27 * 3 + 27 * 16 + 3) * 30;
    const std::int64_t poll_us = (3 + 27) * 30;
    EXPECT_LE(rig.clock.us - t0, 256 * (page_us + rig.eeprom.write_cycle_us + poll_us));
}

TEST(LptWrite, WholeMemoryInPagesWithAFixedPauseAfterEach)
{
    LptRig rig(SimImage::Factory, std::uint16_t{0x378}, nullptr, fixed_pause);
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
    LptRig rig(SimImage::Factory, std::uint16_t{0x378}, nullptr, fixed_pause);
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

TEST(LptWrite, ThePollingTriesOnceMoreAfterItsDeadline)
{
    // The program is held up (another process, a slow machine) for 600 ms right after the
    // memory's first refusal: the memory has long finished, the deadline has passed.
    for (const LptProtocol protocol : {one_pass, fixed_pause}) {
        SCOPED_TRACE(protocol.fixed_write_pause ? "fixed pause" : "polled");
        LptRig rig(SimImage::Factory, std::uint16_t{0x378}, nullptr, protocol);
        ASSERT_TRUE(rig.found());
        rig.eeprom.write_cycle_us = 12'000;  // longer than the fixed pause as well
        bool held_up = false;
        rig.clock.after_delay = [&] {
            if (!held_up && rig.eeprom.unacknowledged_selects() == 1) {
                held_up = true;
                rig.clock.us += 600'000;
            }
        };
        const PagerTable image = pattern(15);
        EXPECT_TRUE(rig.link.lpt_write_pages(image, 0, 31));
        EXPECT_TRUE(held_up);
        EXPECT_TRUE(rig.op.shown.empty());
        EXPECT_EQ(rig.eeprom.pages_written(), 2);
    }
}

TEST(LptWrite, APolledWriteWaitsForTheLastPageToo)
{
    // The memory never comes back from storing the only page: polling says so; the fixed
    // pause cannot know.
    for (const LptProtocol protocol : {one_pass, fixed_pause}) {
        SCOPED_TRACE(protocol.fixed_write_pause ? "fixed pause" : "polled");
        LptRig rig(SimImage::Factory, std::uint16_t{0x378}, nullptr, protocol);
        ASSERT_TRUE(rig.found());
        rig.eeprom.write_cycle_us = 2'000'000;
        const bool ok = rig.link.lpt_write_pages(pattern(16), 0, 15);
        EXPECT_EQ(ok, protocol.fixed_write_pause);
        EXPECT_EQ(rig.op.texts(), ok ? std::vector<std::string>{} : std::vector<std::string>{"Write error!"});
        EXPECT_EQ(rig.eeprom.pages_written(), 1);
    }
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
    for (const LptProtocol protocol : {one_pass, fixed_pause})
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << (protocol.fixed_write_pause ? ", fixed pause" : ", polled"));
        LptRig rig(SimImage::Factory, std::uint16_t{0x378}, nullptr, protocol);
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
