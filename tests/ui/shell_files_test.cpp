// The File menu's table commands on real files: Open, Save, Save As, their messages and
// the caption, and the start-up load of "default.tbl".
#include "scripted_chooser.h"
#include "ui_test_support.h"

#include "support/as_ordinary_user.h"

#include "table/factory.h"
#include "ui/file_commands.h"
#include "table/memory_map.h"

#include <QComboBox>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <deque>

#include <sys/stat.h>

namespace rt593::test {
namespace {

// The window title when no table file is named. With a file, " - [path]" is appended to it.
const QString base_caption = QStringLiteral("Norvale USB RT593 V1.09");

QByteArray bytes_of(const PagerTable& t)
{
    // The table's first `tbl_size` cells as raw bytes. This is the image a table file holds, so it
    // can be compared byte for byte with `read_bytes` of a saved file.
    return QByteArray(reinterpret_cast<const char*>(t.cells().data()), tbl_size);
}

// A factory table with a few marks of its own, as a table file holds it.
PagerTable marked_table(std::uint8_t mark)
{
    // The factory table with `mark` at cells 100 and 3000. This makes tables from different files
    // tell apart, e.g. marked_table(1) and marked_table(2) differ at cell 100.
    PagerTable t = build_factory_table();
    t[100] = mark;
    t[3000] = mark;
    return t;
}

// `chooser` is declared before `window`, so it is installed before the window exists and restores
// the previous chooser only after the window is gone. Tests call start() themselves so that files
// and places can be prepared before the start-up load.
class ShellFiles : public ::testing::Test {
protected:
    bool start() { return window.start(); }
    QString file(const QString& name) const { return window.folder_file(name); }
    MainWindow& form() { return *window.form; }
    AppState& state() { return window.form->state(); }

    ScriptedChooser chooser{set_file_chooser};
    std::deque<QString>& choices = chooser.choices;  // what the dialogs answer; none left means Cancel
    std::vector<ScriptedChooser::Dialog>& dialogs = chooser.dialogs;
    TestWindow window;
};

TEST_F(ShellFiles, SaveAsThenOpenGivesTheSameTableAndNamesTheFile)
{
    ASSERT_TRUE(start());
    // Cells 100 and 3000 carry 0x42, so the later Open can be told apart from the factory table it
    // replaces.
    state().table = marked_table(0x42);
    const PagerTable saved = state().table;
    const QString path = file(QStringLiteral("one.tbl"));
    choices = {path};
    MessageRecorder boxes;
    form().file_save_as();
    EXPECT_TRUE(boxes.boxes.empty());
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0].for_save);
    EXPECT_EQ(dialogs[0].folder, window.dir.path());
    // The saved file holds exactly the table's bytes. Save As then also makes the path current and
    // puts it in the caption.
    EXPECT_EQ(read_bytes(path), bytes_of(saved));
    EXPECT_EQ(state().table_path, path);
    EXPECT_EQ(form().windowTitle(), base_caption + QStringLiteral(" - [") + path + QStringLiteral("]"));

    // The table is reset to the factory image so that only the Open can bring the 0x42 marks back.
    state().table = build_factory_table();
    choices = {path};
    form().file_open();
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(state().table[100], 0x42);
    EXPECT_EQ(state().table[3000], 0x42);
    EXPECT_FALSE(dialogs[1].for_save);
}

// These cells take fixed values on every load, whatever the file holds. A 0 at 1900 reads back as
// 8, and 0xFF at 1429 reads back as 0xBF.
TEST_F(ShellFiles, OpenForcesTheCellsEveryLoadForces)
{
    ASSERT_TRUE(start());
    PagerTable t = marked_table(1);
    t[1900] = 0;
    t[961] = 0;
    t[962] = 0;
    t[963] = 0;
    t[1429] = 0xFF;
    t[2005] = 0xFF;
    const QString path = file(QStringLiteral("forced.tbl"));
    ASSERT_TRUE(write_bytes(path, bytes_of(t)));
    choices = {path};
    form().file_open();
    EXPECT_EQ(state().table[1900], 8);
    EXPECT_EQ(state().table[961], 8);
    EXPECT_EQ(state().table[962], 255);
    EXPECT_EQ(state().table[963], 255);
    EXPECT_EQ(state().table[1429], 0xBF);
    EXPECT_EQ(state().table[2005], 0xCF);
}

