// Which capcode pairs are set to Long. A Long pair's second slot copies the first slot's
// source prompt, its enable and its music; the window passes what its pair selectors show,
// tools without a window take the long flags stored in the table.
#pragma once

#include "table/pager_table.h"

#include <array>

namespace rt593 {

inline constexpr int capcode_pair_count = 8;
using LongPairs = std::array<bool, capcode_pair_count>;

// Pair p is Long when the long flag of its first slot is set.
LongPairs long_pairs_in(const PagerTable& t);

// True when slot (0..15) is the first slot of a Long pair.
inline bool first_of_long_pair(const LongPairs& pairs, int slot)
{
    return slot >= 0 && slot < 2 * capcode_pair_count && slot % 2 == 0
           && pairs[static_cast<std::size_t>(slot / 2)];
}

}  // namespace rt593
