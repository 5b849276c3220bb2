#include "settings/capcodes.h"

#include "table/memory_map.h"

#include <cstdio>

namespace rt593 {

namespace {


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
    std::snprintf(text, sizeof text, "%02X%02X", unsigned{t[mem::frame_mask_high]}, unsigned{t[mem::frame_mask_low]});
    return text;
}

FrameView set_frame(PagerTable& t, const CapcodeState& st)
{
    FrameView view;
    t[mem::frame_mask_high] = 0;
    t[mem::frame_mask_low] = 0;
    const int n = get_field(t, mem::active_capcodes);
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
        const int at = mem::frame_mask_low.at - f / 8;
        t[at] = static_cast<std::uint8_t>(t[at] | (1u << (f % 8)));
    }
    for (int s = n + 1; s < capcode_slots; ++s) {
        set_capcode_enabled(t, s, false);
        view.row_enabled[static_cast<std::size_t>(s)] = false;
    }
    for (int k = 1; k < mem::frame_mask.count; ++k) {
        const int at = mem::frame_mask.record(k).at;
        t[at + 1] = t[mem::frame_mask_low];
        t[at] = t[mem::frame_mask_high];
    }
    for (int s = 0; s < capcode_slots; ++s)
        view.en_checked[static_cast<std::size_t>(s)] = capcode_enabled(t, s);
    view.mask = static_cast<std::uint16_t>((t[mem::frame_mask_high] << 8) | t[mem::frame_mask_low]);
    view.text = frame_text(t);
    return view;
}

}  // namespace rt593