TEST_F(ShellFiles, OpeningAFileThatIsNotThereSaysSoAndChangesNothing)
{
    ASSERT_TRUE(start());
    const PagerTable before = state().table;
    const QString path_before = state().table_path;
    // Open refuses a path that does not exist. It shows one plain message, not a question, and
    // keeps the table, the path and the caption.
    choices = {file(QStringLiteral("missing.tbl"))};
    MessageRecorder boxes;
    form().file_open();
    ASSERT_EQ(boxes.texts(), std::vector<QString>{QStringLiteral("This file is not exit!")});
    EXPECT_FALSE(boxes.boxes[0].question);
    EXPECT_EQ(state().table, before);
    EXPECT_EQ(state().table_path, path_before);
    EXPECT_EQ(form().windowTitle(), base_caption);
}

// A file whose format check fails is not loaded. Its path still becomes the current one, while the
// caption keeps no path.
TEST_F(ShellFiles, WrongFormatIsRefusedButBecomesTheCurrentPath)
{
    ASSERT_TRUE(start());
    PagerTable t = marked_table(7);
    t[2016] = 'r';  // "rT593 "
    const QString path = file(QStringLiteral("foreign.tbl"));
    ASSERT_TRUE(write_bytes(path, bytes_of(t)));
    const PagerTable before = state().table;
    choices = {path};
    MessageRecorder boxes;
    form().file_open();
    ASSERT_EQ(boxes.texts(), std::vector<QString>{QStringLiteral("The [") + path +
                                                  QStringLiteral("] is not correct format, the file will discard !")});
    EXPECT_EQ(state().table, before);
    EXPECT_EQ(state().table_path, path);
    EXPECT_EQ(form().windowTitle(), base_caption);

    // A following Save writes the current table under that name.
    form().file_save();
    // Save now writes the kept table over the refused file, with no question.
    EXPECT_EQ(read_bytes(path), bytes_of(before));
}

// Replacing an existing file needs a Yes. A No leaves the file, the current path and the caption
// alone. The second Save As, answered Yes, writes the file and makes it current.
TEST_F(ShellFiles, SaveAsAsksBeforeReplacingAFile)
{
    ASSERT_TRUE(start());
    const QString path = file(QStringLiteral("kept.tbl"));
    const QByteArray old_bytes = bytes_of(marked_table(9));
    ASSERT_TRUE(write_bytes(path, old_bytes));
    state().table = marked_table(0x55);
    const QString path_before = state().table_path;

    MessageRecorder boxes;
    // The overwrite question takes its answers from this queue, in order.
    boxes.answers = {false};
    choices = {path};
    form().file_save_as();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(boxes.boxes[0].question);
    EXPECT_EQ(boxes.boxes[0].text,
              QStringLiteral("This file is arealy exist ! \nAre you sure overwrite this file?"));
    EXPECT_EQ(read_bytes(path), old_bytes);
    EXPECT_EQ(state().table_path, path_before);
    EXPECT_EQ(form().windowTitle(), base_caption);

    boxes.answers = {true};
    choices = {path};
    form().file_save_as();
    EXPECT_EQ(read_bytes(path), bytes_of(state().table));
    EXPECT_EQ(state().table_path, path);
}

TEST_F(ShellFiles, SaveWritesTheCurrentPathWithoutAskingOrADialog)
{
    ASSERT_TRUE(start());
    // Before any Open or Save As, Save writes "default.tbl" in the program folder.
    EXPECT_EQ(state().table_path, QDir(window.dir.path()).filePath(QStringLiteral("default.tbl")));
    MessageRecorder boxes;
    form().file_save();
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(read_bytes(file(QStringLiteral("default.tbl"))), bytes_of(state().table));

    state().table[100] = 0x11;
    form().file_save();  // the file exists now: still no question
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(read_bytes(file(QStringLiteral("default.tbl"))), bytes_of(state().table));
    // The quiet flag is not left set after a Save.
    EXPECT_FALSE(state().quiet_file_op);
    EXPECT_EQ(form().windowTitle(), base_caption + QStringLiteral(" - [") + state().table_path + QStringLiteral("]"));
}

