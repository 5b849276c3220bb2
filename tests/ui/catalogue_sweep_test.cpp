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
#include "support/sweep_tables.h"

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
