// Capcode boxes, pair lengths and per-slot settings on a factory table.
#include "settings/capcodes.h"
#include "settings/capcodes_mail_alert.h"
#include "settings/music.h"
#include "settings/prompts.h"
#include "table/factory.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace rt593 {
namespace {

using Bytes3 = std::array<std::uint8_t, 3>;

// Returns bytes 1..3 of a slot's four-byte record. Records start at byte 176, so slot 0 reads
// bytes 177..179 and slot 3 reads bytes 189..191. Byte 0 of each record is left out.
Bytes3 slot_bytes(const PagerTable& t, int slot)
{
    const int at = 176 + 4 * slot;
    return {t[at + 1], t[at + 2], t[at + 3]};
}

// A factory table with the capcode controls filled the way the window fills them.
struct CapcodeFixture : ::testing::Test {
    // Each test starts from a fresh factory table. SetUp runs once per test, so the tests that
    // loop over cases rebuild t and reset st themselves.
    PagerTable t = build_factory_table();
    CapcodeState st;

    void SetUp() override { reload(); }
    // Reads the table in the order the window does. read_CapLen first sets the pair lengths and
    // the row view, then read_dftaddr fills the box texts, which are seven digits for a Short pair
    // and ten for a Long one.
    void reload()
    {
        read_CapLen(t, st);
        read_dftaddr(t, st);
    }
    // The pair selector shows Long, as after a user's switch of an untouched pair.
    void make_long(int pair) { switch_pair_length(t, st, pair, true); }
};

// first and second are compared with slot_bytes of slots 0 and 1. second stays empty for short
// cases because slot 1 is only checked when long_pair is set.
struct Example {
    const char* typed;
    bool long_pair;
    Bytes3 first;
    Bytes3 second;  // only for long capcodes
    const char* shown;
    const char* mask;  // the capcode enabled alone
};

// The worked examples: capcode, slot bytes 1..3 of both slots, the box text afterwards and
// the frame mask.
const Example examples[] = {
    {"1", false, {0x00, 0x80, 0x01}, {}, "0000001", "0001"},
    {"1234567", false, {0x13, 0x56, 0x87}, {}, "1234567", "0100"},
    {"2031614", false, {0x1F, 0x7F, 0xFE}, {}, "2031614", "8000"},
    {"2101249", true, {0x40, 0x00, 0x01}, {0x5F, 0xFF, 0xFE}, "0002101249", "0001"},
    {"1075843072", true, {0x40, 0x80, 0x00}, {0x5F, 0x7F, 0xFF}, "1075843072", "0001"},
    {"1075843073", true, {0x40, 0x00, 0x01}, {0x5E, 0x00, 0x01}, "1075843073", "0001"},
    {"2147483647", true, {0x40, 0x6F, 0xFF}, {0x5E, 0x7F, 0xC0}, "2147483647", "8000"},
    {"3223326720", true, {0x40, 0x80, 0x00}, {0x5F, 0x00, 0x00}, "3223326720", "0001"},
    {"3223326721", true, {0x5F, 0x80, 0x01}, {0x5E, 0x00, 0x01}, "3223326721", "0001"},
    {"4291000000", true, {0x5F, 0xE6, 0xC0}, {0x5E, 0x7F, 0x47}, "4291000000", "1000"},
};

TEST_F(CapcodeFixture, WorkedExamplesEncodeDecodeAndSetTheFrame)
{
    for (const auto& ex : examples) {
        SCOPED_TRACE(ex.typed);
        // Every example rebuilds the table and state, since SetUp ran only once for the whole loop
        // and an earlier example would leave its bytes and frame behind.
        t = build_factory_table();
        st = {};
        reload();
        // Only a Long pair accepts numbers above 2031615. The refusal test shows a Short pair
        // rejects 2101249 with the short limit.
        if (ex.long_pair)
            make_long(0);
        // The entry writes the slot bytes, updates box 0 and returns both an outcome and the frame
        // it computed.
        const auto r = capcode_entry(t, st, 0, ex.typed);
        ASSERT_TRUE(r.outcome.ok()) << r.outcome.message;
        EXPECT_EQ(slot_bytes(t, 0), ex.first);
        if (ex.long_pair) {
            EXPECT_EQ(slot_bytes(t, 1), ex.second);
            EXPECT_TRUE(capcode_enabled(t, 1));  // follows the enabled first slot
        }
        EXPECT_EQ(st.box[0], ex.shown);
        // The mask is checked as returned by the entry and as read back from the table, so the
        // frame written into the table matches the reported one.
        EXPECT_EQ(r.frame.text, ex.mask);
        EXPECT_EQ(frame_text(t), ex.mask);
        EXPECT_EQ(t[176], 0x80);  // byte 0 of a record is never written

        // A fresh look at the saved bytes, as after opening the file.
        CapcodeState loaded;
        read_CapLen(t, loaded);
        read_dftaddr(t, loaded);
        // pair_long here comes from the table alone, so the Long switch must have been stored in
        // the bytes, not only in st.
        EXPECT_EQ(loaded.pair_long[0], ex.long_pair);
        EXPECT_EQ(loaded.box[0], ex.shown);
    }
}

TEST_F(CapcodeFixture, RangeEdgesAreStoredAndShownAgain)
{
    struct Case { const char* typed; bool long_pair; const char* shown; };
    // Each case gives a typed text, whether pair 0 is Long, and the text the box must show. A Long
    // pair pads even 1 to ten digits, surrounding spaces are ignored, and 7.6e1 is taken as 76.
    const Case cases[] = {
        {"1", false, "0000001"},          {"2031614", false, "2031614"},
        {"1", true, "0000000001"},        {"2031614", true, "0002031614"},
        {"2101249", true, "0002101249"},  {"2101250", true, "0002101250"},
        {"1075843072", true, "1075843072"}, {"1075843073", true, "1075843073"},
        {"2147483648", true, "2147483648"}, {"3223326720", true, "3223326720"},
        {"3223326721", true, "3223326721"}, {"4290999999", true, "4290999999"},
        {"4291000000", true, "4291000000"}, {"  77 ", false, "0000077"},
        {"7.6e1", false, "0000076"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        t = build_factory_table();
        st = {};
        reload();
        if (c.long_pair)
            make_long(0);
        ASSERT_TRUE(capcode_entry(t, st, 0, c.typed).outcome.ok());
        EXPECT_EQ(st.box[0], c.shown);
    }
}

TEST_F(CapcodeFixture, RefusedEntriesLeaveTheTableUnchanged)
{
    struct Case { const char* typed; bool long_pair; const char* message; bool text_kept; };
    // message is the refusal text. text_kept tells whether the box keeps the typed text
    // (entry_rejected) or returns to its earlier text. Syntax and range failures restore the box.
    // In-range numbers that cannot be stored, such as 2031615, 2101248 and 2031614.6, keep what
    // was typed. The range limit shown is 2031615 for a Short pair and 4291000000 for a Long one.
    const Case cases[] = {
        {"", false, "Please insert a numeric!", false},
        {"abc", false, "Please insert a numeric!", false},
        {"12 34", true, "Please insert a numeric!", false},
        {"0", false, "Please insert a number between 1 to 2031615", false},
        {"-5", false, "Please insert a number between 1 to 2031615", false},
        {"0.4", false, "Please insert a number between 1 to 2031615", false},
        {"2031616", false, "Please insert a number between 1 to 2031615", false},
        {"2101249", false, "Please insert a number between 1 to 2031615", false},
        {"4291000001", true, "Please insert a number between 1 to 4291000000", false},
        {"1e400", true, "Please insert a number between 1 to 4291000000", false},
        {"2031615", false, "Invalid Capcode!", true},
        {"2031615", true, "Invalid Capcode!", true},
        {"2101248", true, "Invalid Capcode!", true},
        {"2031614.6", false, "Invalid Capcode!", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        t = build_factory_table();
        st = {};
        reload();
        if (c.long_pair)
            make_long(0);
        // Snapshots of the table and box text, so every refusal can be checked to leave both as
        // they were.
        const PagerTable before = t;
        const std::string shown_before = st.box[0];
        const auto r = capcode_entry(t, st, 0, c.typed);
        EXPECT_FALSE(r.outcome.ok());
        EXPECT_EQ(r.outcome.message, c.message);
        EXPECT_EQ(t, before);
        // No refusal may leave the gap flag set, whatever was typed.
        EXPECT_FALSE(st.capcode_in_gap);
        EXPECT_EQ(r.entry_rejected, c.text_kept);
        EXPECT_EQ(st.box[0], c.text_kept ? std::string(c.typed) : shown_before);
    }
}

TEST_F(CapcodeFixture, SecondSlotOfAShortPairOnlyTakesShortNumbers)
{
    // Slot 1 is the second slot of pair 0, which is Short in the factory table, so a long-range
    // number gets the short limit.
    const auto r = capcode_entry(t, st, 1, "2101249");
    EXPECT_EQ(r.outcome.message, "Please insert a number between 1 to 2031615");
    // Even after pair 1 is switched to Long, its second slot (slot 3) is held to the short range:
    // only the first slot of a pair takes long numbers.
    make_long(1);
    EXPECT_EQ(capcode_entry(t, st, 3, "2101249").outcome.message, "Please insert a number between 1 to 2031615");
}

TEST_F(CapcodeFixture, ShortNumberInALongPairIsStoredShort)
{
    make_long(0);
    // Switching pair 0 to Long enables slot 1.
    ASSERT_TRUE(capcode_enabled(t, 1));
    // A number inside the short range is written as a short word in slot 0 and slot 1 is disabled.
    // st still marks the pair Long and pads the box to ten digits.
    ASSERT_TRUE(capcode_entry(t, st, 0, "5").outcome.ok());
    EXPECT_EQ(slot_bytes(t, 0), (Bytes3{0x00, 0x80, 0x05}));
    EXPECT_FALSE(capcode_enabled(t, 1));
    EXPECT_TRUE(st.pair_long[0]);
    EXPECT_EQ(st.box[0], "0000000005");

    // Re-reading takes the pair length from the table, so the pair now reads back Short with a
    // seven-digit box.
    reload();
    EXPECT_FALSE(st.pair_long[0]);
    EXPECT_EQ(st.box[0], "0000005");
    // The second slot still carries its long flag; it reads as a short word and the next
    // pair is still decoded.
    EXPECT_TRUE(slot_long_flag(t, 1));
    EXPECT_EQ(st.box[2], "1234567");
}

TEST_F(CapcodeFixture, AcceptedEntryAsksForTheCapcodePromptOnlyInAutoCap)
{
    EXPECT_FALSE(capcode_entry(t, st, 2, "77").auto_cap_prompt);
    // Writes the value 2 into the two-bit field at byte 50, bit 4, which puts the table in
    // AutoCap. set_field takes address, bit, value, then width.
    set_field(t, 50, 4, 2, 2);
    EXPECT_TRUE(capcode_entry(t, st, 2, "78").auto_cap_prompt);
}

TEST_F(CapcodeFixture, UndecodableLongPairKeepsItsPreviousText)
{
    // Pair 1 goes Long and slot 2 takes a long-range number, so slot 3 now holds the pair's second
    // word.
    make_long(1);
    ASSERT_TRUE(capcode_entry(t, st, 2, "3000000000").outcome.ok());
    const std::string shown = st.box[2];
    // Slot 3 (bytes 188..191) now holds a second word that matches no range.
    t[189] = 0x40;
    t[190] = 0x00;
    t[191] = 0x00;
    // Re-reading with the existing state keeps box 2's previous text when the pair no longer
    // decodes, while the other pairs still show their factory number.
    read_dftaddr(t, st);
    EXPECT_EQ(st.box[2], shown);
    EXPECT_EQ(st.box[0], "1234567");
    EXPECT_EQ(st.box[4], "1234567");

    // A fresh state has no previous text to keep, so the undecodable box reads empty.
    CapcodeState fresh;
    read_CapLen(t, fresh);
    read_dftaddr(t, fresh);
    EXPECT_EQ(fresh.box[2], "");
}

TEST_F(CapcodeFixture, LongFlagOnTheLastSlotStaysInsideTheCapcodeRecords)
{
    // Sets a bit in byte 1 of slot 15, the last record. With no slot after it, the read must leave
    // the table unchanged and still show the factory number.
    t[177 + 4 * 15] |= 0x40;
    const PagerTable before = t;
    read_dftaddr(t, st);
    EXPECT_EQ(st.box[15], "1234567");
    EXPECT_EQ(t, before);
}

TEST_F(CapcodeFixture, WordsBelow0x8000ShowNegative)
{
    // Zeroing bytes 1..3 of slot 0 gives a word that the read shows as a negative number padded to
    // seven digits.
    t[177] = 0;
    t[178] = 0;
    t[179] = 0;
    read_dftaddr(t, st);
    EXPECT_EQ(st.box[0], "-0032768");
    // The frame ignores such a box instead of computing a bit from a negative number.
    EXPECT_EQ(set_frame(t, st).text, "0000");
}

TEST_F(CapcodeFixture, SwitchingToLongResetsSmallNumbersAndMirrorsTheFirstSlot)
{
    // Pair 1 (slots 2 and 3): the first slot gets its own settings first.
    apply_type(t, st, 2, CapcodeType::MailDrop);
    apply_priority(t, st, 2, true);
    apply_manual(t, st, 2, false);
    choose_mail_alert(t, st, 2, 3);
    set_capcode_enabled(t, 2, true);
    // Slot 3 must still have the factory Personal type, so any mirroring below can be seen.
    ASSERT_EQ(capcode_type(t, 3), CapcodeType::Personal);

    // The hooks record 10 + pair for the source prompt and 20 + pair for music. The expected {11,
    // 21} means each ran once for pair 1, prompt before music.
    std::vector<int> hook_calls;
    PairCopyHooks hooks;
    hooks.source_prompt = [&](PagerTable&, int pair, const std::array<bool, 8>& pairs) {
        // The hook already sees pair 1 marked Long.
        EXPECT_TRUE(pairs[1]);
        hook_calls.push_back(10 + pair);
    };
    hooks.music = [&](PagerTable&, int pair, const std::array<bool, 8>&) { hook_calls.push_back(20 + pair); };

    // Box 2 holds the factory 1234567, which counts as a small number, so switching resets it to
    // 2101249. It also copies slot 2's type, priority, manual setting, mail alert and enable bit
    // onto slot 3.
    const auto view = switch_pair_length(t, st, 1, true, hooks);
    EXPECT_EQ(st.box[2], "0002101249");
    EXPECT_EQ(slot_bytes(t, 2), (Bytes3{0x40, 0x00, 0x01}));
    EXPECT_EQ(slot_bytes(t, 3), (Bytes3{0x5F, 0xFF, 0xFE}));
    EXPECT_TRUE(capcode_enabled(t, 3));
    EXPECT_EQ(capcode_type(t, 3), CapcodeType::MailDrop);
    EXPECT_TRUE(capcode_priority(t, 3));
    EXPECT_FALSE(capcode_manual(t, 3));
    EXPECT_EQ(mail_alert_choice(t, 3), 3);
    EXPECT_EQ(t[886], 16);
    EXPECT_EQ(hook_calls, (std::vector<int>{11, 21}));

    // The returned view hides slot 3's row and type control and the pair's short box. Only pair
    // 1's first slot gets the long tooltip; slot 0 keeps the short one.
    EXPECT_FALSE(view.rows[3].visible);
    EXPECT_FALSE(view.rows[3].type_visible);
    EXPECT_FALSE(view.short_box_visible[1]);
    EXPECT_TRUE(view.pair_long[1]);
    EXPECT_EQ(view.rows[2].tooltip, tip_long_capcode);
    EXPECT_EQ(view.rows[0].tooltip, tip_short_capcode);
}

TEST_F(CapcodeFixture, SwitchingToLongCopiesSourcePromptAndMelodyOfTheWindow)
{
    ASSERT_TRUE(Source_Data(t, 35, "  DEPOT").ok());  // capcode 3
    // The per-slot bytes at 0x554 start out different for slots 2 and 3, so a copy shows up.
    t[0x554 + 2] = 1;
    t[0x554 + 3] = 0;
    Single_Data(t, 2, "1100110000000000");
    ASSERT_TRUE(choose_music_type(t, 2, 3, st.pair_long).outcome.ok());  // "Tone 3"

    // window_pair_copies supplies the hooks the window uses. They copy capcode 3's source prompt,
    // melody and per-slot music bytes onto capcode 4.
    switch_pair_length(t, st, 1, true, window_pair_copies());
    EXPECT_EQ(prompt_text(t, 36), "  DEPOT");
    EXPECT_EQ(t[0x554 + 3], 1);
    EXPECT_EQ(read_SingleMsc(t, 3), "1100110000000000");
    // Slot 3's byte at 0x564 ends equal to slot 2's.
    EXPECT_EQ(t[0x564 + 3], t[0x564 + 2]);
}

TEST_F(CapcodeFixture, AutoCapPromptIsMadeFromTheShownNumber)
{
    set_field(t, 50, 4, 2, 2);
    // Box 4 shows 42 padded to seven digits. The stored prompt 37 is built from that shown text,
    // not from the typed one.
    const auto r = capcode_entry(t, st, 4, "42");
    ASSERT_TRUE(r.auto_cap_prompt);
    ASSERT_TRUE(store_auto_cap_prompt(t, st, 4).ok());
    EXPECT_EQ(prompt_text(t, 37), capcode_prompt("0000042"));
}

TEST_F(CapcodeFixture, SwitchingToLongKeepsNumbersAbove1234567)
{
    ASSERT_TRUE(capcode_entry(t, st, 0, "1500000").outcome.ok());
    // Switching to Long keeps 1500000 as a short word and leaves slot 1 disabled.
    switch_pair_length(t, st, 0, true);
    // Still a short capcode: only numbers up to 1234567 are replaced by the first long one.
    EXPECT_EQ(slot_bytes(t, 0), (Bytes3{0x17, 0x63, 0x60}));
    EXPECT_FALSE(capcode_enabled(t, 1));
}

TEST_F(CapcodeFixture, SwitchingToShortClearsBothFlagsAndResetsTheBoxes)
{
    // Pair 2 (slots 4 and 5) takes the top long capcode. Slot 5 is enabled explicitly so the test
    // can show that switching back leaves that bit alone.
    make_long(2);
    ASSERT_TRUE(capcode_entry(t, st, 4, "4291000000").outcome.ok());
    set_capcode_enabled(t, 5, true);
    bool hook_ran = false;
    PairCopyHooks hooks;
    hooks.source_prompt = [&](PagerTable&, int, const std::array<bool, 8>&) { hook_ran = true; };

    const auto view = switch_pair_length(t, st, 2, false, hooks);
    // Switching to Short calls none of the copy hooks.
    EXPECT_FALSE(hook_ran);
    // Both boxes return to 1234567, and both slots get the same bytes the first worked example
    // lists for 1234567.
    EXPECT_EQ(st.box[4], "1234567");
    EXPECT_EQ(st.box[5], "1234567");
    EXPECT_EQ(slot_bytes(t, 4), (Bytes3{0x13, 0x56, 0x87}));
    EXPECT_EQ(slot_bytes(t, 5), (Bytes3{0x13, 0x56, 0x87}));
    EXPECT_TRUE(capcode_enabled(t, 5));  // left as it was
    EXPECT_TRUE(view.rows[5].visible);
    EXPECT_TRUE(view.short_box_visible[2]);
    EXPECT_EQ(view.rows[4].tooltip, tip_short_capcode);
}

TEST_F(CapcodeFixture, SwitchingToShortKeepsAShortNumberOfTheFirstBox)
{
    make_long(0);
    // 2000000 lies in the short range, so switching back to Short keeps it instead of resetting
    // box 0 to 1234567.
    ASSERT_TRUE(capcode_entry(t, st, 0, "2000000").outcome.ok());
    switch_pair_length(t, st, 0, false);
    EXPECT_EQ(st.box[0], "2000000");
    // The stored short word decodes to the number the box shows.
    EXPECT_EQ(decode_short_word(slot_word(t, 0)), 2000000);
}

TEST_F(CapcodeFixture, LoadingATableNeverRunsTheSwitchingSteps)
{
    make_long(3);
    ASSERT_TRUE(capcode_entry(t, st, 6, "1075843073").outcome.ok());
    apply_type(t, st, 7, CapcodeType::Group);  // differs from slot 6: nothing may mirror it
    const PagerTable saved = t;

    CapcodeState loaded;
    // A marker fill, so the test can see read_CapLen leaves the boxes alone.
    loaded.box.fill("9");
    // read_CapLen only reads: it returns the row view and sets pair_long from the table. Running
    // the switching steps here would mirror slot 6 onto slot 7 and overwrite its Group type.
    const auto view = read_CapLen(t, loaded);
    EXPECT_EQ(t, saved);
    EXPECT_EQ(loaded.box[6], "9");  // boxes are the fill's business
    EXPECT_TRUE(loaded.pair_long[3]);
    EXPECT_FALSE(view.rows[7].visible);
    for (int p : {0, 1, 2, 4, 5, 6, 7})
        EXPECT_FALSE(loaded.pair_long[static_cast<std::size_t>(p)]) << p;
    // read_dftaddr then fills box 6 from the stored bytes, still without writing the table.
    read_dftaddr(t, loaded);
    EXPECT_EQ(t, saved);
    EXPECT_EQ(loaded.box[6], "1075843073");
}

TEST_F(CapcodeFixture, FilterToMaildropHidesCapcode2TypeWhilePair0IsShort)
{
    EXPECT_TRUE(read_CapLen(t, st).rows[1].type_visible);
    EXPECT_FALSE(read_CapLen(t, st).rows[0].type_visible);  // the fixed "Personal" label
    set_field(t, 1879, 7, 0, 1);  // ticked (inverted bit)
    // Once the inverted bit is ticked, capcode 2's type control is hidden while pair 0 is Short,
    // and slot 3's row keeps its type control.
    EXPECT_FALSE(read_CapLen(t, st).rows[1].type_visible);
    EXPECT_TRUE(read_CapLen(t, st).rows[3].type_visible);
}

// A slot, the checkbox state, and where its bit lands: byte address, bit number and the value
// expected there.
struct BitCase { int slot; bool checked; int address; int bit; int stored; };

TEST_F(CapcodeFixture, PerSlotBitsLandInTheirBytes)
{
    // Enable is stored as checked. Slots 0..7 sit in 0x73 and slots 8..15 in 0x72, at bit slot %
    // 8, so slot 8 is bit 0 of 0x72 and slot 7 is bit 7 of 0x73.
    const BitCase enable[] = {{8, true, 0x72, 0, 1}, {7, true, 0x73, 7, 1}, {0, false, 0x73, 0, 0}};
    for (const auto& c : enable) {
        apply_enable(t, st, c.slot, c.checked);
        EXPECT_EQ(get_field(t, static_cast<std::int16_t>(c.address), static_cast<std::uint8_t>(c.bit), 1), c.stored)
            << "En " << c.slot;
    }
    // Priority is inverted: checking stores 0 and unchecking stores 1. Slot 0 is bit 0 of 0x34 and
    // slot 9 is bit 1 of 0x35.
    const BitCase priority[] = {{0, true, 0x34, 0, 0}, {9, true, 0x35, 1, 0}, {9, false, 0x35, 1, 1}};
    for (const auto& c : priority) {
        apply_priority(t, st, c.slot, c.checked);
        EXPECT_EQ(get_field(t, static_cast<std::int16_t>(c.address), static_cast<std::uint8_t>(c.bit), 1), c.stored)
            << "Pri " << c.slot;
        EXPECT_EQ(capcode_priority(t, c.slot), c.checked);
    }
    // Manual is stored as checked. Slot 3 is bit 3 of 0x3BD and slot 15 is bit 7 of 0x3BE.
    const BitCase manual[] = {{3, false, 0x3BD, 3, 0}, {15, false, 0x3BE, 7, 0}, {15, true, 0x3BE, 7, 1}};
    for (const auto& c : manual) {
        apply_manual(t, st, c.slot, c.checked);
        EXPECT_EQ(get_field(t, static_cast<std::int16_t>(c.address), static_cast<std::uint8_t>(c.bit), 1), c.stored)
            << "Manual " << c.slot;
    }
}

TEST_F(CapcodeFixture, MessageTypeTakesTwoBits)
{
    struct Case { int slot; CapcodeType type; int mail_at; int individual_at; int mail; int individual; };
    // Each slot has a mail-drop bit and an individual bit at bit slot % 8. Slot 2 uses bytes 0x38
    // and 0x384, and slot 9 uses 0x37 and 0x385. The pair (mail, individual) is 0,0 for Group, 0,1
    // for Personal and 1,1 for MailDrop.
    const Case cases[] = {
        {2, CapcodeType::Group, 0x38, 0x384, 0, 0},
        {2, CapcodeType::MailDrop, 0x38, 0x384, 1, 1},
        {2, CapcodeType::Personal, 0x38, 0x384, 0, 1},
        {9, CapcodeType::MailDrop, 0x37, 0x385, 1, 1},
        {9, CapcodeType::Group, 0x37, 0x385, 0, 0},
    };
    for (const auto& c : cases) {
        apply_type(t, st, c.slot, c.type);
        const auto bit = static_cast<std::uint8_t>(c.slot % 8);
        EXPECT_EQ(get_field(t, static_cast<std::int16_t>(c.mail_at), bit, 1), c.mail);
        EXPECT_EQ(get_field(t, static_cast<std::int16_t>(c.individual_at), bit, 1), c.individual);
        EXPECT_EQ(capcode_type(t, c.slot), c.type);
        EXPECT_EQ(capcode_type(t, c.slot + 1), CapcodeType::Personal);  // a short pair mirrors nothing
    }
    // Group whatever the mail-drop bit says.
    set_field(t, 0x38, 4, 1, 1);
    set_field(t, 0x384, 4, 0, 1);
    EXPECT_EQ(capcode_type(t, 4), CapcodeType::Group);
    EXPECT_EQ(capcode_type_text(CapcodeType::MailDrop), "Mail drop");
}

TEST_F(CapcodeFixture, FirstSlotOfALongPairMirrorsOntoTheSecondOnly)
{
    // In Long pair 4 (slots 8 and 9), the type, priority and manual settings made on slot 8 are
    // written to slot 9 as well.
    make_long(4);
    apply_type(t, st, 8, CapcodeType::Group);
    apply_priority(t, st, 8, true);
    apply_manual(t, st, 8, false);
    EXPECT_EQ(capcode_type(t, 9), CapcodeType::Group);
    EXPECT_TRUE(capcode_priority(t, 9));
    EXPECT_FALSE(capcode_manual(t, 9));

    // Edits of the second slot (not possible through the window) do not flow back.
    apply_type(t, st, 9, CapcodeType::MailDrop);
    EXPECT_EQ(capcode_type(t, 8), CapcodeType::Group);
    // Neighbouring pairs are untouched.
    EXPECT_EQ(capcode_type(t, 10), CapcodeType::Personal);
    EXPECT_EQ(capcode_type(t, 7), CapcodeType::Personal);
}

TEST_F(CapcodeFixture, EnablingTheFirstSlotOfALongPairEnablesTheSecond)
{
    make_long(1);
    // Enabling slot 2 of a Long pair also sets slot 3's enable bit.
    apply_enable(t, st, 2, true);
    EXPECT_TRUE(capcode_enabled(t, 3));
    apply_enable(t, st, 2, false);
    EXPECT_FALSE(capcode_enabled(t, 2));
    EXPECT_TRUE(capcode_enabled(t, 3));  // disabling leaves the second slot's bit alone
}

TEST_F(CapcodeFixture, IncreaseStepsTheFirstCapcodeAndItsFrame)
{
    struct Case { const char* start; bool long_pair; const char* shown; };
    const Case cases[] = {
        {"1234567", false, "1234568"},
        {"2031613", false, "2031614"},
        {"1075843072", true, "1075843073"},  // range A into range B
        {"2147483647", true, "2147483648"},  // past the signed 32-bit range
        {"3223326720", true, "3223326721"},  // range B into range C
        {"4290999999", true, "4291000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        t = build_factory_table();
        st = {};
        reload();
        if (c.long_pair)
            make_long(0);
        ASSERT_TRUE(capcode_entry(t, st, 0, c.start).outcome.ok());
        // set_capcode adds one to box 0's number, stores it and updates the box. The reload
        // afterwards proves the new number reached the table.
        const auto r = set_capcode(t, st, 0);
        EXPECT_TRUE(r.ok()) << r.message;
        EXPECT_EQ(st.box[0], c.shown);
        CapcodeState loaded;
        read_CapLen(t, loaded);
        read_dftaddr(t, loaded);
        EXPECT_EQ(loaded.box[0], st.box[0]);
    }
}

TEST_F(CapcodeFixture, IncreaseMovesTheFrameMaskWithTheCapcode)
{
    // 1234575 gives the mask 0100 and 1234576 gives 0200, so an increase recomputes the frame.
    // Byte 174 is rewritten to 0x02 along with it.
    ASSERT_TRUE(capcode_entry(t, st, 0, "1234575").outcome.ok());
    ASSERT_EQ(frame_text(t), "0100");
    ASSERT_TRUE(set_capcode(t, st, 0).ok());
    EXPECT_EQ(st.box[0], "1234576");
    EXPECT_EQ(frame_text(t), "0200");
    EXPECT_EQ(t[174], 0x02);
}

TEST_F(CapcodeFixture, IncreaseStopsAtTheLimits)
{
    struct Case { const char* start; bool long_pair; const char* message; };
    const Case cases[] = {
        // The next number would fall in the gap, where nothing can be stored.
        {"2031614", false, "Capcode 1 > 2031615 so can not be increase!"},
        {"2031614", true, "Capcode 1 > 2031615 so can not be increase!"},
        {"4291000000", true, "Capcode 1 > 4291000000 so can not be increase!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        t = build_factory_table();
        st = {};
        reload();
        if (c.long_pair)
            make_long(0);
        ASSERT_TRUE(capcode_entry(t, st, 0, c.start).outcome.ok());
        const PagerTable before = t;
        const std::string shown = st.box[0];
        // A refused increase reports with an exclamation icon and leaves the table, the box and
        // the gap flag as before. Even in a Long pair, 2031614 stops with the short limit, because
        // 2031615 cannot be stored.
        const auto r = set_capcode(t, st, 0);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.icon, Icon::Exclamation);
        EXPECT_EQ(t, before);
        EXPECT_EQ(st.box[0], shown);
        EXPECT_FALSE(st.capcode_in_gap);
    }
}

// Numbers at and around every edge of the capcode ranges.
std::vector<std::int64_t> numbers_near_edges()
{
    std::vector<std::int64_t> v;
    for (const std::int64_t edge :
         {std::int64_t{1}, std::int64_t{short_capcode_max}, std::int64_t{long_capcode_min},
          std::int64_t{long_a_max}, std::int64_t{long_b_max}, std::int64_t{long_capcode_max}})
        for (std::int64_t d = -3; d <= 3; ++d)
            v.push_back(edge + d);
    return v;
}

TEST_F(CapcodeFixture, StorableIsExactlyWhatTheBoxStoresAndReadsBack)
{
    for (const bool long_pair : {false, true}) {
        for (const std::int64_t v : numbers_near_edges()) {
            SCOPED_TRACE(std::to_string(v) + (long_pair ? " long" : " short"));
            t = build_factory_table();
            st = {};
            reload();
            if (long_pair)
                make_long(0);
            // A marker the number has to replace.
            st.box[0] = "777";
            txt_to_tbl(t, st, 0);
            const Bytes3 second = slot_bytes(t, 1);
            st.box[0] = std::to_string(v);
            txt_to_tbl(t, st, 0);
            // loaded starts as a copy of st, so read_dftaddr sees the same pair lengths.
            CapcodeState loaded = st;
            read_dftaddr(t, loaded);
            // Stored means read back as the same number, and a Short pair's second capcode
            // left alone (a Long number would take it).
            const bool reads_back = capcode_box_value(loaded.box[0]) == v && (long_pair || slot_bytes(t, 1) == second);
            // capcode_storable must predict exactly whether the write round-trips.
            EXPECT_EQ(capcode_storable(st, 0, v), reads_back) << loaded.box[0];
        }
    }
}

TEST_F(CapcodeFixture, AnIncreaseReachesItsLastCapcodeAndNoFurther)
{
    for (const bool long_pair : {false, true}) {
        t = build_factory_table();
        st = {};
        reload();
        if (long_pair)
            make_long(0);
        for (const std::int64_t from : numbers_near_edges()) {
            // Starts below 1 are skipped; last_increase takes the start as unsigned.
            if (from < 1)
                continue;
            SCOPED_TRACE(std::to_string(from) + (long_pair ? " long" : " short"));
            const auto u = static_cast<std::uint64_t>(from);
            const std::uint64_t last = last_increase(st, 0, u);
            if (!capcode_storable(st, 0, from)) {
                // For a start that cannot be stored, last_increase returns the start itself.
                EXPECT_EQ(last, u);
                continue;
            }
            // Otherwise the run ends at a storable number whose successor is not storable.
            ASSERT_GE(last, u);
            EXPECT_FALSE(capcode_storable(st, 0, static_cast<std::int64_t>(last) + 1));
            // Every number on the way is storable: the edges inside the run are checked.
            for (const std::int64_t inside : numbers_near_edges()) {
                if (inside >= from && inside <= static_cast<std::int64_t>(last)) {
                    EXPECT_TRUE(capcode_storable(st, 0, inside)) << inside;
                }
            }
        }
    }
    // A Short first capcode ends below the gap; a Long pair's short number too.
    EXPECT_EQ(last_increase(st, 0, 2031613), short_capcode_max);
    EXPECT_EQ(last_increase(st, 0, 4290999999), long_capcode_max);
    EXPECT_EQ(last_increase(st, 0, 2031615), 2031615u);
}

TEST_F(CapcodeFixture, IncreaseRefusesATextThatIsNoNumber)
{
    // An empty box is no number, so the increase fails before touching the table.
    st.box[0] = "";
    const PagerTable before = t;
    EXPECT_FALSE(set_capcode(t, st, 0).ok());
    EXPECT_EQ(t, before);
}

TEST(CapcodeIncrease, LimitMessageText)
{
    // The slot is shown one-based (slot 0 is Capcode 1), followed by the limit passed in.
    EXPECT_EQ(increase_limit_message(0, 2031615), "Capcode 1 > 2031615 so can not be increase!");
    EXPECT_EQ(increase_limit_message(0, 4291000000), "Capcode 1 > 4291000000 so can not be increase!");
}

TEST(CapcodeAutoIncrease, FlagFollowsTheBox)
{
    CapcodeState st;
    // Only the state flag is involved; no table is read or written.
    set_auto_increase(st, true);
    EXPECT_TRUE(st.auto_increase);
    set_auto_increase(st, false);
    EXPECT_FALSE(st.auto_increase);
}

}  // namespace
}  // namespace rt593
