// The preview's samples heard back: where each tone starts and stops, and its pitch from
// the zero crossings, for built-in tones, note melodies with runs and on/off patterns.
#include "audio/tone_synth.h"
#include "settings/music_players.h"
#include "support/param_name.h"
#include "support/tone_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace rt593 {
namespace {

using test::HeardTone;

constexpr int rate = tone_rate;

// What a listener should hear from `passes` passes: steps of one pitch that follow each
// other sound as one, and each starts at its time counted from the start of the preview.
std::vector<HeardTone> expected_sound(const ToneSteps& pass, int passes)
{
    std::vector<HeardTone> out;
    std::int64_t ms = 0;
    for (int p = 0; p < passes; ++p) {
        for (const ToneStep& s : pass) {
            const std::int64_t from = sample_at_ms(ms, rate);
            ms += s.ms;
            const std::int64_t to = sample_at_ms(ms, rate);
            if (!out.empty() && out.back().hz == s.hz)
                out.back().length = to - out.back().start;
            else
                out.push_back({from, to - from, static_cast<double>(s.hz)});
        }
    }
    return out;
}

struct SoundCase {
    std::string name;
    ToneSteps pass;
};

class HeardSteps : public ::testing::TestWithParam<SoundCase> {};

TEST_P(HeardSteps, EachToneForItsTimeAtItsPitch)
{
    const ToneSteps& pass = GetParam().pass;
    constexpr int passes = 2;
    const auto samples = render_passes(pass, true, passes);
    const auto heard = test::hear(samples, rate);
    const auto want = expected_sound(pass, passes);
    ASSERT_EQ(heard.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        const HeardTone& h = heard[i];
        const HeardTone& w = want[i];
        SCOPED_TRACE("tone " + std::to_string(i) + " of " + std::to_string(w.hz) + " Hz");
        // Where sound meets silence the edge is exact to the sample; between two pitches the
        // change is found by the zero crossings, within a half period of either.
        auto slack = [&](std::size_t other) {
            if (w.hz == 0 || other >= want.size() || want[other].hz == 0)
                return 0.0;
            return rate / (2 * std::min(w.hz, want[other].hz)) + 1;
        };
        EXPECT_NEAR(static_cast<double>(h.start), static_cast<double>(w.start), i == 0 ? 0 : slack(i - 1));
        EXPECT_NEAR(static_cast<double>(h.start + h.length), static_cast<double>(w.start + w.length), slack(i + 1));
        EXPECT_NEAR(h.hz, w.hz, w.hz * 0.005);
    }
    EXPECT_EQ(static_cast<std::int64_t>(samples.size()), heard.back().start + heard.back().length);
}

INSTANTIATE_TEST_SUITE_P(
    Previews, HeardSteps,
    ::testing::Values(
        // A trill: two pitches back to back, without a gap, then a rest.
        SoundCase{"Tone5", play_builtin(build_melodies()[4])},
        // Pitches 9 % apart, steps of 60 and 90 ms.
        SoundCase{"Tone7", play_builtin(build_melodies()[6])},
        SoundCase{"Tone3", play_builtin(build_melodies()[2])},
        // Runs of one note sound as one tone: 240 ms of A, then 120 ms of a.
        SoundCase{"NotesWithRuns", play_notes("AAa0000000000000")},
        SoundCase{"NotesBackToBack", play_notes("CCdddEEbb0gggggg")},
        SoundCase{"Pattern", play_pattern("1011000011111110")}),
    test::ByName{});

TEST(ToneSynth, AnotherPassStartsOnTimeAfterAHundred)
{
    // 3 ms is 132.3 samples: rounded step by step, a hundred passes would drift by 30.
    const ToneSteps pass{{4000, 1}, {0, 2}};
    const auto heard = test::tones_only(test::hear(render_passes(pass, true, 100), rate));
    ASSERT_EQ(heard.size(), 100u);
    for (int p = 0; p < 100; ++p)
        EXPECT_EQ(heard[static_cast<std::size_t>(p)].start, sample_at_ms(3 * p, rate)) << p;
}

TEST(ToneSynth, ReadInAnySizeOfPieceTheSamplesAreTheSame)
{
    // An audio output pulls pieces of whatever size it likes.
    const ToneSteps pass = play_builtin(build_melodies()[6]);
    const auto whole = render_passes(pass, true, 2);
    ToneSynth synth(pass, true);
    std::vector<std::int16_t> pieces;
    std::size_t size = 1;
    while (pieces.size() < whole.size()) {
        std::vector<std::int16_t> piece(std::min(size, whole.size() - pieces.size()));
        synth.render(piece);
        pieces.insert(pieces.end(), piece.begin(), piece.end());
        size = size * 3 % 997 + 1;
    }
    EXPECT_EQ(pieces, whole);
    EXPECT_EQ(synth.position(), static_cast<std::int64_t>(whole.size()));
}

TEST(ToneSynth, APassThatEndsIsFollowedBySilence)
{
    ToneSynth beep(discrete_beep(), false);
    ASSERT_TRUE(beep.end().has_value());
    EXPECT_EQ(*beep.end(), 4410);
    std::vector<std::int16_t> samples(10000);
    beep.render(samples);
    const auto heard = test::hear(samples, rate);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].start, 0);
    EXPECT_EQ(heard[0].length, 4410);
    EXPECT_NEAR(heard[0].hz, 2740, 2740 * 0.005);
    EXPECT_EQ(heard[1].hz, 0);

    // A repeating pass has no end; nothing at all is silence from the start.
    EXPECT_FALSE(ToneSynth(play_notes("AAa"), true).end().has_value());
    ToneSynth nothing({}, true);
    nothing.render(samples);
    EXPECT_EQ(test::hear(samples, rate).size(), 1u);
    EXPECT_EQ(nothing.position(), 10000);
}

TEST(ToneSynth, ReportsEachStepAsItBegins)
{
    ToneSynth synth(play_notes("AAa"), true);
    std::vector<ToneStep> steps;
    synth.on_step = [&](const ToneStep& s) { steps.push_back(s); };
    std::vector<std::int16_t> samples(sample_at_ms(360 + 1, rate));
    synth.render(samples);
    EXPECT_EQ(steps, (std::vector<ToneStep>{{1761, 240}, {3521, 120}, {1761, 240}}));
}

}  // namespace
}  // namespace rt593
