// The programming window driven from the Pager menu against the in-process simulated
// board: read, write with verify, verify, the series of pagers, faults, restricted users,
// Check Firmware and the board's status line.
#include "progwin_support.h"

#include "files/sha256.h"
#include "link/version_masks.h"
#include "production/capcode_registry.h"
#include "production/programming_log.h"
#include "table/field_map.h"
#include "table/memory_map.h"
#include "support/param_name.h"
#include "scripted_chooser.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <unistd.h>

namespace rt593::test {
namespace {

// The progress bar colour of a read or a verify, compared with Box::bar; a write uses the
// palette's Highlight colour instead (see TheWriteBarHasTheHighlightColour).
const QColor purple(128, 0, 128);

// Access settings of a user at level 1. The pager's read password is asked only when
// read_password_on is true, as the password tests below show.
AccessSettings restricted(bool read_password_on = false)
{
    AccessSettings a;
    a.user_level = 1;
    a.read_password_on = read_password_on;
    return a;
}

// A pager that differs from the factory table in what a read must bring into the window:
// the band, a check box of the alerts page and the first capcode.
PagerTable distinct_pager(const PagerTable& factory, const FieldTag& tag)
{
    // Starts from a copy of the factory table, so the result differs from it only in the fields
    // changed below.
    PagerTable t = factory;
    // Keeps the low nibble of the band byte and sets the high nibble to 4; for example, 0x25
    // becomes 0x45.
    t[mem::band_id.at] = static_cast<std::uint8_t>((t[mem::band_id.at] & 0x0F) | 0x40);
    // Reads the single bit the check box is bound to and writes back its inverse, so a read of
    // this pager must flip that box.
    const auto bit = get_field(t, tag.address, tag.first_bit, 1);
    set_field(t, tag.address, tag.first_bit, static_cast<std::uint8_t>(bit ^ 1u), 1);
    // The capcode length and default address are loaded into cs first, because capcode_entry
    // stores "1234567" as capcode 0 according to them.
    CapcodeState cs;
    read_CapLen(t, cs);
    read_dftaddr(t, cs);
    EXPECT_TRUE(capcode_entry(t, cs, 0, "1234567").outcome.ok());
    // The prompt checksum is recomputed after every change, so a read of this pager does not stop
    // at "CheckSum Error!".
    prompt_checksum(t);
    return t;
}

// Finds a control by objectName and parses its "Tag" property into the address and bit the control
// edits. The test fails if the control or its tag is missing.
FieldTag tag_of(MainWindow& form, const QString& name)
{
    QWidget* w = form.findChild<QWidget*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    const auto tag = parse_field_tag(w->property("Tag").toString().toStdString());
    EXPECT_TRUE(tag.has_value());
    return *tag;
}

// Each test gets a fresh window and link. They are started before the test body runs, and a failed
// start ends the test there.
class ProgWinTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(w.start()); }
    ProgWin w;
};

