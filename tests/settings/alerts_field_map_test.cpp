// The selectors' lists live next to their rules and in the field map the window and the
// CLI lay out; both must say the same.
#include "settings/alerts.h"
#include "settings/alerts_menu.h"
#include "settings/frequency.h"
#include "table/field_map.h"

#include <gtest/gtest.h>

#include <vector>

namespace rt593 {
namespace {

const CodeControl* code_control(std::string_view name)
{
    for (const CodeControl& c : code_controls())
        if (c.name == name)
            return &c;
    return nullptr;
}

void expect_same_list(std::string_view name, std::span<const std::string_view> entries, std::span<const int> data,
                      std::span<const SelectorItem> items)
{
    ASSERT_EQ(entries.size(), items.size()) << name;
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(entries[i], items[i].text) << name << " entry " << i;
        if (!data.empty()) {
            ASSERT_EQ(data.size(), items.size()) << name;
            EXPECT_EQ(data[i], items[i].value) << name << " entry " << i;
        }
    }
}

TEST(FieldMapAgreement, SelectorsWithValues)
{
    struct Case {
        std::string_view name;
        std::span<const SelectorItem> items;
    };
    for (const Case& c : {Case{"cboORA", out_of_range_items}, Case{"cboPersonAlert", personal_alert_items},
                          Case{"cboLamp", lamp_items}, Case{"cboTone", tone_items}}) {
        const CodeControl* control = code_control(c.name);
        ASSERT_NE(control, nullptr) << c.name;
        expect_same_list(c.name, control->entries, control->item_data, c.items);
    }
    const BoundControl* rdc = find_bound("cboRDC", -1);
    ASSERT_NE(rdc, nullptr);
    expect_same_list("cboRDC", rdc->entries, rdc->item_data, reminder_items);
}

TEST(FieldMapAgreement, PlainLists)
{
    struct Case {
        std::string_view name;
        std::vector<std::string_view> entries;
    };
    for (const Case& c : {Case{"cboSLC", {sequential_lockout_items.begin(), sequential_lockout_items.end()}},
                          Case{"cboDft", {band_items.begin(), band_items.end()}},
                          Case{"chkMenu(0..7)", {menu_captions.begin(), menu_captions.end()}}}) {
        const CodeControl* control = code_control(c.name);
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_EQ(std::vector<std::string_view>(control->entries.begin(), control->entries.end()), c.entries) << c.name;
    }
}

}  // namespace
}  // namespace rt593
