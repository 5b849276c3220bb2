// Tabs, the Modify/Write modes, the Space key and the Pager commands of the main window.
#include "ui_test_support.h"

#include "ui/eb_slider.h"
#include "ui/file_commands.h"
#include "table/memory_map.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace rt593::test {
namespace {

struct Probe {
    const char* name;
    bool disabled_in_write_mode;
};

// Names decide, by their first three characters, case-sensitively.
constexpr Probe probes[] = {
    {"chkProbe", true},  {"txtProbe", true},  {"cboProbe", true},   {"optProbe", true},
    {"TexProbe", true},  {"lblProbe", false}, {"cmdProbe", false},  {"ChkProbe", false},
    {"texProbe", false}, {"TxtProbe", false}, {"picProbe", false},  {"mnuProbe", false},
};

class ShellModes : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.also_build([](MainWindow& form) {
            int y = 20;
            for (const Probe& p : probes) {
                const QString name = QString::fromLatin1(p.name);
                QWidget* w = nullptr;
                if (name.startsWith(QLatin1String("cbo")))
                    w = new QComboBox(form.page(2));
                else if (name.startsWith(QLatin1String("cmd")))
                    w = new QPushButton(name, form.page(2));
                else if (name.startsWith(QLatin1String("lbl")))
                    w = new QLabel(name, form.page(2));
                else if (name.startsWith(QLatin1String("chk")) || name.startsWith(QLatin1String("Chk")))
                    w = new QCheckBox(name, form.page(2));
                else
                    w = new QLineEdit(form.page(2));
                w->setObjectName(name);
                w->setGeometry(500, y, 120, 20);
                y += 24;
            }
        });
        window.form->run_pager_command = [this](int action) { commands.push_back(action); };
        QObject::connect(window.binding.get(), &Binding::frame_set, window.binding.get(), [this] { ++set_frame_runs; });
        ASSERT_TRUE(window.start());
    }

    QWidget* probe(const char* name) { return window.find<QWidget>(QString::fromLatin1(name)); }

    TestWindow window;
    std::vector<int> commands;
    int set_frame_runs = 0;
};

TEST_F(ShellModes, WindowOpensOnTheFirstTabInModifyMode)
{
    MainWindow& f = *window.form;
    EXPECT_TRUE(f.ModifyOpt->isChecked());
    EXPECT_FALSE(f.write_mode());
    EXPECT_EQ(f.current_tab(), 0);
    EXPECT_TRUE(f.tab_button(0)->isHidden());
    for (int i = 1; i < 5; ++i)
        EXPECT_FALSE(f.tab_button(i)->isHidden()) << i;
    EXPECT_FALSE(f.slider()->isHidden());
}

TEST_F(ShellModes, TabStripHasItsCaptionsInOrderWithLabelsBeneath)
{
    const char* buttons[] = {"EMoptCode", "EMoptStatus", "EMoptPrompts", "EMoptSource", "EMoptMusic"};
    const char* captions[] = {"Freq. & Codes", "Alerts & Status", "Prompts Edit", "Source Prompts", "Music &Tone"};
    const char* pages[] = {"picSet", "picSet2", "picSet5", "picSet6", "picSet7"};
    const char* labels[] = {"Label14", "Label15", "lblPEdit", "lblSource", "lblMusic(0)"};
    MainWindow& f = *window.form;
    int left = -1;
    for (int i = 0; i < 5; ++i) {
        QPushButton* b = f.tab_button(i);
        EXPECT_EQ(b->objectName(), QString::fromLatin1(buttons[i]));
        // "&&" on a button shows a single "&".
        EXPECT_EQ(QString(b->text()).replace(QLatin1String("&&"), QLatin1String("&")), QString::fromLatin1(captions[i]));
        EXPECT_EQ(f.tab_label(i)->text(), QString::fromLatin1(captions[i]));
        EXPECT_EQ(f.tab_label(i)->objectName(), QString::fromLatin1(labels[i]));
        EXPECT_EQ(f.tab_label(i)->geometry(), b->geometry());
        EXPECT_EQ(f.page(i)->objectName(), QString::fromLatin1(pages[i]));
        EXPECT_GT(b->x(), left);
        left = b->x();
    }
}

TEST_F(ShellModes, TabClickBringsItsPageToTheFrontAndHidesItsButton)
{
    MainWindow& f = *window.form;
    QTest::mouseClick(f.tab_button(3), Qt::LeftButton);
    EXPECT_EQ(f.current_tab(), 3);
    EXPECT_TRUE(f.tab_button(3)->isHidden());
    EXPECT_FALSE(f.tab_button(0)->isHidden());
    // The front page is the last of the pages among picTabBack's children.
    QWidget* front = nullptr;
    for (QObject* child : f.picTabBack()->children()) {
        for (int i = 0; i < 5; ++i)
            if (child == f.page(i))
                front = f.page(i);
    }
    EXPECT_EQ(front, f.page(3));
}

