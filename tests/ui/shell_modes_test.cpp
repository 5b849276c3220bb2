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

// Each entry pairs a probe control's name with whether Write mode must grey it. Going by the
// table, only the "chk", "txt", "cbo", "opt" and "Tex" prefixes are expected disabled, while their
// other-case twins ("Chk", "tex", "Txt") and "lbl", "cmd", "pic" and "mnu" stay enabled.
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

// Adds the probe controls to page 2 and replaces the pager command with a recorder. It also counts
// how often the binding reports frame_set, then starts the window.
class ShellModes : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registered before start(), so the probes are part of the window by the time any test
        // looks them up by name.
        window.also_build([](MainWindow& form) {
            int y = 20;
            for (const Probe& p : probes) {
                const QString name = QString::fromLatin1(p.name);
                QWidget* w = nullptr;
                // The widget class follows the prefix, but "opt", "Tex", "tex", "Txt", "pic" and
                // "mnu" all fall through to a QLineEdit. So the class cannot decide the Write-mode
                // outcome: "ChkProbe" is a QCheckBox yet stays enabled, and "optProbe" is a line
                // edit yet is greyed. Only the name counts.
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
                // probe() and window.find() look controls up by this object name, so it must match
                // the table entry exactly.
                w->setObjectName(name);
                // The probes are stacked at x 500 in 24-pixel steps: the twelve entries run from y
                // 20 down to y 284.
                w->setGeometry(500, y, 120, 20);
                y += 24;
            }
        });
        // No pager programming runs in these tests. Each command only appends its action number:
        // Read gives 0, Write gives 1 and Verfy gives 2, as the menu test shows.
        window.form->run_pager_command = [this](int action) { commands.push_back(action); };
        // The Modify-mode test expects exactly one more frame_set after leaving Write mode, so
        // every emission is counted here.
        QObject::connect(window.binding.get(), &Binding::frame_set, window.binding.get(), [this] { ++set_frame_runs; });
        // A failed start aborts the test before its body runs.
        ASSERT_TRUE(window.start());
    }

    // Returns null for an unknown name. Callers dereference the result at once, so every name they
    // pass must be one of the probes built in SetUp.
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
    // The button of the front tab is hidden, so only the other four buttons can be clicked.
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
        // The label carries the plain caption, while the button text may double an ampersand.
        EXPECT_EQ(f.tab_label(i)->text(), QString::fromLatin1(captions[i]));
        EXPECT_EQ(f.tab_label(i)->objectName(), QString::fromLatin1(labels[i]));
        // Each label lies exactly over its button.
        EXPECT_EQ(f.tab_label(i)->geometry(), b->geometry());
        EXPECT_EQ(f.page(i)->objectName(), QString::fromLatin1(pages[i]));
        // The x positions must strictly increase. Starting from -1 lets a first button at x 0
        // pass.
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
    // children() lists the siblings in stacking order, so the last page met is the one on top. The
    // loop keeps overwriting front until that last match.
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
    // Clicking WriteOpt, rather than calling set_write_mode, also checks that the radio button is
    // wired to the mode.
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
    // The probe is greyed before Write mode begins, so the test shows that leaving Write mode
    // enables even controls that were already disabled.
    probe("txtProbe")->setEnabled(false);  // as a dependency rule may have left it
    f.set_write_mode(true);
    // The count is taken after entering Write mode, so only the switch back to Modify is measured.
    const int frames_before = set_frame_runs;
    QTest::mouseClick(f.ModifyOpt, Qt::LeftButton);
    ASSERT_FALSE(f.write_mode());
    for (const Probe& p : probes)
        EXPECT_TRUE(probe(p.name)->isEnabled()) << p.name;
    EXPECT_FALSE(f.slider()->isHidden());
    EXPECT_EQ(set_frame_runs, frames_before + 1);
}

