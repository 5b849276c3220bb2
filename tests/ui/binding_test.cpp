// The bound controls on real widgets: built from the field map, filled from the table,
// written back by their handlers with the dependency rules; the capcode rows and the
// frequency frame with their entry checks.
#include "ui/binding.h"

#include "ui/capcode_page.h"

#include "settings/capcodes.h"
#include "settings/catalogue.h"
#include "settings/frequency.h"
#include "settings/loaded_table.h"
#include "table/factory.h"
#include "table/field_map.h"
#include "table/memory_map.h"
#include "ui/controls.h"
#include "ui_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace rt593 {
namespace {

using test::MessageRecorder;
using test::pump_events;

// A window with the five pages, the hidden group and a background, as the main window
// gives them to the binding, started the way start-up does it.
struct Host {
    // Top-level widget. Every other widget here is its child, so Qt deletes them with it.
    QWidget window;
    // The pages sit on this background, and enter() moves the focus here to make a box lose it.
    QWidget* back = nullptr;
    // Only page 0 starts visible; reveal() switches among the five.
    std::array<QWidget*, 5> pages{};
    // Area beside the pages that holds the controls the field map places outside them.
    QWidget* outside = nullptr;
    // State the binding reads and writes; its table starts as the factory one.
    AppState st;
    // Created only after st and the host parts exist, because it is built from both.
    std::unique_ptr<Binding> b;

    // With a table, start-up first runs on the factory table. The given table is then copied in,
    // its band recognised and the controls refilled.
    explicit Host(const PagerTable* table = nullptr)
    {
        test::app();
        window.resize(1100, 600);
        back = new QWidget(&window);
        back->setObjectName(QStringLiteral("picTabBack"));
        back->setGeometry(0, 0, 732, 583);
        for (int i = 0; i < 5; ++i) {
            pages[static_cast<std::size_t>(i)] = new QWidget(back);
            pages[static_cast<std::size_t>(i)]->setGeometry(19, 21, 692, 530);
            pages[static_cast<std::size_t>(i)]->setVisible(i == 0);
        }
        outside = new QWidget(&window);
        outside->setGeometry(768, 0, 720, 600);
        st.table = build_factory_table();
        BindingHost host;
        host.pages = pages;
        host.outside = outside;
        host.background = back;
        b = std::make_unique<Binding>(host, st);
        b->build();
        // Start-up: the band list selects its first entry, whose handler refills everything.
        combo("cboDft")->setCurrentIndex(0);
        if (table) {
            st.table = *table;
            b->recognise_band();
            b->init_ctl();
        }
        // Runs on both paths, so the capcode length lists and the final fill follow whatever table
        // st now holds.
        b->read_CapLen();
        b->init_ctl();
    }