// An installed program reads and writes "default.tbl" in the user's data folder, and its
// file dialogs open there; the program folder is never written.
TEST_F(ShellFiles, AnInstalledProgramKeepsTheTableInTheUsersFolder)
{
    const QDir top(window.dir.path());
    ASSERT_TRUE(top.mkpath(QStringLiteral("usr/bin")));
    // The places are decided for a program in "usr/bin" with "home" as the user's home.
    // prepare_user_folder returns an empty string when it has made the data folder.
    const FilePlaces places = decide_places({to_fs_path(top.filePath(QStringLiteral("usr/bin"))), false, {},
                                             to_fs_path(top.filePath(QStringLiteral("home"))).string()});
    ASSERT_EQ(prepare_user_folder(places), "");
    const QString user = QString::fromStdString(places.user_folder.string());
    const PagerTable stored = marked_table(0x24);
    ASSERT_TRUE(write_bytes(QDir(user).filePath(QStringLiteral("default.tbl")), bytes_of(stored)));
    // The places and the program folder are set before start(), so the start-up load and the
    // dialogs use the user's folder.
    state().places = places;
    state().app_folder = top.filePath(QStringLiteral("usr/bin"));

    ASSERT_TRUE(start());
    EXPECT_EQ(state().table_path, QDir(user).filePath(QStringLiteral("default.tbl")));
    EXPECT_EQ(state().table[100], stored[100]);
    state().table[100] = 0x11;
    form().file_save();
    EXPECT_EQ(read_bytes(state().table_path), bytes_of(state().table));
    form().file_save_as();  // cancelled: only where the dialog opens matters
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].folder, user);
    // Neither the start-up load nor the Save wrote anything into the program folder.
    EXPECT_TRUE(QDir(top.filePath(QStringLiteral("usr/bin"))).isEmpty());
}

TEST_F(ShellFiles, ASecondFileReplacesOnlyThePathInTheCaption)
{
    ASSERT_TRUE(start());
    const QString a = file(QStringLiteral("a.tbl"));
    const QString b = file(QStringLiteral("b.tbl"));
    ASSERT_TRUE(write_bytes(a, bytes_of(marked_table(1))));
    ASSERT_TRUE(write_bytes(b, bytes_of(marked_table(2))));
    // Both dialogs are answered in order, so the second Open loads b, and the caption and cell 100
    // show b's table.
    choices = {a, b};
    form().file_open();
    form().file_open();
    EXPECT_EQ(form().windowTitle(), base_caption + QStringLiteral(" - [") + b + QStringLiteral("]"));
    EXPECT_EQ(state().table[100], 2);

    // caption_with_path replaces an existing " - [...]" part, or appends one when the caption has
    // none.
    EXPECT_EQ(caption_with_path(QStringLiteral("X - [old]"), QStringLiteral("new")), QStringLiteral("X - [new]"));
    EXPECT_EQ(caption_with_path(QStringLiteral("X"), QStringLiteral("p")), QStringLiteral("X - [p]"));
}

// No choices are queued, so both dialogs answer Cancel. Both dialogs are still recorded, and
// nothing else happens.
TEST_F(ShellFiles, CancelledDialogsEndTheCommandSilently)
{
    ASSERT_TRUE(start());
    const PagerTable before = state().table;
    const QString path_before = state().table_path;
    MessageRecorder boxes;
    form().file_open();
    form().file_save_as();
    EXPECT_EQ(dialogs.size(), 2u);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(state().table, before);
    EXPECT_EQ(state().table_path, path_before);
    EXPECT_EQ(form().windowTitle(), base_caption);
}

