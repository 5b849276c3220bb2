/*
 * ToneSynth turns a pass of tone steps into samples. The constructor totals the step lengths and
 * sets where the first step ends. `render` fills each buffer, calling `next_step` whenever the
 * position reaches the current step's end. It pads with zeros once a pass that does not repeat is
 * done. Step ends come from `step_ms_`, the running millisecond total, so no rounding error adds
 * up over a long pass.
 */
#include "audio/tone_synth.h"

#include <algorithm>
#include <utility>

namespace rt593 {

ToneSynth::ToneSynth(ToneSteps pass, bool repeat, int rate) : pass_(std::move(pass)), repeat_(repeat), rate_(rate)
{
    // A negative length counts as zero.
    for (const ToneStep& s : pass_)
        pass_ms_ += std::max(0, s.ms);
    // A pass without length would never get past its first sample.
    done_ = pass_ms_ == 0;
    if (!done_)
        step_end_ = sample_at_ms(std::max(0, pass_[0].ms), rate_);
}

std::optional<std::int64_t> ToneSynth::end() const
{
    if (repeat_ && pass_ms_ > 0)
        return std::nullopt;
    return sample_at_ms(pass_ms_, rate_);
}

void ToneSynth::next_step()
{
    // `step_ms_` keeps growing across repeats, so later passes are still placed from the start of
    // the preview.
    step_ms_ += std::max(0, pass_[step_].ms);
    if (++step_ == pass_.size()) {
        if (!repeat_) {
            done_ = true;
            return;
        }
        step_ = 0;
    }
    step_start_ = step_end_;
    step_end_ = sample_at_ms(step_ms_ + std::max(0, pass_[step_].ms), rate_);
    announced_ = false;
}

void ToneSynth::render(std::span<std::int16_t> out)
{
    std::size_t i = 0;
    while (i < out.size()) {
        // A loop, not a test: a zero-length step ends where it starts, so it is skipped without
        // ever reaching `on_step`.
        while (!done_ && pos_ >= step_end_)
            next_step();
        if (done_) {
            std::fill(out.begin() + static_cast<std::ptrdiff_t>(i), out.end(), std::int16_t{0});
            pos_ += static_cast<std::int64_t>(out.size() - i);
            return;
        }
        const ToneStep& step = pass_[step_];
        if (!announced_) {
            announced_ = true;
            if (on_step)
                on_step(step);
        }
        const auto n = std::min<std::int64_t>(static_cast<std::int64_t>(out.size() - i), step_end_ - pos_);
        const std::int64_t hz = std::max(0, step.hz);
        for (std::int64_t k = 0; k < n; ++k) {
            std::int16_t v = 0;
            if (hz > 0) {
                // Which half period sample t falls in: even halves are high.
                const std::int64_t t = pos_ + k - step_start_;
                // For hz 441 at 44100, 2·441·t/44100 = t/50: 50 high samples, then 50 low, a
                // period of 100 samples.
                v = (2 * hz * t / rate_) % 2 == 0 ? tone_amplitude : static_cast<std::int16_t>(-tone_amplitude);
            }
            out[i + static_cast<std::size_t>(k)] = v;
        }
        i += static_cast<std::size_t>(n);
        pos_ += n;
    }
}

std::vector<std::int16_t> render_passes(const ToneSteps& pass, bool repeat, int passes, int rate)
{
    std::int64_t pass_ms = 0;
    for (const ToneStep& s : pass)
        pass_ms += std::max(0, s.ms);
    const std::int64_t count = repeat ? std::max(1, passes) : 1;
    // A 500 ms pass played 3 times at 44100 gives sample_at_ms(1500) = 66150 samples.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(sample_at_ms(count * pass_ms, rate)));
    ToneSynth synth(pass, repeat, rate);
    synth.render(samples);
    return samples;
}

}  // namespace rt593
