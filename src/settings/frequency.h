// The pager's receive frequency: the band selector, the frequency box with its band
// limit and channel raster checks, the register block that goes with the raster, and the
// read-only synthesizer line. Every rule lives here; the window and the CLI only show
// what these functions report.
#pragma once

#include "settings/frequency_numeric.h"
#include "settings/outcome.h"
#include "table/control_lists.h"
#include "table/pager_table.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt593 {

// Captions of the "Frequency" frame.
inline constexpr std::string_view frequency_range_label = "Frequency Range";
inline constexpr std::string_view frequency_box_label = "Frequency Of Pager";
inline constexpr std::string_view frequency_box_tooltip = "The frequency on which the pager operates.";
// Stands right after the box, so that box and label read as the frequency in Hz.
inline constexpr std::string_view frequency_unit_label = "00Hz";
inline constexpr int frequency_box_max_length = 7;

// Items of the band selector `cboDft` are lists::bands, in list order. Their texts carry
// the band limits, their values the band identifier (mem::band_id).
inline constexpr int band_count = static_cast<int>(lists::bands.size());

inline constexpr std::string_view msg_channel_spacing = "Channel Spacing Error!";

// Inclusive limits of the box value (units of 100 Hz).
struct BandLimits {
    std::uint32_t low;
    std::uint32_t high;
};

// The limits read from an item text: 10000 times the numbers in characters 1..3 and
// 5..7 ("130-180MHz" gives 1300000 .. 1800000). Nothing for a text without them.
std::optional<BandLimits> band_limits(std::string_view item_text);
// "Frequency setting error(1300000 < = Frequency < =1800000 )" for "130-180MHz".
std::string frequency_range_message(std::string_view item_text);

// The band list entry a table belongs to, from its band identifier (1, 4, 8 give 0, 1, 2).
// Nothing for any other identifier: the selector then stays where it is.
std::optional<int> recognise_band(const PagerTable& t);

// The register block a band selection loads: raster A of bands 0 and 1, the only block
// of band 2 (an index into FactoryBlocks::band_blocks).
int band_default_block(int band_index);

// Band selection by the user: copies the band's block into 0..15 and 240..247, which
// also resets the pager frequency to the band's default. False for an index outside
// the list (nothing changes).
bool select_band(PagerTable& t, int band_index);
// The band a tool's value names: 0, 1, 2 or an entry's text, in which letter case,
// spaces and marks do not count ("400-499 MHz" is "400-499MHz"); nothing for other text.
std::optional<int> band_named(std::string_view value);
// Why a tool's value names no band.
std::string band_not_named(std::string_view value);

// The selector's change handler. A change made while a table is being loaded only
// selects the band: it clears `filling_controls` and changes nothing. True when the
// block was loaded and every control must be refilled (`init_ctl`).
bool band_change(PagerTable& t, int band_index, bool& filling_controls);

// The frequency of 240..243 in Hz (`base_frequency_hz`). 64 bits: the stored number
// may use all 32 bits, as in an erased table.
std::uint64_t read_BaseFreq(const PagerTable& t);

// The frequency box text: bytes 244..247 as an unsigned decimal number.
std::string read_freq(const PagerTable& t);

// The synthesizer line under the capcode frame.
struct SynthLine {
    std::uint32_t pll_n = 0;                 // bytes 5..7
    std::uint16_t pll_r = 0;                 // bytes 10..11
    std::uint8_t incd = 0;                   // byte 13
    std::uint8_t channel_spacing_khz = 0;    // byte 14
    std::uint64_t base_frequency_hz = 0;     // bytes 240..243 times 100

    // The labels' texts: "B4A0", "2801", "2", "5KHz", "1370000".
    std::string pll_n_text() const;
    std::string pll_r_text() const;
    std::string incd_text() const;
    std::string channel_text() const;
    std::string bfreq_text() const;
};

// Caption and value of one item of the line, in the order the line shows them.
struct SynthItem {
    std::string_view caption;  // "PLL-R:", "PLL-N:", "BFreq:", "INCD:", "Channel:"
    std::string value;
};

SynthLine read_pll(const PagerTable& t);
std::array<SynthItem, 5> synth_items(const SynthLine& line);
// The whole line as one text: "PLL-R:2801  PLL-N:B4A0  BFreq:1370000  INCD:2  Channel:5KHz".
std::string synth_line_text(const SynthLine& line);

// The frequency box's check after every key release: a text that is neither empty nor
// numeric is refused with "Please insert a decimal numeric!" (warning); the box then
// shows `read_freq` again and takes the focus back.
Outcome check_frequency_key(std::string_view text);

// What the box loses the focus with, and what follows.
struct FrequencyEntry {
    // Stored: the frequency (and a block, when the raster asked for one) is in the table.
    // Unchanged: an empty box; `entry_rejected` is cleared.
    // Refused: the message with its warning icon; `entry_rejected` is set, the focus goes
    // back to the box, the table and the box text stay as they are.
    Outcome outcome;
    std::string box_text;             // what the box shows afterwards
    std::optional<int> loaded_block;  // the band block loaded by the raster, if any
};

// The focus-loss check and storage of the frequency box. `band_index` is the band
// selector's index.
FrequencyEntry frequency_entry(PagerTable& t, int band_index, std::string_view text);

}  // namespace rt593
