// The "Create Setup Disks" window, driven with keys and clicks on the real widgets, on a
// real program folder.
#include "ui_test_support.h"

#include "files/password_file.h"
#include "ui/create_setup.h"
#include "ui/file_commands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace rt593::test {
namespace {

using Result = SetupOutcome::Result;

class CreateSetupWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        app();
        // Only the presence of csins.dat matters here; the Unready test removes it to make the
        // installer missing.
        ASSERT_TRUE(write_bytes(file("csins.dat"), "installer"));
        ASSERT_TRUE(write_bytes(file("pager.dat"), "old"));
        // The old folder gives the destination prior content, which the question lists as "old"
        // and a finished creation removes.
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("data/old")));
        ASSERT_TRUE(write_bytes(file("data/old/file.txt"), "old"));
    }
    QString file(const QString& name) const { return dir.filePath(name); }
    // The trailing slash is part of the text the window shows in the drive box and in the
    // question, so every comparison keeps it.
    QString dest() const { return dir.path() + QStringLiteral("/data/"); }

    std::unique_ptr<CreateSetup> window()
    {
        // Showing the window and pumping events lets its start-up run, including the choice of
        // destination that makes the data folder when it is missing.
        auto w = std::make_unique<CreateSetup>(decide_places({to_fs_path(dir.path()), true, {}, {}}));
        w->show();
        pump_events();
        return w;
    }
    // Types the password (and the delay, when given) as a person would, then clicks Create.
    static void create(CreateSetup& w, const QString& password, const QString& delay = {})
    {
        // Selecting first makes the typed text replace the box content; the delay box opens full
        // at six characters ("000030"), so typing "10" without it would be cut off by the length
        // limit.
        w.txtPassword->selectAll();
        QTest::keyClicks(w.txtPassword, password);
        // A null delay means the delay box keeps its content; the refusal cases always pass a
        // delay, even when it is valid.
        if (!delay.isNull()) {
            w.txtDelay->selectAll();
            QTest::keyClicks(w.txtDelay, delay);
        }
        // Command1 is the Create button; the pump lets the recorded boxes and the creation run to
        // their end before the test checks anything.
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        pump_events();
    }
    // Folders count as entries too, so a kept "old" folder shows up in the list.
    QStringList data_files() const { return QDir(dest()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

    QTemporaryDir dir;
    MessageRecorder boxes;
};

TEST_F(CreateSetupWindow, OpensWithItsCaptionControlsAndInitialValues)
{
    // Removing the data folder first proves that opening the window makes it again, as the last
    // check shows.
    QDir(dest()).removeRecursively();
    auto w = window();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Create Setup Disks ( 1.44MB )"));
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(w->minimumSize(), w->maximumSize());  // a fixed border
    EXPECT_TRUE(w->isModal());

    EXPECT_EQ(w->txtPassword->text(), QString());
    EXPECT_EQ(w->txtPassword->maxLength(), 6);
    EXPECT_EQ(w->cboLevel->count(), 2);
    EXPECT_EQ(w->cboLevel->itemText(0), QStringLiteral("level 1"));
    EXPECT_EQ(w->cboLevel->itemText(1), QStringLiteral("level 2"));
    EXPECT_EQ(w->cboLevel->currentText(), QStringLiteral("level 1"));
    EXPECT_EQ(w->chkTarget->text(), QStringLiteral("Must Have Target Board"));
    EXPECT_FALSE(w->chkTarget->isChecked());
    EXPECT_EQ(w->chkPass->text(), QStringLiteral(" Read Password"));
    EXPECT_TRUE(w->chkPass->isChecked());
    EXPECT_EQ(w->txtDelay->text(), QStringLiteral("000030"));
    EXPECT_EQ(w->txtDelay->maxLength(), 6);
    EXPECT_EQ(w->cboDrive->count(), 1);
    EXPECT_EQ(w->cboDrive->currentText(), dest());
    EXPECT_TRUE(w->PB1->isHidden());
    EXPECT_EQ(w->PB1->maximum(), 100);
    EXPECT_EQ(w->Command1->text(), QStringLiteral("Create Setup Disks"));
    EXPECT_TRUE(w->Command1->isEnabled());
    EXPECT_EQ(w->Command2->text(), QStringLiteral("Close"));
    // The captions are found by exact text among all labels, since the labels are not reached by
    // name.
    for (const char* caption : {"Password(6 Hex Digits)", "Write Delay(10~100000)", "us", "Destination-Drive:"}) {
        bool found = false;
        for (const QLabel* l : w->findChildren<QLabel*>())
            found = found || l->text() == QLatin1String(caption);
        EXPECT_TRUE(found) << caption;
    }
    // Selecting the destination makes the folder when it is missing.
    EXPECT_TRUE(QDir(dest()).exists());
}

TEST_F(CreateSetupWindow, ThePasswordBoxShowsUpperCaseAsTypedAndTakesSixCharacters)
{
    auto w = window();
    // Seven characters are typed: they show in upper case and the length limit drops the seventh,
    // "9".
    QTest::keyClicks(w->txtPassword, QStringLiteral("ab12cd9"));
    EXPECT_EQ(w->txtPassword->text(), QStringLiteral("AB12CD"));
}

// One refused input: the password and delay to type, the exact warning expected, and whether the
// focus must return to the delay box rather than the password box.
struct Refusal {
    const char* name;
    const char* password;
    const char* delay;
    const char* message;
    bool focus_on_delay;
};

void PrintTo(const Refusal& c, std::ostream* os)
{
    *os << c.name;
}

class CreateSetupRefusal : public CreateSetupWindow, public ::testing::WithParamInterface<Refusal> {};

TEST_P(CreateSetupRefusal, ShowsTheMessageAndPutsTheFocusBack)
{
    const Refusal& c = GetParam();
    auto w = window();
    // Focus starts on Create, so the focus check below shows that the window itself moved it to
    // the faulty box.
    w->Command1->setFocus();
    create(*w, QString::fromLatin1(c.password), QString::fromLatin1(c.delay));
    // A refusal shows exactly one warning that asks nothing and writes neither pager1.dat nor the
    // new pager.dat.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, QString::fromLatin1(c.message));
    EXPECT_EQ(boxes.boxes[0].icon, Icon::Exclamation);
    EXPECT_FALSE(boxes.boxes[0].question);
    EXPECT_EQ(QApplication::focusWidget(), c.focus_on_delay ? w->txtDelay : w->txtPassword);
    EXPECT_EQ(w->last_result(), Result::Refused);
    EXPECT_TRUE(w->Command1->isEnabled());
    EXPECT_TRUE(w->PB1->isHidden());
    EXPECT_FALSE(QFileInfo::exists(file("pager1.dat")));
    EXPECT_EQ(read_bytes(file("pager.dat")), QByteArray("old"));
}

// Five characters are too few; "1A2B45" has a letter among the last four, which must be decimal;
// "XY" is not hex; 9 and 100001 lie just outside the delay range 10 to 100000.
const Refusal refusals[] = {
    {"FiveCharacters", "1A234", "30", "Password must 6 digits only!", false},
    {"LettersAmongTheLastFour", "1A2B45", "30", "First two digits Must Hex and last four digits must Dec!", false},
    {"NotHexFirstPair", "XY1234", "30", "First two digits Must Hex and last four digits must Dec!", false},
    {"DelayNine", "1A2345", "9", "Delay Time is numeric between 10 and 100000.", true},
    {"Delay100001", "1A2345", "100001", "Delay Time is numeric between 10 and 100000.", true},
};

// Each case is named by its name field.
INSTANTIATE_TEST_SUITE_P(Inputs, CreateSetupRefusal, ::testing::ValuesIn(refusals),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(CreateSetupWindow, CreatesWithProgressAndTheCreateButtonDisabledMeanwhile)
{
    auto w = window();
    std::vector<int> progress;
    // Every value the bar takes is recorded; the expected run is 20, 50, 75, 100.
    QObject::connect(w->PB1, &QProgressBar::valueChanged, [&](int v) { progress.push_back(v); });
    // Both start opposite to what is expected, so the checks prove that the question callback ran.
    bool shown_at_question = false;
    bool create_enabled_at_question = true;
    // The buttons stay where they are while the bar comes and goes.
    const QRect create_at = w->Command1->geometry();
    const QRect close_at = w->Command2->geometry();
    const QSize size = w->size();
    QRect create_during;
    QSize size_during;
    boxes.answers = {true};
    // This runs while the OK/Cancel question is open, in the middle of the creation, so it sees
    // the window as it is during the work.
    boxes.on_question = [&](const RecordedBox&) {
        pump_events();
        create_during = w->Command1->geometry();
        size_during = w->size();
        shown_at_question = w->PB1->isVisible();
        create_enabled_at_question = w->Command1->isEnabled();
        // Closing has to wait for the end of the creation.
        QTest::mouseClick(w->Command2, Qt::LeftButton);
    };

    // Level 2 by keyboard, both boxes toggled by clicks, delay 10.
    w->cboLevel->setFocus();
    // Down moves the level from "level 1" to "level 2".
    QTest::keyClick(w->cboLevel, Qt::Key_Down);
    // On the box itself: a check box wider than its caption takes no click beside it.
    for (QCheckBox* box : {w->chkTarget, w->chkPass})
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    // The password is typed in lower case and must be stored as "3F0042".
    create(*w, QStringLiteral("3f0042"), QStringLiteral("10"));

    EXPECT_EQ(w->last_result(), Result::Done);
    ASSERT_EQ(boxes.boxes.size(), 2u);
    // The question names the destination, lists its entries, here just "old", and names the
    // machine's own pager.dat that will be replaced.
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("This will delete all files on the ") + dest()
                                       + QStringLiteral("\nIt holds:\n  old\nThen this machine's own ") + file("pager.dat")
                                       + QStringLiteral(" is replaced by the new one: from the next start, the "
                                                        "restricted password of this disk replaces the one in use here."));
    EXPECT_EQ(boxes.boxes[0].choice, Choice::OkCancel);
    EXPECT_EQ(boxes.boxes[1].text, QStringLiteral("Disks have been copied successfully."));
    EXPECT_FALSE(boxes.boxes[1].question);
    EXPECT_TRUE(shown_at_question);
    EXPECT_FALSE(create_enabled_at_question);
    EXPECT_EQ(progress, (std::vector<int>{20, 50, 75, 100}));
    // The Close click made during the question did not close the window.
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->Command1->isEnabled());
    EXPECT_TRUE(w->PB1->isHidden());
    pump_events();
    EXPECT_EQ(create_during, create_at);
    EXPECT_EQ(size_during, size);
    EXPECT_EQ(w->Command1->geometry(), create_at);
    EXPECT_EQ(w->Command2->geometry(), close_at);

    // The old folder is gone and only the new disk files remain.
    EXPECT_EQ(data_files(), (QStringList{QStringLiteral("pager.dat"), QStringLiteral("setup.sh")}));
    const QByteArray installed = read_bytes(file("pager.dat"));
    // The machine's pager.dat, pager1.dat and the copy on the disk are one and the same file.
    EXPECT_EQ(installed, read_bytes(file("pager1.dat")));
    EXPECT_EQ(installed, read_bytes(dest() + QStringLiteral("pager.dat")));
    const auto* b = reinterpret_cast<const std::uint8_t*>(installed.constData());
    const PasswordFileContents c = decode_password_file({b, static_cast<std::size_t>(installed.size())});
    // Level 2 comes from the key press, the board need from ticking the unticked box, the read
    // password off from unticking the ticked one, and the delay from the typed 10.
    EXPECT_EQ(c.user_level, 2);
    EXPECT_EQ(c.password, "3F0042");
    EXPECT_TRUE(c.need_board);
    EXPECT_FALSE(c.read_password_on);
    EXPECT_EQ(c.bit_delay_us, 10u);

    // After the creation has ended, Close hides the window at once.
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(CreateSetupWindow, CancelAtTheQuestionLeavesTheFolderAndThePasswordFile)
{
    auto w = window();
    // False answers Cancel at the question.
    boxes.answers = {false};
    create(*w, QStringLiteral("1A2345"));
    EXPECT_EQ(w->last_result(), Result::Declined);
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(data_files(), QStringList{QStringLiteral("old")});
    EXPECT_EQ(read_bytes(file("pager.dat")), QByteArray("old"));
    // pager1.dat is already written, 101 bytes long, before the question; only the folder and the
    // machine's pager.dat wait for OK.
    EXPECT_EQ(read_bytes(file("pager1.dat")).size(), 101);
    EXPECT_TRUE(w->Command1->isEnabled());
    EXPECT_TRUE(w->PB1->isHidden());
}

TEST_F(CreateSetupWindow, OneOpeningWritesIdenticalFilesAndANewOneDrawsNewBytes)
{
    // Every question is answered OK.
    boxes.default_answer = true;
    QByteArray first;
    {
        auto w = window();
        create(*w, QStringLiteral("1A2345"));
        first = read_bytes(file("pager.dat"));
        create(*w, QStringLiteral("1A2345"));
        // The same input in the same window gives the same bytes again.
        EXPECT_EQ(read_bytes(file("pager.dat")), first);
    }
    auto again = window();
    create(*again, QStringLiteral("1A2345"));
    // A newly opened window with the same input writes different bytes.
    EXPECT_NE(read_bytes(file("pager.dat")), first);
}

// A missing installer is found before the question: nothing is deleted for a disk that
// cannot be made.
TEST_F(CreateSetupWindow, AMissingInstallerOffersRetryAndCancelBeforeAnythingIsDeleted)
{
    QFile::remove(file("csins.dat"));
    auto w = window();
    // Retry at the first box, Cancel at the second: the installer is looked for twice with the
    // same message.
    boxes.answers = {true, false};  // Retry, Cancel
    create(*w, QStringLiteral("1A2345"));
    EXPECT_EQ(w->last_result(), Result::Unready);
    ASSERT_EQ(boxes.boxes.size(), 2u);
    for (std::size_t i : {0u, 1u}) {
        EXPECT_EQ(boxes.boxes[i].text,
                  QStringLiteral("cannot open ") + file("csins.dat") + QStringLiteral(": No such file or directory"));
        EXPECT_EQ(boxes.boxes[i].icon, Icon::Exclamation);
        EXPECT_EQ(boxes.boxes[i].choice, Choice::RetryCancel);
    }
    EXPECT_EQ(data_files(), QStringList{QStringLiteral("old")});
    EXPECT_EQ(read_bytes(file("pager.dat")), QByteArray("old"));
    EXPECT_TRUE(w->Command1->isEnabled());
    EXPECT_TRUE(w->PB1->isHidden());
}

// The folder box takes a folder of the person's choice; the default stays in the list.
TEST_F(CreateSetupWindow, MakesTheDiskInATypedFolder)
{
    auto w = window();
    EXPECT_TRUE(w->cboDrive->isEditable());
    EXPECT_EQ(w->cmdBrowse->text(), QStringLiteral("..."));
    const QString chosen = dir.filePath(QStringLiteral("stick"));
    // SetUp never makes the "stick" folder; the creation has to make it.
    w->cboDrive->setEditText(chosen);
    boxes.default_answer = true;
    create(*w, QStringLiteral("1A2345"));
    EXPECT_EQ(w->last_result(), Result::Done);
    EXPECT_EQ(QDir(chosen).entryList(QDir::Files), (QStringList{QStringLiteral("pager.dat"), QStringLiteral("setup.sh")}));
    EXPECT_EQ(data_files(), QStringList{QStringLiteral("old")});
    // The typed folder does not take the place of the default, which stays the first item.
    EXPECT_EQ(w->cboDrive->itemText(0), dest());
}

// The real boxes behind the window's questions: the program's title, the two buttons,
// and the answer of the button pressed.
TEST(CreateSetupBoxes, OkCancelAndRetryCancelCarryTheProgramTitle)
{
    app();
    struct Case {
        Choice buttons;
        QMessageBox::StandardButton first;
        QMessageBox::StandardButton pressed;
        bool answer;
    };
    for (const Case& c : {Case{Choice::OkCancel, QMessageBox::Ok, QMessageBox::Ok, true},
                          Case{Choice::OkCancel, QMessageBox::Ok, QMessageBox::Cancel, false},
                          Case{Choice::RetryCancel, QMessageBox::Retry, QMessageBox::Retry, true},
                          Case{Choice::RetryCancel, QMessageBox::Retry, QMessageBox::Cancel, false}}) {
        QString title;
        QMessageBox::StandardButtons buttons;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // The zero timer fires once the box's own event loop runs; it reads the box and presses
        // the button of the case, which ends the modal call.
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                title = box->windowTitle();
                buttons = box->standardButtons();
                icon = box->icon();
                QTest::mouseClick(box->button(c.pressed), Qt::LeftButton);
            }
        });
        EXPECT_EQ(ask_choice(nullptr, QStringLiteral("text"), Icon::Exclamation, c.buttons), c.answer);
        // The title has a leading space.
        EXPECT_EQ(title, QStringLiteral(" RT593"));
        // The first button of the choice always comes with Cancel.
        EXPECT_EQ(buttons, c.first | QMessageBox::Cancel);
        // The Exclamation icon shows as Qt's Warning icon.
        EXPECT_EQ(icon, QMessageBox::Warning);
    }
}

