/*
 * Holds the band selection, the frequency box's checks and storage, and the synthesizer readout,
 * all working on a PagerTable. Changing the band copies that band's default factory register block
 * into the table. A typed frequency is parsed and checked against the limits read from the band
 * item's text. It is then checked against a channel raster: for bands 0 and 1, two fixed rasters
 * also decide which factory block is loaded, while band 2 uses the table's own base frequency and
 * spacing. Frequencies are stored in units of 100 Hz, and read_freq and read_pll read them back
 * for the box and the synth line.
 */
#include "settings/frequency.h"

#include "settings/catalogue_keys.h"
#include "settings/frequency_numeric.h"
#include "table/factory.h"
#include "table/memory_map.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rt593 {

namespace {

// The two rasters of bands 0 and 1: raster A every 5 kHz from the band's reference,
// raster B every 25 kHz from 12.5 kHz above it. Band 2 has a single block and checks
// against the base frequency and channel spacing stored in the table.
struct Raster {
    // Frequency in Hz from which the raster steps are counted.
    std::int64_t reference_hz;
    std::int64_t step_hz;
    // Index into FactoryBlocks::band_blocks; it is loaded when a frequency falls on this raster.
    int block;
};
struct BandRasters {
    Raster a;
    Raster b;
};
// For example, 137,012,500 Hz is 12,500 above raster A's reference, which is not a multiple of
// 5,000. It is 0 above raster B's reference, so it matches B.
constexpr std::array<BandRasters, 2> rasters = {{
    {{137'000'000, 5'000, band_0a}, {137'012'500, 25'000, band_0b}},
    {{450'000'000, 5'000, band_1a}, {450'012'500, 25'000, band_1b}},
}};

// Exactly three ASCII digits: "13a" and "1300" both give nothing.
std::optional<std::uint32_t> three_digits(std::string_view s)
{
    if (s.size() != 3)
        return std::nullopt;
    std::uint32_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return v;
}

std::string hex_upper(std::uint64_t v)
{
    char buf[24];
    // Uppercase hex with no padding, so 46240 becomes "B4A0".
    std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(v));
    return buf;
}

// Rounds the offset to whole Hz, then tests divisibility. C++ % truncates toward zero, so -5000 %
// 5000 is 0, and frequencies below the reference can still match.
bool on_raster(double f_hz, std::int64_t reference_hz, std::int64_t step_hz)
{
    if (step_hz == 0)
        return false;  // a stored spacing of 0 has no raster at all
    const double difference = std::nearbyint(f_hz - static_cast<double>(reference_hz));
    // Keeps the value within what std::int64_t can hold before the cast, since its maximum is
    // about 9.22e18.
    if (std::fabs(difference) > 9.0e18)
        return false;
    return static_cast<std::int64_t>(difference) % step_hz == 0;
}

// Copies the block's whole low part, but from its high part only the base frequency cells.
void load_raster_block(PagerTable& t, int block)
{
    const BandRegisters& b = factory_blocks().band_blocks[static_cast<std::size_t>(block)];
    std::copy(b.low.begin(), b.low.end(), t.cells().begin() + mem::band_block_low.at);
    // Only the base frequency: the pager frequency is about to be stored.
    std::copy(b.high.begin(), b.high.begin() + mem::base_frequency.length, t.cells().begin() + mem::base_frequency.at);
}

}  // namespace

std::optional<BandLimits> band_limits(std::string_view item_text)
{
    // An item looks like "130-180MHz": characters 0..2 give the low limit and 4..6 the high one.
    if (item_text.size() < 7)
        return std::nullopt;
    const auto low = three_digits(item_text.substr(0, 3));
    const auto high = three_digits(item_text.substr(4, 3));
    if (!low || !high)
        return std::nullopt;
    // "130" gives 1,300,000 units of 100 Hz, which is 130 MHz.
    return BandLimits{*low * 10000u, *high * 10000u};
}

std::string frequency_range_message(std::string_view item_text)
{
    // Tolerates short texts: the low part is cut to what exists, and the high part stays empty
    // unless the text is longer than 4 characters.
    const std::string_view low = item_text.substr(0, std::min<std::size_t>(3, item_text.size()));
    const std::string_view high = item_text.size() > 4 ? item_text.substr(4, 3) : std::string_view{};
    std::string m = "Frequency setting error(";
    m += low;
    m += "0000 < = Frequency < =";
    m += high;
    m += "0000 )";
    return m;
}

std::optional<int> recognise_band(const PagerTable& t)
{
    return select_by_value(lists::bands, get_field(t, mem::band_id));
}

int band_default_block(int band_index)
{
    switch (band_index) {
    case 0: return band_0a;
    case 1: return band_1a;
    default: return band_2;
    }
}

std::optional<int> band_named(std::string_view value)
{
    const std::string_view v = trim(value);
    // A number takes precedence over the item texts; a number at or past the band count names
    // nothing.
    if (const auto n = whole_number(v))
        return *n < static_cast<int>(lists::bands.size()) ? n : std::nullopt;
    const std::string wanted = letters_and_digits(v);
    // Checking wanted.empty() keeps a value with no letters or digits from matching an item that
    // also reduces to nothing.
    for (std::size_t i = 0; i < lists::bands.size(); ++i)
        if (!wanted.empty() && letters_and_digits(lists::bands[i].text) == wanted)
            return static_cast<int>(i);
    return std::nullopt;
}

std::string band_not_named(std::string_view value)
{
    return "band: use 0, 1, 2 or one of \"130-180MHz\", \"400-499MHz\", \"929-932MHz\" (not \"" + std::string(value) + "\")";
}

