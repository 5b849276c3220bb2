/*
 * Checks the table that build_factory_table produces against fixed byte rows, prompt records and
 * melody strings, and checks the language prompt sets, band register blocks, battery levels and
 * note letters that feed it. The FactoryImage fixture builds one image per suite and lends it out
 * only through a const reference, so its tests read a shared table; tests that change a table
 * build or copy their own. The helpers turn a range of cells into bytes, text or note letters, so
 * a failing comparison prints both sides. Several tests also prove that writing one block leaves
 * every cell outside it unchanged.
 */
#include "table/memory_map.h"
#include "table/model_text.h"
#include "table/factory.h"
#include "table/notes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace rt593 {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies `count` cells starting at `from` into a vector, so a whole run compares with one
// EXPECT_EQ and prints both sides on failure; from + count must stay inside the table, since the
// iterators are not checked.
Bytes cells(const PagerTable& t, int from, int count)
{
    return Bytes(t.cells().begin() + from, t.cells().begin() + from + count);
}

std::string text(const PagerTable& t, int from, int count) { return t.text_at(from, count); }

// The image is built once in SetUpTestSuite and deleted in TearDownTestSuite, so every test of
// this fixture reads the same table; t() hands it out const, so no test can change what the next
// one sees.
class FactoryImage : public ::testing::Test {
protected:
    static void SetUpTestSuite() { image_ = new PagerTable(build_factory_table()); }
    static void TearDownTestSuite() { delete image_; }
    const PagerTable& t() const { return *image_; }

    // Compares cells from `at` on with rows of 16 bytes.
    void expect_rows(int at, const Bytes& expected) const
    {
        // Each byte is checked on its own, so a mismatch names its cell and the rest still run;
        // the sixteen-per-row layout is only how the expected lists are written, and any length
        // works (BlockCAndChargingRecord passes 32 and 4).
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(int(t()[at + int(i)]), int(expected[i])) << "cell " << at + int(i);
    }

private:
    static PagerTable* image_;
};
// Stays null outside the suite; only SetUpTestSuite gives it a table.
PagerTable* FactoryImage::image_ = nullptr;

// The first 16 cells and cells 240..247 of this run are exactly the low and high parts of band_0a
// in BandRegisterBlocks, which is what ties this image to band 0, raster A.
TEST_F(FactoryImage, FirstBlockWithBandZeroRasterA)
{
    expect_rows(0, {
        0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xB4, 0xA0, 0x00, 0x00, 0x28, 0x01, 0x00, 0x02, 0x05, 0x05,
        0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x0A, 0x0A,
        0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x5A, 0x96, 0x24, 0x09,
        0x1F, 0x24, 0x3F, 0xDF, 0xFF, 0xFF, 0xDE, 0x00, 0x00, 0x60, 0x42, 0xA6, 0x40, 0x2A, 0xF2, 0x00,
        0x01, 0x00, 0x03, 0x88, 0x02, 0x00, 0x00, 0x00, 0x03, 0x80, 0xFF, 0xFF, 0x04, 0x00, 0x00, 0x00,
        0x05, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x0F, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0xCC,
        0x11, 0x80, 0x02, 0x06, 0x12, 0x80, 0x02, 0x06, 0x13, 0x80, 0x02, 0x02, 0x14, 0x80, 0x02, 0x02,
        0x78, 0x00, 0x00, 0x01, 0x15, 0x00, 0x00, 0x00, 0x16, 0x00, 0xC2, 0x01, 0x17, 0x00, 0x43, 0x00,
        0x18, 0x00, 0x42, 0x00, 0x19, 0x00, 0x43, 0x00, 0x1A, 0x00, 0x00, 0x00, 0x1B, 0x00, 0x00, 0x00,
        0x20, 0x00, 0x01, 0x00, 0x21, 0x00, 0x01, 0x00, 0x22, 0x00, 0x01, 0x00, 0x23, 0x00, 0x01, 0x00,
        0x24, 0x00, 0x01, 0x00, 0x25, 0x00, 0x01, 0x00, 0x26, 0x00, 0x01, 0x00, 0x27, 0x00, 0x01, 0x00,
        0x80, 0x13, 0x56, 0x87, 0x81, 0x13, 0x56, 0x87, 0x82, 0x13, 0x56, 0x87, 0x83, 0x13, 0x56, 0x87,
        0x84, 0x13, 0x56, 0x87, 0x85, 0x13, 0x56, 0x87, 0x86, 0x13, 0x56, 0x87, 0x87, 0x13, 0x56, 0x87,
        0x88, 0x13, 0x56, 0x87, 0x89, 0x13, 0x56, 0x87, 0x8A, 0x13, 0x56, 0x87, 0x8B, 0x13, 0x56, 0x87,
        0x8C, 0x13, 0x56, 0x87, 0x8D, 0x13, 0x56, 0x87, 0x8E, 0x13, 0x56, 0x87, 0x8F, 0x13, 0x56, 0x87,
        0x00, 0x14, 0xE7, 0x90, 0x00, 0x17, 0x58, 0x90, 0x07, 0x08, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0xFF,
    });
}