TEST_F(ProgWinTest, StartUpFindsTheSimulatedBoardAndTheTickShowsItConnected)
{
    // Timer1 drives the periodic board check. hooks().timer1_tick() runs one tick at once instead
    // of waiting for it.
    EXPECT_TRUE(w.form().Timer1->isActive());
    EXPECT_EQ(w.link->link().board_location(), "sim:");
    w.form().hooks().timer1_tick();
    EXPECT_EQ(w.form().lblMsg->text(), QStringLiteral("  The Programmed Board Connect !"));
    EXPECT_EQ(w.form().lblMsg->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    EXPECT_TRUE(w.form().mnuPager->menuAction()->isEnabled());
}

TEST_F(ProgWinTest, ReadBringsThePagerIntoTheTableAndRefreshesTheControls)
{
    const QString chk = QStringLiteral("chkCtl(37)");
    const FieldTag tag = tag_of(w.form(), chk);
    // The board now holds a pager that differs from the window's table, so each check below shows
    // that the read replaced the table and refilled the controls.
    w.board().memory() = distinct_pager(w.st().table, tag);
    // Taken before the read, because the read must invert this box.
    const bool was_checked = w.form().findChild<QCheckBox*>(chk)->isChecked();

    // mnuEntire is Pager > Read. The programming window opens, shows its box and closes, all
    // inside this call.
    w.form().mnuEntire->trigger();

    ASSERT_EQ(w.log->texts(), std::vector<QString>{QStringLiteral("Read success!")});
    // The box was recorded while the programming window was still up. Its status, maximum, bar
    // colour and busy flag therefore show the read in progress.
    const Box& box = w.log->boxes.front();
    EXPECT_TRUE(box.over_programming_window);
    EXPECT_EQ(box.status, QStringLiteral("Reading Now......."));
    EXPECT_EQ(box.maximum, 4063);
    EXPECT_EQ(box.bar, purple);
    EXPECT_TRUE(box.busy);

    EXPECT_EQ(w.st().table, w.board().memory());
    EXPECT_FALSE(w.st().program.transfer_failed);
    EXPECT_FALSE(w.st().filling_controls);
    EXPECT_EQ(w.form().findChild<QComboBox*>(QStringLiteral("cboDft"))->currentIndex(), 1);
    EXPECT_EQ(w.form().findChild<QCheckBox*>(chk)->isChecked(), !was_checked);
    EXPECT_EQ(w.form().findChild<QLineEdit*>(QStringLiteral("txtAddr(0)"))->text(), QStringLiteral("1234567"));
    // The band list only showed the band: the pager's own bytes were kept.
    EXPECT_EQ(w.st().table, w.board().memory());
    // window() is null once the programming window has closed again.
    EXPECT_EQ(w.commands().window(), nullptr);
    EXPECT_TRUE(w.form().Timer1->isActive());
    // What was read is kept in the pager: closing asks nothing.
    EXPECT_FALSE(w.form().has_unsaved_edits());
}

TEST_F(ProgWinTest, ReadShowsThePagersCapcodeLengths)
{
    // The window shows the first pair Long; the pager has it Short.
    const std::string pager_first = first_capcode(w.board().memory());
    // cboCapLen(0) sets the length of the first capcode pair: entry 1 is Long, and entry 0 is
    // Short, which is what the read must bring back.
    auto* length = w.form().findChild<QComboBox*>(QStringLiteral("cboCapLen(0)"));
    ASSERT_NE(length, nullptr);
    ASSERT_TRUE(choose_entry(length, 1));
    ASSERT_NE(w.form().findChild<QLineEdit*>(QStringLiteral("txtAddr(0)"))->text().toStdString(), pager_first);
    // Drops any box the length change produced, so texts() below holds only the read's boxes.
    w.log->boxes.clear();

    w.form().mnuEntire->trigger();

    ASSERT_EQ(w.log->texts(), std::vector<QString>{QStringLiteral("Read success!")});
    EXPECT_EQ(length->currentIndex(), 0);
    EXPECT_EQ(w.form().findChild<QLineEdit*>(QStringLiteral("txtAddr(0)"))->text().toStdString(), pager_first);
    EXPECT_EQ(w.st().table, w.board().memory());
}

TEST_F(ProgWinTest, WriteInWriteModeProgramsTheWholeTableAndVerifiesIt)
{
    // The board's version record must end up in the table after the write, as checked below.
    w.board().set_version_record(31);
    PagerTable before = w.st().table;
    // Sets the low nibble of contrast to 2 and keeps its high nibble; the board's copy is checked
    // after the write.
    before[mem::contrast.at] = static_cast<std::uint8_t>((before[mem::contrast.at] & 0xF0) | 2);
    w.st().table = before;
    // Write mode, because a level 0 user in Modify mode is refused before anything is sent (see
    // the next test but one).
    w.form().set_write_mode(true);

    // mnuEB is Pager > Write. The write is followed by a verify, and the verify's result is the
    // only box shown.
    w.form().mnuEB->trigger();

    ASSERT_EQ(w.log->texts(), std::vector<QString>{QStringLiteral("Verify Success!")});
    const Box& box = w.log->boxes.front();
    EXPECT_EQ(box.status, QStringLiteral("Verifying Now....."));
    EXPECT_EQ(box.maximum, 4079);
    EXPECT_EQ(box.bar, purple);
    EXPECT_EQ(w.board().memory(), w.st().table);
    // The write changes the table itself: it puts in the write marker and the board's version
    // record, and it keeps the prompt checksum valid.
    EXPECT_EQ(w.st().table[mem::write_marker.at], 1);
    EXPECT_EQ(w.st().table[mem::version_record.at], 31);
    EXPECT_TRUE(prompt_checksum_ok(w.st().table));
    // Level 0 writes the table's own contrast.
    EXPECT_EQ(w.board().memory()[mem::contrast.at] & 0x0F, 2);
    EXPECT_FALSE(w.st().program.transfer_failed);
}

TEST_F(ProgWinTest, TheWriteBarHasTheHighlightColour)
{
    w.form().set_write_mode(true);
    QColor seen;
    w.log->on_box = [&](const Box&) {};
    // The bar's colour while the blocks go out: looked at when the first write block is
    // acknowledged, through the board's hook.
    w.board().on_memory_written = [&] {
        if (!seen.isValid() && w.commands().window())
            seen = w.commands().window()->bar_colour();
    };
    w.form().mnuEB->trigger();
    // Unlike the purple bar of a read or a verify, the write bar uses the application palette's
    // Highlight colour.
    EXPECT_EQ(seen, QApplication::palette().color(QPalette::Highlight));
    EXPECT_EQ(w.commands().window(), nullptr);
}

TEST_F(ProgWinTest, Level0InModifyModeIsRefusedBeforeAnythingIsSent)
{
    // The request count and the memory are taken first, to show that the refusal sent nothing and
    // changed nothing.
    const auto requests = w.board().requests().size();
    const PagerTable memory = w.board().memory();
    w.form().mnuEB->trigger();
    ASSERT_EQ(w.log->boxes.size(), 1u);
    EXPECT_EQ(w.log->boxes[0].text, QStringLiteral("Modify Mode can not write! Please check!"));
    EXPECT_EQ(w.log->boxes[0].icon, Icon::Exclamation);
    EXPECT_EQ(w.board().requests().size(), requests);
    EXPECT_EQ(w.board().memory(), memory);
    EXPECT_EQ(w.commands().window(), nullptr);
}

TEST_F(ProgWinTest, VerifyFindsADifferentByte)
{
    // Board and table are made equal, so the first verify must succeed. Then one bit of byte 1000
    // flips, and the second verify must fail.
    w.board().memory() = w.st().table;
    w.form().mnuEB1->trigger();
    ASSERT_EQ(w.log->texts(), std::vector<QString>{QStringLiteral("Verify Success!")});
    w.log->boxes.clear();
    w.board().memory()[1000] ^= 0x01;
    w.form().mnuEB1->trigger();
    EXPECT_EQ(w.log->texts(), std::vector<QString>{QStringLiteral("Verify Error!")});
    EXPECT_TRUE(w.st().program.transfer_failed);
}

TEST_F(ProgWinTest, ACloseRequestDuringATransferIsIgnored)
{
    int ignored = -1;
    bool still_open = false;
    // Runs while the read's box is up, with the programming window open mid-transfer. Both close()
    // and an Escape key press must be ignored, and each one is counted.
    w.log->on_box = [&](const Box&) {
        ProgrammingWindow* win = w.commands().window();
        ASSERT_NE(win, nullptr);
        win->close();
        QTest::keyClick(win, Qt::Key_Escape);
        still_open = win->isVisible();
        ignored = win->ignored_close_requests();
    };
    w.form().mnuEntire->trigger();
    EXPECT_TRUE(still_open);
    // Two ignored requests: the close() and the Escape key press.
    EXPECT_EQ(ignored, 2);
    EXPECT_EQ(w.commands().window(), nullptr);  // closed once the read had ended
}

TEST_F(ProgWinTest, CheckFirmwareShowsTheVersionOverTheMainWindow)
{
    w.form().mnuFirmware->trigger();
    ASSERT_EQ(w.log->texts(), std::vector<QString>{QStringLiteral("The version is 2.3")});
    EXPECT_EQ(w.log->boxes[0].icon, Icon::None);
    // Check Firmware's box comes up over the main window; no programming window is involved.
    EXPECT_FALSE(w.log->boxes[0].over_programming_window);
    w.log->boxes.clear();
    // Setting the four bytes from version_record to 255 makes the firmware check report the
    // old-version text instead of a number.
    for (int i = 0; i < 4; ++i)
        w.board().memory()[mem::version_record.at + i] = 255;
    w.form().mnuFirmware->trigger();
    EXPECT_EQ(w.log->texts(), std::vector<QString>{QStringLiteral("The version is old version !")});
}

// ---- faults of a read: the message, and the table and controls as they were ----

struct ReadFault {
    // Also the case's name in the test output, through PrintTo below.
    const char* name;
    const char* fault;  // as rt593-boardsim takes it, or "erased" for a memory of 255s
    std::vector<const char*> messages;
    bool failed;        // transfer_failed afterwards
    bool disconnected;  // the link itself failed: the status line says so at once
};

// gtest prints a test parameter through PrintTo. Printing only the name keeps the failure output
// readable.
void PrintTo(const ReadFault& f, std::ostream* os) { *os << f.name; }

class ProgWinReadFault : public ::testing::TestWithParam<ReadFault> {};

TEST_P(ProgWinReadFault, LeavesTableAndControlsAsTheyWere)
{
    const ReadFault& c = GetParam();
    ProgWin w;
    ASSERT_TRUE(w.start());
    // One tick first, so the status line already says Connect. Only a fault that breaks the link
    // itself may turn it to Disconnect.
    w.form().hooks().timer1_tick();
    // The "erased" case fills every cell with 255 here. Every other name goes to apply_sim_fault,
    // and a name it does not know ends the test.
    if (std::string_view(c.fault) == "erased")
        w.board().memory().cells().fill(255);
    else
        ASSERT_TRUE(apply_sim_fault(w.board(), c.fault));
    // Snapshots of the table and of every control's value: a failed read must leave both exactly
    // as they were.
    const PagerTable table = w.st().table;
    const auto controls = control_values(w.form());

    w.form().mnuEntire->trigger();

    std::vector<QString> expected;
    for (const char* m : c.messages)
        expected.push_back(QString::fromLatin1(m));
    EXPECT_EQ(w.log->texts(), expected);
    for (const Box& b : w.log->boxes)
        EXPECT_EQ(b.icon, Icon::None);
    EXPECT_EQ(w.st().table, table);
    EXPECT_EQ(control_values(w.form()), controls);
    // PromptChecksum is the only case that leaves transfer_failed false; every other case sets it.
    EXPECT_EQ(w.st().program.transfer_failed, c.failed);
    EXPECT_EQ(w.form().lblMsg->text(), c.disconnected ? QStringLiteral("  The Programmed Board Disconnect !")
                                                      : QStringLiteral("  The Programmed Board Connect !"));
    // The Pager menu is disabled only when the link itself failed, which is the HangUp case alone.
    EXPECT_EQ(w.form().mnuPager->menuAction()->isEnabled(), !c.disconnected);
    EXPECT_EQ(w.commands().window(), nullptr);
}

// Seven cases. HangUp is the only one marked disconnected, and PromptChecksum the only one not
// marked failed.
INSTANTIATE_TEST_SUITE_P(
    Faults, ProgWinReadFault,
    ::testing::Values(ReadFault{"Erased", "erased", {"The program data is empty ! "}, true, false},
                      ReadFault{"OtherModel", "other-model", {"This pager is not RT593 !"}, true, false},
                      ReadFault{"BadVersion", "bad-version", {"The programmed version is error !"}, true, false},
                      ReadFault{"PromptChecksum", "bad-prompt-checksum", {"CheckSum Error!"}, false, false},
                      ReadFault{"FrameChecksum", "wrong-checksum", {"Read error!"}, true, false},
                      ReadFault{"Silent", "silent", {"Read Time Out!"}, true, false},
                      ReadFault{"HangUp", "hang-up=3", {"Read error!"}, true, true}),
    test::ByName{});

// ---- the series of pagers ----

class ProgWinSeries : public ProgWinTest {
protected:
    // Ticks optAuto1 after the window has started, so Write runs a series of pagers instead of a
    // single write.
    void SetUp() override
    {
        ProgWinTest::SetUp();
        ASSERT_TRUE(click_box(w.form().findChild<QCheckBox*>(QStringLiteral("optAuto1"))));
    }
    // Stores the text as capcode 0 in the table, then refills the controls with init_ctl, so the
    // capcode box and the table agree before Write mode is chosen.
    void set_first_capcode(const char* text)
    {
        ASSERT_TRUE(capcode_entry(w.st().table, w.form().binding()->capcode_state(), 0, text).outcome.ok());
        w.form().binding()->init_ctl();
        // The user picks Write mode with a click on its button.
        QTest::mouseClick(w.form().WriteOpt, Qt::LeftButton);
        // Lets the events queued by the click run before the button's state is checked.
        pump_events();
        ASSERT_TRUE(w.form().WriteOpt->isChecked());
    }
    // Clicks Write `clicks` times, then Exit; returns the first capcode of the pager after
    // each click and what lblAuto1 said then.
    void run_series(int clicks)
    {
        // Counts the waits of the programming window. Wait 0 comes before any pager is written;
        // wait k comes after the k-th Write click.
        int click = 0;
        // Runs each time the programming window waits for Write or Exit. From wait 1 on, the board
        // holds the pager the last click wrote, so its first capcode is recorded. For example,
        // run_series(3) sees four waits.
        w.commands().waiting = [&, clicks](ProgrammingWindow& win) {
            if (click > 0) {
                programmed.push_back(first_capcode(w.board().memory()));
                captions.push_back(win.lblAuto1->text());
            } else {
                captions.push_back(win.lblAuto1->text());
                EXPECT_TRUE(win.lblAuto1->isVisible());
                EXPECT_TRUE(win.cmdWrite->isVisible());
                EXPECT_TRUE(win.cmdExit->isVisible());
            }
            EXPECT_TRUE(win.cmdWrite->isEnabled());
            EXPECT_TRUE(w.form().centralWidget()->isEnabled());
            // For clicks = 3, waits 0, 1 and 2 press Write and wait 3 presses Exit, which ends the
            // series.
            QPushButton* next = click++ < clicks ? win.cmdWrite : win.cmdExit;
            // The click is posted with a zero-delay timer, so it lands after this callback
            // returns, when the window is actually waiting.
            QTimer::singleShot(0, next, [next] { QTest::mouseClick(next, Qt::LeftButton); });
        };
        w.form().mnuEB->trigger();
        // Cleared once the series has ended.
        w.commands().waiting = nullptr;
    }
    std::vector<std::string> programmed;
    std::vector<QString> captions;
};

TEST_F(ProgWinSeries, ThreePagersGetIncreasingCapcodes)
{
    set_first_capcode("1000000");
    run_series(3);
    // Each pager gets the capcode the table held at its click. After each success the table moves
    // one further, so the table ends at 1000003.
    EXPECT_EQ(programmed, (std::vector<std::string>{"1000000", "1000001", "1000002"}));
    EXPECT_EQ(w.form().findChild<QLineEdit*>(QStringLiteral("txtAddr(0)"))->text(), QStringLiteral("1000003"));
    EXPECT_EQ(first_capcode(w.st().table), "1000003");
    // Before the first click and after each the label names the capcode the next pager
    // gets, as the first capcode box does.
    EXPECT_EQ(captions, (std::vector<QString>{QStringLiteral(" 1st capcode : 1000000"), QStringLiteral(" 1st capcode : 1000001"),
                                              QStringLiteral(" 1st capcode : 1000002"), QStringLiteral(" 1st capcode : 1000003")}));
    EXPECT_EQ(w.log->texts(), std::vector<QString>(3, QStringLiteral("Verify Success!")));
    // During each click the main window was disabled; the window was back to waiting after.
    for (const Box& b : w.log->boxes)
        EXPECT_FALSE(b.main_window_enabled);
    EXPECT_TRUE(w.form().centralWidget()->isEnabled());
    EXPECT_EQ(w.commands().window(), nullptr);
    EXPECT_TRUE(w.form().Timer1->isActive());
    // The frame label follows the number; Write mode still keeps the rows disabled.
    EXPECT_EQ(w.form().findChild<QLabel*>(QStringLiteral("lblFrameMask"))->text(),
              QString::fromStdString(frame_text(w.st().table)));
    EXPECT_FALSE(w.form().findChild<QCheckBox*>(QStringLiteral("chkCtl(10)"))->isEnabled());
    EXPECT_FALSE(w.form().findChild<QLineEdit*>(QStringLiteral("txtAddr(0)"))->isEnabled());
}

TEST_F(ProgWinSeries, TheLimitStopsTheIncreaseButNotTheWrite)
{
    // The capcode rules keep 2031615 out of the short range, so 2031614 is the last one
    // an increase reaches.
    set_first_capcode("2031613");
    // Two clicks. The first writes 2031613 and increases the table to 2031614. The second writes
    // 2031614, and its increase is refused with a box, although the write itself succeeded.
    run_series(2);
    EXPECT_EQ(programmed, (std::vector<std::string>{"2031613", "2031614"}));
    EXPECT_EQ(w.log->texts(), (std::vector<QString>{QStringLiteral("Verify Success!"), QStringLiteral("Verify Success!"),
                                                    QStringLiteral("Capcode 1 > 2031615 so can not be increase!")}));
    EXPECT_EQ(w.log->boxes.back().icon, Icon::Exclamation);
    // The refused increase leaves the box at the last capcode that was written.
    EXPECT_EQ(w.form().findChild<QLineEdit*>(QStringLiteral("txtAddr(0)"))->text(), QStringLiteral("2031614"));
}

TEST_F(ProgWinSeries, AFailedPagerDoesNotIncreaseAndTheWindowWaitsForTheNext)
{
    set_first_capcode("1000000");
    // The second pager is of another model: its write is refused (level 0 does not look),
    // so make the verify fail instead by a board that drops out after the write.
    int click = 0;
    // Wait 1 (before the second pager) turns on wrong checksums, so that pager's verify fails with
    // "Read error!". Wait 2 records the label and clears the fault. Waits 0 to 2 press Write and
    // wait 3 presses Exit.
    w.commands().waiting = [&](ProgrammingWindow& win) {
        if (click == 1)
            w.board().faults.wrong_checksum = true;  // the verify of the second click fails
        if (click == 2) {
            programmed.push_back(win.lblAuto1->text().toStdString());
            w.board().faults.wrong_checksum = false;
        }
        QPushButton* next = click++ < 3 ? win.cmdWrite : win.cmdExit;
        QTimer::singleShot(0, next, [next] { QTest::mouseClick(next, Qt::LeftButton); });
    };
    w.form().mnuEB->trigger();
    EXPECT_EQ(w.log->texts(), (std::vector<QString>{QStringLiteral("Verify Success!"), QStringLiteral("Read error!"),
                                                    QStringLiteral("Verify Success!")}));
    // Good, failed (no increase), good: 1000000 -> 1000001 -> 1000001 -> 1000002.
    EXPECT_EQ(w.form().findChild<QLineEdit*>(QStringLiteral("txtAddr(0)"))->text(), QStringLiteral("1000002"));
    ASSERT_EQ(programmed.size(), 1u);
    // After the failed pager, the label still names 1000001, because no increase took place.
    EXPECT_EQ(programmed[0], " 1st capcode : 1000001");
}

// ---- the programming log ----

struct LoggedLines {
    // mkdtemp replaces the trailing XXXXXX with a unique suffix and creates the directory. The log
    // file itself is not created here.
    LoggedLines()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "rt593-gui-log-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        file = dir / "log.jsonl";
    }
    // Removes the directory together with everything written into it.
    ~LoggedLines() { std::filesystem::remove_all(dir); }
    // A missing or unreadable log reads as no records, so a count check fails instead of throwing.
    // The error text is dropped.
    std::vector<LogRecord> read() const
    {
        std::string error;
        return read_programming_log(file, error).value_or(LogContents{}).records;
    }
    std::filesystem::path dir;
    std::filesystem::path file;
};