TEST_F(ShellModes, WriteModeDisablesEditControlsByNameAndHidesTheSlider)
{
    MainWindow& f = *window.form;
    QTest::mouseClick(f.WriteOpt, Qt::LeftButton);
    ASSERT_TRUE(f.write_mode());
    for (const Probe& p : probes)
        EXPECT_EQ(!probe(p.name)->isEnabled(), p.disabled_in_write_mode) << p.name;
    EXPECT_TRUE(f.slider()->isHidden());
    // Bound controls of the binding follow the same rule.
    if (auto* chk = window.find<QWidget>(QStringLiteral("chkCtl(0)"))) {
        EXPECT_FALSE(chk->isEnabled());
    }
    if (auto* cbo = window.find<QWidget>(QStringLiteral("cboDft"))) {
        EXPECT_FALSE(cbo->isEnabled());
    }
    // Tabs, mode buttons and menus stay usable.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(f.tab_button(i)->isEnabled());
    EXPECT_TRUE(f.ModifyOpt->isEnabled());
    EXPECT_TRUE(f.mnuPager->isEnabled());
    EXPECT_TRUE(f.mnuEB->isEnabled());
}

TEST_F(ShellModes, ModifyModeEnablesEveryEditControlAgainAndRedrawsTheFrames)
{
    MainWindow& f = *window.form;
    probe("txtProbe")->setEnabled(false);  // as a dependency rule may have left it
    f.set_write_mode(true);
    const int frames_before = set_frame_runs;
    QTest::mouseClick(f.ModifyOpt, Qt::LeftButton);
    ASSERT_FALSE(f.write_mode());
    for (const Probe& p : probes)
        EXPECT_TRUE(probe(p.name)->isEnabled()) << p.name;
    EXPECT_FALSE(f.slider()->isHidden());
    EXPECT_EQ(set_frame_runs, frames_before + 1);
}

TEST_F(ShellModes, SpaceInWriteModeWritesEvenWithAControlFocusedAndIsSwallowed)
{
    MainWindow& f = *window.form;
    f.set_write_mode(true);
    auto* button = qobject_cast<QPushButton*>(probe("cmdProbe"));
    QSignalSpy clicked(button, &QPushButton::clicked);
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(commands, std::vector<int>{1});
    EXPECT_EQ(f.state().program.pager_action, 1);
    EXPECT_EQ(clicked.count(), 0);
}

TEST_F(ShellModes, SpaceInModifyModeTypesAndStartsNothing)
{
    auto* text = qobject_cast<QLineEdit*>(probe("txtProbe"));
    text->setFocus();
    QTest::keyClicks(text, QStringLiteral("a b"));
    EXPECT_EQ(text->text(), QStringLiteral("a b"));
    EXPECT_TRUE(commands.empty());
}

TEST_F(ShellModes, SpaceInAnotherWindowIsLeftAlone)
{
    window.form->set_write_mode(true);
    QLineEdit other;
    other.show();
    QTest::keyClick(&other, Qt::Key_Space);
    EXPECT_EQ(other.text(), QStringLiteral(" "));
    EXPECT_TRUE(commands.empty());
}