TEST_F(FactoryImage, SettingsBlockBWithBlockDAndStepBytes)
{
    // 172 cells, ten rows of 16 plus 12, cover 836..1007; they begin right after the 29 English
    // prompt records that end at 835.
    expect_rows(836, {
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x18, 0x18, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x01, 0x01, 0x00, 0xFF, 0xFF, 0xFF, 0x14, 0x08, 0x0C, 0x10,
        0x14, 0x16, 0x1A, 0x20, 0x26, 0x04, 0xA3, 0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08,
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0x0F, 0x0F, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x18, 0x18, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x0E, 0x08, 0x7A, 0x84,
        0x8E, 0x16, 0x1C, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30, 0xFF, 0xFF, 0x20, 0x08, 0x08, 0xFF, 0xFF,
        0x2B, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08,
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0x0F, 0x0F, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    });
    // Block D is cells 864..875, inside the run above, so this ties the block factory_blocks holds
    // to the bytes the image was built from; contrast at 873 is its tenth byte.
    EXPECT_EQ(Bytes(factory_blocks().block_d.begin(), factory_blocks().block_d.end()), cells(t(), 864, 12));
}

TEST_F(FactoryImage, StartUpFacts)
{
    EXPECT_EQ(t()[241], 0x14);  // band 0
    EXPECT_EQ(t()[62], 0xF2);   // language code 2, English
    EXPECT_EQ(text(t(), mem::model_text.at, 12), "RT593 V01.09");
    EXPECT_EQ(t()[4089], 255);  // checksum stays erased until the first write
    EXPECT_EQ(t()[4090], 255);
    EXPECT_EQ(t()[1901], 4);    // alert volume
    // Forced after every load and in the factory image.
    EXPECT_EQ(cells(t(), 1900, 1), Bytes{8});
    EXPECT_EQ(cells(t(), 961, 3), (Bytes{8, 255, 255}));
    EXPECT_EQ(t()[873], 4);  // contrast
    EXPECT_EQ(text(t(), mem::rw_password.at, 6), "000000");
}

// A fresh build must equal the suite's shared image, so the build keeps no state between calls
// that changes its output.
TEST_F(FactoryImage, BuildingTwiceGivesTheSameImage)
{
    EXPECT_EQ(build_factory_table(), t());
}

// Format, length and the shown text of a 20-byte prompt record; the rest must be spaces.
struct Record { int address; int format; int length; std::string_view shown; };

// A prompt record is 20 cells: format, length, then 18 text cells; everything after `length` must
// be spaces. For {256, 0x05, 8, "TALVOR  "} it reads 258..265 as text and 266..275 as ten spaces.
// r.length must be at most 18.
void expect_record(const PagerTable& t, const Record& r)
{
    // Puts the record's address into any failure message, since one test checks many records.
    SCOPED_TRACE(r.address);
    EXPECT_EQ(int(t[r.address]), r.format);
    EXPECT_EQ(int(t[r.address + 1]), r.length);
    EXPECT_EQ(t.text_at(r.address + 2, r.length), r.shown);
    EXPECT_EQ(t.text_at(r.address + 2 + r.length, 18 - r.length), std::string(std::size_t(18 - r.length), ' '));
}

