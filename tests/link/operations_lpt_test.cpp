// Read, write, verify and Check Firmware through the parallel-port board: the same
// operations as over the serial board, with the steps where this board differs.
#include "lpt_test_support.h"
#include "operations_test_support.h"

#include "link/version_masks.h"
#include "table/factory.h"
#include "table/memory_map.h"

#include <gtest/gtest.h>

namespace rt593::test {
namespace {

// Fixture for one operation over the parallel-port rig. `op` is declared before `rig` because the
// constructor hands `&op` to `rig`, and members are built in declaration order. `ops` is built
// last, from the link, the operator, the state and the hooks.
struct LptOps {
    // The port address goes to the rig as a `std::uint16_t`. A default-built fixture uses the
    // factory image.
    explicit LptOps(SimImage image = SimImage::Factory) : rig(image, std::uint16_t{0x378}, &op)
    {
        // Both hooks capture `this` and only count calls, so a test can tell whether the refresh
        // after a read or the contrast init ran, and how often.
        OperationHooks hooks;
        hooks.refresh_after_read = [this](PagerTable&) { ++refreshes; };
        hooks.init_ctl = [this](PagerTable&) { ++init_ctls; };
        ops = std::make_unique<PagerOperations>(rig.link, op, state, hooks);
        // The rig must have found the board while it was being built, or every later expectation
        // in the test is meaningless.
        EXPECT_TRUE(rig.found());
        // Clears the transfers made while the rig looked for the board, so `reads()` holds only
        // what the operation under test did.
        rig.eeprom.forget_transfers();
    }
    // The reads the memory saw, in order.
    std::vector<EepromTransfer> reads() const
    {
        // Keeps only the transfers of kind `'r'`, in the order the memory saw them. Writes and
        // other kinds are left out.
        std::vector<EepromTransfer> out;
        for (const auto& t : rig.eeprom.transfers())
            if (t.kind == 'r')
                out.push_back(t);
        return out;
    }
    // Level 0 is full use; the tests use 1 and 2 for restricted users. `read_password_on` decides
    // whether the pager's own password is checked.
    void restrict_to(std::uint8_t level, bool read_password_on)
    {
        state.access.user_level = level;
        state.access.read_password_on = read_password_on;
    }
    PagerTable& memory() { return rig.eeprom.memory(); }

