// Every check box and every list entry of the control catalogue, changed once in the real
// window (mouse clicks on offscreen widgets) and once through `rt593-cli set` on the same
// table: both must end with the same table. A control the window holds back (hidden by a
// rule the command line keeps too, or disabled) must refuse on both sides: the click does
// nothing and `set` says why.
#include "files/table_file.h"
#include "settings/capcodes.h"
#include "settings/catalogue.h"
#include "support/run_program.h"
#include "table/factory.h"
#include "table/memory_map.h"
#include "ui_test_support.h"
#include "support/param_name.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace rt593::test {
namespace {

namespace fs = std::filesystem;

const fs::path cli = fs::path(RT593_BIN_DIR) / "rt593-cli";

// A table that opens up what the factory table holds back: the prompt control at
// "Backward", an out-of-range alert, the reminder tone, the mail alert column with mail
// drop capcodes, the lamp and direct-show boxes, and a Long first pair.
PagerTable opened_up()
{
    PagerTable t = build_factory_table();
    CapcodeState st;
    read_CapLen(t, st);
    read_dftaddr(t, st);
    switch_pair_length(t, st, 0, true);
    set_field(t, mem::prompt_control, 1);
    set_field(t, mem::out_of_range_off, 0);
    t[mem::out_of_range_time] = 86;
    set_field(t, mem::reminder_select_tone, 0);
    set_field(t, mem::mail_alert, 1);
    for (int s = 2; s < capcode_slots; ++s)
        set_field(t, mem::capcode_mail_drop.of(s), 1);
    set_field(t, mem::push_key_lamp_on_enable, 0);
    set_field(t, mem::paging_display, 1);
    return t;
}

// One that closes other things: "User's Capcode Music Type" and "Set Alert Type" gone from
// the menu, "Always Vibrate" ticked, eight capcodes in use.
PagerTable closed_down()
{
    PagerTable t = build_factory_table();
    set_field(t, mem::user_capcode_music_type, 1);
    set_field(t, mem::alert_type_in_menu, 0);
    set_field(t, mem::always_vibrate, 0);
    set_field(t, mem::active_capcodes, 7);
    return t;
}

struct Base {
    const char* name;
    PagerTable (*table)();
};

void PrintTo(const Base& b, std::ostream* os) { *os << b.name; }

const Base bases[] = {
    {"factory", build_factory_table},
    {"opened_up", opened_up},
    {"closed_down", closed_down},
};

std::vector<std::uint8_t> bytes_of(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::uint8_t> bytes_of(const PagerTable& t) { return {t.cells().begin(), t.cells().end()}; }

// The first cell in which two images differ, for the failure message.
std::string first_difference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return "cell " + std::to_string(i) + ": window " + std::to_string(a[i]) + ", set " + std::to_string(b[i]);
    return a.size() == b.size() ? "none" : "sizes differ";
}

class CatalogueSweep : public ::testing::TestWithParam<Base> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs::exists(cli)) << "rt593-cli is not built";
        ASSERT_TRUE(window.start());
        window.form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.form.get()));
        recorder.default_answer = true;  // "Auto Cap." is answered Yes, as `set --yes` does
    }

    PagerTable& table() { return window.form->state().table; }
    const PagerTable& table() const { return window.form->state().table; }

    // The window as right after opening `t`: its content filled from the table, with no
    // choice of the default alert type remembered from a case before.
    void open(const PagerTable& t)
    {
        if (auto* tone = window.find<QComboBox>(QStringLiteral("cboTone"))) {
            const QSignalBlocker quiet(tone);
            tone->setCurrentIndex(-1);
        }
        table() = t;
        window.form->init_ctl();
        window.form->read_CapLen();
        pump_events();
    }

    // Clicks as a user would; false when the widget takes no click (hidden or disabled).
    static bool click(QWidget* w, int position)
    {
        if (auto* box = qobject_cast<QCheckBox*>(w))
            return click_box(box);
        if (auto* list = qobject_cast<QComboBox*>(w))
            return choose_entry(list, position);
        return false;
    }

    std::string value_text(const Control& c, int value) const
    {
        if (c.type == ControlType::Check)
            return value == 1 ? "on" : "off";
        return std::string(entries(c, table())[static_cast<std::size_t>(value)]);
    }

    void sweep(const Control& c, const PagerTable& base, int value)
    {
        SCOPED_TRACE(c.name + " = " + value_text(c, value) + " on " + GetParam().name);
        open(base);
        const PagerTable before = table();
        const fs::path file = fs::path(window.dir.path().toStdString()) / "t.tbl";
        ASSERT_TRUE(save_table_file(file, before));
        const std::string text = value_text(c, value);
        const ProgramRun set = run_program(cli, {"set", file.string(), "--yes", c.name + "=" + text});

        QWidget* w = window.find<QWidget>(QString::fromStdString(c.name));
        ASSERT_NE(w, nullptr);
        const auto why = refusal(c, before, Scene::of(before), value);
        if (why) {
            // Held back: `set` refuses with the reason and the window offers no click.
            EXPECT_EQ(set.status, 1);
            EXPECT_NE(set.err.find(*why), std::string::npos) << set.err;
            EXPECT_TRUE(bytes_of(file) == bytes_of(before));
            EXPECT_TRUE(!w->isVisible() || !w->isEnabled()) << "the window shows the control usable";
            click(w, value);
            EXPECT_EQ(table(), before) << "a held back control took the click";
            return;
        }
        if (set.status == 1) {
            // Refused by the change's own rule (the last ticked menu box): the window says
            // so too and keeps the table.
            EXPECT_TRUE(bytes_of(file) == bytes_of(before));
            click(w, value);
            EXPECT_EQ(table(), before) << set.err;
            return;
        }
        EXPECT_EQ(set.status, 0) << set.err;
        // A control hidden by design (or by a rule the command line does not keep) is
        // shown for the click: the comparison is of what its change does.
        const bool was_hidden = w->isHidden();
        if (was_hidden)
            w->setVisible(true);
        if (w->isEnabled()) {
            EXPECT_TRUE(click(w, value));
        }
        if (was_hidden)
            w->setVisible(false);
        const auto window_bytes = bytes_of(table());
        const auto set_bytes = bytes_of(file);
        EXPECT_TRUE(window_bytes == set_bytes) << first_difference(window_bytes, set_bytes);
    }

    TestWindow window;
    MessageRecorder recorder;
};

TEST_P(CatalogueSweep, WindowAndSetMakeTheSameTable)
{
    const PagerTable base = GetParam().table();
    int cases = 0;
    for (const Control& c : catalogue()) {
        if (c.type == ControlType::Companion || !c.change)
            continue;
        open(base);
        const std::optional<int> shown_now = shown(c, table());
        if (c.type == ControlType::Check) {
            sweep(c, base, shown_now.value_or(0) == 1 ? 0 : 1);
            ++cases;
            continue;
        }
        const auto list = entries(c, table());
        for (int p = 0; p < static_cast<int>(list.size()); ++p) {
            if (shown_now && *shown_now == p)
                continue;  // no change to make
            sweep(c, base, p);
            ++cases;
        }
    }
    EXPECT_GT(cases, 400);
}

INSTANTIATE_TEST_SUITE_P(Tables, CatalogueSweep, ::testing::ValuesIn(bases),
                         test::ByName{});

}  // namespace
}  // namespace rt593::test