TEST_F(ShellFiles, AFailedSaveSaysWhyAndKeepsTheCaption)
{
    ASSERT_TRUE(start());
    // The folder does not exist, so the write fails. There is one Critical box naming the file, no
    // file is created, and the caption keeps no path.
    const QString path = window.dir.filePath(QStringLiteral("no-such-folder/t.tbl"));
    choices = {path};
    MessageRecorder boxes;
    form().file_save_as();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(boxes.boxes[0].text.contains(QStringLiteral("t.tbl"))) << boxes.boxes[0].text.toStdString();
    EXPECT_EQ(boxes.boxes[0].icon, Icon::Critical);
    EXPECT_EQ(form().windowTitle(), base_caption);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ShellFiles, AnUnreadableFileSaysWhyAndChangesNothing)
{
    ASSERT_TRUE(start());
    const QString path = file(QStringLiteral("locked.tbl"));
    ASSERT_TRUE(write_bytes(path, bytes_of(marked_table(3))));
    // Empty permissions leave the file unreadable to any user except root.
    QFile::setPermissions(path, QFileDevice::Permissions());
    const PagerTable before = state().table;
    choices = {path};
    MessageRecorder boxes;
    {
        // Root reads any file: the Open runs as the file's ordinary owner.
        const AsOrdinaryUser user({to_fs_path(window.dir.path()), to_fs_path(path)});
        ASSERT_EQ(user.error(), "");
        // This checks that the file really cannot be read inside this scope, so the failing Open
        // is not a false pass.
        ASSERT_FALSE(QFile(path).open(QIODevice::ReadOnly));
        form().file_open();
    }
    // The checks come after the scope closes, once the ordinary-user identity has ended.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(boxes.boxes[0].text.contains(QStringLiteral("locked.tbl")));
    EXPECT_EQ(state().table, before);
    EXPECT_EQ(form().windowTitle(), base_caption);
}

TEST_F(ShellFiles, OpenShowsTheTablesBandInTheBandList)
{
    ASSERT_TRUE(start());
    auto* band = window.find<QComboBox>(QStringLiteral("cboDft"));
    // The test is skipped when this window has no control named "cboDft".
    if (!band)
        GTEST_SKIP() << "no band list in this window";
    struct Case {
        std::uint8_t nibble;
        int entry;  // -1: the selection stays
    } cases[] = {{1, 0}, {4, 1}, {8, 2}, {2, -1}};
    for (const Case& c : cases) {
        // The list is reset to entry 0 before each file, so a selection that stays shows as index
        // 0.
        if (band->currentIndex() != 0) {
            ASSERT_TRUE(choose_entry(band, 0));
        }
        PagerTable t = marked_table(5);
        // Only the high nibble is replaced and the table's low nibble is kept. For nibble 4 the
        // cell becomes 0x40 plus that low nibble.
        t[mem::band_id.at] = static_cast<std::uint8_t>((c.nibble << 4) | (t[mem::band_id.at] & 0x0F));
        const QString path = file(QStringLiteral("band%1.tbl").arg(c.nibble));
        ASSERT_TRUE(write_bytes(path, bytes_of(t)));
        choices = {path};
        form().file_open();
        EXPECT_EQ(band->currentIndex(), c.entry < 0 ? 0 : c.entry) << int(c.nibble);
        // Recognising the band copies no register block.
        EXPECT_EQ(state().table[0], t[0]) << int(c.nibble);
        EXPECT_EQ(state().table[240], t[240]) << int(c.nibble);
    }
}

// The file exists before start-up, so it is loaded with no dialog and no message. Its path is
// current and shown in the caption, and the quiet flag is cleared afterwards.
TEST_F(ShellFiles, StartUpLoadsDefaultTableQuietly)
{
    const QString path = file(QStringLiteral("default.tbl"));
    ASSERT_TRUE(write_bytes(path, bytes_of(marked_table(0x66))));
    MessageRecorder boxes;
    ASSERT_TRUE(start());
    EXPECT_TRUE(dialogs.empty());
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(state().table[100], 0x66);
    EXPECT_EQ(state().table_path, path);
    EXPECT_EQ(form().windowTitle(), base_caption + QStringLiteral(" - [") + path + QStringLiteral("]"));
    EXPECT_FALSE(state().quiet_file_op);
}

