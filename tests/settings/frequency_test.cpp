/*
 * Checks how a typed pager frequency is parsed, tested against the band's limits and its channel
 * rasters, and stored big-endian into cells 240–247 of a PagerTable. It also covers how selecting
 * a band loads that band's block into cells 0–15, how the synthesiser line is read back, how the
 * band is recognised and how loose decimal text is parsed. Frequencies in boxes and cells count in
 * units of 100 Hz, so "1450125" means 145.0125 MHz. Most tests start from build_factory_table and
 * then select_band, because frequency_entry checks against the band and the table it is given.
 */
#include "settings/frequency.h"
#include "settings/frequency_numeric.h"
#include "table/factory.h"
#include "table/memory_map.h"
#include "support/param_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace rt593 {
namespace {

// Copies count cells starting at index first, so expected byte runs can be compared as vectors;
// for example, cells(t, 240, 4) gives the four bytes of the stored base frequency.
std::vector<std::uint8_t> cells(const PagerTable& t, int first, int count)
{
    return {t.cells().begin() + first, t.cells().begin() + first + count};
}

// Returns the low part of a factory band block, which is what a band or raster change is expected
// to copy into cells 0–15.
std::vector<std::uint8_t> low_block(int block)
{
    const auto& b = factory_blocks().band_blocks[static_cast<std::size_t>(block)].low;
    return {b.begin(), b.end()};
}

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros can only be used in functions
// returning void, and this helper returns the table.
PagerTable table_in_band(int band)
{
    PagerTable t = build_factory_table();
    EXPECT_TRUE(select_band(t, band));
    return t;
}

// The limits are in 100 Hz units, so "130-180MHz" gives 130 MHz = 1300000 and 180 MHz = 1800000.
// Text that is empty, has a non-numeric bound or has the low bound "12" is expected to give no
// limits.
TEST(BandLimits, ComeFromTheItemText)
{
    struct Case {
        std::string_view item;
        std::uint32_t low, high;
    };
    for (const Case& c : {Case{"130-180MHz", 1300000, 1800000}, Case{"400-499MHz", 4000000, 4990000},
                          Case{"929-932MHz", 9290000, 9320000}}) {
        const auto limits = band_limits(c.item);
        ASSERT_TRUE(limits) << c.item;
        EXPECT_EQ(limits->low, c.low) << c.item;
        EXPECT_EQ(limits->high, c.high) << c.item;
    }
    EXPECT_FALSE(band_limits(""));
    EXPECT_FALSE(band_limits("12-180MHz"));
    EXPECT_FALSE(band_limits("abc-defMHz"));
}

TEST(BandLimits, RangeMessageTextIsExact)
{
    // The odd spacing inside the message is part of the expected text and is compared character
    // for character.
    EXPECT_EQ(frequency_range_message("130-180MHz"), "Frequency setting error(1300000 < = Frequency < =1800000 )");
    EXPECT_EQ(frequency_range_message("400-499MHz"), "Frequency setting error(4000000 < = Frequency < =4990000 )");
    EXPECT_EQ(frequency_range_message("929-932MHz"), "Frequency setting error(9290000 < = Frequency < =9320000 )");
}

struct RasterCase {
    int band;
    std::string_view box;
    // Expected: the block loaded by the raster (bands 0, 1), "" for band 2's accepted
    // entries, or the refusal message.
    std::optional<int> block;
    // An empty message marks an entry that must be stored; a non-empty one is the exact refusal
    // text expected.
    std::string_view message;
};

// gtest calls this to print a failing parameter, so the case appears as its band and box text
// rather than as raw bytes.
void PrintTo(const RasterCase& c, std::ostream* os) { *os << "band " << c.band << ", box \"" << c.box << '"'; }

// "band0_1450125"; characters a name cannot hold become '_' ("band0_1_45e6").
std::string case_name(const ::testing::TestParamInfo<RasterCase>& p)
{
    // Builds names such as "band0_1450125"; param_name replaces characters a test name cannot
    // hold, so " 1450125 " and "1.45e6" still give valid names.
    return test::param_name("band" + std::to_string(p.param.band) + "_" + std::string(p.param.box));
}

class RasterTest : public ::testing::TestWithParam<RasterCase> {};

TEST_P(RasterTest, AcceptsOrRefusesAsTheRasterSays)
{
    const RasterCase& c = GetParam();
    PagerTable t = table_in_band(c.band);
    // Kept so that a refused entry can be compared against the whole table as it was before.
    const PagerTable before = t;
    const FrequencyEntry e = frequency_entry(t, c.band, c.box);
    if (c.message.empty()) {
        ASSERT_EQ(e.outcome.status, Outcome::Status::Stored) << e.outcome.message;
        EXPECT_EQ(e.loaded_block, c.block);
        // On success the box shows the frequency read back from the table, not the typed text, so
        // " 1450125 " comes back as "1450125".
        EXPECT_EQ(e.box_text, read_freq(t));
    } else {
        EXPECT_EQ(e.outcome.status, Outcome::Status::Refused);
        EXPECT_EQ(e.outcome.message, c.message);
        EXPECT_EQ(e.outcome.icon, Icon::Exclamation);
        EXPECT_EQ(t, before) << "a refused entry must leave the table as it was";
        EXPECT_EQ(e.box_text, c.box) << "the box keeps what was typed";
    }
}

// These four strings must match exactly the messages from frequency_entry and
// frequency_range_message.
constexpr std::string_view spacing = "Channel Spacing Error!";
constexpr std::string_view range0 = "Frequency setting error(1300000 < = Frequency < =1800000 )";
constexpr std::string_view range1 = "Frequency setting error(4000000 < = Frequency < =4990000 )";
constexpr std::string_view range2 = "Frequency setting error(9290000 < = Frequency < =9320000 )";

// Worked raster checks for band 0. For 1450050, the offset from 1370000 is 80050, which divides by
// 50 (5 kHz), so raster A applies. For 1450375, the offset from 1370125 is 80250 = 321 × 250, so
// raster B applies. 1450025 fits neither raster and is refused. 1300125 is 70000 below the B base,
// which is still a multiple of 250, so offsets below the base count too. Band 2 uses 9290125 −
// 9280125 = 10000 = 40 × 250. In the loose forms, ".001" is still accepted on raster A, while ".5"
// is refused as off the raster.
INSTANTIATE_TEST_SUITE_P(
    Bands, RasterTest,
    ::testing::Values(
        // Band "130-180MHz": raster A every 5 kHz from 137 MHz, B every 25 kHz from 137.0125 MHz.
        RasterCase{0, "1450000", band_0a, ""}, RasterCase{0, "1450050", band_0a, ""},
        RasterCase{0, "1450125", band_0b, ""}, RasterCase{0, "1450375", band_0b, ""},
        RasterCase{0, "1450025", {}, spacing}, RasterCase{0, "1299999", {}, range0},
        RasterCase{0, "1300000", band_0a, ""}, RasterCase{0, "1800000", band_0a, ""},
        RasterCase{0, "1800001", {}, range0}, RasterCase{0, "1300125", band_0b, ""},
        RasterCase{0, "1370000", band_0a, ""}, RasterCase{0, "1370125", band_0b, ""},
        // Band "400-499MHz": the same rasters from 450 MHz.
        RasterCase{1, "4540000", band_1a, ""}, RasterCase{1, "4500125", band_1b, ""},
        RasterCase{1, "4540025", {}, spacing}, RasterCase{1, "4000000", band_1a, ""},
        RasterCase{1, "4990000", band_1a, ""}, RasterCase{1, "3999999", {}, range1},
        RasterCase{1, "4990001", {}, range1}, RasterCase{1, "1450000", {}, range1},
        // Band "929-932MHz": base 928.0125 MHz and 25 kHz from its block; nothing loaded.
        RasterCase{2, "9290125", {}, ""}, RasterCase{2, "9310125", {}, ""}, RasterCase{2, "9319875", {}, ""},
        RasterCase{2, "9290000", {}, spacing}, RasterCase{2, "9320000", {}, spacing},
        RasterCase{2, "9289999", {}, range2}, RasterCase{2, "9320001", {}, range2},
        // Loose numeric forms and huge values.
        RasterCase{0, "1.45e6", band_0a, ""}, RasterCase{0, " 1450125 ", band_0b, ""},
        RasterCase{0, "1450000.001", band_0a, ""}, RasterCase{0, "1450000.5", {}, spacing},
        RasterCase{0, "99999999999", {}, range0}, RasterCase{0, "-1450000", {}, range0},
        RasterCase{0, "145O000", {}, "Please insert a decimal numeric!"}),
    case_name);

TEST(FrequencyEntry, RasterBInBand0LoadsItsBlockAndStoresBigEndian)
{
    PagerTable t = table_in_band(0);
    const PagerTable before = t;
    const FrequencyEntry e = frequency_entry(t, 0, "1450125");
    ASSERT_TRUE(e.outcome.ok());
    EXPECT_EQ(cells(t, 0, 16), low_block(band_0b));
    // Decodes big-endian as 0×2²⁴ + 20×65536 + 232×256 + 13 = 1370125, the raster B base. The next
    // four bytes decode to 22×65536 + 32×256 + 141 = 1450125, the entered frequency.
    EXPECT_EQ(cells(t, 240, 4), (std::vector<std::uint8_t>{0, 20, 232, 13}));
    EXPECT_EQ(cells(t, 244, 4), (std::vector<std::uint8_t>{0, 22, 32, 141}));
    EXPECT_EQ(e.box_text, "1450125");

    const SynthLine line = read_pll(t);
    EXPECT_EQ(line.pll_n_text(), "9084");
    EXPECT_EQ(line.pll_r_text(), "2001");
    EXPECT_EQ(line.incd_text(), "8");
    EXPECT_EQ(line.channel_text(), "25KHz");
    EXPECT_EQ(line.bfreq_text(), "1370125");
    // This is the stored base 1370125 multiplied by 100, converting 100 Hz units into hertz.
    EXPECT_EQ(line.base_frequency_hz, 137012500u);

    // Nothing outside the block, the base frequency and the pager frequency changes.
    for (int i = 16; i < tbl_size; ++i)
        if (i < 240 || i > 247) {
            // The test covers cells 16–239 and 248 to the end; only the loaded block and the two
            // four-byte frequencies may differ.
            ASSERT_EQ(t[i], before[i]) << "cell " << i;
        }
}

TEST(FrequencyEntry, BackOnRasterAReloadsRasterABlock)
{
    PagerTable t = table_in_band(0);
    ASSERT_TRUE(frequency_entry(t, 0, "1450125").outcome.ok());
    const FrequencyEntry e = frequency_entry(t, 0, "1450000");
    ASSERT_TRUE(e.outcome.ok());
    EXPECT_EQ(e.loaded_block, band_0a);
    EXPECT_EQ(cells(t, 0, 16), low_block(band_0a));
    // Decodes to 1370000, the raster A base, followed by 1450000, the entered frequency. This
    // shows that a second entry replaces what the raster B entry stored.
    EXPECT_EQ(cells(t, 240, 4), (std::vector<std::uint8_t>{0, 20, 231, 144}));
    EXPECT_EQ(cells(t, 244, 4), (std::vector<std::uint8_t>{0, 22, 32, 16}));
    EXPECT_EQ(read_pll(t).channel_text(), "5KHz");
}

TEST(FrequencyEntry, Band1RasterBLoadsOnlyTheBaseOfTheEightBytes)
{
    PagerTable t = table_in_band(1);
    ASSERT_TRUE(frequency_entry(t, 1, "4500125").outcome.ok());
    EXPECT_EQ(cells(t, 0, 16), low_block(band_1b));
    // Both four-byte values decode to 68×65536 + 170×256 + 157 = 4500125.
    EXPECT_EQ(cells(t, 240, 8), (std::vector<std::uint8_t>{0, 68, 170, 157, 0, 68, 170, 157}));
    EXPECT_EQ(read_pll(t).pll_n_text(), "10BE2");
}

TEST(FrequencyEntry, Band2ChecksAgainstTheStoredBaseAndSpacing)
{
    PagerTable t = table_in_band(2);
    // With a spacing of 50 kHz = 500 units, 9290375 lies 10250 above 9280125. That is not a
    // multiple of 500, so the second entry is refused.
    t[mem::channel_spacing.at] = 50;  // 50 kHz raster from 928.0125 MHz
    EXPECT_TRUE(frequency_entry(t, 2, "9290125").outcome.ok());
    EXPECT_EQ(frequency_entry(t, 2, "9290375").outcome.message, "Channel Spacing Error!");
    EXPECT_EQ(t[mem::channel_spacing.at], 50) << "band 2 loads no block";
}

TEST(FrequencyEntry, Band2WithSpacingZeroIsARasterErrorNotACrash)
{
    PagerTable t = table_in_band(2);
    // A zero spacing must give a refusal with the spacing message and leave the table untouched,
    // rather than dividing by zero.
    t[mem::channel_spacing.at] = 0;
    const PagerTable before = t;
    const FrequencyEntry e = frequency_entry(t, 2, "9290125");
    EXPECT_EQ(e.outcome.status, Outcome::Status::Refused);
    EXPECT_EQ(e.outcome.message, "Channel Spacing Error!");
    EXPECT_EQ(t, before);
}

TEST(FrequencyEntry, EmptyBoxShowsTheTableAgain)
{
    PagerTable t = table_in_band(0);
    const PagerTable before = t;
    const FrequencyEntry e = frequency_entry(t, 0, "");
    EXPECT_EQ(e.outcome.status, Outcome::Status::Unchanged);
    // Nothing is stored; the box is refilled with the table's current frequency, which is 1530000
    // for the factory band 0.
    EXPECT_EQ(e.box_text, "1530000");
    EXPECT_EQ(t, before);
}

TEST(FrequencyEntry, KeyCheckRefusesOnlyNonNumericText)
{
    // The key check only looks for non-numeric text: empty text and numbers padded with spaces
    // pass. Inner spaces, a lone sign or point, and the "&H" hex form are refused.
    for (std::string_view ok : {"", "1", "1450000", "145.5", " 12 "})
        EXPECT_TRUE(check_frequency_key(ok).ok()) << ok;
    for (std::string_view bad : {"a", "14a", "1 2", "-", ".", "&H10"}) {
        const Outcome o = check_frequency_key(bad);
        EXPECT_EQ(o.status, Outcome::Status::Refused) << bad;
        EXPECT_EQ(o.message, "Please insert a decimal numeric!");
        EXPECT_EQ(o.icon, Icon::Exclamation);
    }
}

TEST(BandSelection, LoadsTheBandBlockAndResetsTheFrequency)
{
    PagerTable t = build_factory_table();
    ASSERT_TRUE(frequency_entry(t, 0, "1450125").outcome.ok());
    const PagerTable before = t;
    ASSERT_TRUE(select_band(t, 1));
    // Selecting band 1 replaces the band 0 raster B entry with that band's default, 4540000, and
    // loads block band_1a.
    EXPECT_EQ(read_freq(t), "4540000");
    EXPECT_EQ(cells(t, 0, 16), low_block(band_1a));
    EXPECT_EQ(synth_line_text(read_pll(t)), "PLL-R:1801  PLL-N:10BE0  BFreq:4500000  INCD:4  Channel:25KHz");
    for (int i = 16; i < tbl_size; ++i)
        if (i < 240 || i > 247) {
            ASSERT_EQ(t[i], before[i]) << "cell " << i;
        }

    ASSERT_TRUE(select_band(t, 2));
    // Each band has its own default frequency: 9310125 for band 2 and 1530000 for band 0.
    // recognise_band reads it back from the table.
    EXPECT_EQ(read_freq(t), "9310125");
    EXPECT_EQ(recognise_band(t), 2);
    ASSERT_TRUE(select_band(t, 0));
    EXPECT_EQ(read_freq(t), "1530000");
    EXPECT_EQ(recognise_band(t), 0);

    // Band indices outside 0–2 are refused.
    EXPECT_FALSE(select_band(t, 3));
    EXPECT_FALSE(select_band(t, -1));
}

TEST(BandSelection, ChangeDuringALoadOnlySelects)
{
    PagerTable t = build_factory_table();
    const PagerTable before = t;
    bool filling = true;
    // While a load is filling the window, the first change only clears the flag, returns false and
    // leaves the table as it is; the next call really changes the band.
    EXPECT_FALSE(band_change(t, 2, filling));
    EXPECT_FALSE(filling);
    EXPECT_EQ(t, before);
    EXPECT_TRUE(band_change(t, 2, filling));
    EXPECT_EQ(recognise_band(t), 2);
}

TEST(BandRecognition, UsesTheHighNibbleOfByte241)
{
    struct Case {
        std::uint8_t byte;
        std::optional<int> band;
    };
    // The high nibble 1 gives band 0, 4 gives band 1 and 8 gives band 2; any other high nibble
    // gives no band, whatever the low nibble is.
    for (const Case& c : {Case{0x14, 0}, Case{0x10, 0}, Case{0x44, 1}, Case{0x4F, 1}, Case{0x80, 2},
                          Case{0x8D, 2}, Case{0x8F, 2}, Case{0x00, {}}, Case{0x24, {}}, Case{0x94, {}},
                          Case{0xFF, {}}}) {
        // A default-constructed table is erased, so only the band byte differs from 255.
        PagerTable t;
        t[mem::band_id.at] = c.byte;
        EXPECT_EQ(recognise_band(t), c.band) << int{c.byte};
    }
}

TEST(SynthLine, FactoryTableShowsBand0RasterA)
{
    const PagerTable t = build_factory_table();
    EXPECT_EQ(read_freq(t), "1530000");
    EXPECT_EQ(read_BaseFreq(t), 137000000u);
    EXPECT_EQ(synth_line_text(read_pll(t)), "PLL-R:2801  PLL-N:B4A0  BFreq:1370000  INCD:2  Channel:5KHz");
    const auto items = synth_items(read_pll(t));
    EXPECT_EQ(items[0].caption, "PLL-R:");
    EXPECT_EQ(items[1].caption, "PLL-N:");
    EXPECT_EQ(items[2].caption, "BFreq:");
    EXPECT_EQ(items[3].caption, "INCD:");
    EXPECT_EQ(items[4].caption, "Channel:");
}

TEST(SynthLine, ValuesThatNeedAll32BitsShowUnsigned)
{
    const PagerTable erased;  // every cell 255
    EXPECT_EQ(read_freq(erased), "4294967295");
    // 4294967295 × 100 = 429496729500 does not fit in 32 bits, so read_BaseFreq must widen before
    // it multiplies.
    EXPECT_EQ(read_BaseFreq(erased), 429496729500u);
    EXPECT_EQ(synth_line_text(read_pll(erased)), "PLL-R:FFFF  PLL-N:FFFFFF  BFreq:4294967295  INCD:FF  Channel:255KHz");

    PagerTable t;
    // 0x80000000 is 2147483648; the test expects it and the next value to print as unsigned
    // decimals rather than negative numbers.
    t.put_be(mem::base_frequency, 0x80000000u);
    t.put_be(mem::pager_frequency, 0x80000001u);
    t.put_be(mem::pll_n, 0);
    EXPECT_EQ(read_pll(t).bfreq_text(), "2147483648");
    EXPECT_EQ(read_freq(t), "2147483649");
    EXPECT_EQ(read_pll(t).pll_n_text(), "0");
}

TEST(DecimalNumeric, AcceptsTheLooseDecimalForms)
{
    struct Case {
        std::string_view text;
        std::optional<double> value;
    };
    // The parser accepts surrounding spaces, a sign, leading or trailing points and exponents. It
    // refuses hex, inf, nan, out-of-range exponents such as "1e999", inner spaces, trailing
    // letters and a decimal comma.
    for (const Case& c : {Case{"0", 0.0}, Case{"1450000", 1450000.0}, Case{" 12 ", 12.0}, Case{"+12", 12.0},
                          Case{"-12", -12.0}, Case{"1.5", 1.5}, Case{".5", 0.5}, Case{"5.", 5.0},
                          Case{"1.45e6", 1450000.0}, Case{"1E-1", 0.1}, Case{"", {}}, Case{"   ", {}},
                          Case{"-", {}}, Case{".", {}}, Case{"1e", {}}, Case{"e5", {}}, Case{"1 2", {}},
                          Case{"0x10", {}}, Case{"inf", {}}, Case{"nan", {}}, Case{"1e999", {}},
                          Case{"12a", {}}, Case{"1,5", {}}}) {
        EXPECT_EQ(parse_decimal_numeric(c.text), c.value) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace rt593
