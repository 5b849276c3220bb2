// The main window without a mouse: the menu bar's keys, the Tab walk of the page in front,
// the focus mark, names for assistive tools, and the keyboard's way back to the window when
// a box closes.
#include "ui_test_support.h"

#include "ui/focus_mark.h"
#include "ui/layout.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

namespace rt593::test {
namespace {

class ShellKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(window.start());
        form().activateWindow();
        pump_events();
    }
    MainWindow& form() { return *window.form; }
    QWidget* control(const char* name) { return window.find<QWidget>(QString::fromLatin1(name)); }

    // Presses Tab (or Shift+Tab) on whatever has the focus; returns what has it then.
    QWidget* tab(bool back = false)
    {
        QWidget* at = QApplication::focusWidget() ? QApplication::focusWidget() : form().picTabBack();
        QTest::keyClick(at, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        pump_events();
        return QApplication::focusWidget();
    }

    TestWindow window;
};

TEST_F(ShellKeyboard, AltWithAMnemonicAndF10OpenTheirMenus)
{
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QMenu* MainWindow::*menu;
    } cases[] = {
        {Qt::Key_F, Qt::AltModifier, &MainWindow::mnuFile},
        {Qt::Key_P, Qt::AltModifier, &MainWindow::mnuPager},
        {Qt::Key_H, Qt::AltModifier, &MainWindow::mnuHelp},
        {Qt::Key_F10, Qt::NoModifier, &MainWindow::mnuFile},
    };
    for (const auto& c : cases) {
        QMenu* menu = form().*(c.menu);
        QTest::keyClick(form().picTabBack(), c.key, c.mods);
        pump_events();
        EXPECT_TRUE(menu->isVisible()) << menu->objectName().toStdString() << " " << c.key;
        // A command's mnemonic inside the open menu runs it: Escape leaves it alone here.
        QTest::keyClick(menu, Qt::Key_Escape);
        QTest::keyClick(form().menuBar(), Qt::Key_Escape);
        pump_events();
        EXPECT_FALSE(menu->isVisible());
    }
}

TEST_F(ShellKeyboard, AltAloneSelectsTheMenuBar)
{
    form().picTabBack()->setFocus();
    pump_events();
    QTest::keyPress(form().picTabBack(), Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(form().picTabBack(), Qt::Key_Alt);
    pump_events();
    ASSERT_NE(form().menuBar()->activeAction(), nullptr);
    EXPECT_EQ(form().menuBar()->activeAction(), form().mnuFile->menuAction());
    // Down opens the selected menu.
    QTest::keyClick(form().menuBar(), Qt::Key_Down);
    pump_events();
    EXPECT_TRUE(form().mnuFile->isVisible());
    QTest::keyClick(form().mnuFile, Qt::Key_Escape);
    QTest::keyClick(form().menuBar(), Qt::Key_Escape);
}

// Tab stays on the page in front, after the tab and mode buttons, and comes round again.
TEST_F(ShellKeyboard, TabWalksTheFrontPageOnlyAndComesRound)
{
    for (int page = 0; page < 5; ++page) {
        form().select_tab(page);
        pump_events();
        const QList<QWidget*> walk = form().tab_walk();
        ASSERT_FALSE(walk.isEmpty());
        std::set<QWidget*> seen;
        for (qsizetype i = 0; i < walk.size() + 1; ++i) {
            QWidget* w = tab();
            ASSERT_NE(w, nullptr) << page;
            const bool head = w->parentWidget() == form().picTabBack();
            EXPECT_TRUE(head || form().page(page)->isAncestorOf(w))
                << "page " << page << ": " << w->objectName().toStdString();
            EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
            EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
            EXPECT_NE(w->objectName(), QStringLiteral("txtPass1"));
            seen.insert(w);
        }
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(walk.size())) << page;
        // Shift+Tab goes back the same way.
        QWidget* here = QApplication::focusWidget();
        tab();
        EXPECT_EQ(tab(true), here);
    }
}

