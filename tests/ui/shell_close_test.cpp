// Closing the window with edits that are kept nowhere asks Save / Discard / Cancel.
#include "ui_test_support.h"

#include "table/memory_map.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <optional>

namespace rt593::test {
namespace {

// Each test gets a started window whose save-changes question goes to the lambda below. The lambda
// counts the questions in `asked`, keeps the last text in `question` and replies with `answer`,
// which is Cancel until a test sets it.
class ShellClose : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(window.start());
        // The sink that was in place is kept in `previous` so that TearDown can put it back.
        previous = set_save_changes_sink([this](QWidget*, const QString& text) {
            ++asked;
            question = text;
            return answer;
        });
    }
    void TearDown() override
    {
        // The real sink comes back first. Marking the table kept then lets the window be destroyed
        // without a question that no test is waiting to answer.
        set_save_changes_sink(previous);
        // The window goes without asking again.
        window.form->mark_kept();
    }
    MainWindow& form() { return *window.form; }
    // Changing the contrast cell is enough to leave the window holding edits that are kept
    // nowhere.
    void edit() { ++form().state().table[mem::contrast.at]; }

    TestWindow window;
    SaveChangesSink previous;
    SaveAnswer answer = SaveAnswer::Cancel;
    int asked = 0;
    QString question;
};

TEST_F(ShellClose, NothingIsAskedWhenNothingChanged)
{
    EXPECT_TRUE(form().close());
    EXPECT_EQ(asked, 0);
}

// Cancel must run first. It leaves the window open and "default.tbl" unwritten, so the Save case
// that follows is the one that writes the file. `asked` is reset so that each case counts only its
// own question.
TEST_F(ShellClose, EachAnswerDoesWhatItSays)
{
    const QString saved = window.folder_file(QStringLiteral("default.tbl"));
    const struct {
        SaveAnswer answer;
        bool closed;
        bool file_written;
    } cases[] = {
        {SaveAnswer::Cancel, false, false},
        {SaveAnswer::Save, true, true},
    };
    for (const auto& c : cases) {
        edit();
        asked = 0;
        answer = c.answer;
        EXPECT_EQ(form().close(), c.closed);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(QFileInfo::exists(saved), c.file_written);
        EXPECT_TRUE(question.contains(QStringLiteral("Save them before closing?")));
        // The Save case closes the window, so it is shown again before the next round and the
        // final close.
        form().show();
    }
    // Saved: closing again asks nothing.
    asked = 0;
    EXPECT_TRUE(form().close());
    EXPECT_EQ(asked, 0);
}

TEST_F(ShellClose, DiscardClosesWithoutWriting)
{
    edit();
    answer = SaveAnswer::Discard;
    EXPECT_TRUE(form().close());
    EXPECT_EQ(asked, 1);
    // Discard closes the window and writes nothing, so the default table file never appears.
    EXPECT_FALSE(QFileInfo::exists(window.folder_file(QStringLiteral("default.tbl"))));
}

TEST_F(ShellClose, ASaveThatFailsKeepsTheWindowOpen)
{
    MessageRecorder boxes;
    // A folder where the table file would go: the save fails and says so.
    ASSERT_TRUE(QDir(window.dir.path()).mkpath(QStringLiteral("default.tbl")));
    edit();
    answer = SaveAnswer::Save;
    // The close is refused because the write failed. There is exactly one message box, and the
    // edits stay unsaved.
    EXPECT_FALSE(form().close());
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(form().has_unsaved_edits());
}

}  // namespace
}  // namespace rt593::test