bool select_band(PagerTable& t, int band_index)
{
    // Checked before the index reaches the factory blocks.
    if (band_index < 0 || band_index >= band_count)
        return false;
    copy_band_registers(t, factory_blocks().band_blocks[static_cast<std::size_t>(band_default_block(band_index))]);
    return true;
}

bool band_change(PagerTable& t, int band_index, bool& filling_controls)
{
    // The first change during a fill is swallowed and resets the flag, so the next change by the
    // user loads a block.
    if (filling_controls) {
        filling_controls = false;
        return false;
    }
    return select_band(t, band_index);
}

std::uint64_t read_BaseFreq(const PagerTable& t)
{
    // Stored in units of 100 Hz, so 1370000 gives 137,000,000 Hz. The 64-bit multiplication holds
    // 0xFFFFFFFF × 100, which 32 bits can not.
    return std::uint64_t{t.be_at(mem::base_frequency)} * 100u;
}

std::string read_freq(const PagerTable& t)
{
    return std::to_string(t.be_at(mem::pager_frequency));
}

std::string SynthLine::pll_n_text() const { return hex_upper(pll_n); }
std::string SynthLine::pll_r_text() const { return hex_upper(pll_r); }
std::string SynthLine::incd_text() const { return hex_upper(incd); }
std::string SynthLine::channel_text() const { return std::to_string(channel_spacing_khz) + "KHz"; }
// Back to units of 100 Hz, the same form the box shows.
std::string SynthLine::bfreq_text() const { return std::to_string(base_frequency_hz / 100u); }

SynthLine read_pll(const PagerTable& t)
{
    SynthLine line;
    line.base_frequency_hz = read_BaseFreq(t);
    line.incd = t[mem::incd];
    line.pll_r = static_cast<std::uint16_t>(t.be_at(mem::pll_r));
    line.channel_spacing_khz = t[mem::channel_spacing];
    line.pll_n = t.be_at(mem::pll_n);
    return line;
}

std::array<SynthItem, 5> synth_items(const SynthLine& line)
{
    return {{
        {"PLL-R:", line.pll_r_text()},
        {"PLL-N:", line.pll_n_text()},
        {"BFreq:", line.bfreq_text()},
        {"INCD:", line.incd_text()},
        {"Channel:", line.channel_text()},
    }};
}

std::string synth_line_text(const SynthLine& line)
{
    std::string s;
    // Items are joined by two spaces, with none in front of the first.
    for (const SynthItem& item : synth_items(line)) {
        if (!s.empty())
            s += "  ";
        s += item.caption;
        s += item.value;
    }
    return s;
}

Outcome check_frequency_key(std::string_view text)
{
    // An empty box is allowed while the user is typing.
    if (text.empty() || is_decimal_numeric(text))
        return Outcome::stored();
    return Outcome::refused(std::string(msg_decimal_numeric), Icon::Exclamation);
}

FrequencyEntry frequency_entry(PagerTable& t, int band_index, std::string_view text)
{
    FrequencyEntry result;
    // An empty box stores nothing and shows the table's value again.
    if (text.empty()) {
        result.outcome = Outcome::unchanged();
        result.box_text = read_freq(t);
        return result;
    }
    result.box_text = std::string(text);
    if (band_index < 0 || band_index >= band_count) {
        result.outcome = Outcome::unchanged();
        result.box_text = read_freq(t);
        return result;
    }

    // Text that never went through the key check (pasted, or from a script) is refused
    // the same way instead of being read as garbage.
    const auto v = parse_decimal_numeric(text);
    if (!v) {
        result.outcome = Outcome::refused(std::string(msg_decimal_numeric), Icon::Exclamation);
        return result;
    }

    const std::string_view item = lists::bands[static_cast<std::size_t>(band_index)].text;
    const BandLimits limits = *band_limits(item);
    // Rounds half to even, like the conversion the box has always used. Checking the
    // range on the rounded value before narrowing keeps huge entries from overflowing.
    const double n = std::nearbyint(*v);
    // n is the rounded number of 100 Hz units. It is used for the range check and for storage.
    if (n < limits.low || n > limits.high) {
        result.outcome = Outcome::refused(frequency_range_message(item), Icon::Exclamation);
        return result;
    }

    // The raster check uses the unrounded value. For 1370000.4, f_hz is 137,000,040; that is 40
    // off raster A and -12,460 off raster B, so it is refused.
    const double f_hz = *v * 100.0;
    if (band_index < 2) {
        const BandRasters& r = rasters[static_cast<std::size_t>(band_index)];
        // For 4500125, the offset from raster A is 12,500, which does not divide by 5,000. Raster
        // B gives 0, so band_1b is loaded.
        if (on_raster(f_hz, r.a.reference_hz, r.a.step_hz))
            result.loaded_block = r.a.block;
        else if (on_raster(f_hz, r.b.reference_hz, r.b.step_hz))
            result.loaded_block = r.b.block;
    }
    const bool accepted = band_index < 2
        ? result.loaded_block.has_value()
        : on_raster(f_hz, static_cast<std::int64_t>(read_BaseFreq(t)), std::int64_t{t[mem::channel_spacing]} * 1000);
    if (!accepted) {
        result.outcome = Outcome::refused(std::string(msg_channel_spacing), Icon::Exclamation);
        return result;
    }

    if (result.loaded_block)
        load_raster_block(t, *result.loaded_block);
    // n lies within the band limits, at most 999 × 10000, so it fits in 32 bits.
    t.put_be(mem::pager_frequency, static_cast<std::uint32_t>(n));
    result.outcome = Outcome::stored();
    // The box shows the stored value, so "1370000.0" comes back as "1370000".
    result.box_text = read_freq(t);
    return result;
}

}  // namespace rt593