// The window is reached from the File menu, at level 0 only.
TEST(CreateSetupMenu, OpensModallyFromTheFileMenuAtLevelZero)
{
    TestWindow window;
    ASSERT_TRUE(window.start());
    MainWindow& f = *window.form;
    // Emitting aboutToShow runs what opening the File menu runs, which sets the item's state.
    emit f.mnuFile->aboutToShow();
    EXPECT_TRUE(f.mnuSetupDisks->isEnabled());

    // The menu command lets events run before it opens the window: watch until it shows.
    QString seen;
    // trigger does not return until the modal window closes, so a timer polls every 10 ms; after
    // 500 ticks, about five seconds, it closes any modal widget so the test cannot hang.
    QTimer watch;
    int ticks = 0;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* w = qobject_cast<CreateSetup*>(QApplication::activeModalWidget());
        if (w) {
            seen = w->windowTitle() + QLatin1Char('|') + w->cboDrive->currentText();
            QTest::mouseClick(w->Command2, Qt::LeftButton);
        }
        if (w || ++ticks > 500) {
            watch.stop();
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
        }
    });
    watch.start(10);
    f.mnuSetupDisks->trigger();
    // The title and the destination shown show that the window opened on the program folder's data
    // folder.
    EXPECT_EQ(seen, QStringLiteral("Create Setup Disks ( 1.44MB )|") + window.folder_file(QStringLiteral("data/")));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(CreateSetupMenu, NeverOpensForARestrictedUser)
{
    AccessSettings restricted;
    // User level 1 is a restricted user.
    restricted.user_level = 1;
    TestWindow window(restricted);
    ASSERT_TRUE(window.start());
    bool opened = false;
    // Any modal widget that opens is noted and closed, so the test fails without hanging.
    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            opened = true;
            w->close();
        }
    });
    window.form->mnuSetupDisks->trigger();
    pump_events();
    EXPECT_FALSE(opened);
    EXPECT_FALSE(window.form->mnuSetupDisks->isVisible());
}

}  // namespace
}  // namespace rt593::test