    ScriptedOperator op;
    LptRig rig;
    ProgramState state;
    std::unique_ptr<PagerOperations> ops;
    // Counts calls of the `refresh_after_read` hook; a read that ends well runs it once.
    int refreshes = 0;
    // Counts calls of the `init_ctl` hook, which runs when the pager's contrast is merged into the
    // table.
    int init_ctls = 0;
};

// The small reads of the checks: one sequential read each.
std::vector<EepromTransfer> cells_read(int from, int count)
{
    // On this board each small read is one sequential transfer, so `cells_read(mem::contrast.at,
    // 1)` is the single entry `{'r', contrast, 1}`.
    return {{'r', from, count}};
}

std::vector<EepromTransfer> whole_memory_read()
{
    // Unlike the serial board, which reads in 128-byte blocks, the whole memory comes back here as
    // a single sequential read of `tbl_size` cells.
    return {{'r', 0, tbl_size}};
}

// `a` is taken by value, so the left operand is copied, `b` is appended to the copy, and both
// inputs stay as they were.
std::vector<EepromTransfer> operator+(std::vector<EepromTransfer> a, const std::vector<EepromTransfer>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ---- read ---------------------------------------------------------------------------

TEST(LptOperations, ReadAtLevelZeroReadsNoModelText)
{
    LptOps t;
    // At level 0 no model check is made, so this text never reaches the result. `reads()` below
    // proves it: only the whole-memory read appears.
    t.memory().put_text(mem::model_text.at, "XY123 V01.09");  // not looked at
    // Stores a matching prompt checksum so the read can end in success.
    prompt_checksum(t.memory());
    PagerTable table = marked_table(1);
    EXPECT_TRUE(t.ops->tbl_readall(table, 0, tbl_last));
    EXPECT_EQ(table, t.memory());
    EXPECT_EQ(t.reads(), whole_memory_read());
    EXPECT_EQ(t.op.texts(), std::vector<std::string>{"Read success!"});
    // The progress-bar maximum of a read is 4063 here, the same as on the serial board.
    EXPECT_EQ(t.op.maximum, 4063);
    EXPECT_EQ(t.refreshes, 1);
    EXPECT_EQ(t.rig.port.data_register(), 0xFE);  // parked before the message
}

TEST(LptOperations, RestrictedReadChecksTheModelCodeOnlyAndBeforeTheBar)
{
    LptOps t;
    // At level 1 the model code is read before anything else, and a wrong one stops the read at
    // once.
    t.restrict_to(1, false);
    t.memory().put_text(mem::model_text.at, "RT594 V01.09");
    PagerTable table = marked_table(2);
    const PagerTable before = table;
    EXPECT_FALSE(t.ops->tbl_readall(table, 0, tbl_last));
    EXPECT_EQ(t.op.texts(), std::vector<std::string>{"This pager is not RT593 !"});
    // No status was set, so the refusal came before the progress bar started.
    EXPECT_TRUE(t.op.statuses.empty());  // refused before "Reading Now......."
    // Only the six cells of the model code are read: `"RT594"` plus one more, not the full
    // twelve-character text with its version.
    EXPECT_EQ(t.reads(), cells_read(mem::model_text.at, 6));
    EXPECT_TRUE(t.state.transfer_failed);
    // The refused read leaves every cell of the caller's table as it was.
    EXPECT_EQ(table, before);

    // Version digits and an empty memory go unnoticed: only the checksum stops the latter.
    LptOps v;
    v.restrict_to(2, false);
    // The version digits sit past the six cells read, so `"VAB.CD"` is never looked at.
    v.memory().put_text(mem::model_text.at, "RT593 VAB.CD");
    prompt_checksum(v.memory());
    EXPECT_TRUE(v.ops->tbl_readall(table, 0, tbl_last));
    // The six-cell model read is followed by the whole-memory read.
    EXPECT_EQ(v.reads(), cells_read(mem::model_text.at, 6) + whole_memory_read());

    // An erased pager passes the six-cell check without an "empty" verdict. The stored checksum
    // then fails to match, and only that stops the read.
    LptOps e(SimImage::Erased);
    e.restrict_to(1, false);
    table = before;
    EXPECT_FALSE(e.ops->tbl_readall(table, 0, tbl_last));
    EXPECT_EQ(e.op.texts(), std::vector<std::string>{"CheckSum Error!"});
    EXPECT_EQ(table, before);
}

TEST(LptOperations, AFailedOrBadReadPutsTheTableBack)
{
    struct Case {
        const char* name;
        std::function<void(LptOps&)> arrange;
        std::vector<std::string> messages;
        bool failed;
    };
    // Each case ends the read in a different way. The first changes one stored byte so the
    // checksum no longer matches. The second flips a bit on the way out of the memory. The third
    // makes the memory ignore a thousand selects, so the read itself fails.
    const Case cases[] = {
        {"checksum", [](LptOps& t) { t.memory()[4090] ^= 0xFF; }, {"CheckSum Error!"}, false},
        {"bit flipped on read", [](LptOps& t) { t.rig.eeprom.faults.flipped_bit_at = 300; }, {"CheckSum Error!"}, false},
        {"memory stops answering", [](LptOps& t) { t.rig.eeprom.faults.ignored_selects = 1000; }, {"Read error!"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LptOps t;
        c.arrange(t);
        PagerTable table = marked_table(3);
        const PagerTable before = table;
        // Starts `transfer_failed` at the opposite of the expected value, so the check below
        // proves the operation itself wrote it.
        t.state.transfer_failed = !c.failed;
        EXPECT_FALSE(t.ops->tbl_readall(table, 0, tbl_last));
        EXPECT_EQ(table, before);  // the partly read bytes are gone
        EXPECT_EQ(t.op.texts(), c.messages);
        // A checksum mismatch leaves `transfer_failed` false, because the bytes did arrive; only
        // the memory that stops answering sets it.
        EXPECT_EQ(t.state.transfer_failed, c.failed);
        // No refresh runs after a read that did not end well.
        EXPECT_EQ(t.refreshes, 0);
    }
}

// ---- write and verify ----------------------------------------------------------------

TEST(LptOperations, WriteAtLevelZeroKeepsTheRecordWritesPagesAndComparesOnce)
{
    LptOps t;
    // Places a version record in the pager. The write must carry it into the table instead of
    // overwriting it.
    const auto record = make_version_record(31);
    std::copy(record.begin(), record.end(), t.memory().cells().begin() + mem::version_record.at);
    t.state.pager_action = action_write;
    PagerTable table = marked_table(4);
    EXPECT_TRUE(t.ops->write_and_verify(table));
    EXPECT_EQ(t.memory(), table);
    EXPECT_TRUE(std::equal(record.begin(), record.end(), table.cells().begin() + mem::version_record.at));
    // The write marker in the table is set to 1 before the image goes out.
    EXPECT_EQ(table[mem::write_marker.at], 1);
    EXPECT_TRUE(prompt_checksum_ok(table));
    // At level 0 the only reads are the four record cells before the write and one whole-memory
    // read for the verify.
    EXPECT_EQ(t.reads(), (cells_read(mem::version_record.at, 4) + std::vector<EepromTransfer>{{'r', 0, tbl_size}}));
    // The image goes out in 256 page writes.
    EXPECT_EQ(t.rig.eeprom.pages_written(), 256);
    EXPECT_EQ(t.op.texts(), std::vector<std::string>{"Verify Success!"});
}

TEST(LptOperations, RestrictedWriteAsksAboutAnEmptyPagerButNotAboutItsVersion)
{
    // For both answers an erased pager makes a restricted write ask first, and `write_and_verify`
    // returns exactly the answer given.
    for (const bool yes : {false, true}) {
        LptOps t(SimImage::Erased);
        t.restrict_to(1, false);
        t.state.pager_action = action_write;
        t.op.answers = {yes};
        PagerTable table = marked_table(5);
        EXPECT_EQ(t.ops->write_and_verify(table), yes);
        ASSERT_FALSE(t.op.shown.empty());
        EXPECT_EQ(t.op.shown[0].text, "The program data is empty ! \r\nAre you sure overwrite it?");
    }
    LptOps v;
    v.restrict_to(1, false);
    v.state.pager_action = action_write;
    // Bad version digits lie past the six cells checked here, so the write goes ahead with no
    // question.
    v.memory().put_text(mem::model_text.at, "RT593 VAB.CD");
    PagerTable table = marked_table(6);
    EXPECT_TRUE(v.ops->write_and_verify(table));
    EXPECT_EQ(v.op.texts(), std::vector<std::string>{"Verify Success!"});
}

TEST(LptOperations, RestrictedWriteReadsTheContrastOnlyWhenItIsKept)
{
    for (const bool moved : {false, true}) {
        SCOPED_TRACE(moved);
        LptOps t;
        t.restrict_to(2, false);
        t.state.pager_action = action_write;
        // `contrast_changed` stands for the user having moved the slider. In that case the table's
        // contrast is written as it is and the pager's value is not read.
        t.state.contrast_changed = moved;
        t.memory()[mem::contrast.at] = 0x0B;
        PagerTable table = marked_table(7);
        table[mem::contrast.at] = 0x53;
        EXPECT_TRUE(t.ops->write_and_verify(table));
        // The contrast cell is read only when it is to be kept. The reads then run model code,
        // contrast, record, whole memory.
        const auto contrast = moved ? std::vector<EepromTransfer>{} : cells_read(mem::contrast.at, 1);
        EXPECT_EQ(t.reads(), (cells_read(mem::model_text.at, 6) + contrast + cells_read(mem::version_record.at, 4)
                              + std::vector<EepromTransfer>{{'r', 0, tbl_size}}));
        // Kept case: the high nibble comes from the table (`0x53`) and the low nibble from the
        // pager (`0x0B`), giving `0x5B`.
        EXPECT_EQ(table[mem::contrast.at], moved ? 0x53 : 0x5B);
        // The contrast init hook runs once, only when the pager's value was merged in.
        EXPECT_EQ(t.init_ctls, moved ? 0 : 1);
    }
}

TEST(LptOperations, PagerPasswordIsReadInOnePass)
{
    LptOps t;
    t.restrict_to(1, true);
    t.state.pager_action = action_verify;
    // The pager's password sits in its six cells as text. The operator's queued answer matches it.
    t.memory().put_text(mem::rw_password.at, "1A2B3C");
    t.op.passwords = {std::string("1A2B3C")};
    EXPECT_TRUE(t.ops->verify(t.memory(), 0, tbl_last));
    // The six password cells come in one sequential read, before the whole-memory read of the
    // verify.
    EXPECT_EQ(t.reads(), (cells_read(mem::rw_password.at, 6) + std::vector<EepromTransfer>{{'r', 0, tbl_size}}));
    EXPECT_EQ(t.op.password_asks(), 1);
}

TEST(LptOperations, WriteThatFailsStopsBeforeTheVerify)
{
    LptOps t;
    t.state.pager_action = action_write;
    // The memory acknowledges only the first 100 data bytes, so the write breaks off partway
    // through.
    t.rig.eeprom.faults.acknowledged_data_bytes = 100;
    PagerTable table = marked_table(8);
    EXPECT_FALSE(t.ops->write_and_verify(table));
    EXPECT_TRUE(t.state.transfer_failed);
    EXPECT_EQ(t.op.texts(), std::vector<std::string>{"Write error!"});
    // The last status is still the write's, so no verify was started after the failure.
    EXPECT_EQ(t.op.statuses.back(), "Writing Now.......");
}

TEST(LptOperations, SeriesParksTheBoardAfterEachPager)
{
    LptOps t;
    t.state.pager_action = action_write;
    // With `auto_increase` on, a programmed pager moves capcode 1 up by one for the next pager.
    t.state.auto_increase = true;
    PagerTable table = build_factory_table();
    CapcodeState capcodes = capcodes_of(table);
    const std::string first = capcodes.box[0];
    const auto step = t.ops->write_next_pager(table, capcodes);
    EXPECT_TRUE(step.programmed);
    EXPECT_EQ(std::stoll(capcodes.box[0]), std::stoll(first) + 1);
    // After each pager the port's data register and the link's shadow of it both hold `0xFE`, so
    // the two agree.
    EXPECT_EQ(t.rig.port.data_register(), 0xFE);
    EXPECT_EQ(t.rig.link.lpt_shadow(), 0xFE);
}

// ---- Check Firmware ---------------------------------------------------------------

TEST(LptOperations, CheckFirmwareSearchesThenReadsFourBytes)
{
    LptOps t;
    const auto record = make_version_record(23);
    // Record 23 is placed in the pager; `version_text(23)` gives `"2.3"`.
    std::copy(record.begin(), record.end(), t.memory().cells().begin() + mem::version_record.at);
    EXPECT_EQ(t.ops->check_firmware(), std::optional<std::string>("The version is 2.3"));
    // Only the four record cells appear in `reads()`. Transfers of any other kind made by the
    // search are filtered out.
    EXPECT_EQ(t.reads(), cells_read(mem::version_record.at, 4));
}

TEST(LptOperations, CheckFirmwareWithoutABoardSaysSoAndGoesOn)
{
    LptOps t;
    // Takes the board off the port, so the search finds nothing.
    t.rig.port.move_board(std::nullopt);
    // `check_firmware` returns an empty optional and shows the message instead of throwing.
    EXPECT_FALSE(t.ops->check_firmware());
    EXPECT_EQ(t.op.texts(), std::vector<std::string>{"The Programmed Board is not responding!"});
}

TEST(LptOperations, CheckFirmwareStopsAtAFailedRead)
{
    // No "old version" verdict on bytes that were never read.
    LptOps t;
    // With the memory ignoring selects, the record read fails outright.
    t.rig.eeprom.faults.ignored_selects = 1000;
    EXPECT_FALSE(t.ops->check_firmware());
    EXPECT_EQ(t.op.texts(), std::vector<std::string>{"Read error!"});
    EXPECT_TRUE(t.state.transfer_failed);
}

}  // namespace
}  // namespace rt593::test