// A control a rule has greyed stays grey when Write mode ends; the rule alone gives it back.
TEST_F(ShellModes, ModifyModeKeepsWhatARuleGreyed)
{
    MainWindow& f = *window.form;
    // The rule under test is that choosing "Disable" in this combo greys chkSource(33).
    auto* control = window.find<QComboBox>(QStringLiteral("cboCtl(2)"));  // Prompt Control
    auto* source = window.find<QCheckBox>(QStringLiteral("chkSource(33)"));
    ASSERT_NE(control, nullptr);
    ASSERT_NE(source, nullptr);
    const int disable = control->findText(QStringLiteral("Disable"));
    ASSERT_GE(disable, 0);
    // Any index other than Disable will do: 1 if Disable is the first item, otherwise 0.
    int other = disable == 0 ? 1 : 0;
    // Kept in scope for the whole test, so any message box raised by the rule changes is recorded.
    MessageRecorder boxes;
    control->setCurrentIndex(disable);
    ASSERT_FALSE(source->isEnabled());

    f.set_write_mode(true);
    EXPECT_FALSE(source->isEnabled());
    EXPECT_FALSE(control->isEnabled());
    // Leaving Write mode gives the combo back, but its rule still says Disable, so the check box
    // must stay grey.
    f.set_write_mode(false);
    EXPECT_TRUE(control->isEnabled());
    EXPECT_FALSE(source->isEnabled());

    control->setCurrentIndex(other);
    EXPECT_TRUE(source->isEnabled());
    // A rule that gives a control back in Write mode does not unlock it.
    f.set_write_mode(true);
    // The combo is enabled only to drive the rule from Disable back to another choice, then greyed
    // again. The check box must remain grey while Write mode lasts, even though the rule would
    // free it.
    control->setEnabled(true);
    control->setCurrentIndex(disable);
    control->setCurrentIndex(other);
    control->setEnabled(false);
    EXPECT_FALSE(source->isEnabled());
}

TEST_F(ShellModes, SpaceInWriteModeWritesEvenWithAControlFocusedAndIsSwallowed)
{
    MainWindow& f = *window.form;
    f.set_write_mode(true);
    auto* button = qobject_cast<QPushButton*>(probe("cmdProbe"));
    QSignalSpy clicked(button, &QPushButton::clicked);
    button->setFocus();
    // In Write mode, Space starts the Write command (action 1) wherever the focus is, stores that
    // action in the program state, and never reaches the focused button, so clicked stays at zero.
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(commands, std::vector<int>{1});
    EXPECT_EQ(f.state().program.pager_action, 1);
    EXPECT_EQ(clicked.count(), 0);
}

TEST_F(ShellModes, SpaceInModifyModeTypesAndStartsNothing)
{
    auto* text = qobject_cast<QLineEdit*>(probe("txtProbe"));
    text->setFocus();
    // In Modify mode, Space is an ordinary character, so the box keeps both spaces and no command
    // is recorded.
    QTest::keyClicks(text, QStringLiteral("a b"));
    EXPECT_EQ(text->text(), QStringLiteral("a b"));
    EXPECT_TRUE(commands.empty());
}

TEST_F(ShellModes, SpaceInAnotherWindowIsLeftAlone)
{
    window.form->set_write_mode(true);
    QLineEdit other;
    other.show();
    // The Space handling covers only the main window, so another top-level window receives the key
    // as normal.
    QTest::keyClick(&other, Qt::Key_Space);
    EXPECT_EQ(other.text(), QStringLiteral(" "));
    EXPECT_TRUE(commands.empty());
}

