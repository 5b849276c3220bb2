// The main window started as a user meets it, for the tests of the alerts, prompts and
// music pages: real widgets, message boxes recorded instead of shown.
#pragma once

#include "ui_test_support.h"

#include "table/pager_table.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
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
    // Picks an entry by its text, as a user would.
    void choose(const QString& name, const QString& entry)
    {
        QComboBox* c = combo(name);
        const int i = c->findText(entry);
        ASSERT_GE(i, 0) << name.toStdString() << " has no " << entry.toStdString();
        c->setCurrentIndex(i);
        pump_events();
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