TEST_F(FactoryImage, EnglishPrompts)
{
    // 29 records of 20 cells from 256 reach 835, the cell before the settings run at 836.
    const Record english[] = {
        {256, 0x05, 8, "TALVOR  "}, {276, 0x06, 8, "NO PAGES"}, {296, 0x45, 12, "UP OR ESCAPE"},
        {316, 0x45, 12, "MESSAGE LOCK"}, {336, 0x44, 14, "MESSAGE UNLOCK"}, {356, 0x44, 14, "MESSAGE DELETE"},
        {376, 0x46, 10, "DELETE ALL"}, {396, 0x45, 12, "MOVE TO MEMO"}, {416, 0x46, 10, "SET SCROLL"},
        {436, 0x47, 8, "SET TIME"}, {456, 0x46, 9, "SET ALARM"}, {476, 0x46, 9, "SET ALERT"},
        {496, 0x46, 9, "PAGER OFF"}, {516, 0x00, 9, "TONE ONLY"}, {536, 0x43, 5, "SLEEP"},
        {556, 0x43, 7, "VIBRATE"}, {576, 0x45, 11, "PAGER OFF ?"}, {596, 0x44, 16, "MESSAGE DELETE ?"},
        {616, 0x46, 12, "DELETE ALL ?"}, {636, 0x22, 8, "TIME SET"}, {656, 0x22, 9, "ALARM SET"},
        {676, 0x22, 10, "SCROLL SET"}, {696, 0x44, 14, "AUTO SLEEP SET"}, {716, 0x27, 12, "START    END"},
        {736, 0x46, 12, "MESSAGE AREA"}, {756, 0x45, 14, "MAIL DROP AREA"}, {776, 0x43, 17, "BEEP THEN VIBRATE"},
        {796, 0x48, 7, "ZOOM IN"}, {816, 0x47, 8, "ZOOM OUT"},
    };
    for (const auto& r : english)
        expect_record(t(), r);
}

TEST(PromptSets, OtherLanguagesSampleRecords)
{
    struct Case { Language language; Record record; };
    const Case cases[] = {
        {Language::Spanish, {276, 0x05, 11, "SIN MESAJES"}},
        {Language::Spanish, {356, 0x48, 6, "BORRAR"}},
        {Language::Spanish, {716, 0x25, 11, "ON      OFF"}},
        {Language::French, {516, 0x01, 14, "TON UNIQUEMENT"}},
        {Language::French, {756, 0x42, 18, "ZONE BOITE LETTRES"}},
        {Language::French, {796, 0x47, 8, "ZOOM OUI"}},
        {Language::Portuguese, {296, 0x42, 18, "PROSSEGUIR OU SAIR"}},
        {Language::Portuguese, {396, 0x41, 18, "MOVER PARA PESSOAL"}},
        {Language::Portuguese, {516, 0x00, 6, "SO TOM"}},
        {Language::Portuguese, {256, 0x05, 6, "TALVOR"}},
    };
    for (const auto& c : cases) {
        // A default table, so only the copied prompt set shapes the record checked; Portuguese at
        // 256 gives length 6 where English gives 8.
        PagerTable t;
        copy_prompt_set(t, prompt_set(c.language));
        expect_record(t, c.record);
    }
}