TEST_F(ShellModes, PagerMenuItemsCarryTheirShortcutsAndActions)
{
    MainWindow& f = *window.form;
    // The captions, with the mnemonic each carries.
    const struct {
        QAction* item;
        const char* text;
        QKeySequence shortcut;
    } items[] = {
        {f.mnuOpen, "&Open", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {f.mnuSave, "&Save", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {f.mnuSaveAs, "Save &As...", QKeySequence(Qt::CTRL | Qt::Key_A)},
        {f.mnuExport, "&Export...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)},
        {f.mnuImport, "&Import...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I)},
        {f.mnuSetupDisks, "Create Setup &Disks", QKeySequence()},
        {f.mnuExit, "E&xit", QKeySequence(Qt::CTRL | Qt::Key_E)},
        {f.mnuEntire, "&Read", QKeySequence(Qt::Key_F3)},
        {f.mnuEB, "&Write", QKeySequence(Qt::Key_F4)},
        {f.mnuEB1, "&Verfy", QKeySequence(Qt::Key_F9)},
        {f.mnuAbout, "&About", QKeySequence(Qt::Key_F1)},
        {f.mnuFirmware, "Check &Firmware", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)},
    };
    for (const auto& i : items) {
        EXPECT_EQ(i.item->text(), QString::fromLatin1(i.text));
        EXPECT_EQ(i.item->shortcut(), i.shortcut) << i.text;
    }
    // Save As carries Ctrl+Shift+S as a second shortcut next to its primary Ctrl+A.
    EXPECT_TRUE(f.mnuSaveAs->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)));
    EXPECT_EQ(f.mnuFile->title(), QStringLiteral("&File"));
    EXPECT_EQ(f.mnuPager->title(), QStringLiteral("&Pager"));
    EXPECT_EQ(f.mnuHelp->title(), QStringLiteral("&Help"));
    // Within a menu no two items share a mnemonic.
    for (QMenu* menu : {f.mnuFile, f.mnuPager, f.mnuHelp}) {
        QStringList keys;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator())
                continue;
            const QKeySequence m = QKeySequence::mnemonic(a->text());
            EXPECT_FALSE(m.isEmpty()) << a->text().toStdString();
            EXPECT_FALSE(keys.contains(m.toString())) << a->text().toStdString();
            keys << m.toString();
        }
    }

    // Triggering in the order Read, Verfy, Write must record 0, 2, 1, which fixes each item's
    // action number.
    f.mnuEntire->trigger();
    f.mnuEB1->trigger();
    f.mnuEB->trigger();
    EXPECT_EQ(commands, (std::vector<int>{0, 2, 1}));
}

TEST_F(ShellModes, PagerCommandStopsTheTimerWhileTheProgrammingWindowIsOpen)
{
    MainWindow& f = *window.form;
    // Starts out true, so the test fails if the command never runs.
    bool timer_ran_during = true;
    // Samples Timer1 while the command is running. The lambda replaces the fixture's recorder for
    // this test only.
    f.run_pager_command = [&](int) { timer_ran_during = f.Timer1->isActive(); };
    f.mnuEB->trigger();
    EXPECT_FALSE(timer_ran_during);
    // Afterwards it runs, in both builds.
    EXPECT_TRUE(f.Timer1->isActive());
}

TEST_F(ShellModes, RefusedEntryCancelsTheNextPagerCommandOnly)
{
    MainWindow& f = *window.form;
    // A rejected entry swallows exactly one pager command and clears the flag, so the second
    // trigger goes through.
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
    // Lets the queued focus events settle before focus is asserted.
    pump_events();
    ASSERT_TRUE(text->hasFocus());
    bool focus_left = false;
    // Records whether the line edit had already lost focus when the command started.
    f.run_pager_command = [&](int) { focus_left = !text->hasFocus(); };
    f.mnuEntire->trigger();
    EXPECT_TRUE(focus_left);
}

