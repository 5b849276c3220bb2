// Numbering and placing the visible capcode rows (`ChkCapLen`): a long pair shows one row,
// so the rows after it move up and are numbered without gaps.
#pragma once

#include "settings/capcodes.h"

#include <array>
#include <string>

namespace rt593 {

struct CapcodeLayoutRow {
    bool visible = true;
    int number = 1;    // visible rows up to and including this one; a hidden second row of
                       // a long pair shares the number of the row it lies under
    int position = 0;  // number - 1: top = top of row 0 + position * row pitch
    std::string label;           // "cap #01"
    std::string source_caption;  // "Capcode #01", the source prompt check box
    std::string music_caption;   // "Cap #01 Music Type:"
};

struct CapcodeLayout {
    std::array<CapcodeLayoutRow, capcode_slots> rows;
    int visible_rows = capcode_slots;
};

// Lays out the rows from the pair selectors and keeps the all-long flag (bit 7 of byte
// 61): set when exactly 8 rows show, cleared when 16 do, left alone otherwise.
CapcodeLayout ChkCapLen(PagerTable& t, const CapcodeState& st);

// The inner panel's height and the scroll bar's values, in the window's units.
struct CapcodeScroll {
    int panel_height = 0;
    int max = 0;
    int small_change = 0;
    int large_change = 0;
};
CapcodeScroll capcode_scroll(int visible_rows, int row_pitch, int frame_height, int visible_height);

}  // namespace rt593