TEST_F(ShellKeyboard, CapcodeRowsAreWalkedRowByRowAndScrollIntoView)
{
    form().select_tab(0);
    const QList<QWidget*> walk = form().tab_walk();
    auto at = [&](const char* name) { return walk.indexOf(control(name)); };
    if (qEnvironmentVariableIsSet("RT593_SHOW_WALK")) {
        for (QWidget* w : walk)
            std::printf("%s [%s]\n", qPrintable(w->objectName()), qPrintable(w->accessibleName()));
    }
    // A row's box, then its En/Pri/Manual/Type, then the next row.
    const char* row0[] = {"txtAddr(0)", "cboCapLen(0)", "chkCtl(10)", "chkCtl(50)", "chkCtl(70)"};
    for (int i = 1; i < 5; ++i) {
        ASSERT_GE(at(row0[i - 1]), 0) << row0[i - 1];
        EXPECT_EQ(at(row0[i]), at(row0[i - 1]) + 1) << row0[i];
    }
    EXPECT_LT(at("chkCtl(70)"), at("txtAddr(1)"));
    EXPECT_LT(at("txtAddr(1)"), at("chkCtl(11)"));
    EXPECT_EQ(walk.indexOf(control("txtPass1")), -1);
    if (control("optAuto1")) {
        EXPECT_GT(at("optAuto1"), at("txtAddr(0)"));
    }

    // The last rows, reached with Tab, are scrolled into the frame's view.
    QWidget* view = window.find<QWidget>(QStringLiteral("picCapView"));
    ASSERT_NE(view, nullptr);
    for (const char* name : {"txtAddr(15)", "chkCtl(25)", "txtAddr(0)"}) {
        QWidget* target = control(name);
        if (!target->isVisible())
            continue;
        control("EMoptStatus")->setFocus();
        pump_events();
        for (int i = 0; i < walk.size() && QApplication::focusWidget() != target; ++i)
            tab();
        ASSERT_EQ(QApplication::focusWidget(), target) << name;
        const QRect shown(target->mapTo(view, QPoint(0, 0)), target->size());
        EXPECT_TRUE(view->rect().contains(shown)) << name << ": " << shown.y() << " in " << view->height();
    }
}

TEST_F(ShellKeyboard, TheFocusIsMarkedPlainlyOnEveryKindOfControl)
{
    QWidget* mark = focus_mark_of(form());
    ASSERT_NE(mark, nullptr);
    for (const char* name : {"EMoptStatus", "ModifyOpt", "WriteOpt", "txtAddr(0)", "chkCtl(10)", "cboDft"}) {
        QWidget* w = control(name);
        ASSERT_NE(w, nullptr) << name;
        w->setFocus(Qt::TabFocusReason);
        pump_events();
        ASSERT_TRUE(w->hasFocus()) << name;
        EXPECT_TRUE(mark->isVisible()) << name;
        EXPECT_EQ(mark->parentWidget(), w->parentWidget()) << name;
        // Around the control, not inside it, and above its neighbours.
        EXPECT_TRUE(mark->geometry().contains(w->geometry())) << name;
        EXPECT_GT(mark->width(), w->width()) << name;
        EXPECT_EQ(mark->parentWidget()->children().last(), mark) << name;
    }
    // The page itself (focus that only ends an entry) is not marked.
    form().picTabBack()->setFocus();
    pump_events();
    EXPECT_FALSE(mark->isVisible());
}

// Screen readers and UI-automation tools find every control by a name.
TEST_F(ShellKeyboard, EveryEnabledControlOfEveryPageHasAnAccessibleName)
{
    int named = 0;
    for (int page = 0; page < 5; ++page) {
        for (QWidget* w : window_controls(form().page(page))) {
            if (!w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
                continue;
            EXPECT_FALSE(w->accessibleName().trimmed().isEmpty()) << w->objectName().toStdString();
            if (qEnvironmentVariableIsSet("RT593_SHOW_WALK"))
                std::printf("%s [%s] (%s)\n", qPrintable(w->objectName()), qPrintable(w->accessibleName()),
                            qPrintable(w->accessibleDescription()));
            ++named;
        }
    }
    EXPECT_GT(named, 100);
    // From the caption, and the row's label where rows repeat their captions.
    EXPECT_EQ(control("EMoptStatus")->accessibleName(), QStringLiteral("Alerts & Status"));
    EXPECT_EQ(control("ModifyOpt")->accessibleName(), QStringLiteral("Modify"));
    EXPECT_EQ(control("txtAddr(0)")->accessibleName(), QStringLiteral("Cap #01 capcode"));
    EXPECT_EQ(control("chkCtl(11)")->accessibleName().toLower(), QStringLiteral("cap #02 en"));
    EXPECT_NE(control("chkCtl(10)")->accessibleName(), control("chkCtl(11)")->accessibleName());
    // The tooltip, where it says more, is the description.
    for (QWidget* w : window_controls(form().inner())) {
        if (!w->toolTip().isEmpty() && w->accessibleName() != w->toolTip() && (w->focusPolicy() & Qt::TabFocus)) {
            EXPECT_FALSE(w->accessibleDescription().isEmpty()) << w->objectName().toStdString();
        }
    }
}

// Whatever closes (a message box, a dialog), the main window has the keyboard again.
TEST_F(ShellKeyboard, TheMainWindowIsActivatedWhenABoxCloses)
{
    QWidget other;
    other.show();
    for (const char* how : {"mouse", "keyboard"}) {
        QTimer::singleShot(50, &form(), [how] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            // Another window takes the activation first, as a window manager might leave it.
            if (QString::fromLatin1(how) == QLatin1String("mouse"))
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            else
                QTest::keyClick(box, Qt::Key_Return);
        });
        show_message(&form(), QStringLiteral("Read success!"), Icon::None);
        other.activateWindow();
        pump_events();
        QTest::qWait(20);
        pump_events();
        EXPECT_EQ(QApplication::activeWindow(), &form()) << how;
    }
}

}  // namespace
}  // namespace rt593::test
