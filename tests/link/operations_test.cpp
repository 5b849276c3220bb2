// Read, write, verify and Check Firmware against the in-process simulated board.
#include "operations_test_support.h"

#include "link/version_masks.h"
#include "table/factory.h"
#include "table/memory_map.h"
#include "settings/alerts_passwords.h"
#include "settings/cp1252.h"
#include "settings/frequency.h"
#include "support/param_name.h"

#include <gtest/gtest.h>

#include <array>

namespace rt593::test {
namespace {

// Expected serial requests for the whole memory: one 128-byte block of the given kind at each of
// `0, 128, 256, ...` below `tbl_size`.
std::vector<Request> whole_memory(char kind)
{
    std::vector<Request> out;
    for (int a = 0; a < tbl_size; a += 128)
        out.push_back({kind, a, 128});
    return out;
}

// `a` is taken by value; the copy gets `b` appended and is returned, leaving both arguments
// unchanged.
std::vector<Request> concat(std::vector<Request> a, const std::vector<Request>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Exact serial requests seen before or around the image. They cover twelve bytes of model text,
// six of the pager password, one of contrast and four of version record.
const Request model_read{'r', 2016, 12};
const Request password_read{'r', 951, 6};
const Request contrast_read{'r', 873, 1};
const Request record_read{'r', 2042, 4};

// ---- pure rules ------------------------------------------------------------------

std::vector<std::uint8_t> bytes_of(std::string_view s)
{
    // Copies the characters without a terminator, so `bytes_of("RT593 ")` is six bytes.
    return {s.begin(), s.end()};
}

TEST(ModelText, Verdicts)
{
    struct Case {
        std::vector<std::uint8_t> text;
        bool test_version;
        ModelVerdict verdict;
    };
    // Twelve erased cells (255 each) must give `Empty`.
    std::vector<std::uint8_t> erased(12, 255);
    std::vector<std::uint8_t> control = bytes_of("RT593 V01.09");
    // A single byte below 32 anywhere also makes the text `Empty`.
    control[11] = 31;
    std::vector<std::uint8_t> high = bytes_of("RT593 V01.09");
    // So does a byte of 128 or above.
    high[3] = 128;
    std::vector<std::uint8_t> del = bytes_of("RT593 V01.09");
    del[6] = 127;  // 127 is still a character here
    const Case cases[] = {
        {bytes_of("RT593 V01.09"), true, ModelVerdict::Accepted},
        {bytes_of("RT593 X12 34"), true, ModelVerdict::Accepted},  // only 8-9 and 11-12 count
        {erased, true, ModelVerdict::Empty},
        {control, true, ModelVerdict::Empty},
        {high, true, ModelVerdict::Empty},
        {del, true, ModelVerdict::Accepted},
        {bytes_of("RT594 V01.09"), true, ModelVerdict::WrongModel},
        {bytes_of("rt593 V01.09"), true, ModelVerdict::WrongModel},
        {bytes_of("RT593 VAB.09"), true, ModelVerdict::BadVersion},
        {bytes_of("RT593 V01.0x"), true, ModelVerdict::BadVersion},
        {bytes_of("RT593 V 1.09"), true, ModelVerdict::BadVersion},
        {bytes_of("RT593 VAB.CD"), false, ModelVerdict::Accepted},  // six-character form
        {bytes_of("RT593 "), false, ModelVerdict::Accepted},
        {bytes_of("RT594 "), false, ModelVerdict::WrongModel},
        // Empty wins over a wrong model: the first verdict that applies.
        {std::vector<std::uint8_t>{'X', 'Y', 0, 'A', 'B', 'C'}, false, ModelVerdict::Empty},
    };
    // On failure the text is printed as a string, so the failing case can be found.
    for (const auto& c : cases)
        EXPECT_EQ(check_model_text(c.text, c.test_version), c.verdict)
            << std::string(c.text.begin(), c.text.end());
}

TEST(PagerPassword, TextOfTheSixBytes)
{
    struct Case {
        std::array<std::uint8_t, 6> bytes;
        std::string text;
    };
    // The printable texts come back as they are, 127 included. A single byte above 127 (200),
    // below 32 (31), 0, or all-erased cells give `"731946"`, the same text the tests elsewhere use
    // for "no password".
    const Case cases[] = {
        {{'A', '1', 'b', '2', 'C', '3'}, "A1b2C3"},
        {{'7', '3', '1', '9', '4', '6'}, "731946"},
        {{' ', ' ', ' ', ' ', ' ', 127}, "     \x7f"},
        {{'A', '1', 200, '2', 'C', '3'}, "731946"},
        {{'A', '1', '2', '2', 'C', 31}, "731946"},
        {{0, '1', '2', '2', 'C', '3'}, "731946"},
        {{255, 255, 255, 255, 255, 255}, "731946"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pager_password_text(c.bytes), c.text);
}

// Whatever the password box takes, the pager asks for; whatever it refuses (but 127,
// which no box can take) the pager would read as no password at all.
TEST(PagerPassword, TheBoxTakesExactlyWhatThePagerAsksFor)
{
    // Tries every value of the third byte. `asks` is true when the pager would treat the six bytes
    // as a real password.
    for (int b = 0; b < 256; ++b) {
        const std::array<std::uint8_t, rw_password_size> cells{'a', 'b', static_cast<std::uint8_t>(b), 'd', 'e', 'f'};
        const bool asks = pager_password_text(cells) != no_password_text;
        // The same six characters typed into the box, the third as its UTF-8 text.
        PagerTable t = build_factory_table();
        // The byte is typed as its CP1252 character converted to UTF-8, the way the password box
        // receives it.
        const bool taken = store_pass1(t, "ab" + from_cp1252(std::string(1, static_cast<char>(b))) + "def").ok();
        // The box must take exactly the bytes the pager would ask for, except 127.
        EXPECT_EQ(taken, asks && b != 127) << b;
        if (taken) {
            // When the box takes it, the stored cells equal the six raw bytes, so the conversion
            // round-trips.
            EXPECT_EQ(t.text_at(mem::rw_password), std::string(cells.begin(), cells.end())) << b;
        }
    }
}

TEST(ReadRefresh, BandEntryFromByte241)
{
    // Each pair is a band byte and the band entry it must give, or none. For example `0x43` gives
    // entry 1, which the whole-pager read below relies on. `0x00`, `0x01`, `0x20` and `0xF0` give
    // no entry.
    const std::pair<std::uint8_t, std::optional<int>> cases[] = {
        {0x10, 0}, {0x1F, 0}, {0x40, 1}, {0x43, 1}, {0x80, 2}, {0x00, std::nullopt},
        {0x20, std::nullopt}, {0xF0, std::nullopt}, {0x01, std::nullopt},
    };
    for (const auto& [byte, entry] : cases) {
        PagerTable t;
        t[mem::band_id.at] = byte;
        EXPECT_EQ(recognise_band(t), entry) << int(byte);
    }
}

TEST(Firmware, VersionTextInTheOneDecimalPattern)
{
    // The value counts tenths: 23 gives `"2.3"`, 109 gives `"10.9"`. A value below 10 has no
    // leading zero, so 5 gives `".5"` and 0 gives `".0"`.
    const std::pair<std::uint8_t, std::string_view> cases[] = {
        {23, "2.3"}, {5, ".5"}, {0, ".0"}, {10, "1.0"}, {109, "10.9"}, {255, "25.5"},
    };
    for (const auto& [v, text] : cases)
        EXPECT_EQ(version_text(v), text);
}

TEST(Firmware, MessageOfARecord)
{
    EXPECT_EQ(firmware_message(make_version_record(23)), "The version is 2.3");
    EXPECT_EQ(firmware_message(make_version_record(5)), "The version is .5");
    // Erased cells are not a valid record and give the "old version" text.
    const std::array<std::uint8_t, 4> erased{255, 255, 255, 255};
    EXPECT_EQ(firmware_message(erased), "The version is old version !");
    auto one_wrong = make_version_record(23);
    // Flipping a single bit of an otherwise valid record also gives "old version", so all four
    // bytes are checked.
    one_wrong[3] ^= 1;
    EXPECT_EQ(firmware_message(one_wrong), "The version is old version !");
}

TEST(Contrast, MergeKeepsTheTablesHighNibbleAndThePagersLevel)
{
    // The high nibble comes from the first argument (the table) and the low nibble from the second
    // (the pager): `0x53` and `0xA6` give `0x56`.
    EXPECT_EQ(merged_contrast(0x53, 0xA6), 0x56);
    EXPECT_EQ(merged_contrast(0x03, 0xFF), 0x0F);
    EXPECT_EQ(merged_contrast(0xF7, 0x00), 0xF0);
}

// ---- read -------------------------------------------------------------------------

TEST(Read, WholePagerIntoTheTable)
{
    OpsRig rig;
    // Band byte `0x43` maps to entry 1, which `refreshed_band` must report after the read.
    rig.board.memory()[mem::band_id.at] = 0x43;
    prompt_checksum(rig.board.memory());
    PagerTable table = marked_table(1);

    EXPECT_TRUE(rig.ops->tbl_readall(table, 0, tbl_last));

    EXPECT_EQ(table, rig.board.memory());
    EXPECT_FALSE(rig.state.transfer_failed);
    EXPECT_EQ(rig.op.texts(), std::vector<std::string>{"Read success!"});
    EXPECT_EQ(rig.op.shown[0].icon, Icon::None);
    // The bar's maximum is 4063 while the positions run from 0 to 4096.
    EXPECT_EQ(rig.op.maximum, 4063);
    EXPECT_EQ(rig.op.colour, BarColour::Read);
    EXPECT_EQ(rig.op.statuses, std::vector<std::string>{"Reading Now......."});
    EXPECT_EQ(rig.op.positions.front(), 0);
    EXPECT_EQ(rig.op.positions.back(), 4096);
    // Even at level 0 the serial read starts with the twelve-byte model read, then reads the
    // memory in 128-byte blocks.
    EXPECT_EQ(rig.requests(), concat({model_read}, whole_memory('r')));
    EXPECT_EQ(rig.refreshes, 1);
    EXPECT_EQ(rig.refreshed_band, 1);
}

// One way a read fails. `messages` is what the operator must see. `transfer_failed` is the state
// it must leave. `disconnected` says whether the board must end in `Disconnected`.
struct ReadFault {
    const char* name;
    std::function<void(SimBoard&)> arrange;
    std::vector<std::string> messages;
    bool transfer_failed;
    bool disconnected;
};

// Lets googletest print a case by its name instead of its bytes.
void PrintTo(const ReadFault& f, std::ostream* os) { *os << f.name; }

class ReadFaults : public ::testing::TestWithParam<ReadFault> {};

// A read that does not end well leaves every cell of the table as it was.
TEST_P(ReadFaults, TableUntouched)
{
    const ReadFault& f = GetParam();
    OpsRig rig;
    f.arrange(rig.board);
    const PagerTable before = marked_table(7);
    PagerTable table = before;
    rig.state.transfer_failed = !f.transfer_failed;  // every path sets it

    EXPECT_FALSE(rig.ops->tbl_readall(table, 0, tbl_last));

    EXPECT_EQ(table, before);
    EXPECT_EQ(rig.op.texts(), f.messages);
    EXPECT_EQ(rig.state.transfer_failed, f.transfer_failed);
    EXPECT_EQ(rig.refreshes, 0);
    // An empty `states` list counts as not disconnected.
    EXPECT_EQ(!rig.states.empty() && rig.states.back() == BoardState::Disconnected, f.disconnected);
}

// A bad checksum is the only case that leaves `transfer_failed` false, since the bytes arrived
// whole. A hang-up after block 0 ends the link during the model read, and one after block 20 ends
// it partway through the image.
INSTANTIATE_TEST_SUITE_P(
    Operations, ReadFaults,
    ::testing::Values(
        ReadFault{"erased", [](SimBoard& b) { b.memory().fill(255); }, {"The program data is empty ! "}, true, false},
        ReadFault{"other_model", [](SimBoard& b) { b.set_model_text("RT594 V01.09"); }, {"This pager is not RT593 !"}, true, false},
        ReadFault{"bad_version", [](SimBoard& b) { b.set_bad_version_text(); }, {"The programmed version is error !"}, true, false},
        ReadFault{"prompt_checksum", [](SimBoard& b) { b.break_prompt_checksum(); }, {"CheckSum Error!"}, false, false},
        ReadFault{"silent", [](SimBoard& b) { b.faults.silent = true; }, {"Read Time Out!"}, true, false},
        ReadFault{"wrong_checksum", [](SimBoard& b) { b.faults.wrong_checksum = true; }, {"Read error!"}, true, false},
        ReadFault{"plain_sum", [](SimBoard& b) { b.faults.plain_sum = true; }, {"Read error!"}, true, false},
        ReadFault{"garbage_before", [](SimBoard& b) { b.faults.garbage_before = true; }, {"Read error!"}, true, false},
        ReadFault{"garbage_inside", [](SimBoard& b) { b.faults.garbage_inside = true; }, {"Read error!"}, true, false},
        ReadFault{"hang_up_in_model_read", [](SimBoard& b) { b.faults.hang_up_after_block = 0; }, {"Read error!"}, true, true},
        ReadFault{"hang_up_mid_image", [](SimBoard& b) { b.faults.hang_up_after_block = 20; }, {"Read error!"}, true, true}),
    test::ByName{});

TEST(Read, RefusedPagersAreNotReadFurther)
{
    OpsRig rig;
    rig.board.set_model_text("RT594 V01.09");
    PagerTable table;
    // The result is not checked here; only the requests and the message icon matter.
    rig.ops->tbl_readall(table, 0, tbl_last);
    // After a wrong model, nothing is read past the model text.
    EXPECT_EQ(rig.requests(), std::vector<Request>{model_read});
    EXPECT_EQ(rig.op.shown.at(0).icon, Icon::None);
}

// ---- write and verify ----------------------------------------------------------------

TEST(Write, LevelZeroPreparesTheImageAndVerifies)
{
    OpsRig rig;
    rig.board.set_version_record(31);
    rig.board.memory()[mem::contrast.at] = 0x07;
    rig.state.pager_action = action_write;
    PagerTable table = marked_table(3);
    // A write marker of 0 in the table, to see the write set it to 1.
    table[mem::write_marker.at] = 0;
    table[mem::contrast.at] = 0x02;
    // Because this byte changed, the stored prompt checksum is stale and the write must recompute
    // it.
    table[300] ^= 0x55;  // prompt area changed since the checksum was stored

    EXPECT_TRUE(rig.ops->write_and_verify(table));

    EXPECT_EQ(rig.board.memory(), table);
    EXPECT_FALSE(rig.state.transfer_failed);
    EXPECT_EQ(table[mem::write_marker.at], 1);
    EXPECT_TRUE(prompt_checksum_ok(table));
    const auto record = make_version_record(31);
    EXPECT_TRUE(std::equal(record.begin(), record.end(), table.cells().begin() + mem::version_record.at));
    // The pager held `0x07`, yet the table's `0x02` goes out unchanged and the init hook never
    // runs.
    EXPECT_EQ(table[mem::contrast.at], 0x02);  // level 0 keeps its own contrast
    EXPECT_EQ(rig.init_ctls, 0);
    // No model text, no password and no contrast at level 0: the record, the image, the check.
    EXPECT_EQ(rig.requests(), concat(concat({record_read}, whole_memory('w')), whole_memory('r')));
    EXPECT_EQ(rig.op.texts(), std::vector<std::string>{"Verify Success!"});
    // `"Writing Now......."` is set twice before the verify's status.
    EXPECT_EQ(rig.op.statuses, (std::vector<std::string>{"Writing Now.......", "Writing Now.......", "Verifying Now....."}));
    // The write's maximum is 4079, against 4063 for a read. The colour ends as `Read` because the
    // verify runs last.
    EXPECT_EQ(rig.op.maximum, 4079);
    EXPECT_EQ(rig.op.colour, BarColour::Read);
}

TEST(Write, ProgressOfTheWriteItself)
{
    OpsRig rig;
    PagerTable table = marked_table(3);
    // Calls the write step alone, with no record read and no verify.
    ASSERT_TRUE(rig.ops->tbl_writeall(table, 0, tbl_last));
    EXPECT_EQ(rig.op.maximum, 4079);
    EXPECT_EQ(rig.op.colour, BarColour::Write);
    EXPECT_EQ(rig.op.positions.back(), 4096);
    EXPECT_TRUE(rig.op.shown.empty());  // a write alone says nothing; the verify does
}

TEST(Write, LevelZeroWritesAnyPagerWithoutAsking)
{
    // At level 0 neither an erased image nor another model's text stops the write or raises a
    // question.
    OpsRig rig(SimImage::Erased);
    rig.board.set_model_text("RT594 V01.09");
    PagerTable table = marked_table(3);
    EXPECT_TRUE(rig.ops->write_and_verify(table));
    EXPECT_EQ(rig.board.memory(), table);
    EXPECT_EQ(rig.op.texts(), std::vector<std::string>{"Verify Success!"});
}

// One way a write fails. `write_frames` is how many write blocks must reach the board before it
// stops.
struct WriteFault {
    const char* name;
    std::function<void(SimBoard&)> arrange;
    std::vector<std::string> messages;
    int write_frames;
    bool disconnected;
};

void PrintTo(const WriteFault& f, std::ostream* os) { *os << f.name; }

class WriteFaults : public ::testing::TestWithParam<WriteFault> {};

TEST_P(WriteFaults, FailedAndNoVerify)
{
    const WriteFault& f = GetParam();
    OpsRig rig;
    f.arrange(rig.board);
    rig.state.pager_action = action_write;
    PagerTable table = marked_table(5);

    EXPECT_FALSE(rig.ops->write_and_verify(table));

    EXPECT_TRUE(rig.state.transfer_failed);
    EXPECT_EQ(rig.op.texts(), f.messages);
    EXPECT_EQ(rig.write_frames(), f.write_frames);
    // No verify started (a time-out at wire speed says that reads now pause).
    std::vector<std::string> statuses = rig.op.statuses;
    // The read-pause status can appear after a time-out, so it is removed before checking that the
    // last status is the write's.
    std::erase(statuses, std::string(status_read_pause));
    EXPECT_EQ(statuses.back(), "Writing Now.......");
    EXPECT_EQ(!rig.states.empty() && rig.states.back() == BoardState::Disconnected, f.disconnected);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, WriteFaults,
    ::testing::Values(
        // The version record is read first; without it nothing is written.
        WriteFault{"silent", [](SimBoard& b) { b.faults.silent = true; }, {"Read Time Out!"}, 0, false},
        WriteFault{"plain_sum", [](SimBoard& b) { b.faults.plain_sum = true; }, {"Read error!"}, 0, false},
        WriteFault{"hang_up_in_record_read", [](SimBoard& b) { b.faults.hang_up_after_block = 0; }, {"Read error!"}, 0, true},
        WriteFault{"hang_up_mid_write", [](SimBoard& b) { b.faults.hang_up_after_block = 10; }, {"Write error!"}, 10, true}),
    test::ByName{});

TEST(Write, AckWithThePlainSumIsAWriteError)
{
    PagerTable table = marked_table(5);
    // The record read passes; the acknowledge of the first block carries the plain sum.
    OpsRig rig;
    int blocks = 0;
    // Runs after each block is stored. From the first block on, the board answers with the plain
    // sum, so the first acknowledgement already fails.
    rig.board.on_memory_written = [&] {
        if (++blocks == 1)
            rig.board.faults.plain_sum = true;
    };
    EXPECT_FALSE(rig.ops->write_and_verify(table));
    EXPECT_EQ(rig.op.texts(), std::vector<std::string>{"Write error!"});
    EXPECT_EQ(rig.write_frames(), 1);
    EXPECT_TRUE(rig.state.transfer_failed);
}

TEST(Verify, AgreeAndDiffer)
{
    OpsRig rig;
    rig.state.pager_action = action_verify;
    const PagerTable same = rig.board.memory();
    EXPECT_TRUE(rig.ops->verify(same, 0, tbl_last));
    EXPECT_EQ(rig.op.texts(), std::vector<std::string>{"Verify Success!"});
    EXPECT_EQ(rig.requests(), whole_memory('r'));

    // A single differing bit at the first cell, a middle cell or the last cell is enough to fail
    // the compare.
    for (const int at : {0, 2045, tbl_last}) {
        OpsRig r;
        r.state.pager_action = action_verify;
        PagerTable other = r.board.memory();
        other[at] ^= 0x01;
        EXPECT_FALSE(r.ops->verify(other, 0, tbl_last));
        EXPECT_EQ(r.op.texts(), std::vector<std::string>{"Verify Error!"}) << at;
        // A mismatch also sets `transfer_failed`, not only a broken transfer.
        EXPECT_TRUE(r.state.transfer_failed);
    }
}

TEST(Verify, FailedReadSetsTransferFailed)
{
    OpsRig rig;
    rig.state.pager_action = action_verify;
    // A broken read during the verify shows `"Read error!"` and never reaches the compare.
    rig.board.faults.wrong_checksum = true;
    EXPECT_FALSE(rig.ops->verify(rig.board.memory(), 0, tbl_last));
    EXPECT_EQ(rig.op.texts(), std::vector<std::string>{"Read error!"});
    EXPECT_TRUE(rig.state.transfer_failed);
}

// ---- restricted users ---------------------------------------------------------------

TEST(Restricted, WriteChecksTheModelFirst)
{
    OpsRig rig;
    rig.restrict_to(1, false);
    rig.state.pager_action = action_write;
    PagerTable table = marked_table(9);
    EXPECT_TRUE(rig.ops->write_and_verify(table));
    // At level 1 the model text and the contrast are read before the record; the password is not,
    // since the flag is off.
    EXPECT_EQ(rig.requests(),
              concat(concat({model_read, contrast_read, record_read}, whole_memory('w')), whole_memory('r')));
    EXPECT_EQ(rig.op.texts(), std::vector<std::string>{"Verify Success!"});
}

// A pager state that makes a restricted write ask, and the exact question it must ask.
struct ModelQuestion {
    const char* name;
    std::function<void(SimBoard&)> arrange;
    std::string question;
};

void PrintTo(const ModelQuestion& q, std::ostream* os) { *os << q.name; }

class RestrictedModelQuestions : public ::testing::TestWithParam<ModelQuestion> {};

TEST_P(RestrictedModelQuestions, NoStopsYesWrites)
{
    const ModelQuestion& q = GetParam();
    for (const bool yes : {false, true}) {
        OpsRig rig;
        q.arrange(rig.board);
        rig.restrict_to(2, false);
        rig.state.pager_action = action_write;
        // The operator's single answer decides both the result and whether anything is written.
        rig.op.answers = {yes};
        PagerTable table = marked_table(11);

        EXPECT_EQ(rig.ops->write_and_verify(table), yes);

        ASSERT_FALSE(rig.op.shown.empty());
        EXPECT_EQ(rig.op.shown[0].text, q.question);
        EXPECT_EQ(rig.op.shown[0].icon, Icon::Exclamation);
        // Declining counts as a failed transfer; agreeing leads to a normal write.
        EXPECT_EQ(rig.state.transfer_failed, !yes);
        if (yes) {
            EXPECT_EQ(rig.board.memory(), table);
        } else {
            // After a "no", nothing past the model text is read and only the question was shown.
            EXPECT_EQ(rig.requests(), std::vector<Request>{model_read});
            EXPECT_EQ(rig.op.shown.size(), 1u);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Operations, RestrictedModelQuestions,
    ::testing::Values(
        ModelQuestion{"erased", [](SimBoard& b) { b.memory().fill(255); },
                      "The program data is empty ! \r\nAre you sure overwrite it?"},
        ModelQuestion{"bad_version", [](SimBoard& b) { b.set_bad_version_text(); },
                      "The programmed version is error !\r\nAre you sure overwrite it?"}),
    test::ByName{});

TEST(Restricted, OtherModelIsRefusedWithoutAQuestion)
{
    OpsRig rig;
    rig.board.set_model_text("RT594 V01.09");
    rig.restrict_to(1, true);
    rig.state.pager_action = action_write;
    // Answers are queued so that a question would have been answered. The refusal must come
    // without using them.
    rig.op.answers = {true, true};
    PagerTable table = marked_table(11);
    const PagerTable before = table;
    EXPECT_FALSE(rig.ops->write_and_verify(table));
    EXPECT_EQ(rig.op.texts(), std::vector<std::string>{"This pager is not RT593 !"});
    EXPECT_EQ(rig.op.shown[0].icon, Icon::None);
    // The model check comes before the password read, so even with the password flag on only the
    // model text is read.
    EXPECT_EQ(rig.requests(), std::vector<Request>{model_read});
    EXPECT_EQ(table, before);
    EXPECT_TRUE(rig.state.transfer_failed);
}

TEST(Restricted, ContrastOfThePagerSurvivesTheWrite)
{
    struct Case {
        std::uint8_t level;
        bool read_password_on;
        bool contrast_changed;
        std::uint8_t expected;
        int init_ctls;
        std::vector<Request> before_record;
    };
    // The pager holds `0xA6` and the table `0x32`. A restricted, unmoved write gives `0x36` (table
    // high nibble 3, pager low nibble 6). A moved slider or level 0 keeps `0x32`. With the
    // password flag on, its read sits between the model and contrast reads.
    const Case cases[] = {
        {1, false, false, 0x36, 1, {model_read, contrast_read}},
        {2, false, true, 0x32, 0, {model_read, contrast_read}},  // the user moved the slider
        {0, false, false, 0x32, 0, {}},                          // full use keeps the table's
        {1, true, false, 0x36, 1, {model_read, password_read, contrast_read}},
    };
    for (const auto& c : cases) {
        OpsRig rig;
        // The pager has no password value, so the password read does not end in a question.
        rig.board.set_pager_password(no_password_text);
        rig.board.memory()[mem::contrast.at] = 0xA6;
        rig.restrict_to(c.level, c.read_password_on);
        rig.state.pager_action = action_write;
        rig.state.contrast_changed = c.contrast_changed;
        rig.state.loaded_contrast = 2;
        PagerTable table = marked_table(13);
        table[mem::contrast.at] = 0x32;

        ASSERT_TRUE(rig.ops->write_and_verify(table));

        EXPECT_EQ(table[mem::contrast.at], c.expected) << int(c.level) << c.contrast_changed;
        EXPECT_EQ(rig.board.memory()[mem::contrast.at], c.expected);
        EXPECT_EQ(rig.init_ctls, c.init_ctls);
        // When the contrast is merged, `loaded_contrast` takes the pager's low nibble (6).
        // Otherwise it stays 2.
        EXPECT_EQ(rig.state.loaded_contrast, c.init_ctls ? 6 : 2);
        auto expected = c.before_record;
        expected.push_back(record_read);
        expected.push_back({'w', 0, 128});
        const auto got = rig.requests();
        // Only the start of the requests is compared, up to the first written block.
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), got.begin()));
    }
}

TEST(Restricted, ReadStillRefusesOtherPagersAtEveryLevel)
{
    // Unlike writing, reading refuses another model even at level 0.
    for (const std::uint8_t level : {std::uint8_t{0}, std::uint8_t{1}, std::uint8_t{2}}) {
        OpsRig rig;
        rig.board.set_model_text("RT594 V01.09");
        rig.restrict_to(level, false);
        PagerTable table;
        EXPECT_FALSE(rig.ops->tbl_readall(table, 0, tbl_last));
        EXPECT_EQ(rig.op.texts(), std::vector<std::string>{"This pager is not RT593 !"});
    }
}

// ---- the pager's own password ---------------------------------------------------------

TEST(PagerPasswordCheck, AskedOnlyWhenItApplies)
{
    struct Case {
        const char* name;
        std::uint8_t level;
        bool read_password_on;
        std::string pager_password;
        bool asked;
    };
    // A password text with a byte above 127 or below 32, or the no-password value itself, counts
    // as no password: it is read but not asked for.
    const Case cases[] = {
        {"restricted_with_password", 1, true, "A1B2C3", true},
        {"level_two", 2, true, "A1B2C3", true},
        {"flag_off", 1, false, "A1B2C3", false},
        {"full_use", 0, true, "A1B2C3", false},
        {"no_password_value", 1, true, "731946", false},
        {"byte_above_127", 1, true, std::string("A1\xC8" "2C3"), false},
        {"byte_below_32", 1, true, std::string("A1B2C\x1F"), false},
    };
    for (const auto& c : cases) {
        OpsRig rig;
        rig.board.set_pager_password(c.pager_password);
        prompt_checksum(rig.board.memory());
        rig.restrict_to(c.level, c.read_password_on);
        rig.op.passwords = {c.pager_password};
        PagerTable table;
        EXPECT_TRUE(rig.ops->tbl_readall(table, 0, tbl_last)) << c.name;
        EXPECT_EQ(rig.op.password_asks(), c.asked ? 1 : 0) << c.name;
        const auto reqs = rig.requests();
        // The password cells are read first whenever the level is above 0 and the flag is on,
        // whatever they hold.
        EXPECT_EQ(reqs.front() == password_read, c.level != 0 && c.read_password_on) << c.name;
    }
}

TEST(PagerPasswordCheck, ReadAsksBeforeAnythingElse)
{
    OpsRig rig;
    rig.board.set_pager_password("A1B2C3");
    prompt_checksum(rig.board.memory());
    rig.restrict_to(1, true);
    rig.op.passwords = {"A1B2C3"};
    PagerTable table;
    ASSERT_TRUE(rig.ops->tbl_readall(table, 0, tbl_last));
    // The password prompt comes before the progress bar is set up.
    EXPECT_EQ(rig.op.calls.at(0), "password:Please input password !|verify password");
    EXPECT_EQ(rig.op.calls.at(1), "maximum:4063");
    // The password is read before the model text, and both before the image.
    EXPECT_EQ(rig.requests(), concat({password_read, model_read}, whole_memory('r')));
    EXPECT_EQ(table, rig.board.memory());
}

TEST(PagerPasswordCheck, WrongEntryOrCancelEndsTheOperation)
{
    // These are a wrong case, a missing character, an empty entry, and a cancel (`nullopt`).
    const std::optional<std::string> entries[] = {std::string("a1b2c3"), std::string("A1B2C"), std::string(""),
                                                  std::nullopt};
    for (const auto& entry : entries) {
        for (const int action : {action_read, action_write, action_verify}) {
            OpsRig rig;
            rig.board.set_pager_password("A1B2C3");
            rig.restrict_to(1, true);
            rig.state.pager_action = action;
            rig.op.passwords = {entry};
            // A queued "yes" makes sure no later question could be what stops the operation.
            rig.op.answers = {true};
            const PagerTable before = marked_table(17);
            PagerTable table = before;
            bool ok = true;
            if (action == action_read)
                ok = rig.ops->tbl_readall(table, 0, tbl_last);
            else if (action == action_write)
                ok = rig.ops->write_and_verify(table);
            else
                ok = rig.ops->verify(table, 0, tbl_last);
            EXPECT_FALSE(ok);
            EXPECT_TRUE(rig.state.transfer_failed);
            ASSERT_FALSE(rig.op.shown.empty());
            EXPECT_EQ(rig.op.shown.back().text, "Read Password error in the pager!");
            EXPECT_EQ(rig.op.shown.back().icon, Icon::Exclamation);
            // Nothing is written for any action.
            EXPECT_EQ(rig.write_frames(), 0);
            if (action == action_read) {
                EXPECT_EQ(table, before);
            }
            const auto reqs = rig.requests();
            // The last request is the password read, so the operation stopped right after it.
            EXPECT_EQ(reqs.back(), password_read);
        }
    }
}

TEST(PagerPasswordCheck, WriteAsksOnceAndItsVerifyDoesNot)
{
    OpsRig rig;
    rig.board.set_pager_password("A1B2C3");
    rig.restrict_to(2, true);
    rig.state.pager_action = action_write;
    // Two matching entries are queued. Only one may be used, because the verify inside the write
    // does not ask again.
    rig.op.passwords = {"A1B2C3", "A1B2C3"};
    PagerTable table = marked_table(19);
    // The table carries the same password, so the pager keeps one after the write.
    table.put_text(mem::rw_password.at, "A1B2C3");
    EXPECT_TRUE(rig.ops->write_and_verify(table));
    EXPECT_EQ(rig.op.password_asks(), 1);
    EXPECT_EQ(rig.requests(),
              concat(concat({model_read, password_read, contrast_read, record_read}, whole_memory('w')),
                     whole_memory('r')));
}

TEST(PagerPasswordCheck, VerifyOnItsOwnAsks)
{
    OpsRig rig;
    rig.board.set_pager_password("A1B2C3");
    rig.restrict_to(1, true);
    rig.state.pager_action = action_verify;
    rig.op.passwords = {"A1B2C3"};
    EXPECT_TRUE(rig.ops->verify(rig.board.memory(), 0, tbl_last));
    EXPECT_EQ(rig.op.password_asks(), 1);
    // A verify on its own reads the password and then the memory, with no model read.
    EXPECT_EQ(rig.requests(), concat({password_read}, whole_memory('r')));
}

TEST(PagerPasswordCheck, UnreadablePasswordEndsTheOperation)
{
    OpsRig rig;
    // With the board silent, the password cells cannot be read. The operator is never asked and
    // the read ends with a time-out.
    rig.board.faults.silent = true;
    rig.restrict_to(1, true);
    PagerTable table;
    const PagerTable before = table;
    EXPECT_FALSE(rig.ops->tbl_readall(table, 0, tbl_last));
    EXPECT_EQ(rig.op.texts(), std::vector<std::string>{"Read Time Out!"});
    EXPECT_TRUE(rig.state.transfer_failed);
    EXPECT_EQ(rig.op.password_asks(), 0);
    EXPECT_EQ(table, before);
}

// ---- the window's refusal, the dispatchers, the series ------------------------------

TEST(ModifyMode, OnlyLevelZeroIsRefused)
{
    struct Case {
        std::uint8_t level;
        bool modify;
        bool refused;
    };
    // Only level 0 in modify mode is refused. Levels 1 and 2 in modify mode are let through, and
    // none of the four cases sends a request.
    for (const Case c : {Case{0, true, true}, Case{0, false, false}, Case{1, true, false}, Case{2, true, false}}) {
        OpsRig rig;
        rig.restrict_to(c.level, false);
        rig.state.modify_mode = c.modify;
        EXPECT_EQ(rig.ops->refuse_write_in_modify_mode(), c.refused);
        EXPECT_EQ(rig.op.texts(), c.refused ? std::vector<std::string>{"Modify Mode can not write! Please check!"}
                                            : std::vector<std::string>{});
        EXPECT_TRUE(rig.requests().empty());
    }
}

TEST(Series, ThreePagersWithIncreasingCapcodes)
{
    OpsRig rig;
    rig.state.pager_action = action_write;
    rig.state.auto_increase = true;
    PagerTable table = build_factory_table();
    CapcodeState st = capcodes_of(table);
    ASSERT_FALSE(st.pair_long[0]);
    ASSERT_TRUE(capcode_entry(table, st, 0, "1234567").outcome.ok());

    std::vector<std::string> programmed;
    for (int pager = 0; pager < 3; ++pager) {
        // Each pass stands for a fresh pager: cleared cells with the right model text.
        rig.board.memory().fill(0);  // the next pager on the board
        rig.board.memory().put_text(mem::model_text.at, model_text);
        const auto step = rig.ops->write_next_pager(table, st);
        ASSERT_TRUE(step.programmed) << pager;
        ASSERT_TRUE(step.increase.has_value());
        EXPECT_TRUE(step.increase->ok());
        programmed.push_back(capcodes_of(rig.board.memory()).box[0]);
    }
    EXPECT_EQ(programmed, (std::vector<std::string>{"1234567", "1234568", "1234569"}));
    // The capcode is increased after the third pager too, so the box and the table both end one
    // past the last programmed value.
    EXPECT_EQ(st.box[0], "1234570");
    EXPECT_EQ(capcodes_of(table).box[0], "1234570");
    EXPECT_EQ(rig.op.texts(), std::vector<std::string>(3, "Verify Success!"));
    // After the series the progress bar is back at 0 and the status is empty.
    EXPECT_EQ(rig.op.positions.back(), 0);
    EXPECT_EQ(rig.op.statuses.back(), "");
}

// 2031615 is announced as the short maximum but cannot be stored (it lies in the gap), so
// the increase stops below it: every pager of a series gets a capcode of its own.
TEST(Series, StopsIncreasingAtTheShortLimit)
{
    OpsRig rig;
    rig.state.pager_action = action_write;
    rig.state.auto_increase = true;
    PagerTable table = build_factory_table();
    CapcodeState st = capcodes_of(table);
    ASSERT_TRUE(capcode_entry(table, st, 0, "2031613").outcome.ok());

    // 2031613 is programmed and the box moves to 2031614.
    EXPECT_TRUE(rig.ops->write_next_pager(table, st).programmed);
    EXPECT_EQ(st.box[0], "2031614");
    const auto step = rig.ops->write_next_pager(table, st);
    EXPECT_TRUE(step.programmed);
    EXPECT_EQ(capcodes_of(rig.board.memory()).box[0], "2031614");
    ASSERT_TRUE(step.increase.has_value());
    // The second pager gets 2031614. The increase to 2031615 is refused and the box stays at
    // 2031614.
    EXPECT_FALSE(step.increase->ok());
    EXPECT_EQ(st.box[0], "2031614");
    EXPECT_EQ(capcodes_of(table).box[0], "2031614");
    EXPECT_EQ(rig.op.shown.back().text, "Capcode 1 > 2031615 so can not be increase!");
    EXPECT_EQ(rig.op.shown.back().icon, Icon::Exclamation);
}

TEST(Series, FailedVerifyDoesNotIncrease)
{
    OpsRig rig;
    rig.state.pager_action = action_write;
    rig.state.auto_increase = true;
    PagerTable table = build_factory_table();
    CapcodeState st = capcodes_of(table);
    ASSERT_TRUE(capcode_entry(table, st, 0, "1234567").outcome.ok());
    // The pager takes the image but reads back wrong.
    rig.board.on_memory_written = [&] { rig.board.memory()[4000] ^= 1; };
    const auto step = rig.ops->write_next_pager(table, st);
    EXPECT_FALSE(step.programmed);
    // No increase is attempted when the pager was not programmed, so `increase` is empty and the
    // capcode stays.
    EXPECT_FALSE(step.increase.has_value());
    EXPECT_EQ(st.box[0], "1234567");
    EXPECT_EQ(rig.op.texts(), std::vector<std::string>{"Verify Error!"});
}

TEST(Series, WithoutAutoIncreaseTheCapcodeStays)
{
    OpsRig rig;
    rig.state.pager_action = action_write;
    PagerTable table = build_factory_table();
    CapcodeState st = capcodes_of(table);
    const std::string first = st.box[0];
    const auto step = rig.ops->write_next_pager(table, st);
    EXPECT_TRUE(step.programmed);
    // Without `auto_increase` no increase is attempted at all.
    EXPECT_FALSE(step.increase.has_value());
    EXPECT_EQ(st.box[0], first);
}

// ---- Check Firmware ---------------------------------------------------------------------

TEST(CheckFirmware, ReadsTheRecordFromThePager)
{
    struct Case {
        std::function<void(SimBoard&)> arrange;
        std::string text;
    };
    // Records 23 and 5 give their version texts. An erased pager gives the "old version" text.
    const Case cases[] = {
        {[](SimBoard& b) { b.set_version_record(23); }, "The version is 2.3"},
        {[](SimBoard& b) { b.set_version_record(5); }, "The version is .5"},
        {[](SimBoard& b) { b.memory().fill(255); }, "The version is old version !"},
    };
    for (const auto& c : cases) {
        OpsRig rig;
        c.arrange(rig.board);
        const auto text = rig.ops->check_firmware();
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(*text, c.text);
        EXPECT_EQ(rig.op.texts(), std::vector<std::string>{c.text});
        EXPECT_EQ(rig.op.shown[0].icon, Icon::None);
        // Check Firmware sends only the four-byte record read and uses no progress bar.
        EXPECT_EQ(rig.requests(), std::vector<Request>{record_read});
        EXPECT_TRUE(rig.op.positions.empty());
    }
}

TEST(CheckFirmware, UnreadableRecord)
{
    OpsRig rig;
    rig.board.faults.silent = true;
    // A silent board gives an empty result, sets `transfer_failed`, and shows the time-out
    // message.
    EXPECT_FALSE(rig.ops->check_firmware().has_value());
    EXPECT_TRUE(rig.state.transfer_failed);
    EXPECT_EQ(rig.op.texts(), std::vector<std::string>{"Read Time Out!"});
}

}  // namespace
}  // namespace rt593::test
