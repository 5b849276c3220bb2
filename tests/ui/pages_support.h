// The main window started as a user meets it, for the tests of the alerts, prompts and
// music pages: real widgets, message boxes recorded instead of shown.
#pragma once

#include "ui_test_support.h"

#include "table/pager_table.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace rt593::test {

class PagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(w.start());
        w.form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.form.get()));
        rec.clear();
    }

    PagerTable& t() { return w.form->state().table; }
    AppState& st() { return w.form->state(); }

    template <class W = QWidget>
    W* get(const QString& name)
    {
        W* x = w.find<W>(name);
        EXPECT_NE(x, nullptr) << name.toStdString();
        return x;
    }
    QComboBox* combo(const QString& name) { return get<QComboBox>(name); }
    QCheckBox* check(const QString& name) { return get<QCheckBox>(name); }
    QLineEdit* box(const QString& name) { return get<QLineEdit>(name); }

    // A table put in place the way an opened file is: every control refilled.
    void load(const PagerTable& table)
    {
        t() = table;
        w.binding->init_ctl();
        pump_events();
    }
    // Turns to the tab that holds `x` with a click on its button, as a user does.
    void reveal(QWidget* x)
    {
        for (int tab = 0; tab < 5; ++tab) {
            if (w.form->page(tab)->isAncestorOf(x) && w.form->current_tab() != tab) {
                QTest::mouseClick(w.form->tab_button(tab), Qt::LeftButton);
                pump_events();
            }
        }
    }
    // Picks an entry by its text with the keyboard, as a user would; a list the user
    // cannot reach (hidden, disabled) is a failure.
    void choose(const QString& name, const QString& entry)
    {
        QComboBox* c = combo(name);
        const int i = c->findText(entry);
        ASSERT_GE(i, 0) << name.toStdString() << " has no " << entry.toStdString();
        reveal(c);
        EXPECT_TRUE(choose_entry(c, i)) << name.toStdString() << " cannot be chosen from";
    }
    // Clicks the box when it does not show `checked` yet; a box the user cannot reach is a
    // failure. What the box shows afterwards is the test's to check (a rule may undo it).
    void tick(const QString& name, bool checked)
    {
        QCheckBox* b = check(name);
        reveal(b);
        if (b->isChecked() != checked) {
            EXPECT_TRUE(click_box(b)) << name.toStdString() << " cannot be clicked";
        }
    }
    // Gives the box the focus as a click does, so that it sees the focus arrive.
    void focus(QWidget* box)
    {
        w.form->picTabBack()->setFocus(Qt::MouseFocusReason);
        pump_events();
        box->setFocus(Qt::MouseFocusReason);
        pump_events();
    }
    // Leaves whatever box has the focus.
    void leave()
    {
        w.form->picTabBack()->setFocus(Qt::MouseFocusReason);
        pump_events();
    }
    // Enters a box, replaces its text by typing `text` and leaves it.
    void type_into(QLineEdit* b, const QString& text, bool then_leave = true)
    {
        focus(b);
        b->selectAll();
        QTest::keyClick(b, Qt::Key_Delete);
        QTest::keyClicks(b, text);
        if (then_leave)
            leave();
    }
    std::vector<QString> texts() const { return rec.texts(); }

    TestWindow w;
    MessageRecorder rec;
};

}  // namespace rt593::test