TEST_F(ProgWinSeries, EveryWriteClickAndVerifyAddsALogLine)
{
    LoggedLines log;
    w.link->set_programming_log(log.file, false);
    // The table is written raw, tbl_size bytes, so table_path names a real file. Each log line
    // must record only its file name.
    const std::filesystem::path table_file = log.dir / "ward.tbl";
    {
        std::ofstream out(table_file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(w.st().table.cells().data()), tbl_size);
    }
    w.st().table_path = QString::fromStdString(table_file.string());
    set_first_capcode("1000000");
    run_series(2);
    // The table has gone on to the next capcode: the pager on the board differs from it.
    w.form().mnuEB1->trigger();

    // Two series lines, one per Write click, and one line for the final verify.
    const auto lines = log.read();
    ASSERT_EQ(lines.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(lines[i].operation, "series");
        EXPECT_EQ(lines[i].first_capcode, i == 0 ? "1000000" : "1000001");
        EXPECT_EQ(lines[i].outcome, "ok");
        EXPECT_EQ(lines[i].message, "Verify Success!");
        EXPECT_EQ(lines[i].firmware, "2.3");
    }
    // What the line says was written is what the pager holds.
    EXPECT_EQ(lines[1].sha256, sha256_hex(w.board().memory().bytes()));
    EXPECT_EQ(lines[2].operation, "verify");
    EXPECT_EQ(lines[2].first_capcode, "1000002");
    EXPECT_EQ(lines[2].outcome, "failed");
    EXPECT_EQ(lines[2].message, "Verify Error!");
    // The failed verify records no firmware version.
    EXPECT_FALSE(lines[2].firmware);
    for (const auto& l : lines) {
        EXPECT_EQ(l.port, "sim:");
        EXPECT_EQ(l.file, "ward.tbl");
    }
}

