#include "settings/loaded_table.h"

#include "settings/alerts.h"
#include "settings/capcodes.h"
#include "settings/capcodes_layout.h"
#include "settings/catalogue.h"
#include "table/memory_map.h"

namespace rt593 {

void settle_loaded_table(PagerTable& t)
{
    // The controls' own fills, through the functions the window's fill runs.
    for (const Control& c : catalogue()) {
        if (c.settle)
            c.settle(c, t);
    }
    t[mem::contrast] = static_cast<std::uint8_t>(settled_contrast(t));
    // The capcode rows: the pair lengths as read, then the frame of the active capcodes.
    const CapcodeState st = loaded_capcode_state(t);
    (void)ChkCapLen(t, st);
    (void)set_frame(t, st);
}

}  // namespace rt593
