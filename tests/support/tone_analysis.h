// Hears tones back out of 16-bit mono samples the way a technician with a scope would:
// where sound starts and stops, and its pitch from the zero crossings. It knows nothing of
// how the samples were made, so synthesised output, a WAV file and a recording of a real
// sound server are all judged the same way.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <span>
#include <vector>

namespace rt593::test {

struct HeardTone {
    std::int64_t start = 0;   // first sample
    std::int64_t length = 0;  // in samples
    double hz = 0;            // 0: silence

    double start_ms(int rate) const { return 1000.0 * static_cast<double>(start) / rate; }
    double ms(int rate) const { return 1000.0 * static_cast<double>(length) / rate; }
};

inline std::ostream& operator<<(std::ostream& o, const HeardTone& t)
{
    return o << "{" << t.start << "+" << t.length << " " << t.hz << " Hz}";
}

namespace detail {

// Mean half period of intervals [lo, hi) between the crossings `c`.
inline double mean_half(const std::vector<std::int64_t>& c, std::size_t lo, std::size_t hi)
{
    return static_cast<double>(c[hi] - c[lo]) / static_cast<double>(hi - lo);
}

// Splits one stretch of sound where its pitch changes. A square wave sampled at a rate
// that is not a multiple of its frequency has half periods that jitter by a whole sample
// (7 and 8 samples for both 2809 Hz and 3086 Hz), so a change is looked for in the mean of
// a few half periods and then placed where it fits the two pitches best.
inline std::vector<HeardTone> split_by_pitch(std::span<const std::int16_t> s, std::int64_t a, std::int64_t b, int rate)
{
    std::vector<std::int64_t> c;  // crossings: first sample of each new sign
    int sign = 0;
    for (std::int64_t i = a; i < b; ++i) {
        const int v = s[static_cast<std::size_t>(i)];
        if (v == 0)
            continue;
        const int sg = v > 0 ? 1 : -1;
        if (sign != 0 && sg != sign)
            c.push_back(i);
        sign = sg;
    }
    auto pitch = [&](std::size_t k0, std::size_t k1) {
        // Interior crossings only: the first and last half periods of a step may be cut.
        if (k1 >= k0 + 4) {
            ++k0;
            --k1;
        }
        return k1 > k0 ? rate / (2.0 * mean_half(c, k0, k1)) : 0.0;
    };
    // The mean of ten half periods is within a tenth of a sample of the true one: 1.6 % at
    // 3521 Hz, while the closest notes of a built-in tone differ by 9 %.
    constexpr std::size_t window = 10;
    constexpr double change = 0.045;
    const std::size_t m = c.empty() ? 0 : c.size() - 1;  // intervals
    std::vector<std::size_t> splits;                     // crossing indexes where a new pitch starts
    if (m >= 2 * window) {
        std::size_t seg = 0;
        double ref = mean_half(c, 0, window);
        std::size_t j = 1;
        while (j + window <= m) {
            const double local = mean_half(c, j, j + window);
            if (std::abs(local - ref) / ref <= change) {
                // Without the segment's first half period, which a change of pitch may cut.
                if (j > seg + window)
                    ref = mean_half(c, seg + 1, j);
                ++j;
                continue;
            }
            // The new pitch, measured where it is surely under way.
            const std::size_t nlo = std::min(m, j + window);
            const std::size_t nhi = std::min(m, nlo + window);
            const double fresh = nhi > nlo ? mean_half(c, nlo, nhi) : local;
            const std::size_t lo = j > seg + 2 ? j - 2 : seg + 1;
            const std::size_t hi = std::min(m, j + 2 * window);
            std::size_t best = j;
            double best_cost = -1;
            for (std::size_t k = lo; k <= j + window && k < hi; ++k) {
                double cost = 0;
                for (std::size_t t = lo; t < hi; ++t) {
                    const double d = static_cast<double>(c[t + 1] - c[t]) - (t < k ? ref : fresh);
                    cost += d * d;
                }
                if (best_cost < 0 || cost < best_cost) {
                    best_cost = cost;
                    best = k;
                }
            }
            splits.push_back(best);
            seg = best;
            ref = fresh;
            j = best + window;
        }
    }
    std::vector<HeardTone> out;
    std::int64_t from = a;
    std::size_t k0 = 0;
    for (std::size_t k : splits) {
        out.push_back({from, c[k] - from, pitch(k0, k)});
        from = c[k];
        k0 = k;
    }
    out.push_back({from, b - from, pitch(k0, m)});
    return out;
}

}  // namespace detail

// Tones and silences in time order. A sample louder than `threshold` is sound; a quieter
// stretch shorter than `min_gap` samples inside sound belongs to it (a recorded square
// wave passes near zero at each crossing). Within sound, a change of pitch of more than
// about 5 % starts a new tone.
inline std::vector<HeardTone> hear(std::span<const std::int16_t> s, int rate, int threshold = 0, std::int64_t min_gap = 1)
{
    std::vector<HeardTone> out;
    const auto n = static_cast<std::int64_t>(s.size());
    auto loud = [&](std::int64_t i) { return std::abs(static_cast<int>(s[static_cast<std::size_t>(i)])) > threshold; };
    std::int64_t quiet_from = 0;
    std::int64_t i = 0;
    while (i < n) {
        if (!loud(i)) {
            ++i;
            continue;
        }
        const std::int64_t a = i;
        std::int64_t last = i;
        for (std::int64_t j = i + 1; j < n && j - last <= min_gap; ++j) {
            if (loud(j))
                last = j;
        }
        if (a > quiet_from)
            out.push_back({quiet_from, a - quiet_from, 0});
        for (const HeardTone& t : detail::split_by_pitch(s, a, last + 1, rate))
            out.push_back(t);
        quiet_from = last + 1;
        i = last + 1;
    }
    if (n > quiet_from)
        out.push_back({quiet_from, n - quiet_from, 0});
    return out;
}

// The sounding parts only.
inline std::vector<HeardTone> tones_only(const std::vector<HeardTone>& heard)
{
    std::vector<HeardTone> out;
    for (const HeardTone& t : heard) {
        if (t.hz > 0)
            out.push_back(t);
    }
    return out;
}

}  // namespace rt593::test