// These three records' length bytes are shorter than the text the set holds, so cells past the
// length keep letters instead of spaces. At 356 the length is 10: "EFFACEMENT" is shown, then
// "LETE" and four spaces remain among the 18 cells.
TEST(PromptSets, ThreeFrenchRecordsKeepTextBeyondTheirLength)
{
    PagerTable t = build_factory_table();
    const PagerTable before = t;
    copy_prompt_set(t, prompt_set(Language::French));

    struct Case { int address; int length; std::string_view bytes18; };
    const Case cases[] = {
        {356, 10, "EFFACEMENTLETE    "},
        {596, 12, "EFFACEMENT ?TE ?  "},
        {696, 10, "REG.VEILLE SET    "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(int(t[c.address + 1]), c.length);
        EXPECT_EQ(t.text_at(c.address + 2, 18), c.bytes18);
    }
    // Nothing outside the prompt area moves.
    for (int i = 0; i <= tbl_last; ++i)
        if (i < mem::prompt_records.at || i > mem::prompt_records.all().last()) {
            ASSERT_EQ(t[i], before[i]) << i;
        }
    // The prompt area, 256..835, must differ, so the copy did write something.
    EXPECT_NE(cells(t, 256, 580), cells(before, 256, 580));
}

// For every language and every record, the cells after the length must be all spaces exactly when
// the pair is not listed; EXPECT_EQ checks both ways, so the listed three must keep non-space
// bytes. Records 5, 17 and 22 sit at 256 + 20 × r, that is 356, 596 and 696, the addresses above.
TEST(PromptSets, EveryRecordPadsWithSpacesExceptTheThreeFrenchOnes)
{
    const std::set<std::pair<int, int>> trailing{{2, 5}, {2, 17}, {2, 22}};
    for (int l = 0; l < language_count; ++l) {
        const auto& set = prompt_set(static_cast<Language>(l));
        for (int r = 0; r < 29; ++r) {
            // A set is its 29 records laid end to end, so byte 1 of record r is at r × 20 + 1.
            const int len = set[std::size_t(r * 20 + 1)];
            ASSERT_LE(len, 18);
            bool all_spaces = true;
            for (int i = 2 + len; i < 20; ++i)
                all_spaces = all_spaces && set[std::size_t(r * 20 + i)] == ' ';
            EXPECT_EQ(all_spaces, !trailing.count({l, r})) << "language " << l << " record " << r;
        }
    }
}

TEST_F(FactoryImage, SourcePrompts)
{
    // Sixteen records at 1024 + 20 × (n − 1); "< 9 >" is 5 characters with format 0x08, while "<
    // 10 >" is 6 with format 0x07.
    for (int n = 1; n <= 16; ++n) {
        const std::string shown = "< " + std::to_string(n) + " >";
        expect_record(t(), {1024 + 20 * (n - 1), n <= 9 ? 0x08 : 0x07, int(shown.size()), shown});
    }
    // 1344 is 1024 + 20 × 16, the record after the sixteenth; it ends at 1363, just before Block
    // C.
    expect_record(t(), {1344, 0x07, 7, "<Group>"});
    // Record 10 at 1024 + 20 × 9 compared raw, so format, length and text are pinned as bytes, not
    // only through expect_record.
    EXPECT_EQ(cells(t(), 1204, 8), (Bytes{0x07, 0x06, '<', ' ', '1', '0', ' ', '>'}));
}

TEST_F(FactoryImage, BlockCAndChargingRecord)
{
    // One cell per capcode: 1364..1379 hold 0x01 and 1380..1395 hold 0x08.
    EXPECT_EQ(cells(t(), 1364, 16), Bytes(16, 0x01));
    EXPECT_EQ(cells(t(), 1380, 16), Bytes(16, 0x08));
    expect_rows(1396, {0xAA, 0xAA, 0xCC, 0xCC, 0xEE, 0xEE, 0xF0, 0xF0, 0xF8, 0xF8, 0xFC, 0xFC, 0xFE, 0xFE, 0xFF, 0x00,
                       0x88, 0x88, 0xE4, 0xE4, 0xBE, 0xBE, 0xFF, 0x33, 0xFF, 0xAA, 0xFF, 0x11, 0xFF, 0x76, 0xFF, 0x16});
    expect_rows(1428, {0x0C, 0x90, 0xFF, 0x10});
    expect_record(t(), {1432, 0x45, 11, "SET CAPCODE"});
    expect_record(t(), {1452, 0x05, 11, "CAPCODE SET"});
    // Single cells sit between records: 1472 before the record at 1473, and 1493, which is 1473 +
    // 20, before the one at 1494.
    EXPECT_EQ(t()[1472], 0x0E);
    expect_record(t(), {1473, 0x25, 12, "OUT OF RANGE"});
    EXPECT_EQ(t()[1493], 0x80);
    expect_record(t(), {1494, 0x43, 16, "BEEP AND VIBRATE"});
    // 1514 is 1494 + 20; the "CHARGING" record fills ten cells and 1524..1535 stay erased up to
    // the melodies at 1536.
    EXPECT_EQ(cells(t(), 1514, 10), (Bytes{0x27, 0x08, 'C', 'H', 'A', 'R', 'G', 'I', 'N', 'G'}));
    EXPECT_EQ(cells(t(), 1524, 12), Bytes(12, 0xFF));
}

// Reads 16 cells and maps each through byte_to_note, so note bytes become letters, 0 becomes '0'
// and any other byte a space.
std::string melody_text(const PagerTable& t, int at)
{
    std::string s;
    for (int i = 0; i < 16; ++i)
        s.push_back(byte_to_note(t[at + i]));
    return s;
}

TEST_F(FactoryImage, Melodies)
{
    const std::string_view capcodes[] = {
        "cde0cde0cde0cde0", "eee0eee0eee0eee0", "cdefgab0cdefgab0", "e0eeeee0e0eeeee0",
        "CDEF0CD0CDEF0CD0", "CDEFGAB0CDEFGAB0", "eee0eee0egcdee00", "cdecGGG0cedcddd0",
        "ee0Gceg0cc0Gceg0", "c0ccedcBAGc0ccc0", "gedeCCC0gedeggg0", "GG0cecddddd0eee0",
        "egceddd0egceAAA0", "AA0A0AAA0AA0eee0", "e0eeeedce0eeeedc", "GcegggggAGeceeee",
    };
    // Melody c starts at 1536 + 16 × c.
    for (int c = 0; c < 16; ++c)
        EXPECT_EQ(melody_text(t(), 1536 + 16 * c), capcodes[c]) << "capcode " << c + 1;
    // The first melody raw: 'c', 'd', 'e', '0' are 118, 105, 94 and 0 in the Notes table.
    EXPECT_EQ(cells(t(), 1536, 4), (Bytes{118, 105, 94, 0}));
    for (int at : {1884, 2093, 2112})
        EXPECT_EQ(melody_text(t(), at), "eeeeee00e0eee000") << at;
    EXPECT_EQ(melody_text(t(), 1909), "eeeee00ee0ee0ee0");
    // The melody block is 256 cells, sixteen melodies of 16, reaching 1791 before the tone area at
    // 1792.
    EXPECT_EQ(Bytes(factory_blocks().melody_block.begin(), factory_blocks().melody_block.end()), cells(t(), 1536, 256));
}

// Every listed cell of 1792..2127; all others there must be erased.
TEST_F(FactoryImage, ToneAndTextArea)
{
    struct Run { int at; Bytes bytes; };
    // Builds format, length and text with no padding, so the unused cells of a 20-cell record stay
    // unlisted and must be erased: "FLASH ONLY" at 1793 covers 1793..1804, and 1805..1812 must be
    // 255.
    auto record = [](int format, std::string_view s) {
        Bytes b{std::uint8_t(format), std::uint8_t(s.size())};
        b.insert(b.end(), s.begin(), s.end());
        return b;
    };
    // The inverse of melody_text: letters go through note_to_byte.
    auto notes = [](std::string_view s) {
        Bytes b;
        for (char c : s)
            b.push_back(note_to_byte(c));
        return b;
    };
    const Run runs[] = {
        {1792, {0x00}},
        {1793, record(0x43, "FLASH ONLY")},
        {1813, {0xA4}},
        {1814, record(0x43, "DISCRETE BEEP")},
        {1834, {0x67, 0xA0, 0x05, 0x7D}},
        {1838, record(0x43, "BEEPING")},
        {1858, {0x00}},
        {1879, {0xFD}},
        {1882, {0xFC, 0xB8}},
        {1884, notes("eeeeee00e0eee000")},
        {1900, {0x08}},
        {1901, {0x04, 0x50, 0x5A, 0x64, 0x70, 0xFF}},
        {1907, {0xF9, 0xB6}},
        {1909, notes("eeeee00ee0ee0ee0")},
        {1925, record(0x27, "KEY LOCK")},
        {1945, record(0x25, "KEY UNLOCK ?")},
        {1965, record(0x26, "KEY LOCK ?")},
        {1985, record(0x22, "COMPLETELY SILENT?")},
        {2005, {0xCF}},
        {2016, Bytes(model_text.begin(), model_text.end())},
        {2048, {0x00, 0x00}},
        {2090, {0x08, 0xFC, 0xB8}},
        {2093, notes("eeeeee00e0eee000")},
        {2109, {0x08, 0xFC, 0xB8}},
        {2112, notes("eeeeee00e0eee000")},
    };
    // Marks each cell a run checks, indexed by cell number and sized for the whole table.
    std::vector<bool> listed(4096, false);
    for (const auto& r : runs) {
        EXPECT_EQ(cells(t(), r.at, int(r.bytes.size())), r.bytes) << "from " << r.at;
        for (std::size_t i = 0; i < r.bytes.size(); ++i)
            listed[std::size_t(r.at) + i] = true;
    }
    // Each cell of 1792..2127 that no run covers must read 255.
    for (int i = 1792; i <= 2127; ++i)
        if (!listed[std::size_t(i)]) {
            EXPECT_EQ(t()[i], 255) << "cell " << i;
        }
}

TEST_F(FactoryImage, NothingWritesPastTheToneArea)
{
    // ASSERT stops at the first written cell rather than reporting each of about two thousand.
    for (int i = 2128; i <= tbl_last; ++i)
        ASSERT_EQ(t()[i], 255) << "cell " << i;
}

// Each band block is a 16-byte low part written from cell 0 and an 8-byte high part written from
// 240.
TEST(FactoryBlocks, BandRegisterBlocks)
{
    struct Case { int index; Bytes low; Bytes high; };
    const Case cases[] = {
        {band_0a, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xB4, 0xA0, 0x00, 0x00, 0x28, 0x01, 0x00, 0x02, 0x05, 0x05},
         {0x00, 0x14, 0xE7, 0x90, 0x00, 0x17, 0x58, 0x90}},
        {band_0b, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x90, 0x84, 0x00, 0x00, 0x20, 0x01, 0x00, 0x08, 0x19, 0x05},
         {0x00, 0x14, 0xE8, 0x0D, 0x00, 0x17, 0x58, 0x90}},
        {band_1a, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x01, 0x0B, 0xE0, 0x00, 0x00, 0x18, 0x01, 0x00, 0x04, 0x19, 0x05},
         {0x00, 0x44, 0xAA, 0x20, 0x00, 0x45, 0x46, 0x60}},
        {band_1b, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x01, 0x0B, 0xE2, 0x00, 0x00, 0x18, 0x01, 0x00, 0x04, 0x19, 0x05},
         {0x00, 0x44, 0xAA, 0x9D, 0x00, 0x45, 0x46, 0x60}},
        {band_2, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x02, 0x36, 0xA2, 0x00, 0x00, 0x28, 0x01, 0x00, 0x04, 0x19, 0x05},
         {0x00, 0x8D, 0x9A, 0x7D, 0x00, 0x8E, 0x0F, 0xAD}},
    };
    for (const auto& c : cases) {
        const auto& b = factory_blocks().band_blocks[std::size_t(c.index)];
        EXPECT_EQ(Bytes(b.low.begin(), b.low.end()), c.low) << c.index;
        EXPECT_EQ(Bytes(b.high.begin(), b.high.end()), c.high) << c.index;
    }
}

