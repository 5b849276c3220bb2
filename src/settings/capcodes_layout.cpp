/*
 * Derives the numbering and captions of the capcode rows from which pairs are long, and the scroll
 * values of the panel that holds them.
 */
#include "settings/capcodes_layout.h"

#include "table/memory_map.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rt593 {

namespace {

std::string two_digits(int n)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

int rounded(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

CapcodeLayout ChkCapLen(PagerTable& t, const CapcodeState& st)
{
    CapcodeLayout layout;
    int n = 0;
    for (int s = 0; s < capcode_slots; ++s) {
        auto& row = layout.rows[static_cast<std::size_t>(s)];
        row.visible = !second_of_long(st, s);
        if (row.visible)
            ++n;
        // n counts the visible rows so far, so with pair 0 long, slots 0 and 1 both get number 1
        // and slot 2 gets 2; a hidden row repeats its visible neighbour's captions.
        row.number = n;
        row.position = n - 1;
        const std::string nn = two_digits(n);
        row.label = "cap #" + nn;
        row.source_caption = "Capcode #" + nn;
        row.music_caption = "Cap #" + nn + " Music Type:";
    }
    layout.visible_rows = n;
    if (n == 8)
        set_field(t, mem::all_pairs_long, 1);
    else if (n == 16)
        set_field(t, mem::all_pairs_long, 0);
    return layout;
}

CapcodeScroll capcode_scroll(int visible_rows, int row_pitch, int frame_height, int visible_height)
{
    CapcodeScroll sc;
    sc.panel_height = std::max(visible_rows * row_pitch, frame_height);
    sc.max = sc.panel_height - visible_height - 10;
    // The travel always spans all 16 rows, whatever visible_rows is: a pitch of 30 and a visible
    // height of 200 give a travel of 280, a small change of 14 and a large change of 28.
    const double travel = 16.0 * row_pitch - visible_height;
    sc.small_change = rounded(travel / 20.0);
    sc.large_change = rounded(travel / 10.0);
    return sc;
}

}  // namespace rt593
