// What loading a table means for every tool: the cells the window's fill writes back.
#include "settings/alerts.h"
#include "settings/capcodes.h"
#include "settings/loaded_table.h"
#include "table/factory.h"
#include "support/param_name.h"
#include "table/memory_map.h"

#include <gtest/gtest.h>

namespace rt593 {
namespace {

struct Settled {
    const char* name;
    int cell;
    std::uint8_t loaded;
    std::uint8_t settled;
};

// The alert volume past its list, the contrast below and above the slider, the time of the
// out-of-range entry shown (its list shows the last entry for a time it does not know).
const Settled settled_cells[] = {
    {"volume_past_the_list", 1901, 9, 4},  {"volume_first_past", 1901, 5, 4},  {"volume_last", 1901, 4, 4},
    {"volume_first", 1901, 0, 0},          {"contrast_zero", 873, 0, 1},       {"contrast_lowest", 873, 1, 1},
    {"contrast_highest", 873, 8, 8},       {"contrast_past", 873, 9, 4},       {"ora_unknown_time", 1493, 100, 255},
    {"ora_86", 1493, 86, 86},              {"ora_172", 1493, 172, 172},        {"ora_255", 1493, 255, 255},
};

class SettleLoaded : public ::testing::TestWithParam<Settled> {};

TEST_P(SettleLoaded, WritesWhatTheWindowShows)
{
    const Settled& c = GetParam();
    PagerTable t = build_factory_table();
    set_field(t, mem::out_of_range_off, 0);
    t[c.cell] = c.loaded;
    settle_loaded_table(t);
    EXPECT_EQ(t[c.cell], c.settled);
}

INSTANTIATE_TEST_SUITE_P(Cells, SettleLoaded, ::testing::ValuesIn(settled_cells),
                         test::ByName{});

TEST(SettleLoadedTable, LeavesTheTimeOfAnOutOfRangeAlertThatIsOff)
{
    PagerTable t = build_factory_table();
    set_field(t, mem::out_of_range_off, 1);
    t[mem::out_of_range_time] = 100;
    settle_loaded_table(t);
    EXPECT_EQ(t[mem::out_of_range_time], 100);
}

TEST(SettleLoadedTable, ClearsTheEnBitsPastTheActiveCount)
{
    // The active count at both ends and inside: every capcode past it loses its "En".
    for (int active : {1, 2, 15, 16}) {
        PagerTable t = build_factory_table();
        set_field(t, mem::active_capcodes, static_cast<std::uint8_t>(active - 1));
        for (int s = 0; s < capcode_slots; ++s)
            set_capcode_enabled(t, s, true);
        settle_loaded_table(t);
        for (int s = 0; s < capcode_slots; ++s)
            EXPECT_EQ(capcode_enabled(t, s), s < active) << "active " << active << ", capcode " << s + 1;
    }
}

TEST(SettleLoadedTable, FactoryTableIsSettledAlready)
{
    const PagerTable factory = build_factory_table();
    PagerTable t = factory;
    settle_loaded_table(t);
    EXPECT_EQ(t.cells(), factory.cells());
}

TEST(SettleLoadedTable, SettlingTwiceChangesNothing)
{
    PagerTable t = build_factory_table();
    t[mem::alert_volume] = 9;
    t[mem::contrast] = 0;
    set_capcode_enabled(t, 15, true);
    set_field(t, mem::active_capcodes, 3);
    settle_loaded_table(t);
    PagerTable again = t;
    settle_loaded_table(again);
    EXPECT_EQ(again.cells(), t.cells());
}

}  // namespace
}  // namespace rt593
