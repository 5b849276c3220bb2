// `show` and `set` for the music rows: type and user melody of every capcode, the
// reminder and the three filter match sounds.
#include "cli_text.h"
#include "cli_registry.h"
#include "control_keys.h"

#include "settings/cp1252.h"
#include "settings/music.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <string>

namespace rt593::cli {
namespace {

void add_music(const PagerTable& t, QJsonObject& json, ShowText& out)
{
    const auto text = [&out](std::string line) { out.add({4, frames::music}, std::move(line)); };
    // Whether melodies are read as notes or as on/off patterns, shown once after the rows.
    const bool multi = multiple_tone(t);
    const auto views = read_music(t);
    const auto melodies = read_UserMsc(t);
    QJsonArray rows;
    for (const auto& row : music_rows()) {
        // views and melodies are indexed by each row's own number, not by its place in
        // music_rows().
        const auto& v = views[static_cast<std::size_t>(row.row)];
        // A type code with no list position shows its raw code in the text and a null type in
        // JSON.
        const std::string type = v.position ? std::string(music_type_texts[static_cast<std::size_t>(*v.position)]) : "";
        const std::string& melody = melodies[static_cast<std::size_t>(row.row)];
        QJsonObject o;
        o["row"] = row.row;
        o["caption"] = qs(row.caption);
        o["type"] = v.position ? QJsonValue(qs(type)) : QJsonValue();
        o["code"] = t[row.type_at];
        o["melody"] = qs(melody);
        o["pattern"] = qs(read_SingleMsc(t, row.row));
        o["notes"] = qs(read_MultiMsc(t, row.row));
        rows.append(o);
        text("music." + std::to_string(row.row) + "  " + std::string(row.caption) + "  "
                       + (v.position ? type : "(code " + std::to_string(t[row.type_at]) + ")") + "  " + melody
                       + not_shown_mark("cboMusicType(" + std::to_string(row.row) + ")", t));
    }
    json["music"] = rows;
    json["multiple_tone"] = multi;
    text(std::string("melody form  ") + (multi ? "notes (Multiple Tone)" : "on/off pattern"));
}

// Registered as the show section ordered 70.
const RegisterShow show_music{{70, "music", add_music}};

// The row a "music.R.WHAT" key names, and WHAT; nothing for other keys.
std::optional<std::pair<int, std::string>> music_key(std::string_view key)
{
    // The key is trimmed and lowered, must start with "music." and needs a second dot; WHAT is
    // everything after that dot.
    const std::string k = lower(trim(key));
    if (k.rfind("music.", 0) != 0)
        return std::nullopt;
    const std::string_view rest = std::string_view(k).substr(6);
    const auto dot = rest.find('.');
    if (dot == std::string_view::npos)
        return std::nullopt;
    const std::string_view row_text = rest.substr(0, dot);
    // A signed row becomes -1, so callers refuse it as out of range instead of ignoring the key:
    // "music.-2.type" gives (-1, "type"), while "music.x.type" gives nothing.
    const auto row = number(row_text);
    if (!row && !signed_number(row_text))
        return std::nullopt;
    // A row with a sign is out of range, as one past the last is.
    return std::pair{row.value_or(-1), std::string(rest.substr(dot + 1))};
}

constexpr std::string_view bad_row = "music.R takes a row R from 0 to 19.";

// music.R.type: the row's type list, a catalogue control.
const RegisterControlKeys music_type_keys{ControlKeyFamily{
    "music.R.type",
    "Music row R: 0-15 capcodes 1-16, 16 \"Filter Match Sound 1:\", 17 \"Reminder Tone Type:\", 18-19 filter\n"
    "match sounds 2-3 (also cboMusicType(R)). type: User, Tone 1 .. Tone 7, Vibration, Flash Only or Discrete\n"
    "Beep, or the list position (rows 0 and 17 list up to Tone 7); the first capcode of a Long pair gives its\n"
    "type to the second. Refused while \"User's Capcode Music Type\" is unticked.",
    [](std::string_view key) {
        // A default KeyHit leaves the key to other families; an out-of-range row is claimed and
        // refused with bad_row.
        const auto k = music_key(key);
        if (!k || k->second != "type")
            return KeyHit{};
        if (k->first < 0 || k->first >= music_row_count)
            return KeyHit{true, nullptr, std::string(bad_row)};
        // A valid row maps onto the catalogue control cboMusicType(R), which does the rest.
        return KeyHit{true, find_control("cboMusicType(" + std::to_string(k->first) + ")"), {}};
    }}};

// music.R.melody, music.R.pattern, music.R.notes
EditResult apply_melody(TableControls& controls, std::string_view key, std::string_view value, UserPrompt&)
{
    PagerTable& t = controls.table();
    const auto k = music_key(key);
    if (!k || (k->second != "melody" && k->second != "pattern" && k->second != "notes"))
        return {};
    const int row = k->first;
    if (row < 0 || row >= music_row_count)
        return {EditStatus::Refused, std::string(bad_row)};
    // A melody box that held_back reports is refused, with the key in front of the reason.
    if (const auto why = held_back(controls, "txtUser(" + std::to_string(row) + ")"))
        return {EditStatus::Refused, std::string(trim(key)) + ": " + *why};
    // "notes" always edits the note form and "pattern" always the on/off form, while "melody"
    // follows the table's Multiple Tone setting.
    const bool multi = k->second == "notes" || (k->second == "melody" && multiple_tone(t));
    if (value.empty())
        return {EditStatus::Refused, "An empty melody box stores nothing."};
    if (const Outcome check = check_melody_text(value, multi); !check.ok())
        return {EditStatus::Refused, check.message};
    // The checked text can still be refused when it is stored, and that refusal is passed on.
    const MelodyStore s = store_melody(t, row, value, multi);
    return s.outcome.ok() ? EditResult{EditStatus::Stored, {}} : EditResult{EditStatus::Refused, s.outcome.message};
}

const RegisterSetKeys set_music{{
    "music.R.melody | music.R.pattern | music.R.notes",
    "The melody of music row R: up to 16 slots in the form \"Multiple Tone\" shows, 0 and 1 for the on/off\n"
    "pattern or A-G, a-g and 0 (rest) for notes, padded with 0. pattern and notes edit that form whatever is\n"
    "shown. The second capcode of a Long pair plays the first one's melody; its own rows are refused.",
    apply_melody}};

}  // namespace
}  // namespace rt593::cli