// With no default file the factory table stays and the caption has no path.
TEST_F(ShellFiles, StartUpWithoutDefaultTableShowsTheFactoryTable)
{
    MessageRecorder boxes;
    ASSERT_TRUE(start());
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(form().windowTitle(), base_caption);
    // The factory image, apart from what filling the controls writes back.
    const PagerTable factory = build_factory_table();
    // Only the 12 characters of the model text and cell 100 are compared.
    EXPECT_EQ(state().table.text_at(mem::model_text.at, 12), factory.text_at(mem::model_text.at, 12));
    EXPECT_EQ(state().table[100], factory[100]);
}

TEST_F(ShellFiles, StartUpWithAWrongDefaultTableSaysSoAndKeepsTheFactoryTable)
{
    const QString path = file(QStringLiteral("default.tbl"));
    ASSERT_TRUE(write_bytes(path, QByteArray(2000, '\x01')));  // too short to hold the model text
    MessageRecorder boxes;
    ASSERT_TRUE(start());
    // A file too short to hold the model text fails the format check with the same message as
    // Open. The factory table is kept and the caption shows no path.
    ASSERT_EQ(boxes.texts(), std::vector<QString>{QStringLiteral("The [") + path +
                                                  QStringLiteral("] is not correct format, the file will discard !")});
    EXPECT_EQ(state().table[100], build_factory_table()[100]);
    EXPECT_EQ(form().windowTitle(), base_caption);
}

TEST_F(ShellFiles, SaveKeepsATableItsOwnerMarkedReadOnly)
{
    ASSERT_TRUE(start());
    const QString path = file(QStringLiteral("locked.tbl"));
    ASSERT_TRUE(write_bytes(path, bytes_of(marked_table(3))));
    // Read-only for everyone: the overwrite question comes first, and the write is then refused.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    state().table = marked_table(9);
    choices = {path};
    MessageRecorder boxes;
    boxes.answers = {true};  // Yes, overwrite
    form().file_save_as();
    ASSERT_EQ(boxes.boxes.size(), 2u);  // the overwrite question, then the refusal
    EXPECT_TRUE(boxes.boxes[1].text.contains(path)) << boxes.boxes[1].text.toStdString();
    EXPECT_TRUE(boxes.boxes[1].text.contains(QStringLiteral("read-only"))) << boxes.boxes[1].text.toStdString();
    EXPECT_EQ(boxes.boxes[1].icon, Icon::Critical);
    // The file keeps its old bytes, and the caption shows no path.
    EXPECT_EQ(read_bytes(path), bytes_of(marked_table(3)));
    EXPECT_EQ(form().windowTitle(), base_caption);
}

// The start-up load does not block on the pipe. It shows one box naming the path as a named pipe
// and keeps the factory table.
TEST_F(ShellFiles, StartUpWithAPipeAsDefaultTableSaysSoInsteadOfWaiting)
{
    // Nobody ever writes into the pipe: a blocking open would freeze the start-up.
    const QString path = file(QStringLiteral("default.tbl"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    MessageRecorder boxes;
    ASSERT_TRUE(start());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(boxes.boxes[0].text.contains(path)) << boxes.boxes[0].text.toStdString();
    EXPECT_TRUE(boxes.boxes[0].text.contains(QStringLiteral("named pipe"))) << boxes.boxes[0].text.toStdString();
    EXPECT_EQ(state().table[100], build_factory_table()[100]);
    EXPECT_EQ(form().windowTitle(), base_caption);
}

// Open refuses a named pipe with a Critical box naming its path. The table and the caption are
// unchanged.
TEST_F(ShellFiles, OpeningAPipeSaysSoAndChangesNothing)
{
    ASSERT_TRUE(start());
    const QString path = file(QStringLiteral("pipe.tbl"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    const PagerTable before = state().table;
    choices = {path};
    MessageRecorder boxes;
    form().file_open();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(boxes.boxes[0].text.contains(path)) << boxes.boxes[0].text.toStdString();
    EXPECT_EQ(boxes.boxes[0].icon, Icon::Critical);
    EXPECT_EQ(state().table, before);
    EXPECT_EQ(form().windowTitle(), base_caption);
}

}  // namespace
}  // namespace rt593::test
