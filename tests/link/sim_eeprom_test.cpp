// The simulated EEPROM itself, driven through the bus primitives: what a 24Cxx memory does
// with writes longer than a page, reads that run past a page or the memory's end, and
// select codes during its write cycle.
#include "lpt_test_support.h"

#include <gtest/gtest.h>

namespace rt593::test {
namespace {

struct Bus : LptRig {
    // The rig must find the simulated board on construction; each test builds its own Bus.
    Bus() { EXPECT_TRUE(found()); }
    bool write_raw(int address, const std::vector<std::uint8_t>& bytes)
    {
        const EepromAddress a = eeprom_address(address);
        link.i2c_start();
        // Select, high address and low address go out in one transaction. `write_byte(b) && ok`
        // keeps each data byte on the wire even after a NACK, while ok still records that NACK.
        bool ok = link.i2c_write_byte(a.select) && link.i2c_write_byte(a.hi) && link.i2c_write_byte(a.lo);
        for (const std::uint8_t b : bytes)
            ok = link.i2c_write_byte(b) && ok;
        link.i2c_stop();
        return ok;
    }
    std::vector<std::uint8_t> read_raw(int address, int count)
    {
        // The address is set by a dummy write. A repeated START with select+1 then turns the
        // transfer into a read.
        const EepromAddress a = eeprom_address(address);
        link.i2c_start();
        link.i2c_write_byte(a.select);
        link.i2c_write_byte(a.hi);
        link.i2c_write_byte(a.lo);
        link.i2c_start();
        link.i2c_write_byte(static_cast<std::uint8_t>(a.select + 1));
        std::vector<std::uint8_t> out;
        for (int i = 0; i < count; ++i)
            out.push_back(link.i2c_read_byte(i + 1 < count ? 0 : 255));
        link.i2c_stop();
        return out;
    }
};

TEST(SimEeprom, AWriteLongerThanAPageWrapsInsideIt)
{
    Bus bus;
    const PagerTable before = bus.eeprom.memory();
    std::vector<std::uint8_t> twenty;
    for (int i = 0; i < 20; ++i)
        twenty.push_back(static_cast<std::uint8_t>(0xA0 + i));
    // 0x120 starts a 16-byte page. Bytes 16..19 of the write wrap around to 0x120..0x123 and
    // overwrite the first four bytes, so those cells end up holding 0xB0..0xB3.
    ASSERT_TRUE(bus.write_raw(0x120, twenty));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(bus.eeprom.memory()[0x120 + i], i < 4 ? 0xA0 + 16 + i : 0xA0 + i) << i;
    // The cells on either side of the page must keep their old values.
    EXPECT_EQ(bus.eeprom.memory()[0x130], before[0x130]);
    EXPECT_EQ(bus.eeprom.memory()[0x11F], before[0x11F]);
}

TEST(SimEeprom, NothingIsStoredWithoutAStop)
{
    Bus bus;
    const PagerTable before = bus.eeprom.memory();
    const EepromAddress a = eeprom_address(64);
    bus.link.i2c_start();
    bus.link.i2c_write_byte(a.select);
    bus.link.i2c_write_byte(a.hi);
    bus.link.i2c_write_byte(a.lo);
    bus.link.i2c_write_byte(0x11);
    // Because no STOP follows the data, no write cycle starts.
    bus.link.i2c_start();  // a repeated START instead of the STOP
    bus.link.i2c_stop();
    EXPECT_EQ(bus.eeprom.memory(), before);
    EXPECT_EQ(bus.eeprom.pages_written(), 0);
}

TEST(SimEeprom, SequentialReadsRunAcrossPagesAndRollOverAtTheEnd)
{
    Bus bus;
    for (int i = 0; i < tbl_size; ++i)
        bus.eeprom.memory()[i] = static_cast<std::uint8_t>(i * 5);
    // A read from 0x7FC runs across 0x800 without wrapping back to the start of the page.
    const auto across = bus.read_raw(0x7FC, 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(across[i], static_cast<std::uint8_t>((0x7FC + i) * 5));
    // A read of 4 bytes from tbl_last-1 returns the last two cells, then rolls over to cells 0 and
    // 1, which hold 0 and 5.
    const auto wrapped = bus.read_raw(tbl_last - 1, 4);
    EXPECT_EQ(wrapped, (std::vector<std::uint8_t>{static_cast<std::uint8_t>((tbl_last - 1) * 5),
                                                  static_cast<std::uint8_t>(tbl_last * 5), 0, 5}));
}

TEST(SimEeprom, DuringItsWriteCycleNoSelectIsAcknowledged)
{
    Bus bus;
    ASSERT_TRUE(bus.write_raw(0, {1, 2, 3}));
    EXPECT_TRUE(bus.eeprom.busy());
    bus.link.i2c_start();
    // While the write cycle is running, even the board's own select code gets a NACK.
    EXPECT_FALSE(bus.link.i2c_write_byte(eeprom_select));
    bus.link.i2c_stop();
    // Moving the simulated clock on by one full write cycle is enough for the memory to answer
    // again.
    bus.clock.us += bus.eeprom.write_cycle_us;
    bus.link.i2c_start();
    EXPECT_TRUE(bus.link.i2c_write_byte(eeprom_select));
    bus.link.i2c_stop();
    EXPECT_EQ(bus.read_raw(0, 3), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST(SimEeprom, OtherDevicesAreNotAnswered)
{
    Bus bus;
    // Only eeprom_select is answered. Another page select, another device type and a 7-bit-style
    // address all get a NACK.
    for (const std::uint8_t select : {std::uint8_t{0xA2}, std::uint8_t{0xB0}, std::uint8_t{0x50}}) {
        bus.link.i2c_start();
        EXPECT_FALSE(bus.link.i2c_write_byte(select)) << int(select);
        bus.link.i2c_stop();
    }
}

}  // namespace
}  // namespace rt593::test
