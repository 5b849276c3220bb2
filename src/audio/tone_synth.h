// Turns the melody preview's (frequency, duration) steps into 16-bit mono samples, for the
// window's audio stream and for WAV files alike.
//
// The wave is a square: the pager's buzzer and the PC speaker the tones were made for are
// both switched on and off, so a square wave is what they sound like; a sine would sound
// like a flute. Each tone starts on its high half and keeps exactly two levels, so sound
// and silence meet at a sample, and the pitch can be read back from the zero crossings.
//
// Lengths are counted from the start of the preview, not step by step: step k starts at
// round(ms before it x rate / 1000), so no rounding adds up over a long preview, and a step
// that follows another starts on the very next sample.
#pragma once

#include "settings/music_players.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace rt593 {

inline constexpr int tone_rate = 44100;
// About -15 dB below full scale: a square wave is loud for its level.
inline constexpr std::int16_t tone_amplitude = 6000;

// The first sample at or after `ms` milliseconds.
constexpr std::int64_t sample_at_ms(std::int64_t ms, int rate) { return (ms * rate + 500) / 1000; }

class ToneSynth {
public:
    // `repeat`: the pass again and again, as the preview does until Stop; otherwise one pass
    // and then silence.
    explicit ToneSynth(ToneSteps pass, bool repeat, int rate = tone_rate);

    // The next out.size() samples.
    void render(std::span<std::int16_t> out);

    // Samples rendered so far.
    std::int64_t position() const { return pos_; }
    // Where a pass that does not repeat ends: every later sample is silence. None for one
    // that repeats.
    std::optional<std::int64_t> end() const;
    int rate() const { return rate_; }

    // Each step as its first sample is rendered.
    std::function<void(const ToneStep&)> on_step;

private:
    void next_step();

    ToneSteps pass_;
    bool repeat_;
    int rate_;
    std::int64_t pass_ms_ = 0;
    std::int64_t pos_ = 0;
    std::size_t step_ = 0;
    std::int64_t step_ms_ = 0;  // where the current step starts, in ms from the start
    std::int64_t step_start_ = 0;
    std::int64_t step_end_ = 0;
    bool announced_ = false;
    bool done_ = false;
};

// `passes` passes of a pass that repeats, or the one pass of one that does not.
std::vector<std::int16_t> render_passes(const ToneSteps& pass, bool repeat, int passes, int rate = tone_rate);

}  // namespace rt593
