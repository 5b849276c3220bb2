// The start-up password dialog against real password files in a program folder.
#include "ui_test_support.h"

#include "files/master_password.h"
#include "files/password_file.h"
#include "ui/file_commands.h"
#include "ui/new_password_file_dialog.h"
#include "ui/password_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace rt593::test {
namespace {

// Written into every test file, so the tests can check that the file's delay reaches access()
// unchanged.
constexpr std::uint32_t file_delay = 77;

// Each test gets its own temporary program folder, and every message box it raises is recorded by
// boxes.
class ShellPassword : public ::testing::Test {
protected:
    void write_file(int level, const std::string& password, bool need_board = true, bool read_password = false)
    {
        // Builds a password file from the given fields and writes it as pager.dat in the test
        // folder. A fatal failure inside this void helper only returns from the helper; the
        // calling test goes on.
        PasswordFileBytes bytes = new_password_file_buffer();
        PasswordFileFields fields;
        fields.user_level = level;
        fields.password = password;
        fields.need_board = need_board;
        fields.read_password_on = read_password;
        fields.bit_delay_us = file_delay;
        fill_password_file(bytes, fields);
        ASSERT_TRUE(write_password_file(to_fs_path(pager_dat()), bytes).ok);
    }
    QString pager_dat() const { return dir.filePath(QStringLiteral("pager.dat")); }

    std::unique_ptr<PasswordDialog> dialog()
    {
        // Reads from the test folder with the built-in master password. The dialog is shown so
        // that key and mouse events reach it.
        auto d = std::make_unique<PasswordDialog>(dir.path(), MasterPassword::builtin());
        d->show();
        return d;
    }
    // Types into the box and presses Ok.
    static void enter(PasswordDialog& d, const QString& text)
    {
        // Cleared first, so repeated entries in the same dialog do not run together.
        d.txtPassword->clear();
        QTest::keyClicks(d.txtPassword, text);
        QTest::mouseClick(d.cmdOk, Qt::LeftButton);
    }

