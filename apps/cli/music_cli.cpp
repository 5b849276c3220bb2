// `show` and `set` for the music rows: type and user melody of every capcode, the
// reminder and the three filter match sounds.
#include "cli_text.h"
#include "cli_registry.h"

#include "settings/cp1252.h"
#include "settings/alerts.h"
#include "settings/music.h"
#include "settings/music_switches.h"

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

void add_music(const PagerTable& t, QJsonObject& json, std::vector<std::string>& text)
{
    const bool multi = multiple_tone(t);
    const auto views = read_music(t);
    const auto melodies = read_UserMsc(t);
    QJsonArray rows;
    for (const auto& row : music_rows()) {
        const auto& v = views[static_cast<std::size_t>(row.row)];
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
        text.push_back("music." + std::to_string(row.row) + "  " + std::string(row.caption) + "  "
                       + (v.position ? type : "(code " + std::to_string(t[row.type_at]) + ")") + "  " + melody);
    }
    json["music"] = rows;
    json["multiple_tone"] = multi;
    text.push_back(std::string("melody form  ") + (multi ? "notes (Multiple Tone)" : "on/off pattern"));
}

const RegisterShow show_music{{70, "music", add_music}};

// music.R.type, music.R.melody, music.R.pattern, music.R.notes
EditResult apply_music(PagerTable& t, std::string_view key, std::string_view value, UserPrompt&)
{
    const std::string k = lower(key);
    if (k.rfind("music.", 0) != 0)
        return {};
    const std::string_view rest = std::string_view(k).substr(6);
    const auto dot = rest.find('.');
    if (dot == std::string_view::npos)
        return {};
    const auto row = number(rest.substr(0, dot));
    const std::string_view what = rest.substr(dot + 1);
    if (!row || (what != "type" && what != "melody" && what != "pattern" && what != "notes"))
        return {};
    if (*row < 0 || *row >= music_row_count)
        return {EditStatus::Refused, "music.R takes a row R from 0 to 19."};

    const LongPairs pairs = long_pairs_in(t);
    if (what == "type") {
        const std::string v = lower(value);
        std::optional<int> position;
        for (int p = 0; p < music_entry_count(*row); ++p)
            if (lower(music_type_texts[static_cast<std::size_t>(p)]) == v)
                position = p;
        if (!position)
            if (auto n = number(value); n && *n >= 0 && *n < music_entry_count(*row))
                position = n;
        if (!position) {
            std::string names;
            for (int p = 0; p < music_entry_count(*row); ++p)
                names += (p ? ", " : "") + std::string(music_type_texts[static_cast<std::size_t>(p)]);
            return {EditStatus::Refused, "Row " + std::to_string(*row) + " takes one of: " + names + "."};
        }
        const MusicTypeResult r = choose_music_type(t, *row, *position, pairs);
        return r.outcome.ok() ? EditResult{EditStatus::Stored, {}} : EditResult{EditStatus::Refused, r.outcome.message};
    }

    const bool multi = what == "notes" || (what == "melody" && multiple_tone(t));
    if (value.empty())
        return {EditStatus::Refused, "An empty melody box stores nothing."};
    if (const Outcome check = check_melody_text(value, multi); !check.ok())
        return {EditStatus::Refused, check.message};
    const MelodyStore s = store_melody(t, *row, value, multi);
    return s.outcome.ok() ? EditResult{EditStatus::Stored, {}} : EditResult{EditStatus::Refused, s.outcome.message};
}

const RegisterSetKeys set_music{{
    "music.R.type | music.R.melody | music.R.pattern | music.R.notes",
    "Music row R: 0-15 capcodes 1-16, 16 \"Filter Match Sound 1:\", 17 \"Reminder Tone Type:\", 18-19 filter\n"
    "match sounds 2-3. type: User, Tone 1 .. Tone 7, Vibration, Flash Only or Discrete Beep, or the list\n"
    "position (rows 0 and 17 list up to Tone 7); the first capcode of a Long pair gives its type to the\n"
    "second. melody: up to 16 slots in the form \"Multiple Tone\" shows, 0 and 1 for the on/off pattern or\n"
    "A-G, a-g and 0 (rest) for notes, padded with 0. pattern and notes edit that form whatever is shown.",
    apply_music}};

// "User's Capcode Music Type" with everything its click does.
EditResult apply_user_music(PagerTable& t, std::string_view key, std::string_view value, UserPrompt& prompt)
{
    const std::string k = lower(key);
    if (k != "user-s-capcode-music-type" && k != "chkctl(35)")
        return {};
    const std::string v = lower(value);
    bool on = false;
    if (v == "on" || v == "1" || v == "yes" || v == "true")
        on = true;
    else if (v != "off" && v != "0" && v != "no" && v != "false")
        return {EditStatus::Refused, "\"User's Capcode Music Type\" is on or off."};
    if (user_capcode_music_type(t) == on)
        return {EditStatus::Stored, {}};  // the box shows it already: no click
    // The default alert type comes back as the list shows it; a byte the list does not
    // know (36 while this box is ticked) gives its first entry.
    int default_tone = 0;
    (void)read_SetAlarm(t, default_tone);
    (void)set_user_capcode_music_type(t, on, default_tone, prompt);
    return {EditStatus::Stored, {}};
}

const RegisterSetKeys set_user_music{{
    "user-s-capcode-music-type",
    "\"User's Capcode Music Type\" (also chkCtl(35)), on or off, as its click: on stores 36 as the default\n"
    "alert type; off chooses the default alert type again (its first entry when none is stored) and unticks\n"
    "\"Always Vibrate\" and the music \"Manual Write\".",
    apply_user_music}};

}  // namespace
}  // namespace rt593::cli
