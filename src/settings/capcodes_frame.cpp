#include "settings/capcodes.h"

#include <cstdio>

namespace rt593 {

namespace {

constexpr int mask_high_at = 146;
constexpr int mask_low_at = 147;
constexpr int frame_records = 8;  // the mask sits in eight 4-byte records, 146/147 first
constexpr int active_count_at = 62;

// The number whose frame a slot contributes. The hidden second slot of a long pair is
// part of the pair's capcode, so it takes the number of the pair's box, not the stale
// text its own box kept from before the pair became long.
std::optional<std::int64_t> frame_number(const CapcodeState& st, int slot)
{
    const int box = second_of_long(st, slot) ? slot - 1 : slot;
    return capcode_box_value(st.box[static_cast<std::size_t>(box)]);
}

}  // namespace

int capcode_frame(std::uint64_t capcode)
{
    return static_cast<int>(((capcode / 16) % 128) % 16);
}

std::string frame_text(const PagerTable& t)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X", unsigned{t[mask_high_at]}, unsigned{t[mask_low_at]});
    return text;
}

FrameView set_frame(PagerTable& t, const CapcodeState& st)
{
    FrameView view;
    t[mask_high_at] = 0;
    t[mask_low_at] = 0;
    const int n = t[active_count_at] >> 4;
    view.active_slots = n + 1;

    for (int s = 0; s <= n; ++s) {
        view.row_enabled[static_cast<std::size_t>(s)] = true;
        if (!capcode_enabled(t, s))
            continue;
        const auto c = frame_number(st, s);
        // A box without a capcode number (text of an undecodable pair, a negative word)
        // has no frame to listen to.
        if (!c || *c < 0)
            continue;
        const int f = capcode_frame(static_cast<std::uint64_t>(*c));
        const int at = mask_low_at - f / 8;
        t[at] = static_cast<std::uint8_t>(t[at] | (1u << (f % 8)));
    }
    for (int s = n + 1; s < capcode_slots; ++s) {
        set_capcode_enabled(t, s, false);
        view.row_enabled[static_cast<std::size_t>(s)] = false;
    }
    for (int k = 1; k < frame_records; ++k) {
        t[mask_low_at + 4 * k] = t[mask_low_at];
        t[mask_high_at + 4 * k] = t[mask_high_at];
    }
    for (int s = 0; s < capcode_slots; ++s)
        view.en_checked[static_cast<std::size_t>(s)] = capcode_enabled(t, s);
    view.mask = static_cast<std::uint16_t>((t[mask_high_at] << 8) | t[mask_low_at]);
    view.text = frame_text(t);
    return view;
}

}  // namespace rt593
