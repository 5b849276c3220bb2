// What the melody preview plays, as plain steps of (frequency, duration): the window
// sends them to the speaker and tests read them. A step of 0 Hz is a silence.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace rt593 {

inline constexpr int slot_ms = 120;
inline constexpr int pattern_hz = 2740;
inline constexpr int discrete_beep_hz = 2740;
inline constexpr int discrete_beep_ms = 100;

struct ToneStep {
    int hz;  // 0: silence
    int ms;
    bool operator==(const ToneStep&) const = default;
};
using ToneSteps = std::vector<ToneStep>;

// 500000 / (b + 1) / 2 Hz, rounded; 0 for the rest byte.
int note_frequency(std::uint8_t b);

// One pair of a built-in tone: a note byte (0 a rest) and a duration in 10 ms units.
struct BuiltinNote {
    std::uint8_t note;
    int tens_of_ms;
};
using BuiltinMelody = std::vector<BuiltinNote>;
// "Tone 1" to "Tone 7", built once.
const std::array<BuiltinMelody, 7>& build_melodies();

// The character at `pos` and how many equal characters follow from there (case matters).
struct CharRun {
    char32_t c;
    int n;
};
CharRun find_run(std::u32string_view text, std::size_t pos);

// One pass of each player; the preview repeats a pass until Stop.
ToneSteps play_pattern(std::string_view text);
ToneSteps play_notes(std::string_view text);
ToneSteps play_builtin(const BuiltinMelody& melody);
ToneSteps discrete_beep();

struct Preview {
    ToneSteps pass;
    bool repeats = false;        // played again until Stop
    bool stops_by_itself = false;  // "Discrete Beep": one tone, then as if Stop was pressed
};
// What the Preview button of a row plays for its list position: the user melody in the
// form "Multiple Tone" chooses, a built-in tone, the discrete beep, or nothing at all
// ("Vibration", "Flash Only" wait for Stop).
Preview preview(int position, bool multiple_tone, std::string_view box_text);

}  // namespace rt593
