// File > Export and File > Import on the real window: the table goes out as a document and
// comes back through the same refill as Open; a refused document names its key and line
// and leaves the table as it was.
#include "scripted_chooser.h"
#include "ui_test_support.h"

#include "settings/frequency.h"
#include "settings/prompts.h"
#include "table/factory.h"
#include "ui/file_commands.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QMenu>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <deque>

namespace rt593::test {
namespace {

class ShellConfig : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(window.start());
    }

    MainWindow& form() { return *window.form; }
    AppState& state() { return window.form->state(); }

    // The File menu's item, as the user picks it.
    void pick(const QString& caption)
    {
        for (QAction* a : form().mnuFile->actions()) {
            if (QString(a->text()).remove(QLatin1Char('&')) == caption) {
                a->trigger();
                return;
            }
        }
        ADD_FAILURE() << "no File > " << caption.toStdString();
    }

    ScriptedChooser chooser{set_document_chooser};
    std::deque<QString>& choices = chooser.choices;  // what the dialogs answer; none left means Cancel
    std::vector<ScriptedChooser::Dialog>& dialogs = chooser.dialogs;
    TestWindow window;
};

TEST_F(ShellConfig, ExportThenImportBringsTheTableAndTheControlsBack)
{
    PagerTable edited = build_factory_table();
    ASSERT_TRUE(select_band(edited, 1));
    ASSERT_TRUE(store_prompt(edited, 1, "HELLO").ok());
    state().table = edited;
    form().init_ctl();

    const QString path = window.folder_file(QStringLiteral("customer.yaml"));
    choices = {path};
    MessageRecorder boxes;
    pick(QStringLiteral("Export..."));
    EXPECT_TRUE(boxes.boxes.empty());
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0].for_save);
    EXPECT_EQ(dialogs[0].folder, window.dir.path());
    EXPECT_TRUE(read_bytes(path).startsWith("# RT593 pager configuration"));

    state().table = build_factory_table();
    form().refill_after_load();
    ASSERT_EQ(window.find<QComboBox>(QStringLiteral("cboDft"))->currentIndex(), 0);

    choices = {path};
    pick(QStringLiteral("Import..."));
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_FALSE(dialogs[1].for_save);
    EXPECT_EQ(state().table.cells(), edited.cells());
    EXPECT_EQ(window.find<QComboBox>(QStringLiteral("cboDft"))->currentIndex(), 1);
}

TEST_F(ShellConfig, ARefusedDocumentNamesItsKeyAndLineAndLeavesTheTable)
{
    const QString path = window.folder_file(QStringLiteral("bad.yaml"));
    ASSERT_TRUE(write_bytes(path, "rt593-configuration: 1\n"
                                  "frequency-and-codes:\n"
                                  "  capcode.1: 77\n"
                                  "  frequency: 9999999\n"
                                  "end: rt593-configuration\n"));
    const PagerTable before = state().table;
    choices = {path};
    MessageRecorder boxes;
    pick(QStringLiteral("Import..."));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    const QString text = boxes.boxes[0].text;
    EXPECT_TRUE(text.contains(QStringLiteral("frequency (line 4): Frequency setting error"))) << text.toStdString();
    EXPECT_EQ(boxes.boxes[0].icon, Icon::Exclamation);
    EXPECT_EQ(state().table.cells(), before.cells());
}

// A copy cut short is not applied: the window takes whole documents only, and says what the
// copy lacks and how a partial document is imported on purpose.
TEST_F(ShellConfig, ACopyCutShortIsRefusedNamingWhatItLacks)
{
    const QString path = window.folder_file(QStringLiteral("customer.yaml"));
    choices = {path};
    MessageRecorder boxes;
    pick(QStringLiteral("Export..."));
    ASSERT_TRUE(boxes.boxes.empty());
    const QByteArray whole = read_bytes(path);
    const QByteArray cut = whole.left(whole.indexOf("\nprompts-edit:\n") + 1);
    ASSERT_TRUE(write_bytes(path, cut));

    PagerTable before = state().table;
    ASSERT_TRUE(select_band(before, 1));
    state().table = before;
    choices = {path};
    pick(QStringLiteral("Import..."));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    const QString text = boxes.boxes[0].text;
    EXPECT_TRUE(text.contains(QStringLiteral("the document is cut short: it lacks the section prompts-edit")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("rt593-cli import --partial"))) << text.toStdString();
    EXPECT_EQ(state().table.cells(), before.cells());
}

// Whatever is chosen, the window does not wait on it: a named pipe no one writes is
// refused at once with its name.
TEST_F(ShellConfig, ANamedPipeIsRefusedAtOnce)
{
    const QString path = window.folder_file(QStringLiteral("pipe.yaml"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    const PagerTable before = state().table;
    choices = {path};
    MessageRecorder boxes;
    pick(QStringLiteral("Import..."));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(boxes.boxes[0].text.contains(path + QStringLiteral(": a named pipe"))) << boxes.boxes[0].text.toStdString();
    EXPECT_EQ(state().table.cells(), before.cells());
}

TEST_F(ShellConfig, CancellingEitherDialogChangesNothing)
{
    const PagerTable before = state().table;
    MessageRecorder boxes;
    pick(QStringLiteral("Export..."));
    pick(QStringLiteral("Import..."));
    EXPECT_EQ(dialogs.size(), 2u);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(state().table.cells(), before.cells());
}

}  // namespace
}  // namespace rt593::test