TEST_F(ProgWinTest, AFailedWriteIsLoggedWithItsMessage)
{
    LoggedLines log;
    w.link->set_programming_log(log.file, false);
    w.form().set_write_mode(true);
    // With plain_sum set on the board, this write fails with "Read error!", as the logged message
    // shows.
    w.board().faults.plain_sum = true;
    w.form().mnuEB->trigger();
    const auto lines = log.read();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].operation, "write");
    EXPECT_EQ(lines[0].outcome, "failed");
    EXPECT_EQ(lines[0].message, "Read error!");
    EXPECT_FALSE(lines[0].firmware);
    // No table_path is set in this test, so the logged file name is empty.
    EXPECT_EQ(lines[0].file, "");
}

TEST_F(ProgWinTest, ALogThatCannotBeWrittenIsSaidOnceAndTheWritesGoOn)
{
    LoggedLines log;
    // The path lies in a directory that does not exist, so every append to the log fails.
    w.link->set_programming_log(log.dir / "missing" / "log.jsonl", false);
    w.form().set_write_mode(true);
    w.form().mnuEB->trigger();
    w.form().mnuEB->trigger();
    const auto texts = w.log->texts();
    // Three boxes for two writes: the log failure is shown once, between the two results, and the
    // second write still verifies.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], QStringLiteral("Verify Success!"));
    EXPECT_TRUE(texts[1].startsWith(QStringLiteral("The programming log cannot be written ("))) << texts[1].toStdString();
    EXPECT_EQ(w.log->boxes[1].icon, Icon::Exclamation);
    EXPECT_EQ(texts[2], QStringLiteral("Verify Success!"));
    EXPECT_EQ(w.board().memory(), w.st().table);
}