// Ctrl+A is Save As only where no text box wants it for "select all"; Ctrl+Shift+S is
// Save As everywhere; the other menu keys win over a text box's own use of them.
TEST_F(ShellModes, MenuShortcutsAndATextBoxsOwnKeys)
{
    MainWindow& f = *window.form;
    f.activateWindow();
    f.select_tab(2);
    auto* text = qobject_cast<QLineEdit*>(probe("txtProbe"));
    auto* check = probe("chkProbe");
    int dialogs = 0;
    const FileChooser before = set_file_chooser([&](QWidget*, bool for_save, const QString&) {
        EXPECT_TRUE(for_save);
        ++dialogs;
        return QString();  // cancelled
    });
    const struct {
        QWidget* focus;
        QKeyCombination key;
        int dialogs;
        bool all_selected;
    } cases[] = {
        {text, Qt::CTRL | Qt::Key_A, 0, true},
        {text, Qt::CTRL | Qt::SHIFT | Qt::Key_S, 1, false},
        {check, Qt::CTRL | Qt::Key_A, 1, false},
        {check, Qt::CTRL | Qt::SHIFT | Qt::Key_S, 1, false},
    };
    for (const auto& c : cases) {
        // Each case starts from the same text with no selection, so the select-all check is not
        // carried over from a previous case.
        text->setText(QStringLiteral("123"));
        text->deselect();
        c.focus->setFocus();
        pump_events();
        ASSERT_TRUE(c.focus->hasFocus());
        // Reset after the focus change, so only the key press itself is counted.
        dialogs = 0;
        QTest::keyClick(c.focus, c.key.key(), c.key.keyboardModifiers());
        EXPECT_EQ(dialogs, c.dialogs) << c.focus->objectName().toStdString() << " " << QKeySequence(c.key).toString().toStdString();
        EXPECT_EQ(text->selectedText() == QStringLiteral("123"), c.all_selected);
        // What is typed next goes into the box, not into a file name.
        if (c.focus == text) {
            QTest::keyClicks(text, QStringLiteral("45"));
            // After select-all, typing replaces the text ("45"). Otherwise the cursor sits at the
            // end after setText and the digits are appended ("12345").
            EXPECT_EQ(text->text(), c.all_selected ? QStringLiteral("45") : QStringLiteral("12345"));
        }
    }
    set_file_chooser(before);

    // F3 from a text box is still the Pager command.
    text->setFocus();
    pump_events();
    QTest::keyClick(text, Qt::Key_F3);
    // Save As does not go through run_pager_command, so F3 is the only command recorded in this
    // test.
    EXPECT_EQ(commands, std::vector<int>{0});
}

TEST_F(ShellModes, SliderIsTheContrastSliderFromOneToEight)
{
    EBSlider* s = window.form->slider();
    EXPECT_EQ(s->objectName(), QStringLiteral("Slider1"));
    // The contrast slider's range is 1 to 8.
    EXPECT_EQ(s->Min(), 1);
    EXPECT_EQ(s->Max(), 8);
    // Moving it stores the level in byte 873 and shows the digit.
    s->setValue(3);
    EXPECT_EQ(window.form->state().table[mem::contrast.at], 3);
    // The digit label must follow the slider's value.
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
        // Cleared before each init_ctl, so each case is judged on its own.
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
    // A plain move with no click, 5 pixels in from the left and bottom edges of the tab
    // background, is enough to take the focus from the entry.
    QTest::mouseMove(f.picTabBack(), QPoint(5, f.picTabBack()->height() - 5));
    pump_events();
    EXPECT_FALSE(text->hasFocus());
    EXPECT_TRUE(f.picTabBack()->hasFocus());
}

TEST_F(ShellModes, SetupDisksRunsOnlyAfterTheEntryCheckAndWhenItExists)
{
    MainWindow& f = *window.form;
    // Saved so the built-in hook can be put back for the enabled check.
    const auto builtin = f.hooks().setup_disks;
    f.hooks().setup_disks = nullptr;
    // Emitting aboutToShow directly runs the menu's refresh without opening the menu. The item is
    // enabled only while a setup_disks hook is set.
    emit f.mnuFile->aboutToShow();
    EXPECT_FALSE(f.mnuSetupDisks->isEnabled());
    f.hooks().setup_disks = builtin;
    emit f.mnuFile->aboutToShow();
    EXPECT_TRUE(f.mnuSetupDisks->isEnabled());

    int shown = 0;
    f.hooks().setup_disks = [&] { ++shown; };
    // Like the pager commands, the first trigger after a rejected entry is swallowed and clears
    // the flag; the second runs the hook.
    f.state().entry_rejected = true;
    f.mnuSetupDisks->trigger();
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(f.state().entry_rejected);
    f.mnuSetupDisks->trigger();
    EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace rt593::test