TEST(FactoryBlocks, CopyingABandChangesOnlyItsCells)
{
    // Starts from the factory image, whose cells 0..15 and 240..247 hold band_0a, so each changed
    // value shows.
    PagerTable t = build_factory_table();
    const PagerTable before = t;
    copy_band_registers(t, factory_blocks().band_blocks[band_1b]);
    // band_1b's high part has 0x44 as its second byte, so cell 241's upper four bits become 4.
    EXPECT_EQ(t[241] >> 4, 4);  // band identifier of 400-499 MHz
    EXPECT_EQ(t[7], 0xE2);
    // Only cells 0..15 and 240..247 may change; every other cell must match the image before the
    // copy.
    for (int i = 0; i <= tbl_last; ++i)
        if (i > 15 && (i < 240 || i > 247)) {
            ASSERT_EQ(t[i], before[i]) << i;
        }
}

TEST(FactoryBlocks, MusicCodesAndBatteryLevels)
{
    const auto& b = factory_blocks();
    EXPECT_EQ(std::vector<int>(b.music_codes.begin(), b.music_codes.end()),
              (std::vector<int>{8, 1, 5, 6, 7, 2, 3, 4, 32, 49, 9}));
    EXPECT_EQ(std::vector<int>(b.reminder_music_codes.begin(), b.reminder_music_codes.end()),
              (std::vector<int>{8, 1, 2, 3, 4, 9, 10, 11, 32, 49, 9}));

    const std::pair<std::string_view, int> levels[] = {
        {"1.58V", 162}, {"1.53V", 157}, {"1.48V", 152}, {"1.43V", 146}, {"1.39V", 142}, {"1.35V", 138}, {"1.29V", 132},
        {"1.23V", 126}, {"1.19V", 122}, {"1.14V", 117}, {"1.09V", 111}, {"1.05V", 107}, {"1.00V", 103},
    };
    // ASSERT first, so the index loop below never reads past battery_levels.
    ASSERT_EQ(b.battery_levels.size(), std::size(levels));
    for (std::size_t i = 0; i < std::size(levels); ++i) {
        EXPECT_EQ(b.battery_levels[i].text, levels[i].first);
        EXPECT_EQ(b.battery_levels[i].value, levels[i].second);
    }
    // The factory battery levels are entries of that list.
    const PagerTable t = build_factory_table();
    // Cells 946..948 fall in the run checked from 836, where they read 0x7A, 0x84 and 0x8E, that
    // is 122, 132 and 142.
    EXPECT_EQ(t[946], b.battery_levels[8].value);  // "1.19V"
    EXPECT_EQ(t[947], b.battery_levels[6].value);  // "1.29V"
    EXPECT_EQ(t[948], b.battery_levels[4].value);  // "1.39V"
}

TEST(FactoryBlocks, BuiltOnce)
{
    // The same object on each call, so references to its blocks stay valid across tests.
    EXPECT_EQ(&factory_blocks(), &factory_blocks());
}

TEST(Notes, LettersAndBytes)
{
    const std::pair<char, int> table[] = {
        {'0', 0}, {'C', 238}, {'D', 212}, {'E', 189}, {'F', 178}, {'G', 158}, {'A', 141}, {'B', 126},
        {'c', 118}, {'d', 105}, {'e', 94}, {'f', 89}, {'g', 79}, {'a', 70}, {'b', 62},
    };
    // Each pair must hold both ways: letter to byte and back, so no two letters share a byte.
    for (const auto& [letter, byte] : table) {
        EXPECT_EQ(note_to_byte(letter), byte) << letter;
        EXPECT_EQ(byte_to_note(std::uint8_t(byte)), letter) << byte;
    }
    // Any other character is stored as its own code; any other byte shows as a space.
    EXPECT_EQ(note_to_byte('x'), 'x');
    EXPECT_EQ(note_to_byte('1'), '1');
    EXPECT_EQ(byte_to_note(255), ' ');
    EXPECT_EQ(byte_to_note(1), ' ');
}

}  // namespace
}  // namespace rt593