TEST_F(ProgWinTest, AWriteOfACapcodeAPagerHoldsAsksFirst)
{
    LoggedLines log;
    // A SQLite registry in the temporary directory. "bench-1" is the bench name that then appears
    // in the question, together with the port.
    std::shared_ptr<CapcodeRegistry> registry = open_sqlite_registry((log.dir / "registry.sqlite").string());
    w.link->set_registry(registry, "bench-1");
    w.form().set_write_mode(true);
    w.form().mnuEB->trigger();  // nothing holds the capcode yet: no question
    // The first write registers its capcode, giving one entry.
    ASSERT_EQ(registry->list(std::nullopt).size(), 1u);
    EXPECT_FALSE(w.log->boxes.front().question);
    const std::string capcode = first_capcode_text(w.st().table);
    // Each pass writes the same capcode again, now held by a pager, so a question comes first. No
    // leaves one entry; Yes writes and adds a second entry.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        w.log->boxes.clear();
        w.log->answers = {yes};
        w.form().mnuEB->trigger();
        ASSERT_FALSE(w.log->boxes.empty());
        EXPECT_TRUE(w.log->boxes[0].question);
        EXPECT_TRUE(w.log->boxes[0].text.startsWith(QString::fromStdString(
            "Capcode " + capcode + " was programmed into a pager on bench-1 (sim:) at ")))
            << w.log->boxes[0].text.toStdString();
        EXPECT_EQ(registry->list(std::nullopt).size(), yes ? 2u : 1u);
    }
    // Only the registry was named, so no log file exists.
    EXPECT_FALSE(std::filesystem::exists(log.file));  // the registry only, unless a file is named
}