    QTemporaryDir dir;
    MessageRecorder boxes;
};

TEST_F(ShellPassword, LooksAsItShould)
{
    write_file(1, "1A2345");
    auto d = dialog();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Password"));
    EXPECT_EQ(d->txtPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(d->txtPassword->maxLength(), 8);
    EXPECT_EQ(d->cmdOk->text(), QStringLiteral("Ok"));
    EXPECT_EQ(d->cmdCancel->text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(d->cmdOk->isDefault());
    EXPECT_TRUE(d->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(d->windowFlags() & Qt::WindowCloseButtonHint);
    QTest::keyClicks(d->txtPassword, QStringLiteral("0123456789"));
    // maxLength 8 keeps the first eight of the ten digits typed.
    EXPECT_EQ(d->txtPassword->text(), QStringLiteral("01234567"));
}

// One entry attempt: the level stored in the file, the text typed, and the outcome and access
// flags expected when it is accepted.
struct EntryCase {
    const char* name;
    int file_level;
    const char* typed;
    bool accepted;
    int level;
    bool need_board;
};

// The master password gives level 0 with no flags; a restricted password, in any letter
// case, gives the file's level and flags.
const EntryCase entry_cases[] = {
    {"master", 1, "Teal_Vix", true, 0, false},
    {"level one", 1, "1A2345", true, 1, true},
    {"level two", 2, "1A2345", true, 2, true},
    {"lower case restricted", 1, "1a2345", true, 1, true},
    {"master in other letter case is checked against the file", 1, "teal_vix", false, 0, false},
    {"wrong", 2, "1A2346", false, 0, false},
};

TEST_F(ShellPassword, EntriesDecideTheLevel)
{
    for (const EntryCase& c : entry_cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        // The file is rewritten for each case with the same restricted password, and only its
        // level changes.
        write_file(c.file_level, "1A2345");
        auto d = dialog();
        enter(*d, QString::fromLatin1(c.typed));
        if (c.accepted) {
            EXPECT_EQ(d->outcome(), PasswordDialog::Outcome::Accepted);
            EXPECT_TRUE(boxes.boxes.empty());
            EXPECT_EQ(d->access().user_level, c.level);
            EXPECT_EQ(d->access().need_board, c.need_board);
            // Even the master password takes the bit delay from the file.
            EXPECT_EQ(d->access().bit_delay_us, file_delay);
        } else {
            // A wrong entry keeps the dialog waiting for another try and raises exactly one error
            // box.
            EXPECT_EQ(d->outcome(), PasswordDialog::Outcome::Waiting);
            EXPECT_EQ(boxes.texts(), std::vector<QString>{QStringLiteral("Password Error!")});
        }
    }
}

TEST_F(ShellPassword, RestrictedEntryIsShownInUpperCaseAndEmptiedWhenWrong)
{
    ASSERT_TRUE(write_bytes(pager_dat(), QByteArray(101, '\0')));  // names no user
    {
        auto d = dialog();
        enter(*d, QStringLiteral("ab12cd"));
        // Restricted entries are converted to upper case in the box even when the file names no
        // user.
        EXPECT_EQ(d->txtPassword->text(), QStringLiteral("AB12CD"));
    }
    write_file(1, "1A2345");
    auto d = dialog();
    enter(*d, QStringLiteral("1a234x"));
    // A wrong entry empties the box and counts one failure.
    EXPECT_EQ(d->txtPassword->text(), QString());
    EXPECT_EQ(d->failures(), 1);
}

TEST_F(ShellPassword, TwoWrongThenRightIsAccepted)
{
    // This file needs no board and has the read password on, so an accepted entry must carry those
    // flags rather than the defaults.
    write_file(2, "FF0001", false, true);
    auto d = dialog();
    enter(*d, QStringLiteral("000000"));
    enter(*d, QStringLiteral("FF0002"));
    EXPECT_EQ(d->outcome(), PasswordDialog::Outcome::Waiting);
    EXPECT_EQ(d->failures(), 2);
    // A lower-case form of the right password is accepted on the third try.
    enter(*d, QStringLiteral("ff0001"));
    EXPECT_EQ(d->outcome(), PasswordDialog::Outcome::Accepted);
    EXPECT_EQ(d->access().user_level, 2);
    EXPECT_FALSE(d->access().need_board);
    EXPECT_TRUE(d->access().read_password_on);
    for (const RecordedBox& b : boxes.boxes) {
        EXPECT_EQ(b.text, QStringLiteral("Password Error!"));
        EXPECT_EQ(b.icon, Icon::Exclamation);
    }
    // The accepted third entry raises no box, so only the two failures are recorded.
    EXPECT_EQ(boxes.boxes.size(), 2u);
}

TEST_F(ShellPassword, ThirdWrongEntryEndsTheProgramAfterItsMessage)
{
    write_file(1, "1A2345");
    auto d = dialog();
    for (int i = 0; i < 3; ++i)
        enter(*d, QStringLiteral("999999"));
    EXPECT_EQ(d->outcome(), PasswordDialog::Outcome::EndProgram);
    EXPECT_EQ(boxes.texts(), std::vector<QString>(3, QStringLiteral("Password Error!")));
    // The third failure ends the program and hides the dialog.
    EXPECT_FALSE(d->isVisible());
}

// A missing file names itself and who makes it; the master password is offered to make
// it, and declining ends the program as before.
TEST_F(ShellPassword, MissingFileSaysWhichFileAndWhatToDo)
{
    // No file is written in this test, so pager.dat is absent for both entries.
    for (const QString& entry : {QStringLiteral("1A2345"), QStringLiteral("Teal_Vix")}) {
        boxes.clear();
        auto d = dialog();
        enter(*d, entry);
        EXPECT_EQ(d->outcome(), PasswordDialog::Outcome::EndProgram);
        const bool master = entry == QStringLiteral("Teal_Vix");
        // A restricted entry gets only the final message. The master password first gets an offer
        // to make the file, which the recorder declines because no answer is queued.
        ASSERT_EQ(boxes.boxes.size(), master ? 2u : 1u) << entry.toStdString();
        if (master) {
            EXPECT_TRUE(boxes.boxes[0].text.startsWith(QStringLiteral("There is no usable password file ") + pager_dat()))
                << boxes.boxes[0].text.toStdString();
        }
        const RecordedBox& last = boxes.boxes.back();
        EXPECT_EQ(last.text, QStringLiteral("No password table!Program will be end!\n\nThe password file ") + pager_dat()
                                 + QStringLiteral(" does not exist.\nStart the program with the master password to "
                                                  "make one, or have an administrator make it (rt593-cli passfile, or "
                                                  "the installer of a setup disk)."));
        EXPECT_EQ(last.icon, Icon::Exclamation);
        // Declining must leave no file behind.
        EXPECT_FALSE(QFileInfo::exists(pager_dat()));
    }
}

// The first start of a new installation: the master password makes the file on the spot.
TEST_F(ShellPassword, TheMasterPasswordMakesAMissingFile)
{
    // The queued answer accepts the offer to make the missing file.
    boxes.answers = {true};
    auto d = dialog();
    int shown = 0;
    // Fills the new file's window once it is up: a wrong repetition first, then right.
    std::function<void()> fill = [&] {
        auto* make = qobject_cast<NewPasswordFileDialog*>(QApplication::activeModalWidget());
        if (!make) {
            QTimer::singleShot(10, fill);
            return;
        }
        ++shown;
        // Level index 1 must come out as level 2 in the written file.
        make->cboLevel->setCurrentIndex(1);
        // Typed in lower case; the file must hold the password in upper case.
        QTest::keyClicks(make->txtPassword, QStringLiteral("3f1234"));
        QTest::keyClicks(make->txtRepeat, QStringLiteral("3F1235"));
        make->txtDelay->setText(QStringLiteral("250"));
        // The two entries differ, so Ok must refuse, keep the dialog open and raise the "differ"
        // message.
        QTest::mouseClick(make->cmdOk, Qt::LeftButton);
        EXPECT_TRUE(make->isVisible());
        QTest::keyClicks(make->txtRepeat, QStringLiteral("3F1234"));
        QTest::mouseClick(make->cmdOk, Qt::LeftButton);
    };
    // Queued before enter(), so fill runs from the event loop of the modal dialogs opened by the
    // click.
    QTimer::singleShot(0, fill);
    enter(*d, QStringLiteral("Teal_Vix"));
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(d->outcome(), PasswordDialog::Outcome::Accepted);
    // The session keeps master access at level 0, even though the file it made is level 2; the
    // delay comes from the new file.
    EXPECT_EQ(d->access().user_level, 0);
    EXPECT_EQ(d->access().bit_delay_us, 250u);
    EXPECT_EQ(boxes.texts().back(), QStringLiteral("The two entries of the password differ."));
    const QByteArray written = read_bytes(pager_dat());
    const PasswordFileContents c = decode_password_file(std::vector<std::uint8_t>(written.begin(), written.end()));
    EXPECT_EQ(c.user_level, 2);
    EXPECT_EQ(c.password, "3F1234");
    EXPECT_EQ(c.bit_delay_us, 250u);
    EXPECT_TRUE(c.read_password_on);
}

TEST_F(ShellPassword, DamagedFileEndsTheProgramButTheMasterStillOpens)
{
    ASSERT_TRUE(write_bytes(pager_dat(), QByteArray(101, '\0')));  // decodes to level 0
    {
        auto d = dialog();
        // A zero-filled file decodes without a user, so a restricted entry ends the program with
        // the table error.
        enter(*d, QStringLiteral("1A2345"));
        EXPECT_EQ(d->outcome(), PasswordDialog::Outcome::EndProgram);
        EXPECT_EQ(boxes.texts(), std::vector<QString>{QStringLiteral("Password Table Error!Program will be end!")});
    }
    boxes.clear();
    auto d = dialog();
    // The master password still opens the program without any message.
    enter(*d, QStringLiteral("Teal_Vix"));
    EXPECT_EQ(d->outcome(), PasswordDialog::Outcome::Accepted);
    EXPECT_EQ(d->access().user_level, 0);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(ShellPassword, CancelAndEscEndTheProgramWithoutAMessage)
{
    write_file(1, "1A2345");
    {
        auto d = dialog();
        QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
        EXPECT_EQ(d->outcome(), PasswordDialog::Outcome::EndProgram);
    }
    auto d = dialog();
    // Esc ends the program like Cancel. Neither path raises a message box.
    QTest::keyClick(d->txtPassword, Qt::Key_Escape);
    EXPECT_EQ(d->outcome(), PasswordDialog::Outcome::EndProgram);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(ShellPassword, EnterPressesOk)
{
    write_file(1, "1A2345");
    auto d = dialog();
    QTest::keyClicks(d->txtPassword, QStringLiteral("1A2345"));
    // Return triggers the default Ok button.
    QTest::keyClick(d->txtPassword, Qt::Key_Return);
    EXPECT_EQ(d->outcome(), PasswordDialog::Outcome::Accepted);
}

TEST_F(ShellPassword, StartUpEndsWhenThePasswordIsRefused)
{
    TestWindow window;
    // An empty optional means the password was refused.
    window.form->hooks().password = [] { return std::optional<AccessSettings>(); };
    bool searched = false;
    // Sets the flag and returns true, so any board search would be noticed.
    window.form->hooks().connect_board = [&] { return searched = true; };
    EXPECT_FALSE(window.start(false));
    EXPECT_FALSE(searched);
}

}  // namespace
}  // namespace rt593::test
