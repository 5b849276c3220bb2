// The band and frequency keys of rt593-cli: edits read back from the saved bytes and
// from `show --json`; refusals leave the file byte-identical.
#include "table_cli_fixture.h"
#include "support/param_name.h"

namespace rt593 {
namespace {

using FrequencyCli = test::TableCli;
using test::CliRun;

TEST_F(FrequencyCli, RasterBEntryStoresItsBlockAndTheFrequencyBigEndian)
{
    // `set` puts the edits after "set FILE" without "--yes". `cells` returns raw byte values for
    // the spans compared below.
    const CliRun r = set({"frequency=1450125"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(cells(0, 16), (std::vector<int>{255, 255, 255, 255, 0, 0, 144, 132, 0, 0, 32, 1, 0, 8, 25, 5}));
    EXPECT_EQ(cells(240, 8), (std::vector<int>{0, 20, 232, 13, 0, 22, 32, 141}));

    // `json_value` follows nested keys in order through the `show --json` text. {"band", "text"}
    // reads the text found after the band key.
    const std::string json = show_json();
    EXPECT_EQ(json_value(json, {"frequency"}), "1450125");
    EXPECT_EQ(json_value(json, {"band", "index"}), "0");
    EXPECT_EQ(json_value(json, {"band", "text"}), "130-180MHz");
    // The same figures appear both in the synth text line and as separate JSON fields, so both
    // forms are checked.
    EXPECT_EQ(json_value(json, {"synth", "line"}), "PLL-R:2001  PLL-N:9084  BFreq:1370125  INCD:8  Channel:25KHz");
    EXPECT_EQ(json_value(json, {"synth", "pll_n"}), "9084");
    EXPECT_EQ(json_value(json, {"synth", "bfreq"}), "1370125");
}

// One parameter row: a band, then a frequency box. If the refusal is empty the edit must be
// accepted; otherwise the text is a fragment that must appear on stderr.
struct CliRasterCase {
    std::string band;  // set first, in the same command
    std::string box;
    std::string refusal;  // empty: accepted
};

// Lets gtest name a failing case by its band and box instead of dumping the struct's bytes.
void PrintTo(const CliRasterCase& c, std::ostream* os) { *os << "band " << c.band << ", box " << c.box; }

// "band_400_499MHz_4500125": the band as typed, then the box.
std::string case_name(const ::testing::TestParamInfo<CliRasterCase>& p)
{
    // `param_name` turns the composed text into a legal gtest name, as the example above shows.
    return test::param_name("band_" + p.param.band + "_" + p.param.box);
}

class FrequencyCliRaster : public test::TableCli, public ::testing::WithParamInterface<CliRasterCase> {};

TEST_P(FrequencyCliRaster, AcceptedOrRefusedAsTheWindowWould)
{
    const CliRasterCase& c = GetParam();
    // The band is set in its own run first, so the snapshot below already holds it and only the
    // frequency edit is compared.
    ASSERT_EQ(set({"band=" + c.band}).status, 0);
    const auto before = bytes();
    const CliRun r = set({"frequency=" + c.box});
    // An accepted box must come back from `show` exactly as typed. A refused one must fail, print
    // its message and leave the bytes alone.
    if (c.refusal.empty()) {
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(json_value(show_json(), {"frequency"}), c.box);
    } else {
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.err.find(c.refusal), std::string::npos) << r.err;
        EXPECT_EQ(bytes(), before) << "a refused edit leaves the file byte-identical";
    }
}

// For each band the rows cover both ends of the range, which are accepted; one step past an end,
// refused with that band's own range; a value off the channel raster; and, once, non-numeric text.
// Bands are named by index ("0", "2") and by text ("400-499MHz"), so both spellings are used.
INSTANTIATE_TEST_SUITE_P(
    EdgesOfEachBand, FrequencyCliRaster,
    ::testing::Values(
        CliRasterCase{"0", "1300000", ""}, CliRasterCase{"0", "1800000", ""},
        CliRasterCase{"0", "1299999", "Frequency setting error(1300000 < = Frequency < =1800000 )"},
        CliRasterCase{"0", "1800001", "Frequency setting error(1300000 < = Frequency < =1800000 )"},
        CliRasterCase{"0", "1450025", "Channel Spacing Error!"}, CliRasterCase{"0", "1450375", ""},
        CliRasterCase{"400-499MHz", "4000000", ""}, CliRasterCase{"400-499MHz", "4990000", ""},
        CliRasterCase{"400-499MHz", "4500125", ""},
        CliRasterCase{"400-499MHz", "4540025", "Channel Spacing Error!"},
        CliRasterCase{"400-499MHz", "4990001", "Frequency setting error(4000000 < = Frequency < =4990000 )"},
        CliRasterCase{"2", "9290125", ""}, CliRasterCase{"2", "9310125", ""},
        CliRasterCase{"2", "9290000", "Channel Spacing Error!"},
        CliRasterCase{"2", "9320001", "Frequency setting error(9290000 < = Frequency < =9320000 )"},
        CliRasterCase{"0", "145x", "Please insert a decimal numeric!"}),
    case_name);

TEST_F(FrequencyCli, BandSelectionLoadsTheBandAndItsDefaultFrequency)
{
    // The band edit comes after the frequency in the same command and loads its default, so
    // 1450125 gives way to 4540000.
    ASSERT_EQ(set({"frequency=1450125", "band=400-499MHz"}).status, 0);
    std::string json = show_json();
    EXPECT_EQ(json_value(json, {"band", "index"}), "1");
    EXPECT_EQ(json_value(json, {"band", "text"}), "400-499MHz");
    EXPECT_EQ(json_value(json, {"frequency"}), "4540000");
    EXPECT_EQ(json_value(json, {"synth", "line"}), "PLL-R:1801  PLL-N:10BE0  BFreq:4500000  INCD:4  Channel:25KHz");

    ASSERT_EQ(set({"band=2"}).status, 0);
    // Band 2 is chosen by index; byte 241 is checked directly in the saved file.
    EXPECT_EQ(cells(241, 1), std::vector<int>{0x8D});
    json = show_json();
    EXPECT_EQ(json_value(json, {"band", "text"}), "929-932MHz");
    EXPECT_EQ(json_value(json, {"frequency"}), "9310125");
}

TEST_F(FrequencyCli, UnknownBandIsRefused)
{
    const auto before = bytes();
    // Only bands 0, 1 and 2 exist, so index 3 is refused before anything is written.
    const CliRun r = set({"band=3"});
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(bytes(), before);
}

TEST_F(FrequencyCli, LaterRefusalKeepsEarlierEditsOutOfTheFile)
{
    const auto before = bytes();
    // band=1 is accepted first. Then a frequency in band 0's range is checked against band 1's
    // range and refused. The whole command is dropped, so the band change is not saved either.
    const CliRun r = set({"band=1", "frequency=1450000"});
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("Frequency setting error(4000000 < = Frequency < =4990000 )"), std::string::npos) << r.err;
    EXPECT_EQ(bytes(), before);
}

}  // namespace
}  // namespace rt593