// ---- restricted users ----

TEST(ProgWinRestricted, EmptyPagerAsksBeforeOverwriting)
{
    // A fresh window per answer, so the No case also starts from an erased board.
    for (const bool yes : {false, true}) {
        ProgWin w(restricted());
        ASSERT_TRUE(w.start());
        w.board().memory().cells().fill(255);
        const PagerTable erased = w.board().memory();
        // One scripted answer; any later question would be answered No.
        w.log->answers = {yes};
        w.form().mnuEB->trigger();  // a restricted user writes in Modify mode
        ASSERT_FALSE(w.log->boxes.empty());
        EXPECT_EQ(w.log->boxes[0].text, QStringLiteral("The program data is empty ! \r\nAre you sure overwrite it?"));
        EXPECT_TRUE(w.log->boxes[0].question);
        EXPECT_EQ(w.log->boxes[0].icon, Icon::Exclamation);
        if (yes) {
            EXPECT_EQ(w.log->texts().back(), QStringLiteral("Verify Success!"));
            EXPECT_EQ(w.board().memory(), w.st().table);
        } else {
            // On No, only the question was shown and the board is still erased.
            EXPECT_EQ(w.log->boxes.size(), 1u);
            EXPECT_EQ(w.board().memory(), erased);
            EXPECT_TRUE(w.st().program.transfer_failed);
        }
    }
}

TEST(ProgWinRestricted, ModelChecksOfAWrite)
{
    struct Case {
        const char* fault;
        const char* message;
        bool question;
    };
    // other-model refuses without asking. bad-version asks, and the question is answered No
    // because no answer was scripted.
    for (const Case c : {Case{"other-model", "This pager is not RT593 !", false},
                         Case{"bad-version", "The programmed version is error !\r\nAre you sure overwrite it?", true}}) {
        ProgWin w(restricted());
        ASSERT_TRUE(w.start());
        ASSERT_TRUE(apply_sim_fault(w.board(), c.fault));
        const PagerTable memory = w.board().memory();
        w.form().mnuEB->trigger();  // the question, if any, is answered No
        ASSERT_EQ(w.log->boxes.size(), 1u) << c.fault;
        EXPECT_EQ(w.log->boxes[0].text, QString::fromLatin1(c.message));
        EXPECT_EQ(w.log->boxes[0].question, c.question);
        EXPECT_EQ(w.log->boxes[0].icon, c.question ? Icon::Exclamation : Icon::None);
        EXPECT_EQ(w.board().memory(), memory);
        EXPECT_TRUE(w.st().program.transfer_failed);
    }
}

