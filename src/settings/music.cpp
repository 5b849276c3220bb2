/*
 * Reads and writes the music settings of 20 rows: 16 capcode rows, three filter-match sounds and
 * the reminder tone. Each row has a type cell, a single-tone bit pattern and a multi-tone melody.
 * The rows table maps each row index to its cells. A type is stored as a factory code and shown as
 * its position in that row's code list. The table's multiple-tone flag decides whether a melody is
 * read and written as bits or as note bytes. For a long capcode pair, the second row is hidden and
 * gets the first row's type and melody.
 */
#include "settings/music.h"

#include "settings/cp1252.h"
#include "table/factory.h"
#include "table/memory_map.h"
#include "table/notes.h"

namespace rt593 {
namespace {

// Capcodes 1-16, then the filter match sounds with the reminder between them.
constexpr std::array<std::string_view, 16> capcode_captions{
    "Cap #1 Music Type:",  "Cap #2 Music Type:",  "Cap #3 Music Type:",  "Cap #4 Music Type:",
    "Cap #5 Music Type:",  "Cap #6 Music Type:",  "Cap #7 Music Type:",  "Cap #8 Music Type:",
    "Cap #9 Music Type:",  "Cap #10 Music Type:", "Cap #11 Music Type:", "Cap #12 Music Type:",
    "Cap #13 Music Type:", "Cap #14 Music Type:", "Cap #15 Music Type:", "Cap #16 Music Type:"};

constexpr MusicRow row(int r, std::string_view caption, mem::SoundCells c)
{
    return {r, caption, c.type, c.pattern, c.melody};
}

// Built at compile time: capcode rows 0..15, then filter sounds at 16, 18 and 19 with the reminder
// entry at index 17 between them.
constexpr auto rows = [] {
    std::array<MusicRow, music_row_count> all{};
    for (int r = 0; r < 16; ++r)
        all[static_cast<std::size_t>(r)] = row(r, capcode_captions[static_cast<std::size_t>(r)], mem::capcode_sound(r));
    all[16] = row(16, "Filter Match Sound 1:", mem::filter_sound_1);
    all[17] = row(reminder_row, "Reminder Tone Type:", mem::reminder_sound);
    all[18] = row(18, "Filter Match Sound 2:", mem::filter_sound_2);
    all[19] = row(19, "Filter Match Sound 3:", mem::filter_sound_3);
    return all;
}();

bool valid_row(int row) { return row >= 0 && row < music_row_count; }

const MusicRow& row_of(int row) { return rows[static_cast<std::size_t>(row)]; }

}  // namespace

std::span<const MusicRow> music_rows() { return rows; }

// ASCII goes through note_to_byte. Any other character is stored as its Windows-1252 byte, or as
// '?' when it has none.
std::uint8_t melody_byte(char32_t c)
{
    if (c < 0x80)
        return note_to_byte(static_cast<char>(c));
    return char_to_cp1252(c).value_or(static_cast<unsigned char>('?'));
}

// Malformed UTF-8 falls back to one code point per byte, so the text still has a length to pad and
// store.
std::u32string melody_chars(std::string_view text)
{
    if (auto u = utf8_to_u32(text))
        return *u;
    std::u32string bytes;
    for (char c : text)
        bytes += static_cast<char32_t>(static_cast<unsigned char>(c));
    return bytes;
}

bool music_row_shown(int row, const LongPairs& pairs)
{
    // A row is shown when it lies past the capcode pairs, when it is even (the first row of a
    // pair), or when its pair is not long. Row 3 is hidden when pairs[1] is set.
    return row >= 2 * capcode_pair_count || row % 2 == 0 || !pairs[static_cast<std::size_t>(row / 2)];
}

int music_entry_count(int row) { return row == 0 || row == reminder_row ? 8 : 11; }

int music_code(int row, int position)
{
    const auto& blocks = factory_blocks();
    const auto& codes = row == reminder_row ? blocks.reminder_music_codes : blocks.music_codes;
    // position is not checked here; callers bound it with music_entry_count.
    return codes[static_cast<std::size_t>(position)];
}

std::optional<int> read_music_type(const PagerTable& t, int row)
{
    if (!valid_row(row))
        return std::nullopt;
    const int code = t[row_of(row).type_at];
    // Maps the stored code back to a list position. An unknown code gives nothing, so the selector
    // shows no entry.
    for (int p = 0; p < music_entry_count(row); ++p)
        if (music_code(row, p) == code)
            return p;
    return std::nullopt;
}

std::array<MusicRowView, music_row_count> read_music(const PagerTable& t)
{
    std::array<MusicRowView, music_row_count> views{};
    for (int r = 0; r < music_row_count; ++r) {
        auto& v = views[static_cast<std::size_t>(r)];
        v.position = read_music_type(t, r);
        if (v.position)
            v.melody_visible = *v.position == music_user;
    }
    return views;
}

MusicTypeResult choose_music_type(PagerTable& t, int row, int position, const LongPairs& pairs)
{
    MusicTypeResult r;
    if (!valid_row(row) || position < 0 || position >= music_entry_count(row)) {
        r.outcome = Outcome::refused("There is no such music type for this row.");
        return r;
    }
    const auto code = static_cast<std::uint8_t>(music_code(row, position));
    t[row_of(row).type_at] = code;
    r.melody_visible = position == music_user;
    // The test row < 16 keeps the mirroring to capcode rows.
    if (row < 16 && first_of_long_pair(pairs, row)) {
        // The second capcode takes the same code (never a reminder code: capcode rows).
        t[row_of(row + 1).type_at] = code;
        r.mirrored_row = row + 1;
    }
    r.outcome = Outcome::stored();
    return r;
}

// A stored 0 means multiple tone.
bool multiple_tone(const PagerTable& t) { return get_field(t, mem::multiple_tone) == 0; }

std::string read_SingleMsc(const PagerTable& t, int row)
{
    std::string s;
    if (!valid_row(row))
        return s;
    const int at = row_of(row).pattern_at;
    for (int i = 0; i < melody_slots; ++i)
        s += (t[at + i / 8] >> (7 - i % 8)) & 1 ? '1' : '0';
    return s;
}

std::string read_MultiMsc(const PagerTable& t, int row)
{
    std::string s;
    if (!valid_row(row))
        return s;
    const int at = row_of(row).melody_at;
    for (int i = 0; i < melody_slots; ++i)
        s += byte_to_note(t[at + i]);
    return s;
}

std::array<std::string, music_row_count> read_UserMsc(const PagerTable& t)
{
    const bool multi = multiple_tone(t);
    std::array<std::string, music_row_count> texts;
    for (int r = 0; r < music_row_count; ++r)
        texts[static_cast<std::size_t>(r)] = multi ? read_MultiMsc(t, r) : read_SingleMsc(t, r);
    return texts;
}

Outcome melody_key(char32_t key, bool multiple)
{
    // '0' and control keys such as backspace are always allowed.
    if (key == U'0' || key < 32)
        return Outcome::stored();
    // Single tone accepts only '1' besides '0'.
    if (!multiple)
        return key == U'1' ? Outcome::stored() : Outcome::refused(std::string(msg_single_keys), Icon::None);
    // Multiple tone accepts the notes A to G in either case.
    if ((key >= U'A' && key <= U'G') || (key >= U'a' && key <= U'g'))
        return Outcome::stored();
    return Outcome::refused(std::string(msg_multi_keys), Icon::None);
}

Outcome check_melody_text(std::string_view text, bool multiple)
{
    const auto u = utf8_to_u32(text);
    if (!u)
        return Outcome::refused(cp1252_refusal(text));
    for (char32_t c : *u) {
        // A control character is a key that edits, never one that stays in the text.
        const Outcome o = c < 32 ? melody_key(U'?', multiple) : melody_key(c, multiple);
        if (!o.ok())
            return o;
    }
    // Length is counted in code points, after the character check, so a bad character is reported
    // before a text that is too long.
    if (u->size() > static_cast<std::size_t>(melody_slots))
        return Outcome::refused("A melody has 16 slots at most.");
    return Outcome::stored();
}

std::string pad_melody(std::string_view text)
{
    std::string s(text);
    const std::size_t n = melody_chars(text).size();
    // Counted in code points: a three-character text gets melody_slots minus three '0's.
    if (n < static_cast<std::size_t>(melody_slots))
        s.append(static_cast<std::size_t>(melody_slots) - n, '0');
    return s;
}

void Single_Data(PagerTable& t, int row, std::string_view text)
{
    if (!valid_row(row))
        return;
    // Padding guarantees at least melody_slots characters, so the indexing below stays in range.
    const std::u32string u = melody_chars(pad_melody(text));
    const int at = row_of(row).pattern_at;
    for (int i = 0; i < melody_slots; ++i) {
        // Any character other than '0' sets the slot's bit, whether it is '1' or a note letter.
        const auto bit = static_cast<std::uint8_t>(u[static_cast<std::size_t>(i)] != U'0' ? 1 : 0);
        set_field(t, static_cast<std::int16_t>(at + i / 8), static_cast<std::uint8_t>(7 - i % 8), bit, 1);
    }
}

void Multi_Data(PagerTable& t, int row, std::string_view text)
{
    if (!valid_row(row))
        return;
    const std::u32string u = melody_chars(pad_melody(text));
    const int at = row_of(row).melody_at;
    for (int i = 0; i < melody_slots; ++i)
        t[at + i] = melody_byte(u[static_cast<std::size_t>(i)]);
}

MelodyStore User_Data(PagerTable& t, int row, std::string_view text)
{
    return store_melody(t, row, text, multiple_tone(t));
}

MelodyStore store_melody(PagerTable& t, int row, std::string_view text, bool multiple)
{
    MelodyStore s;
    if (!valid_row(row)) {
        s.outcome = Outcome::refused("There is no music row " + std::to_string(row) + ".");
        return s;
    }
    // An empty text leaves the table as it is and returns the stored melody for the box.
    if (text.empty()) {
        s.outcome = Outcome::unchanged();
        s.text = multiple ? read_MultiMsc(t, row) : read_SingleMsc(t, row);
        return s;
    }
    // The padded text is both what gets stored and what the box shows.
    s.text = pad_melody(text);
    if (multiple)
        Multi_Data(t, row, s.text);
    else
        Single_Data(t, row, s.text);
    s.outcome = Outcome::stored();
    return s;
}

void music_pair_long(PagerTable& t, int pair, const LongPairs& pairs)
{
    if (pair < 0 || pair >= capcode_pair_count)
        return;
    const int first = 2 * pair;
    const bool multi = multiple_tone(t);
    // Copies the first row's melody into the second row. Re-choosing the first row's type then
    // mirrors the type through choose_music_type; a code with no list position is copied as it
    // stands.
    const std::string text = multi ? read_MultiMsc(t, first) : read_SingleMsc(t, first);
    (void)store_melody(t, first + 1, text, multi);
    if (const auto position = read_music_type(t, first))
        (void)choose_music_type(t, first, *position, pairs);
    else
        t[row_of(first + 1).type_at] = t[row_of(first).type_at];
}

}  // namespace rt593
