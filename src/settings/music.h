// Music rows: the alert sound of every capcode, the reminder and the three filter match
// words. A row has a type (a code from its list) and a user melody of 16 slots of 120 ms,
// kept in two forms side by side: an on/off pattern (2 bytes) and note bytes (16 bytes).
#pragma once

#include "settings/outcome.h"
#include "settings/prompts_pairs.h"
#include "table/pager_table.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace rt593 {

inline constexpr int music_row_count = 20;
inline constexpr int reminder_row = 17;
inline constexpr int melody_slots = 16;

inline constexpr std::string_view msg_single_keys = "Please input 0 or 1 only!";
inline constexpr std::string_view msg_multi_keys = "Please input A ~ G or a ~ g or 0 only!";

struct MusicRow {
    int row;
    std::string_view caption;
    int type_at;     // the row's type byte
    int pattern_at;  // 2 bytes, slot 1 in bit 7 of the first
    int melody_at;   // 16 note bytes
};
std::span<const MusicRow> music_rows();

// List entries in list order; rows 0 and 17 list only the first eight.
inline constexpr std::array<std::string_view, 11> music_type_texts{
    "User", "Tone 1", "Tone 2", "Tone 3", "Tone 4", "Tone 5", "Tone 6", "Tone 7",
    "Vibration", "Flash Only", "Discrete Beep"};
inline constexpr int music_user = 0;
inline constexpr int music_vibration = 8;
inline constexpr int music_flash_only = 9;
inline constexpr int music_discrete_beep = 10;

int music_entry_count(int row);
// The code stored for list position `position` of row `row` (the reminder row has codes
// of its own).
int music_code(int row, int position);

// The list position a row's type byte selects; empty when the byte matches no entry of
// that row's list (the list and the melody box then stay as they were).
std::optional<int> read_music_type(const PagerTable& t, int row);

struct MusicRowView {
    std::optional<int> position;
    std::optional<bool> melody_visible;  // the box is shown for "User" only
};
std::array<MusicRowView, music_row_count> read_music(const PagerTable& t);

// Whether row `row` shows: the second capcode of a Long pair takes the first one's music,
// and its row lies hidden under the first.
bool music_row_shown(int row, const LongPairs& pairs);

struct MusicTypeResult {
    Outcome outcome;
    bool melody_visible = false;
    int mirrored_row = -1;  // the second row of a Long pair, which follows the first
};
// The user picks a type for a row.
MusicTypeResult choose_music_type(PagerTable& t, int row, int position, const LongPairs& pairs);

// The characters of a melody text (bytes taken one by one when it is not UTF-8), and the
// byte a character is stored as: its note byte, else its own code.
std::u32string melody_chars(std::string_view text);
std::uint8_t melody_byte(char32_t c);

// "Multiple Tone" checked (bit 2 of 0x596 is 0): the boxes show and edit note melodies.
bool multiple_tone(const PagerTable& t);

std::string read_SingleMsc(const PagerTable& t, int row);
std::string read_MultiMsc(const PagerTable& t, int row);
// All 20 melody boxes in the form "Multiple Tone" chooses.
std::array<std::string, music_row_count> read_UserMsc(const PagerTable& t);

// The check a melody box makes on each key. Control characters (Backspace) always pass.
Outcome melody_key(char32_t key, bool multiple);
// The same check over a whole text, plus the box's 16 characters; for texts that did not
// come through the keyboard.
Outcome check_melody_text(std::string_view text, bool multiple);

// The text padded with "0" to 16 characters (longer texts are left as they are).
std::string pad_melody(std::string_view text);
void Single_Data(PagerTable& t, int row, std::string_view text);
void Multi_Data(PagerTable& t, int row, std::string_view text);

struct MelodyStore {
    Outcome outcome;   // Unchanged for an empty box: nothing stored, boxes shown again
    std::string text;  // what the box shows afterwards
};
// A melody box's focus loss: pads and stores in the form "Multiple Tone" chooses.
MelodyStore User_Data(PagerTable& t, int row, std::string_view text);
// Stores into one form whatever "Multiple Tone" says, after checking the text.
MelodyStore store_melody(PagerTable& t, int row, std::string_view text, bool multiple);

// A pair has just been set to Long: the first capcode's melody text and type go to the
// second capcode.
void music_pair_long(PagerTable& t, int pair, const LongPairs& pairs);

}  // namespace rt593