TEST(ProgWinRestricted, PagerPasswordIsAskedAndChecked)
{
    struct Case {
        std::optional<QString> entry;
        std::vector<const char*> messages;
    };
    // The right password reads the pager. A wrong entry and a Cancel (nullopt) both fail with the
    // same message.
    const std::vector<Case> cases = {
        {QStringLiteral("482915"), {"Read success!"}},
        {QStringLiteral("482916"), {"Read Password error in the pager!"}},
        {std::nullopt, {"Read Password error in the pager!"}},
    };
    for (const Case& c : cases) {
        ProgWin w(restricted(true));
        ASSERT_TRUE(w.start());
        // The pager's prompt checksum is refreshed after its password is set, so the password is
        // the only check that can fail.
        w.board().set_pager_password("482915");
        prompt_checksum(w.board().memory());
        const PagerTable table = w.st().table;
        w.log->passwords = {c.entry};
        w.form().mnuEntire->trigger();
        ASSERT_EQ(w.log->password_prompts.size(), 1u);
        EXPECT_EQ(w.log->password_prompts[0].prompt,
                  QStringLiteral("Please input password !\nA new pager holds the factory password 000000."));
        EXPECT_EQ(w.log->password_prompts[0].title, QStringLiteral("verify password"));
        std::vector<QString> expected;
        for (const char* m : c.messages)
            expected.push_back(QString::fromLatin1(m));
        EXPECT_EQ(w.log->texts(), expected);
        if (c.entry == QStringLiteral("482915")) {
            EXPECT_EQ(w.st().table, w.board().memory());
        } else {
            EXPECT_EQ(w.log->boxes[0].icon, Icon::Exclamation);
            EXPECT_EQ(w.st().table, table);
            EXPECT_TRUE(w.st().program.transfer_failed);
        }
    }
}

TEST(ProgWinRestricted, AWriteAsksOnceAndItsVerifyDoesNotAskAgain)
{
    ProgWin w(restricted(true));
    ASSERT_TRUE(w.start());
    w.board().set_pager_password("482915");
    // Puts the password's first character into the table's rw_password field; the write still asks
    // for the password once.
    w.st().table[mem::rw_password.at] = '4';  // the table carries the password too
    w.log->passwords = {QStringLiteral("482915")};
    w.form().mnuEB->trigger();
    // One prompt covers the whole write and the verify that follows it.
    EXPECT_EQ(w.log->password_prompts.size(), 1u);
    EXPECT_EQ(w.log->texts(), std::vector<QString>{QStringLiteral("Verify Success!")});
}

TEST(ProgWinRestricted, NoPasswordIsAskedWhenThePagerHasNone)
{
    // The second value is split into two literals because "\x01915" would be parsed as a single
    // hex escape. Neither value may bring up a prompt.
    for (const char* six : {"731946", "48\x01" "915"}) {
        ProgWin w(restricted(true));
        ASSERT_TRUE(w.start());
        w.board().set_pager_password(six);
        prompt_checksum(w.board().memory());
        w.form().mnuEntire->trigger();
        EXPECT_TRUE(w.log->password_prompts.empty());
        EXPECT_EQ(w.log->texts(), std::vector<QString>{QStringLiteral("Read success!")});
    }
}

TEST(ProgWinRestricted, TheWriteKeepsThePagersContrastUnlessTheSliderMoved)
{
    for (const bool moved : {false, true}) {
        ProgWin w(restricted());
        ASSERT_TRUE(w.start());
        // The board's contrast gets low nibble 3 and the table's gets 6. contrast_changed tells
        // the write whether the slider moved.
        auto& pager = w.board().memory()[mem::contrast.at];
        pager = static_cast<std::uint8_t>((pager & 0xF0) | 3);
        auto& mine = w.st().table[mem::contrast.at];
        mine = static_cast<std::uint8_t>((mine & 0xF0) | 6);
        const std::uint8_t high = mine & 0xF0;
        w.st().program.contrast_changed = moved;
        w.form().mnuEB->trigger();
        ASSERT_EQ(w.log->texts(), std::vector<QString>{QStringLiteral("Verify Success!")});
        // If the slider did not move, the pager's 3 is kept on the board and copied into the
        // table. If it moved, the table's 6 is written. The table's high nibble stays in both
        // cases.
        const int expected = moved ? 6 : 3;
        EXPECT_EQ(w.board().memory()[mem::contrast.at] & 0x0F, expected);
        EXPECT_EQ(w.st().table[mem::contrast.at], high | expected);
        if (!moved) {
            // loaded_contrast holds the pager's value that the write kept.
            EXPECT_EQ(w.st().program.loaded_contrast, 3);
        }
    }
}

// ---- the board's status line ----

