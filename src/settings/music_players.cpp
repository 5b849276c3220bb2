/*
 * Turns melody settings into plain lists of tone steps for the preview. Note bytes become
 * frequencies, and the seven built-in tones are fixed tables built once. A user melody's box text
 * is read either as an on/off pattern or as note characters. preview picks the player for a list
 * position and decides whether its pass repeats.
 */
#include "settings/music_players.h"

#include "settings/cp1252.h"
#include "settings/music.h"
#include "table/notes.h"

#include <cmath>

namespace rt593 {
namespace {

// Appends the whole list `times` times in order, so times 3 adds three copies of the list.
void repeat(BuiltinMelody& m, std::initializer_list<BuiltinNote> notes, int times)
{
    // One by one: GCC 12 at -O2 warns falsely about a range insert here.
    for (int i = 0; i < times; ++i)
        for (const auto& n : notes)
            m.push_back(n);
}

}  // namespace

int note_frequency(std::uint8_t b)
{
    if (b == 0)
        return 0;
    // Example: byte 91 gives 500000 / 92 / 2 = 2717.39, rounded to 2717 Hz.
    return static_cast<int>(std::lround(500000.0 / (b + 1) / 2.0));
}

const std::array<BuiltinMelody, 7>& build_melodies()
{
    // A function-local static is built on the first call only; later calls return the same array,
    // whose entry 0 is "Tone 1".
    static const std::array<BuiltinMelody, 7> melodies = [] {
        std::array<BuiltinMelody, 7> m;
        repeat(m[0], {{91, 84}, {0, 12}}, 4);
        m[1] = {{91, 12}, {0, 12}, {91, 60}, {0, 12}};
        m[2] = {{91, 12}, {0, 12}, {91, 12}, {0, 12}, {91, 12}, {0, 36}};
        repeat(m[3], {{91, 12}, {0, 12}}, 3);
        repeat(m[3], {{91, 12}, {0, 108}}, 1);
        for (int twice = 0; twice < 2; ++twice) {
            repeat(m[4], {{90, 6}, {108, 6}}, 7);
            repeat(m[4], {{0, 24}}, 1);
        }
        repeat(m[5], {{140, 6}, {108, 6}, {90, 6}, {84, 6}}, 4);
        repeat(m[5], {{0, 120}}, 1);
        m[6] = {{120, 6}, {104, 9}, {88, 6}, {80, 9}, {72, 6}, {64, 9},
                {72, 6},  {80, 9},  {88, 6}, {104, 9}, {120, 6}, {0, 120}};
        return m;
    }();
    return melodies;
}

CharRun find_run(std::u32string_view text, std::size_t pos)
{
    if (pos >= text.size())
        return {0, 0};
    const char32_t c = text[pos];
    int n = 0;
    // Counting starts at pos itself, so n is at least 1 inside the text, which keeps play_notes
    // moving forward.
    while (pos + static_cast<std::size_t>(n) < text.size() && text[pos + static_cast<std::size_t>(n)] == c)
        ++n;
    return {c, n};
}

ToneSteps play_pattern(std::string_view text)
{
    ToneSteps steps;
    int run = 0;
    // Any character other than '0' is an on slot; each '0' closes the current run. Example: "1100"
    // gives 2740 Hz for 240 ms, then three 120 ms silences, the last one from the end of the pass.
    for (char32_t c : melody_chars(text)) {
        if (c == U'0') {
            if (run > 0)
                steps.push_back({pattern_hz, run * slot_ms});
            steps.push_back({0, slot_ms});
            run = 0;
        } else {
            ++run;
        }
    }
    if (run > 0)
        steps.push_back({pattern_hz, run * slot_ms});
    // Added even for an empty text, so a pattern pass always has at least one step and repeats.
    steps.push_back({0, slot_ms});
    return steps;
}

ToneSteps play_notes(std::string_view text)
{
    ToneSteps steps;
    const std::u32string u = melody_chars(text);
    std::size_t p = 0;
    while (p < u.size()) {
        const CharRun r = find_run(u, p);
        // A run of '0' becomes one silence of its whole length; any other run becomes one note,
        // e.g. "AAB" plays A for 240 ms then B for 120 ms.
        if (r.c == U'0')
            steps.push_back({0, r.n * slot_ms});
        else
            steps.push_back({note_frequency(melody_byte(r.c)), r.n * slot_ms});
        p += static_cast<std::size_t>(r.n);
    }
    return steps;
}

ToneSteps play_builtin(const BuiltinMelody& melody)
{
    ToneSteps steps;
    for (const auto& n : melody)
        steps.push_back({note_frequency(n.note), 10 * n.tens_of_ms});
    return steps;
}

ToneSteps discrete_beep() { return {{discrete_beep_hz, discrete_beep_ms}}; }

Preview preview(int position, bool multiple_tone, std::string_view box_text)
{
    Preview p;
    if (position == music_discrete_beep) {
        p.pass = discrete_beep();
        p.stops_by_itself = true;
    } else if (position >= 1 && position <= 7) {
        p.pass = play_builtin(build_melodies()[static_cast<std::size_t>(position - 1)]);
        p.repeats = true;
    } else if (position == music_user) {
        p.pass = multiple_tone ? play_notes(box_text) : play_pattern(box_text);
        // A pass without any step would spin without end.
        p.repeats = !p.pass.empty();
    }
    return p;
}

}  // namespace rt593