TEST_F(ShellModes, PagerMenuItemsCarryTheirShortcutsAndActions)
{
    MainWindow& f = *window.form;
    EXPECT_EQ(f.mnuEntire->text(), QStringLiteral("Read"));
    EXPECT_EQ(f.mnuEB->text(), QStringLiteral("Write"));
    EXPECT_EQ(f.mnuEB1->text(), QStringLiteral("Verfy"));
    EXPECT_EQ(f.mnuEntire->shortcut(), QKeySequence(Qt::Key_F3));
    EXPECT_EQ(f.mnuEB->shortcut(), QKeySequence(Qt::Key_F4));
    EXPECT_EQ(f.mnuEB1->shortcut(), QKeySequence(Qt::Key_F9));
    EXPECT_EQ(f.mnuOpen->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(f.mnuSave->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(f.mnuSaveAs->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));
    EXPECT_EQ(f.mnuExit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
    EXPECT_EQ(f.mnuSaveAs->text(), QStringLiteral("Save As..."));
    EXPECT_EQ(f.mnuSetupDisks->text(), QStringLiteral("Create Setup Disks"));
    EXPECT_EQ(f.mnuFirmware->text(), QStringLiteral("Check Firmware"));

    f.mnuEntire->trigger();
    f.mnuEB1->trigger();
    f.mnuEB->trigger();
    EXPECT_EQ(commands, (std::vector<int>{0, 2, 1}));
}

TEST_F(ShellModes, PagerCommandStopsTheTimerWhileTheProgrammingWindowIsOpen)
{
    MainWindow& f = *window.form;
    bool timer_ran_during = true;
    f.run_pager_command = [&](int) { timer_ran_during = f.Timer1->isActive(); };
    f.mnuEB->trigger();
    EXPECT_FALSE(timer_ran_during);
    // Afterwards it runs, in both builds.
    EXPECT_TRUE(f.Timer1->isActive());
}

TEST_F(ShellModes, RefusedEntryCancelsTheNextPagerCommandOnly)
{
    MainWindow& f = *window.form;
    f.state().entry_rejected = true;
    f.mnuEB->trigger();
    EXPECT_TRUE(commands.empty());
    EXPECT_FALSE(f.state().entry_rejected);
    f.mnuEB->trigger();
    EXPECT_EQ(commands, std::vector<int>{1});
}

TEST_F(ShellModes, PagerCommandTakesTheFocusFromTheEntryBeingEdited)
{
    MainWindow& f = *window.form;
    f.activateWindow();
    auto* text = qobject_cast<QLineEdit*>(probe("txtProbe"));
    f.select_tab(2);
    text->setFocus();
    pump_events();
    ASSERT_TRUE(text->hasFocus());
    bool focus_left = false;
    f.run_pager_command = [&](int) { focus_left = !text->hasFocus(); };
    f.mnuEntire->trigger();
    EXPECT_TRUE(focus_left);
}

TEST_F(ShellModes, MenuShortcutsWinOverATextBoxsOwnKeys)
{
    MainWindow& f = *window.form;
    f.activateWindow();
    f.select_tab(2);
    auto* text = qobject_cast<QLineEdit*>(probe("txtProbe"));
    text->setText(QStringLiteral("abc"));
    text->setFocus();
    pump_events();
    ASSERT_TRUE(text->hasFocus());
    int dialogs = 0;
    const FileChooser before = set_file_chooser([&](QWidget*, bool for_save, const QString&) {
        EXPECT_TRUE(for_save);
        ++dialogs;
        return QString();  // cancelled
    });
    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
    set_file_chooser(before);
    EXPECT_EQ(dialogs, 1);  // Ctrl+A is Save As, not "select all"
    EXPECT_EQ(text->selectedText(), QString());
}

TEST_F(ShellModes, SliderIsTheContrastSliderFromOneToEight)
{
    EBSlider* s = window.form->slider();
    EXPECT_EQ(s->objectName(), QStringLiteral("Slider1"));
    EXPECT_EQ(s->Min(), 1);
    EXPECT_EQ(s->Max(), 8);
    // Moving it stores the level in byte 873 and shows the digit.
    s->setValue(3);
    EXPECT_EQ(window.form->state().table[mem::contrast.at], 3);
    auto* digit = window.find<QLabel>(QStringLiteral("lblContrastLevel"));
    ASSERT_NE(digit, nullptr);
    EXPECT_EQ(digit->text(), QStringLiteral("3"));
}

TEST_F(ShellModes, FillingTheControlsShowsTheStoredContrast)
{
    MainWindow& f = *window.form;
    const struct {
        std::uint8_t stored;
        int shown;
        std::uint8_t stored_after;
        bool changed;
    } cases[] = {{5, 5, 5, false}, {12, 4, 4, false}, {0, 1, 1, true}};
    for (const auto& c : cases) {
        f.state().table[mem::contrast.at] = c.stored;
        f.state().program.contrast_changed = false;
        f.init_ctl();
        EXPECT_EQ(f.slider()->Value(), c.shown) << int(c.stored);
        EXPECT_EQ(f.state().table[mem::contrast.at], c.stored_after) << int(c.stored);
        EXPECT_EQ(f.state().program.contrast_changed, c.changed) << int(c.stored);
        EXPECT_EQ(window.find<QLabel>(QStringLiteral("lblContrastLevel"))->text(), QString::number(c.shown));
    }
}

TEST_F(ShellModes, MovingTheMouseOverTheBackgroundEndsAnEntry)
{
    MainWindow& f = *window.form;
    f.activateWindow();
    f.select_tab(2);
    auto* text = qobject_cast<QLineEdit*>(probe("txtProbe"));
    text->setFocus();
    pump_events();
    ASSERT_TRUE(text->hasFocus());
    QTest::mouseMove(f.picTabBack(), QPoint(5, f.picTabBack()->height() - 5));
    pump_events();
    EXPECT_FALSE(text->hasFocus());
    EXPECT_TRUE(f.picTabBack()->hasFocus());
}

TEST_F(ShellModes, SetupDisksRunsOnlyAfterTheEntryCheckAndWhenItExists)
{
    MainWindow& f = *window.form;
    const auto builtin = f.hooks().setup_disks;
    f.hooks().setup_disks = nullptr;
    emit f.mnuFile->aboutToShow();
    EXPECT_FALSE(f.mnuSetupDisks->isEnabled());
    f.hooks().setup_disks = builtin;
    emit f.mnuFile->aboutToShow();
    EXPECT_TRUE(f.mnuSetupDisks->isEnabled());

    int shown = 0;
    f.hooks().setup_disks = [&] { ++shown; };
    f.state().entry_rejected = true;
    f.mnuSetupDisks->trigger();
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(f.state().entry_rejected);
    f.mnuSetupDisks->trigger();
    EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace rt593::test