TEST_F(ProgWinTest, StatusLineFollowsTheBoardBeingUnpluggedAndPluggedIn)
{
    MainWindow& f = w.form();
    f.hooks().timer1_tick();
    ASSERT_EQ(f.lblMsg->text(), QStringLiteral("  The Programmed Board Connect !"));

    // The next tick must show Disconnect in red and disable the Pager menu, while the timer keeps
    // running.
    w.board().unplug();
    f.hooks().timer1_tick();
    EXPECT_EQ(f.lblMsg->text(), QStringLiteral("  The Programmed Board Disconnect !"));
    EXPECT_EQ(f.lblMsg->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_FALSE(f.mnuPager->menuAction()->isEnabled());
    EXPECT_TRUE(f.Timer1->isActive());
    // While the port list is unchanged, a tick does not search again, so the menu stays disabled.
    f.hooks().timer1_tick();  // still gone, nothing searched
    EXPECT_FALSE(f.mnuPager->menuAction()->isEnabled());

    w.board().plug();  // the port list grows: the next tick searches
    f.hooks().timer1_tick();
    EXPECT_EQ(f.lblMsg->text(), QStringLiteral("  The Programmed Board Connect !"));
    EXPECT_TRUE(f.mnuPager->menuAction()->isEnabled());
    // A search made by the timer shows no box, whether it fails or succeeds.
    EXPECT_TRUE(w.log->boxes.empty());  // a search of the timer says nothing
}

TEST_F(ProgWinTest, ClosingTheWindowReleasesTheBoard)
{
    // Closing the main window sends the release, leaving the board in mode 'r' with value 0.
    w.form().close();
    EXPECT_EQ(w.board().mode_letter(), 'r');
    EXPECT_EQ(w.board().mode_value(), 0);
}

TEST(ProgWinExit, NoReleaseWithoutABoard)
{
    ProgWin w;
    // The board is unplugged before start. start() still returns true, and its failed search shows
    // exactly one box.
    w.board().unplug();
    ASSERT_TRUE(w.start());  // the search finds nothing and says so
    EXPECT_EQ(w.log->texts(), std::vector<QString>{QStringLiteral("The Programmed Board is not responding!")});
    // Exit must send nothing when no board was ever found: no release is sent.
    const auto requests = w.board().requests().size();
    w.form().mnuExit->trigger();
    EXPECT_EQ(w.board().requests().size(), requests);
}

// The controls a refill touches: the capcode row (box, En, Type) and a rule-bound list.
const char* const write_mode_probes[] = {"txtAddr(0)", "txtAddr(15)", "chkCtl(10)", "chkCtl(25)", "cboCtl(7)",
                                         "cboCtl(22)", "chkCtl(37)", "cboDft", "chkSource(33)"};

// Every way the table is replaced whole ends in a refill; none may unlock Write mode.
TEST_F(ProgWinTest, WriteModeStaysReadOnlyAfterEveryRefill)
{
    // Save As and Export, through scripted choosers, write the files that the Open and Import
    // refills below load.
    const QString tbl = w.window.folder_file(QStringLiteral("saved.tbl"));
    const QString yaml = w.window.folder_file(QStringLiteral("saved.yaml"));
    {
        ScriptedChooser tables(&set_file_chooser);
        tables.choices = {tbl};
        w.form().file_save_as();
        ScriptedChooser documents(&set_document_chooser);
        documents.choices = {yaml};
        w.form().file_export();
    }
    ASSERT_TRUE(QFileInfo::exists(tbl));
    ASSERT_TRUE(QFileInfo::exists(yaml));
    // Write mode is set only after saving, so every refill below starts from Write mode.
    w.form().set_write_mode(true);

    // Each entry replaces the whole table along a different path: a read, the F3 key, File > Open
    // and File > Import.
    const struct {
        const char* how;
        std::function<void()> refill;
    } refills[] = {
        {"Pager > Read", [&] { w.form().mnuEntire->trigger(); }},
        {"F3", [&] {
             // The window is activated first, so the F3 key press sent to picTabBack reaches it.
             w.form().activateWindow();
             QTest::keyClick(w.form().picTabBack(), Qt::Key_F3);
         }},
        {"File > Open", [&] {
             ScriptedChooser tables(&set_file_chooser);
             tables.choices = {tbl};
             w.form().mnuOpen->trigger();
         }},
        {"File > Import", [&] {
             ScriptedChooser documents(&set_document_chooser);
             documents.choices = {yaml};
             w.form().mnuImport->trigger();
         }},
    };
    // The boxes are cleared on each pass. After every refill, Write mode must still be on and each
    // probe control disabled.
    for (const auto& r : refills) {
        w.log->boxes.clear();
        r.refill();
        EXPECT_TRUE(w.form().write_mode()) << r.how;
        for (const char* name : write_mode_probes) {
            QWidget* c = w.form().findChild<QWidget*>(QString::fromLatin1(name));
            ASSERT_NE(c, nullptr) << name;
            EXPECT_FALSE(c->isEnabled()) << r.how << ": " << name;
        }
    }
    // What was read can still be written: the window itself was never disabled.
    EXPECT_TRUE(w.form().mnuEB->isEnabled());
}

TEST(ProgWinSpace, SpaceInWriteModeStartsAWrite)
{
    ProgWin w;
    ASSERT_TRUE(w.start());
    w.form().set_write_mode(true);
    w.form().activateWindow();
    // Space in Write mode runs the same write and verify as Pager > Write, ending in one "Verify
    // Success!" box.
    QTest::keyClick(w.form().picTabBack(), Qt::Key_Space);
    EXPECT_EQ(w.log->texts(), std::vector<QString>{QStringLiteral("Verify Success!")});
    EXPECT_EQ(w.board().memory(), w.st().table);
}

}  // namespace
}  // namespace rt593::test
