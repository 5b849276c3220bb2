// What loading a table means for every tool: the window's fill does not only show a table,
// it writes back what its controls can not show otherwise (an alert volume past its list,
// a contrast below the slider, the "En" bits of capcodes past the active count, the time
// of the out-of-range entry shown). Tools without a window settle a table they load the
// same way, so that one file edited in the window and by a tool comes out the same.
#pragma once

#include "table/pager_table.h"

namespace rt593 {

void settle_loaded_table(PagerTable& t);

}  // namespace rt593
