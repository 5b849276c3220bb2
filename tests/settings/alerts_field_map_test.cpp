// The selectors' lists live once (table/control_lists.h); the field map the window and
// the CLI lay out must show them with their values.
#include "settings/alerts.h"
#include "settings/alerts_menu.h"
#include "settings/frequency.h"
#include "table/field_map.h"

#include <gtest/gtest.h>

#include <vector>

namespace rt593 {
namespace {

// Returns the address of the entry in code_controls() whose name matches exactly, or null when
// none does; callers turn null into a failed assertion that names the missing control.
const CodeControl* code_control(std::string_view name)
{
    for (const CodeControl& c : code_controls())
        if (c.name == name)
            return &c;
    return nullptr;
}

// An empty data span means the control carries no item values, so only the texts are compared; a
// non-empty span must be exactly as long as the shared list.
void expect_same_list(std::string_view name, std::span<const std::string_view> entries, std::span<const int> data,
                      std::span<const ListEntry> items)
{
    // ASSERT ends the helper on a length mismatch, so the loop below never indexes past the
    // shorter span.
    ASSERT_EQ(entries.size(), items.size()) << name;
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(entries[i], items[i].text) << name << " entry " << i;
        if (!data.empty()) {
            ASSERT_EQ(data.size(), items.size()) << name;
            EXPECT_EQ(data[i], items[i].value) << name << " entry " << i;
        }
    }
}

// Four selectors are looked up among the code controls, while cboRDC is reached through
// find_bound; each must match its shared list in text and in value.
TEST(FieldMapAgreement, SelectorsWithValues)
{
    struct Case {
        std::string_view name;
        std::span<const ListEntry> items;
    };
    for (const Case& c : {Case{"cboORA", lists::out_of_range_alerts}, Case{"cboPersonAlert", lists::personal_alerts},
                          Case{"cboLamp", lists::lamp_times}, Case{"cboTone", lists::alert_types}}) {
        const CodeControl* control = code_control(c.name);
        ASSERT_NE(control, nullptr) << c.name;
        expect_same_list(c.name, control->entries, control->item_data, c.items);
    }
    const BoundControl* rdc = find_bound("cboRDC", -1);
    ASSERT_NE(rdc, nullptr);
    expect_same_list("cboRDC", rdc->entries, rdc->item_data, lists::reminder_durations);
}

// These controls carry texts and no values, so only the texts and their order are compared.
TEST(FieldMapAgreement, PlainLists)
{
    struct Case {
        std::string_view name;
        std::vector<std::string_view> entries;
    };
    // Only the texts of lists::bands are compared here, taken out by texts_of.
    constexpr auto bands = texts_of(lists::bands);
    for (const Case& c : {Case{"cboSLC", {lists::sequential_lockouts.begin(), lists::sequential_lockouts.end()}},
                          Case{"cboDft", {bands.begin(), bands.end()}},
                          Case{"chkMenu(0..7)", {lists::menu_boxes.begin(), lists::menu_boxes.end()}}}) {
        const CodeControl* control = code_control(c.name);
        ASSERT_NE(control, nullptr) << c.name;
        // The control's entries are copied into a vector so that length and order are checked in
        // one comparison.
        EXPECT_EQ(std::vector<std::string_view>(control->entries.begin(), control->entries.end()), c.entries) << c.name;
    }
}

}  // namespace
}  // namespace rt593