    // Looks first in the binding's own registry, then among the window's descendants by object
    // name. A miss is recorded as a non-fatal failure and null is returned.
    QWidget* w(const QString& name) const
    {
        QWidget* c = b->control(name);
        if (!c)
            c = window.findChild<QWidget*>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    QCheckBox* chk(int i) const { return qobject_cast<QCheckBox*>(w(ui::indexed_name("chkCtl", i))); }
    QComboBox* cbo(int i) const { return qobject_cast<QComboBox*>(w(ui::indexed_name("cboCtl", i))); }
    QComboBox* combo(const char* name) const { return qobject_cast<QComboBox*>(w(QString::fromLatin1(name))); }
    QLineEdit* addr(int s) const { return qobject_cast<QLineEdit*>(w(ui::indexed_name("txtAddr", s))); }
    QLineEdit* freq() const { return qobject_cast<QLineEdit*>(w(QStringLiteral("txtFreq"))); }
    // Uses isHidden, not isVisible, so a control on a page other than the current one still counts
    // as shown once its rule has shown it.
    bool shown(const QString& name) const { return !w(name)->isHidden(); }
    int runs(const QString& name) const { return b->handler_runs(name); }
    PagerTable& t() { return st.table; }

    void show_window()
    {
        window.show();
        window.activateWindow();
        // The focus-based checks below need an active window. A failed ASSERT here leaves only
        // this helper, not the calling test.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Shows the window and the page that holds `w`, as a user turning to that tab.
    void reveal(QWidget* w)
    {
        if (!window.isVisible())
            show_window();
        // Only the page that holds w is made visible. A widget outside every page leaves the pages
        // as they are.
        for (QWidget* page : pages) {
            if (page->isAncestorOf(w)) {
                for (QWidget* other : pages)
                    other->setVisible(other == page);
                break;
            }
        }
        pump_events();
    }
    // A user's click and choice; false (nothing sent) when the control cannot be reached.
    bool click(QCheckBox* box)
    {
        reveal(box);
        return test::click_box(box);
    }
    bool pick(QComboBox* list, int position)
    {
        reveal(list);
        return test::choose_entry(list, position);
    }
    // Brings the box to `checked` with a click, or the list to `position` (or `text`) with
    // the keyboard; a control the user cannot reach is a failure.
    void tick(QCheckBox* box, bool checked)
    {
        reveal(box);
        // Clicks only when the state differs, so a box already at `checked` runs no handler.
        if (box->isChecked() != checked) {
            EXPECT_TRUE(test::click_box(box)) << box->objectName().toStdString() << " cannot be clicked";
        }
        EXPECT_EQ(box->isChecked(), checked) << box->objectName().toStdString();
    }
    void choose(QComboBox* list, int position)
    {
        EXPECT_TRUE(pick(list, position)) << list->objectName().toStdString() << " cannot be chosen from";
    }
    void choose(QComboBox* list, const QString& text)
    {
        // A text not in the list gives -1, which fails the check and is still passed on to the
        // choice.
        const int at = list->findText(text);
        EXPECT_GE(at, 0) << text.toStdString();
        choose(list, at);
    }
    // Types `text` into a box and moves the focus away, as a user leaving the box does.
    void enter(QLineEdit* box, const QString& text)
    {
        box->setFocus(Qt::MouseFocusReason);
        pump_events();
        box->selectAll();
        // keyClicks with an empty string types nothing, so Delete is what removes the selected old
        // text.
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
        // Taking the focus away is what makes the box's leave check run.
        back->setFocus(Qt::MouseFocusReason);
        pump_events();
    }
};

// Thin wrapper used for trace messages and lookups below.
std::string name_of(const BoundControl& c) { return control_name(c); }

// ---------------------------------------------------------------------------------------
// Built from the field map

TEST(BindingBuild, EveryBoundControlCarriesItsNameTagCaptionAndList)
{
    Host h;
    // An empty list would let the loop below pass with nothing checked.
    ASSERT_FALSE(bound_controls().empty());
    for (const BoundControl& c : bound_controls()) {
        SCOPED_TRACE(name_of(c));
        QWidget* w = h.b->control(QString::fromStdString(name_of(c)));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(ui::tag_of(w), QString::fromStdString(field_tag(c)));
        if (auto* box = qobject_cast<QCheckBox*>(w)) {
            if (c.array != "chkSource") {  // their captions follow the visible capcode numbers
                EXPECT_EQ(box->text(), ui::qs(c.caption));
            }
        } else {
            auto* combo = qobject_cast<QComboBox*>(w);
            ASSERT_NE(combo, nullptr);
            // The prompt control's entries follow the table; the others are the field map's.
            const Control* listed = find_control(name_of(c));
            ASSERT_NE(listed, nullptr);
            const std::vector<std::string_view> expected = entries(*listed, h.t());
            ASSERT_EQ(combo->count(), static_cast<int>(expected.size()));
            for (int i = 0; i < combo->count(); ++i)
                EXPECT_EQ(combo->itemText(i), ui::qs(expected[static_cast<std::size_t>(i)]));
            // cboCtl(2) drops one field-map entry when bit 3 of cell 1430 is 0. The prompt-control
            // tests below show that the dropped entry is Forward.
            if (c.array == "cboCtl" && c.index == 2) {
                EXPECT_EQ(expected.size(), c.entries.size() - (get_field(h.t(), 1430, 3, 1) == 0 ? 1 : 0));
            } else {
                EXPECT_EQ(expected.size(), c.entries.size());
            }
            // Item data is compared only for as many entries as the field map lists.
            for (std::size_t i = 0; i < c.item_data.size(); ++i)
                EXPECT_EQ(combo->itemData(static_cast<int>(i)).toInt(), c.item_data[i]);
        }
        if (!c.tooltip.empty()) {
            EXPECT_EQ(w->toolTip(), ui::qs(c.tooltip));
        }
        // A control counts as outside exactly when it descends from the outside area.
        const bool outside = h.outside->isAncestorOf(w);
        EXPECT_EQ(outside, c.place == Place::Outside);
        // Controls that a rule may show are skipped, since the start-up fill may already have
        // shown them.
        if (c.hidden_at_start && !c.shown_by_rule) {
            EXPECT_TRUE(w->isHidden());
        }
    }
}

TEST(BindingBuild, FramesOfEachPageHoldTheirControls)
{
    Host h;
    // Caption and page index. The && in a group title is Qt's escape for one literal ampersand.
    const std::pair<const char*, int> frames[] = {
        {"Frequency", 0}, {"Capcode Address", 0}, {"Auto Increase 1 After Write and Read Password", 0},
        {"Alerts", 1},    {"Menu Of Pager", 1},    {"Manual Write", 1}, {"Status", 1},
        {"Prompts", 3},   {"Source Prompts", 3},   {"Music && Tone", 4},
    };
    for (const auto& [caption, page] : frames) {
        auto* f = qobject_cast<QGroupBox*>(h.b->frame(QString::fromLatin1(caption)));
        ASSERT_NE(f, nullptr) << caption;
        EXPECT_EQ(f->title(), QString::fromLatin1(caption));
        EXPECT_TRUE(h.pages[static_cast<std::size_t>(page)]->isAncestorOf(f)) << caption;
    }
    const std::pair<const char*, const char*> in_frame[] = {
        {"chkCtl(37)", "Status"},     {"cboCtl(1)", "Status"},         {"chkCtl(6)", "Alerts"},
        {"cboRDC", "Alerts"},         {"chkCtl(33)", "Menu Of Pager"}, {"chkCtl(9)", "Manual Write"},
        {"cbologo", "Prompts"},       {"cboCtl(2)", "Source Prompts"}, {"chkSource(33)", "Source Prompts"},
        {"chkCtl(35)", "Music && Tone"}, {"chkCtl(87)", "Music && Tone"}, {"chkCtl(10)", "Capcode Address"},
        {"cboDft", "Frequency"},      {"txtFreq", "Frequency"},       {"optAuto1", "Auto Increase 1 After Write and Read Password"},
    };
    for (const auto& [control, frame] : in_frame) {
        EXPECT_TRUE(h.b->frame(QString::fromLatin1(frame))->isAncestorOf(h.w(QString::fromLatin1(control)))) << control;
    }
    // cboCtl(3) is checked by page and tooltip only.
    EXPECT_TRUE(h.pages[1]->isAncestorOf(h.cbo(3)));
    EXPECT_EQ(h.cbo(3)->toolTip(), QStringLiteral("Music type of pager."));
}

TEST(BindingBuild, ControlsOfAFrameDoNotOverlapAndStayInside)
{
    Host h;
    for (QWidget* f : h.b->controls()) {
        // Only the group boxes among the registered controls are checked.
        if (!qobject_cast<QGroupBox*>(f))
            continue;
        QList<QWidget*> kids;
        for (QObject* o : f->children()) {
            auto* k = qobject_cast<QWidget*>(o);
            // Hidden children and the one named Picture7 are left out of both the containment and
            // the overlap checks.
            if (k && !k->isHidden() && k->objectName() != QLatin1String("Picture7"))
                kids << k;
        }
        for (int i = 0; i < kids.size(); ++i) {
            // geometry() is in the frame's coordinates, so it is compared with rect(), which
            // starts at 0,0.
            EXPECT_TRUE(f->rect().contains(kids[i]->geometry())) << kids[i]->objectName().toStdString();
            for (int j = i + 1; j < kids.size(); ++j) {
                EXPECT_FALSE(kids[i]->geometry().intersects(kids[j]->geometry()))
                    << kids[i]->objectName().toStdString() << " / " << kids[j]->objectName().toStdString();
            }
        }
    }
}

// ---------------------------------------------------------------------------------------
// Fill and write-back of the kinds

TEST(BindingKinds, ChkAndChkNFollowTheirBits)
{
    Host h;
    // "Pri" of capcode 1 is chkN over 0x34 bit 0: a field of 1 shows unchecked.
    EXPECT_EQ(get_field(h.t(), 0x34, 0, 1), 1);
    EXPECT_FALSE(h.chk(50)->isChecked());
    h.tick(h.chk(50), true);
    EXPECT_EQ(get_field(h.t(), 0x34, 0, 1), 0);

    // Capcode 9's "En" writes 0x72 bit 0, capcode 8's writes 0x73 bit 7.
    h.tick(h.chk(18), true);
    EXPECT_EQ(get_field(h.t(), 0x72, 0, 1), 1);
    h.tick(h.chk(17), true);
    EXPECT_EQ(get_field(h.t(), 0x73, 7, 1), 1);

    // The source prompts' "Manual Write" box is bit 5 of 1837; the factory table hides it
    // (prompt control "Disable"), where a click cannot reach it.
    EXPECT_FALSE(h.click(h.chk(46)));
    // Field 50, bits 4-5, at 1 selects Backward (see the prompt-control tests), and Backward shows
    // the box.
    PagerTable backward = build_factory_table();
    set_field(backward, 50, 4, 1, 2);
    Host b(&backward);
    const std::uint8_t before = b.t()[1837];
    b.tick(b.chk(46), !b.chk(46)->isChecked());
    // XOR of the cell before and after leaves only the changed bits, so bit 5 (32) alone must
    // differ.
    EXPECT_EQ(b.t()[1837] ^ before, 1 << 5);
}

TEST(BindingKinds, HistoryOffIsChkNOverTheWholeByte)
{
    PagerTable table = build_factory_table();
    // Byte 0 shows the box checked; the 7 written below shows it unchecked.
    table[860] = 0;
    Host h(&table);
    EXPECT_TRUE(h.chk(29)->isChecked());
    h.t()[860] = 7;
    h.b->init_ctl();
    EXPECT_FALSE(h.chk(29)->isChecked());
    // The box stays hidden: no click reaches it and the table keeps its byte.
    EXPECT_TRUE(h.chk(29)->isHidden());
    EXPECT_FALSE(h.click(h.chk(29)));
    EXPECT_EQ(h.t()[860], 7);

    // What its change writes when the program sets it: the whole byte, 0 when ticked.
    SilentPrompt quiet;
    // TableControls applies a change straight to the table without widgets. SilentPrompt is given
    // where a change might ask the user something.
    TableControls controls(h.t(), quiet);
    controls.change("chkCtl(29)", 1);
    EXPECT_EQ(h.t()[860], 0);
    controls.change("chkCtl(29)", 0);
    // Unticked writes 1, not the 7 that was there before.
    EXPECT_EQ(h.t()[860], 1);
}

TEST(BindingKinds, AlertVolumeByteIsClampedToTheList)
{
    PagerTable table = build_factory_table();
    // 9 lies past the list. The fill shows "5" and writes 4 back into the cell.
    table[1901] = 9;
    Host h(&table);
    EXPECT_EQ(h.cbo(4)->currentText(), QStringLiteral("5"));
    EXPECT_EQ(h.t()[1901], 4);
    EXPECT_TRUE(h.cbo(4)->isHidden());
    EXPECT_TRUE(h.w(QStringLiteral("Label6(3)"))->isHidden());
    // pick returns false because the list is hidden. The cell must still hold the 4 the fill
    // wrote.
    EXPECT_FALSE(h.pick(h.cbo(4), 0)) << "a hidden list takes no choice";
    EXPECT_EQ(h.t()[1901], 4);
}

TEST(BindingKinds, FillSettlesTheTableAsEveryToolDoes)
{
    // Cells the fill writes back: the alert volume past its list, the time of the
    // out-of-range entry shown, the "En" of a capcode past the active count.
    PagerTable table = build_factory_table();
    table[1901] = 9;
    set_field(table, mem::out_of_range_off, 0);
    table[1493] = 100;
    set_field(table, mem::active_capcodes, 1);
    set_capcode_enabled(table, 5, true);
    // settle_loaded_table on a copy gives the cells the fill is expected to write. They are
    // compared cell by cell, then as a whole.
    PagerTable settled = table;
    settle_loaded_table(settled);
    Host h(&table);
    for (int cell : {1901, 1493, 114, 115, 146, 147})
        EXPECT_EQ(h.t()[cell], settled[cell]) << cell;
    EXPECT_EQ(h.t().cells(), settled.cells());
}

TEST(BindingKinds, SourcePromptSwitchEnablesItsBox)
{
    PagerTable table = build_factory_table();
    // Bytes 0x556 and 0x557 are the switches of source prompts 35 and 36. At 0 the box is unticked
    // and its text disabled; at 1 the box is ticked and its text enabled.
    table[0x554 + 2] = 0;
    table[0x554 + 3] = 1;
    // With the prompt control at "Disable" (the factory's) every source box stays disabled.
    set_field(table, 50, 4, 1, 2);
    Host h(&table);
    EXPECT_FALSE(qobject_cast<QCheckBox*>(h.w(QStringLiteral("chkSource(35)")))->isChecked());
    EXPECT_FALSE(h.w(QStringLiteral("txtPrompt(35)"))->isEnabled());
    EXPECT_TRUE(qobject_cast<QCheckBox*>(h.w(QStringLiteral("chkSource(36)")))->isChecked());
    EXPECT_TRUE(h.w(QStringLiteral("txtPrompt(36)"))->isEnabled());
}

TEST(BindingKinds, TwinReadTimeOutCombosMeetAtTheNextFill)
{
    Host h;
    const int old = h.cbo(24)->currentIndex();
    // cboCtl(1) and cboCtl(24) both show bits 0-1 of cell 57. A choice in one writes the field but
    // leaves the other as it was until init_ctl. (old+1)%4 always picks another of the four
    // positions; for example, 3 becomes 0.
    h.choose(h.cbo(1), (old + 1) % 4);
    EXPECT_EQ(get_field(h.t(), 57, 0, 2), (old + 1) % 4);
    EXPECT_EQ(h.cbo(24)->currentIndex(), old);
    h.b->init_ctl();
    EXPECT_EQ(h.cbo(24)->currentIndex(), (old + 1) % 4);
}

TEST(BindingKinds, ComboLeftWithoutSelectionStoresNothing)
{
    // The field write is not masked: storing "no selection" would set the neighbouring bits.
    Host h;
    // No input leaves a list without a selection; the program may, and the table stays.
    const PagerTable before = h.t();
    // Setting index -1 from code fires the change signal; the table must still equal its copy
    // afterwards.
    h.cbo(1)->setCurrentIndex(-1);
    h.cbo(9)->setCurrentIndex(-1);
    EXPECT_EQ(h.t(), before);
}

TEST(BindingKinds, CapcodeTypeTakesTwoBytes)
{
    Host h;
    h.choose(h.cbo(9), 2);  // capcode 3: "Group"
    // Capcode 3's type sits in bit 2 of both 0x38 and 0x384. Group clears both bits, and Mail drop
    // sets both.
    EXPECT_EQ(get_field(h.t(), 0x38, 2, 1), 0);
    EXPECT_EQ(get_field(h.t(), 0x384, 2, 1), 0);
    h.choose(h.cbo(9), 1);  // "Mail drop"
    EXPECT_EQ(get_field(h.t(), 0x38, 2, 1), 1);
    EXPECT_EQ(get_field(h.t(), 0x384, 2, 1), 1);
    // Eight capcodes further on, the low byte steps one down and the high byte one up.
    h.choose(h.cbo(17), 2);  // capcode 11 lies in 0x37 / 0x385
    EXPECT_EQ(get_field(h.t(), 0x37, 2, 1), 0);
    EXPECT_EQ(get_field(h.t(), 0x385, 2, 1), 0);

    // Bit 5 of the same pair belongs to the capcode shown by cboCtl(12). With bit 5 clear in 0x384
    // and set in 0x38, the fill shows Group.
    set_field(h.t(), 0x384, 5, 0, 1);
    set_field(h.t(), 0x38, 5, 1, 1);
    h.b->init_ctl();
    EXPECT_EQ(h.cbo(12)->currentText(), QStringLiteral("Group"));
}

// ---------------------------------------------------------------------------------------
// Dependency rules

TEST(BindingRules, PushKeyLampShowsTheRdKeyBoxesAndWritesCell944)
{
    Host h;
    // Ticking writes the whole of cell 944, 16 when ticked and 32 when unticked, and shows or
    // hides chkCtl(36) and chkCtl(38).
    h.tick(h.chk(37), true);
    EXPECT_TRUE(h.shown(QStringLiteral("chkCtl(36)")));
    EXPECT_TRUE(h.shown(QStringLiteral("chkCtl(38)")));
    EXPECT_EQ(h.t()[944], 16);
    h.tick(h.chk(37), false);
    EXPECT_FALSE(h.shown(QStringLiteral("chkCtl(36)")));
    EXPECT_FALSE(h.shown(QStringLiteral("chkCtl(38)")));
    EXPECT_EQ(h.t()[944], 32);
}

TEST(BindingRules, PagingDisplayShowsTheDirectShowBoxes)
{
    Host h;
    // Position 1 of cboCtl(0) shows both boxes. Position 0 hides them and leaves bit 4 of cell 59
    // clear.
    h.choose(h.cbo(0), 1);
    EXPECT_TRUE(h.shown(QStringLiteral("chkCtl(8)")));
    EXPECT_TRUE(h.shown(QStringLiteral("chkCtl(26)")));
    h.choose(h.cbo(0), 0);
    EXPECT_FALSE(h.shown(QStringLiteral("chkCtl(8)")));
    EXPECT_FALSE(h.shown(QStringLiteral("chkCtl(26)")));
    EXPECT_EQ(get_field(h.t(), 59, 4, 1), 0);
}

TEST(BindingRules, TimeAutoUpdateWritesCell71)
{
    Host h;
    // Writes the whole of cell 71: 64 when ticked, 0 when unticked.
    h.tick(h.chk(0), true);
    EXPECT_EQ(h.t()[71], 64);
    h.tick(h.chk(0), false);
    EXPECT_EQ(h.t()[71], 0);
}

TEST(BindingRules, PromptControlListWithoutForward)
{
    PagerTable table = build_factory_table();
    // Bit 3 of 1430 at 0 removes Forward from cboCtl(2) and ticks chkCtl(43). Field 50, bits 4-5,
    // at 1 selects Backward.
    set_field(table, 1430, 3, 0, 1);
    set_field(table, 50, 4, 1, 2);
    Host h(&table);
    QComboBox* c = h.cbo(2);
    ASSERT_EQ(c->count(), 3);
    EXPECT_EQ(c->itemText(0), QStringLiteral("Backward"));
    EXPECT_EQ(c->itemText(2), QStringLiteral("Disable"));
    EXPECT_EQ(c->currentText(), QStringLiteral("Backward"));
    EXPECT_TRUE(h.chk(43)->isChecked());

    // Mode 0 is Forward, which this list lacks, so nothing is selected.
    set_field(h.t(), 50, 4, 0, 2);
    h.b->init_ctl();
    EXPECT_EQ(c->currentIndex(), -1);
}

TEST(BindingRules, MultipleSourcePromptMovesForwardToBackward)
{
    PagerTable table = build_factory_table();
    set_field(table, 1430, 3, 1, 1);
    set_field(table, 50, 4, 0, 2);
    Host h(&table);
    ASSERT_EQ(h.cbo(2)->count(), 4);
    EXPECT_EQ(h.cbo(2)->currentText(), QStringLiteral("Forward"));
    // Ticking chkCtl(43) clears bit 3 of 1430, so Forward leaves the list and the mode moves from
    // 0 to 1. The list's handler runs once for that move.
    const int cbo_runs = h.runs(QStringLiteral("cboCtl(2)"));
    h.tick(h.chk(43), true);
    EXPECT_EQ(get_field(h.t(), 1430, 3, 1), 0);
    EXPECT_EQ(get_field(h.t(), 50, 4, 2), 1);
    ASSERT_EQ(h.cbo(2)->count(), 3);
    EXPECT_EQ(h.cbo(2)->currentText(), QStringLiteral("Backward"));
    EXPECT_EQ(h.runs(QStringLiteral("cboCtl(2)")), cbo_runs + 1);

    // Unticking brings Forward back into the list but keeps Backward selected and stored.
    h.tick(h.chk(43), false);
    ASSERT_EQ(h.cbo(2)->count(), 4);
    EXPECT_EQ(h.cbo(2)->currentText(), QStringLiteral("Backward"));
    EXPECT_EQ(get_field(h.t(), 50, 4, 2), 1);
}

TEST(BindingRules, CancellingAutoCapRestoresTheListAndTheField)
{
    Host h;
    MessageRecorder rec;
    // false answers No to the confirmation question.
    rec.default_answer = false;
    const int old_mode = get_field(h.t(), 50, 4, 2);
    const QString old_text = h.cbo(2)->currentText();
    const PagerTable before = h.t();
    h.choose(h.cbo(2), QStringLiteral("Auto Cap."));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_TRUE(rec.boxes[0].question);
    EXPECT_EQ(rec.boxes[0].text,
              QStringLiteral("The setting will load capcodes as prompts ! \nAre you sure load capcodes ?"));
    // Refusing restores the stored mode and the shown entry, and no cell of the table changes.
    EXPECT_EQ(get_field(h.t(), 50, 4, 2), old_mode);
    EXPECT_EQ(h.cbo(2)->currentText(), old_text);
    EXPECT_EQ(h.t(), before);
}

TEST(BindingRules, AcceptingAutoCapStoresCapcodePrompts)
{
    Host h;
    MessageRecorder rec;
    rec.default_answer = true;
    h.choose(h.cbo(2), QStringLiteral("Auto Cap."));
    EXPECT_EQ(get_field(h.t(), 50, 4, 2), 2);
    // Capcode 1's source prompt record now holds "<1234567>".
    EXPECT_NE(h.t().text_at(0x400 + 2, 20).find("<1234567>"), std::string::npos);
    // With mode 2 (Auto Cap.) the source Manual Write box is shown, as it is for Backward.
    EXPECT_TRUE(h.shown(QStringLiteral("chkCtl(46)")));
}

TEST(BindingRules, DisableHidesTheSourceManualWriteBox)
{
    Host h;
    h.choose(h.cbo(2), QStringLiteral("Backward"));
    EXPECT_TRUE(h.shown(QStringLiteral("chkCtl(46)")));
    h.tick(h.chk(46), true);
    // chkCtl(46) is inverted: ticked stores 0 in bit 5 of 1837. Disable unticks the box, writes 1
    // there and stores mode 3.
    EXPECT_EQ(get_field(h.t(), 1837, 5, 1), 0);
    h.choose(h.cbo(2), QStringLiteral("Disable"));
    EXPECT_FALSE(h.chk(46)->isChecked());
    EXPECT_FALSE(h.shown(QStringLiteral("chkCtl(46)")));
    EXPECT_EQ(get_field(h.t(), 1837, 5, 1), 1);
    EXPECT_EQ(get_field(h.t(), 50, 4, 2), 3);
}

TEST(BindingRules, UsersCapcodeMusicTypeWritesItsBitsAndTiesAlwaysVibrate)
{
    Host h;
    // Records the message boxes raised while it lives, so the counts below are this test's own.
    MessageRecorder rec;
    h.tick(h.chk(35), true);
    // Ticking clears six bits across cells 51, 50, 1813 and 1837, writes 36 into cell 49, and
    // shows chkCtl(45) and chkCtl(47).
    EXPECT_EQ(get_field(h.t(), 51, 5, 1), 0);
    EXPECT_EQ(get_field(h.t(), 50, 7, 1), 0);
    EXPECT_EQ(get_field(h.t(), 1813, 1, 1), 0);
    EXPECT_EQ(get_field(h.t(), 1813, 3, 1), 0);
    EXPECT_EQ(get_field(h.t(), 1813, 4, 1), 0);
    EXPECT_EQ(get_field(h.t(), 1837, 7, 1), 0);
    EXPECT_EQ(h.t()[49], 36);
    EXPECT_TRUE(h.shown(QStringLiteral("chkCtl(45)")));
    EXPECT_TRUE(h.shown(QStringLiteral("chkCtl(47)")));

    h.tick(h.chk(45), true);
    h.tick(h.chk(47), true);
    EXPECT_EQ(get_field(h.t(), 1429, 1, 1), 1);
    // Counts are taken after the ticks, so each +1 below is the unticking that the rule gives each
    // box.
    const int runs45 = h.runs(QStringLiteral("chkCtl(45)"));
    const int runs47 = h.runs(QStringLiteral("chkCtl(47)"));
    rec.clear();
    h.tick(h.chk(35), false);
    EXPECT_FALSE(h.chk(45)->isChecked());
    EXPECT_FALSE(h.chk(47)->isChecked());
    EXPECT_EQ(h.runs(QStringLiteral("chkCtl(45)")), runs45 + 1);
    EXPECT_EQ(h.runs(QStringLiteral("chkCtl(47)")), runs47 + 1);
    EXPECT_EQ(get_field(h.t(), 1429, 1, 1), 0);
    EXPECT_EQ(get_field(h.t(), 1837, 4, 1), 1);
    EXPECT_FALSE(h.shown(QStringLiteral("chkCtl(45)")));
    EXPECT_FALSE(h.shown(QStringLiteral("chkCtl(47)")));
    // "Set Alert Type Off" was ticked by "Always Vibrate", so the default tone list comes
    // back first; then unticking "Always Vibrate" says so.
    ASSERT_EQ(rec.boxes.size(), 2u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Default Tones Selection will be Enable"));
    EXPECT_EQ(rec.boxes[1].text, QStringLiteral("Set Alert Type Feature Will Be Enable!"));
}

TEST(BindingRules, TickingUsersCapcodeMusicTypeHidesTheShownDefaultToneList)
{
    Host h;
    MessageRecorder rec;
    h.tick(h.chk(35), false);
    // chkMenu(6) is ticked first so that cboTone is shown and the tick of chkCtl(35) has something
    // to hide.
    h.tick(qobject_cast<QCheckBox*>(h.w(QStringLiteral("chkMenu(6)"))), true);
    ASSERT_TRUE(h.shown(QStringLiteral("cboTone")));
    rec.clear();
    h.tick(h.chk(35), true);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Default Tones Selection will be Disable"));
    EXPECT_FALSE(h.shown(QStringLiteral("cboTone")));
    EXPECT_EQ(h.t()[49], 36);
}

TEST(BindingRules, FilterToMaildropSetsCapcode2Personal)
{
    Host h;
    MessageRecorder rec;
    // Position 1 of cboCtl(8) is Mail drop for capcode 2, bit 1 of 0x38.
    h.choose(h.cbo(8), 1);
    ASSERT_EQ(get_field(h.t(), 0x38, 1, 1), 1);
    const int runs8 = h.runs(QStringLiteral("cboCtl(8)"));
    // chkCtl(68) forces Personal: it clears bit 1 of 0x38, sets bit 1 of 0x384, hides the list and
    // runs the list's handler once.
    h.tick(h.chk(68), true);
    EXPECT_EQ(h.cbo(8)->currentIndex(), 0);
    EXPECT_EQ(h.runs(QStringLiteral("cboCtl(8)")), runs8 + 1);
    EXPECT_EQ(get_field(h.t(), 0x38, 1, 1), 0);
    EXPECT_EQ(get_field(h.t(), 0x384, 1, 1), 1);
    EXPECT_FALSE(h.shown(QStringLiteral("cboCtl(8)")));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Capcode 2 Message Type will be set to Personal!"));

    // Already "Personal": the handler still runs, once.
    h.tick(h.chk(68), false);
    EXPECT_TRUE(h.shown(QStringLiteral("cboCtl(8)")));
    h.tick(h.chk(68), true);
    EXPECT_EQ(h.runs(QStringLiteral("cboCtl(8)")), runs8 + 2);
}

// ---------------------------------------------------------------------------------------
// Each handler once per change; none while the controls are filled

TEST(BindingHandlers, RunOncePerChangeAndStoreNothingWhileFilling)
{
    Host h;
    h.show_window();
    const int before = h.runs(QStringLiteral("chkCtl(40)"));
    // A real mouse click rather than tick(), so exactly one user change is counted.
    QTest::mouseClick(h.chk(40), Qt::LeftButton);
    EXPECT_EQ(h.runs(QStringLiteral("chkCtl(40)")), before + 1);

    const int cbo_before = h.runs(QStringLiteral("cboCtl(6)"));
    // 1 - index toggles between positions 0 and 1.
    h.choose(h.cbo(6), 1 - h.cbo(6)->currentIndex());
    EXPECT_EQ(h.runs(QStringLiteral("cboCtl(6)")), cbo_before + 1);

    // A fill that changes a box runs its handler with the flag set: the table stays.
    set_field(h.t(), 0x715, 2, h.chk(40)->isChecked() ? 1 : 0, 1);
    const PagerTable before_fill = h.t();
    const int fill_before = h.runs(QStringLiteral("chkCtl(40)"));
    h.b->init_ctl();
    EXPECT_EQ(h.runs(QStringLiteral("chkCtl(40)")), fill_before + 1);
    // The flag is cleared again after the fill. The field below still holds what the test wrote,
    // so the handler stored nothing.
    EXPECT_FALSE(h.st.filling_controls);
    // Only the cells the fill itself keeps (alert volume, all-long flag) may differ.
    EXPECT_EQ(get_field(h.t(), 0x715, 2, 1), get_field(before_fill, 0x715, 2, 1));

    // A fill that changes nothing runs no handler.
    const int idle = h.runs(QStringLiteral("chkCtl(40)"));
    h.b->init_ctl();
    EXPECT_EQ(h.runs(QStringLiteral("chkCtl(40)")), idle);
}

// ---------------------------------------------------------------------------------------
// Capcode rows

TEST(CapcodeRows, FactoryRowsShowSixteenShortCapcodes)
{
    Host h;
    for (int s = 0; s < 16; ++s) {
        // Each of the 16 rows shows the factory capcode and a two-digit label, cap #01 to cap #16.
        EXPECT_EQ(h.addr(s)->text(), QStringLiteral("1234567"));
        EXPECT_EQ(qobject_cast<QLabel*>(h.w(ui::indexed_name("Label1", s)))->text(),
                  QStringLiteral("cap #%1").arg(s + 1, 2, 10, QLatin1Char('0')));
    }
    EXPECT_TRUE(h.cbo(7)->isHidden());
    EXPECT_TRUE(h.shown(QStringLiteral("lblPersonal")));
    EXPECT_EQ(qobject_cast<QLabel*>(h.w(QStringLiteral("lblFrameMask")))->text(), QStringLiteral("0100"));
    auto* bar = qobject_cast<QScrollBar*>(h.w(QStringLiteral("VScroll1")));
    // A maximum above 0 means the bar has a range to scroll through.
    EXPECT_GT(bar->maximum(), 0);
}

// One entry typed into row 3, with what must follow when the box is left.
struct CapcodeCase {
    const char* text;
    const char* message;  // nullptr: accepted
    bool rejected;        // entry_rejected afterwards
    const char* shown;    // box text afterwards
};

TEST(CapcodeRows, EntriesAreCheckedWhenTheBoxIsLeft)
{
    // 42 is padded to seven digits, and 0 and 2101249 fall outside 1-2031615. 2031615 is in range
    // yet refused as invalid; it is the only case that sets entry_rejected and keeps the typed
    // text.
    const CapcodeCase cases[] = {
        {"2031614", nullptr, false, "2031614"},
        {"42", nullptr, false, "0000042"},
        {"abc", "Please insert a numeric!", false, "1234567"},
        {"", "Please insert a numeric!", false, "1234567"},
        {"0", "Please insert a number between 1 to 2031615", false, "1234567"},
        {"2101249", "Please insert a number between 1 to 2031615", false, "1234567"},
        {"2031615", "Invalid Capcode!", true, "2031615"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("entry '") + c.text + "'");
        // A fresh Host per case, so one case's table and focus cannot carry into the next.
        Host h;
        h.show_window();
        MessageRecorder rec;
        const PagerTable before = h.t();
        h.enter(h.addr(3), QString::fromLatin1(c.text));
        EXPECT_EQ(h.addr(3)->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(h.st.entry_rejected, c.rejected);
        if (c.message) {
            ASSERT_EQ(rec.boxes.size(), 1u);
            EXPECT_EQ(rec.boxes[0].text, QString::fromLatin1(c.message));
            // After a message the table is unchanged and the focus is back in the box.
            EXPECT_EQ(h.t(), before);
            EXPECT_TRUE(h.addr(3)->hasFocus());
        } else {
            EXPECT_TRUE(rec.boxes.empty());
        }
    }
}

TEST(CapcodeRows, ShortCapcodeIsStoredAndTheFrameFollows)
{
    Host h;
    h.show_window();
    h.enter(h.addr(0), QStringLiteral("2031614"));
    // Row 0 is stored in cells 177-179, and the frame label then reads 8000 instead of the factory
    // 0100.
    EXPECT_EQ(h.t()[177], 0x1F);
    EXPECT_EQ(h.t()[178], 0x7F);
    EXPECT_EQ(h.t()[179], 0xFE);
    EXPECT_EQ(qobject_cast<QLabel*>(h.w(QStringLiteral("lblFrameMask")))->text(), QStringLiteral("8000"));
}

TEST(CapcodeRows, EnterLeavesTheBoxAndIsSwallowed)
{
    Host h;
    h.show_window();
    MessageRecorder rec;
    h.addr(2)->setFocus(Qt::MouseFocusReason);
    pump_events();
    h.addr(2)->selectAll();
    QTest::keyClicks(h.addr(2), QStringLiteral("77"));
    // Return acts like leaving the box: the entry is checked and padded to 0000077, and no message
    // follows.
    QTest::keyClick(h.addr(2), Qt::Key_Return);
    pump_events();
    EXPECT_FALSE(h.addr(2)->hasFocus());
    EXPECT_EQ(h.addr(2)->text(), QStringLiteral("0000077"));
    EXPECT_TRUE(rec.boxes.empty());
}

TEST(CapcodeRows, LongPairHidesItsSecondRowAndRenumbers)
{
    Host h;
    h.show_window();
    auto* len = h.combo("cboCapLen(0)");
    // Position 1 joins rows 0 and 1 into one long capcode. The factory pair then reads back as ten
    // digits, 0002101249.
    h.choose(len, 1);
    EXPECT_EQ(h.addr(0)->text(), QStringLiteral("0002101249"));
    EXPECT_EQ(h.t()[177], 0x40);
    // Cell 177 gains 0x40, which switching back to short below clears again.
    EXPECT_EQ(h.t()[181], 0x5F);
    EXPECT_TRUE(h.addr(1)->isHidden());
    EXPECT_TRUE(h.chk(11)->isHidden());
    EXPECT_TRUE(h.w(QStringLiteral("cboCapSht(0)"))->isHidden());
    auto* label2 = qobject_cast<QLabel*>(h.w(QStringLiteral("Label1(2)")));
    EXPECT_EQ(label2->text(), QStringLiteral("cap #02"));
    // The second row of the long pair lies under the first; the third row moves up.
    EXPECT_EQ(h.w(QStringLiteral("Label1(1)"))->y(), h.w(QStringLiteral("Label1(0)"))->y());
    EXPECT_EQ(label2->y(), ui::CapcodePage::column_rect(ui::CapcodeColumn::Label, 1).y());
    EXPECT_EQ(h.w(QStringLiteral("Label1(0)"))->toolTip(),
              QStringLiteral("Please input Capcode( 10 Dec digits between 2101249 and 4291000000 )."));

    // A long number in the first slot of a long pair.
    h.enter(h.addr(0), QStringLiteral("4291000000"));
    EXPECT_EQ(h.addr(0)->text(), QStringLiteral("4291000000"));
    EXPECT_EQ(h.t()[177], 0x5F);
    EXPECT_EQ(h.t()[178], 0xE6);
    EXPECT_EQ(h.t()[179], 0xC0);

    // The loaded table shows the pair as long again after a refill from scratch.
    const PagerTable saved = h.t();
    Host again(&saved);
    EXPECT_EQ(again.combo("cboCapLen(0)")->currentIndex(), 1);
    EXPECT_TRUE(again.addr(1)->isHidden());
    EXPECT_EQ(again.addr(0)->text(), QStringLiteral("4291000000"));

    // Back to short: row 1 reappears, and both rows show the factory capcode.
    h.choose(len, 0);
    EXPECT_FALSE(h.addr(1)->isHidden());
    EXPECT_EQ(h.addr(0)->text(), QStringLiteral("1234567"));
    EXPECT_EQ(h.addr(1)->text(), QStringLiteral("1234567"));
    EXPECT_EQ(h.t()[177] & 0x40, 0);
}

TEST(CapcodeRows, MailAlertColumnFollowsTheSwitchAndTheType)
{
    Host h;
    h.choose(h.cbo(9), 1);  // capcode 3: "Mail drop"
    auto* master = qobject_cast<QCheckBox*>(h.w(QStringLiteral("chkMailAlert")));
    // The master box sets bit 6 of cell 59. It shows the alert list only in rows whose capcode is
    // Mail drop: row 2 here, not row 1.
    h.tick(master, true);
    EXPECT_EQ(get_field(h.t(), 59, 6, 1), 1);
    EXPECT_TRUE(h.shown(QStringLiteral("cboMailAlert(2)")));
    EXPECT_TRUE(h.shown(QStringLiteral("lblAlert(2)")));
    EXPECT_FALSE(h.shown(QStringLiteral("cboMailAlert(1)")));

    h.choose(h.combo("cboMailAlert(2)"), 3);  // "16 sec"
    // 16 sec writes 16 into capcode 3's cell, 883 + 2, and sets bit 1 of 902. Disable clears that
    // bit again.
    EXPECT_EQ(h.t()[883 + 2], 16);
    EXPECT_EQ(get_field(h.t(), 902, 1, 1), 1);
    h.choose(h.combo("cboMailAlert(2)"), 0);  // "Disable"
    EXPECT_EQ(get_field(h.t(), 902, 1, 1), 0);

    h.tick(master, false);
    EXPECT_EQ(get_field(h.t(), 59, 6, 1), 0);
    EXPECT_FALSE(h.shown(QStringLiteral("cboMailAlert(2)")));
}

TEST(CapcodeRows, AutoIncreaseBoxSetsTheFlagOnly)
{
    Host h;
    const PagerTable before = h.t();
    auto* box = qobject_cast<QCheckBox*>(h.w(QStringLiteral("optAuto1")));
    h.tick(box, true);
    // Held in st.program only; the table equals its earlier copy at the end.
    EXPECT_TRUE(h.st.program.auto_increase);
    h.tick(box, false);
    EXPECT_FALSE(h.st.program.auto_increase);
    EXPECT_EQ(h.t(), before);
}

TEST(CapcodeRows, SlotsAboveTheActiveCountAreForcedOff)
{
    PagerTable table = build_factory_table();
    // Sets the high nibble of 62 to 7 and keeps the low nibble. Slots 0-7 stay enabled, and slots
    // 8-15 are unticked and disabled.
    table[62] = static_cast<std::uint8_t>((7 << 4) | (table[62] & 0x0F));
    // The fill writes the 0xFF in cell 114 back as 0.
    table[114] = 0xFF;
    Host h(&table);
    for (int s = 8; s < 16; ++s) {
        EXPECT_FALSE(h.chk(10 + s)->isChecked()) << s;
        EXPECT_FALSE(h.chk(10 + s)->isEnabled()) << s;
        EXPECT_FALSE(h.addr(s)->isEnabled()) << s;
    }
    EXPECT_EQ(h.t()[114], 0);
    EXPECT_TRUE(h.addr(7)->isEnabled());
    EXPECT_FALSE(h.click(h.chk(18))) << "a disabled box takes no click";
    EXPECT_EQ(h.t()[114], 0);
}

// ---------------------------------------------------------------------------------------
// Frequency frame

TEST(FrequencyFrame, StartsInTheFirstBand)
{
    Host h;
    // The factory table shows the first band's defaults.
    EXPECT_EQ(h.combo("cboDft")->currentText(), QStringLiteral("130-180MHz"));
    EXPECT_EQ(h.freq()->text(), QStringLiteral("1530000"));
    EXPECT_EQ(qobject_cast<QLabel*>(h.w(QStringLiteral("lblPLL(1)")))->text(), QStringLiteral("PLL-N:B4A0"));
    EXPECT_EQ(qobject_cast<QLabel*>(h.w(QStringLiteral("lblHz")))->text(), QStringLiteral("00Hz"));
}

TEST(FrequencyFrame, BandSelectionLoadsItsBlock)
{
    Host h;
    // Band 1 loads its own block, shown across the five PLL labels.
    h.choose(h.combo("cboDft"), 1);
    EXPECT_EQ(h.freq()->text(), QStringLiteral("4540000"));
    QStringList line;
    for (int i = 0; i < 5; ++i)
        line << qobject_cast<QLabel*>(h.w(QStringLiteral("lblPLL(%1)").arg(i)))->text();
    EXPECT_EQ(line.join(QLatin1Char(' ')),
              QStringLiteral("PLL-R:1801 PLL-N:10BE0 BFreq:4500000 INCD:4 Channel:25KHz"));
}

TEST(FrequencyFrame, RasterBEntryLoadsItsBlock)
{
    Host h;
    h.show_window();
    MessageRecorder rec;
    // 1450125 is accepted without a message and writes cells 242 and 244-247.
    h.enter(h.freq(), QStringLiteral("1450125"));
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_EQ(h.t()[244], 0);
    EXPECT_EQ(h.t()[245], 22);
    EXPECT_EQ(h.t()[246], 32);
    EXPECT_EQ(h.t()[247], 141);
    EXPECT_EQ(h.t()[242], 232);
    EXPECT_EQ(qobject_cast<QLabel*>(h.w(QStringLiteral("lblPLL(4)")))->text(), QStringLiteral("Channel:25KHz"));
}

TEST(FrequencyFrame, RefusedEntriesKeepTheTableAndTheFocus)
{
    // A value below the band's lower limit and one that fails the channel spacing check. Both keep
    // the typed text and the focus, and both set entry_rejected.
    const std::pair<const char*, const char*> cases[] = {
        {"1299999", "Frequency setting error(1300000 < = Frequency < =1800000 )"},
        {"1450025", "Channel Spacing Error!"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        Host h;
        h.show_window();
        MessageRecorder rec;
        const PagerTable before = h.t();
        h.enter(h.freq(), QString::fromLatin1(text));
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, QString::fromLatin1(message));
        EXPECT_EQ(rec.boxes[0].icon, Icon::Exclamation);
        EXPECT_TRUE(h.st.entry_rejected);
        EXPECT_EQ(h.t(), before);
        EXPECT_EQ(h.freq()->text(), QString::fromLatin1(text));
        EXPECT_TRUE(h.freq()->hasFocus());
    }
}

TEST(FrequencyFrame, NonDecimalKeyIsRefusedAtOnce)
{
    Host h;
    h.show_window();
    MessageRecorder rec;
    h.freq()->setFocus(Qt::MouseFocusReason);
    pump_events();
    h.freq()->selectAll();
    // The x is refused as it is typed. The box goes back to the table's value, not to the 14 typed
    // before it.
    QTest::keyClicks(h.freq(), QStringLiteral("14x"));
    ASSERT_FALSE(rec.boxes.empty());
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Please insert a decimal numeric!"));
    EXPECT_EQ(h.freq()->text(), QStringLiteral("1530000"));
}

TEST(FrequencyFrame, EmptyBoxShowsTheTableAgain)
{
    Host h;
    h.show_window();
    MessageRecorder rec;
    // Set beforehand so the test shows that leaving an empty box clears the flag.
    h.st.entry_rejected = true;
    h.freq()->setFocus(Qt::MouseFocusReason);
    pump_events();
    h.freq()->clear();
    h.back->setFocus(Qt::MouseFocusReason);
    pump_events();
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_FALSE(h.st.entry_rejected);
    EXPECT_EQ(h.freq()->text(), QStringLiteral("1530000"));
}

TEST(FrequencyFrame, LoadedTableSelectsItsBand)
{
    PagerTable table = build_factory_table();
    // select_band writes band 2 into the table, and the fill takes the band list entry and the
    // frequency from it.
    ASSERT_TRUE(select_band(table, 2));
    Host h(&table);
    EXPECT_EQ(h.combo("cboDft")->currentText(), QStringLiteral("929-932MHz"));
    EXPECT_EQ(h.freq()->text(), QStringLiteral("9310125"));
}

}  // namespace
}  // namespace rt593
