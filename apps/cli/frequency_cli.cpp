// `show` and `set` for the band, the pager frequency and the synthesizer line.
#include "cli_registry.h"
#include "cli_text.h"
#include "settings/catalogue.h"

#include "settings/frequency.h"
#include "table/memory_map.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <cctype>
#include <cstdio>
#include <optional>
#include <string>

namespace rt593::cli {
namespace {

// The box value is in units of 100 Hz, so dividing by 10000 splits off the megahertz: 1450125
// gives "145.0125 MHz".
std::string megahertz(std::uint32_t box_value)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%u.%04u MHz", box_value / 10000u, box_value % 10000u);
    return buf;
}

void add_frequency(const PagerTable& t, QJsonObject& json, ShowText& out)
{
    // Every line goes into the frequency frame at order 0, next to the JSON fields written
    // alongside.
    const auto text = [&out](std::string line) { out.add({0, frames::frequency}, std::move(line)); };
    const auto band = recognise_band(t);
    QJsonObject band_json;
    if (band) {
        band_json["index"] = *band;
        band_json["text"] = qs(lists::bands[static_cast<std::size_t>(*band)].text);
        text(std::string(frequency_range_label) + ": " + std::string(lists::bands[static_cast<std::size_t>(*band)].text)
                       + " (band " + std::to_string(*band) + ")");
    } else {
        // An unrecognised band gives null JSON fields, and the text shows the raw band byte
        // instead.
        band_json["index"] = QJsonValue::Null;
        band_json["text"] = QJsonValue::Null;
        text(std::string(frequency_range_label) + ": (not recognised, byte 241 = "
                       + std::to_string(t[mem::band_id.at]) + ")");
    }
    json["band"] = band_json;

    const std::uint32_t box = t.be_at(mem::pager_frequency);
    json["frequency"] = static_cast<double>(box);
    text(std::string(frequency_box_label) + ": " + read_freq(t) + " (" + megahertz(box) + ")");

    const SynthLine line = read_pll(t);
    QJsonObject synth;
    synth["pll_r"] = qs(line.pll_r_text());
    synth["pll_n"] = qs(line.pll_n_text());
    // bfreq is given in units of 100 Hz, like the frequency box: 145012500 Hz becomes 1450125.
    synth["bfreq"] = static_cast<double>(line.base_frequency_hz / 100u);
    synth["incd"] = qs(line.incd_text());
    synth["channel"] = qs(line.channel_text());
    synth["channel_spacing_khz"] = line.channel_spacing_khz;
    synth["line"] = qs(synth_line_text(line));
    json["synth"] = synth;
    text("Synthesizer: " + synth_line_text(line));
}

// Registered as the show section ordered 20.
const RegisterShow show_frequency{ShowSection{20, "frequency", add_frequency}};

// Only the key is lowered, so `name` must be passed in lower case; keys of another length never
// match.
bool same_key(std::string_view key, std::string_view name)
{
    if (key.size() != name.size())
        return false;
    for (std::size_t i = 0; i < key.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(key[i])) != name[i])
            return false;
    return true;
}

EditResult set_band(TableControls& controls, std::string_view key, std::string_view value, UserPrompt&)
{
    PagerTable& t = controls.table();
    // Other keys get a default EditResult so the remaining `set` families can claim them.
    if (!same_key(key, "band"))
        return {};
    // band_named decides which texts or indices name a band; anything else is refused with
    // band_not_named's message.
    const auto band = band_named(value);
    if (!band)
        return {EditStatus::Refused, band_not_named(value)};
    select_band(t, *band);
    return {EditStatus::Stored, {}};
}

const RegisterSetKeys band_keys{SetKeyFamily{
    "band",
    "Frequency Range: 0, 1, 2 or the item text \"130-180MHz\", \"400-499MHz\", \"929-932MHz\". Loads the band's\n"
    "register block and resets the frequency to the band's default, as choosing the band in the window does.",
    set_band}};

EditResult set_frequency(TableControls& controls, std::string_view key, std::string_view value, UserPrompt&)
{
    PagerTable& t = controls.table();
    if (!same_key(key, "frequency"))
        return {};
    // The typed value is checked first; only then is it stored against the band.
    if (const Outcome typed = check_frequency_key(value); !typed.ok())
        return {EditStatus::Refused, typed.message};
    // The band selector follows the table after a load; a table whose band is not
    // recognised keeps the selector where start-up put it, on the first band.
    const int band = recognise_band(t).value_or(0);
    // frequency_entry stores the value itself; only its refusal is looked at here.
    const FrequencyEntry e = frequency_entry(t, band, value);
    if (e.outcome.status == Outcome::Status::Refused)
        return {EditStatus::Refused, e.outcome.message};
    return {EditStatus::Stored, {}};
}

const RegisterSetKeys frequency_keys{SetKeyFamily{
    "frequency",
    "Frequency Of Pager: the box value in units of 100 Hz (1450125 is 145.0125 MHz). Checked against the\n"
    "limits and channel raster of the table's band; a frequency on the other raster of bands 0 and 1 loads\n"
    "that raster's register block. An empty value changes nothing.",
    set_frequency}};

}  // namespace
}  // namespace rt593::cli
