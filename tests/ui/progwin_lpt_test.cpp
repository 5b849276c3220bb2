// rt593-lpt: the main window and the programming window over the simulated parallel-port
// board, as the program puts them together for --simulate.
#include "progwin_support.h"

#include "table/memory_map.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace rt593::test {
namespace {

const QString not_responding = QStringLiteral("The Programmed Board is not responding!");

struct LptWin : ProgWin {
    explicit LptWin(const AccessSettings& access = {}) : ProgWin(access, simulated(InterfaceKind::Lpt)) {}
};

TEST(ProgWinLpt, StartUpFindsTheBoardAndLeavesTheBusResting)
{
    LptWin w;
    ASSERT_TRUE(w.start());
    EXPECT_TRUE(w.log->boxes.empty());
    EXPECT_EQ(w.form().windowTitle(), QStringLiteral("Norvale LPT RT593 V1.09"));
    // The status line says where the board answered, as the serial window's says it is there.
    EXPECT_FALSE(w.form().lblMsg->isHidden());
    EXPECT_EQ(w.form().lblMsg->text(), QStringLiteral("  The Programmed Board Connect !  (0x378 (simulated board))"));
    EXPECT_TRUE(w.form().Timer1->isActive());
    EXPECT_EQ(w.link->link().board_location(), "0x378 (simulated board)");
    EXPECT_EQ(w.parallel_board().data_register(), 0xFE);
    // The tick rewrites the resting state whatever the bus routines left.
    w.parallel_board().out(0x378, 0xFC);
    w.form().hooks().timer1_tick();
    EXPECT_EQ(w.parallel_board().data_register(), 0xFE);
}

TEST(ProgWinLpt, TheBusWorkNeverRunsOnTheWindowsThread)
{
    LptWin w;
    ASSERT_TRUE(w.start());
    auto& clock = dynamic_cast<PumpingClock&>(w.link->clock());
    clock.window_thread_delays = 0;
    clock.other_thread_delays = 0;
    w.form().mnuEntire->trigger();  // read
    w.form().set_write_mode(true);
    w.form().mnuEB->trigger();      // write and verify
    w.form().mnuFirmware->trigger();
    EXPECT_EQ(w.log->texts(), (std::vector<QString>{QStringLiteral("Read success!"), QStringLiteral("Verify Success!"),
                                                    QStringLiteral("The version is 2.3")}));
    // Every line change of these was waited for by the bus work's own thread; the window
    // went on with its events meanwhile.
    EXPECT_EQ(clock.window_thread_delays, 0);
    EXPECT_GT(clock.other_thread_delays, 3 * 19 * tbl_size);
    EXPECT_TRUE(w.form().centralWidget()->isEnabled());
    EXPECT_TRUE(w.form().Timer1->isActive());
}

TEST(ProgWinLpt, ReadWriteAndVerifyThroughTheWindow)
{
    LptWin w;
    ASSERT_TRUE(w.start());
    PagerTable pager = w.eeprom().memory();
    pager[mem::contrast.at] = static_cast<std::uint8_t>((pager[mem::contrast.at] & 0xF0) | 6);
    prompt_checksum(pager);
    w.eeprom().memory() = pager;

    w.form().mnuEntire->trigger();
    ASSERT_EQ(w.log->texts(), std::vector<QString>{QStringLiteral("Read success!")});
    EXPECT_EQ(w.log->boxes[0].status, QStringLiteral("Reading Now......."));
    EXPECT_EQ(w.log->boxes[0].maximum, 4063);
    EXPECT_EQ(w.st().table, pager);
    EXPECT_EQ(w.commands().window(), nullptr);
    EXPECT_EQ(w.parallel_board().data_register(), 0xFE);

    w.log->boxes.clear();
    w.form().set_write_mode(true);
    w.st().table[mem::rw_password.at - 1] ^= 0x21;
    w.form().mnuEB->trigger();
    ASSERT_EQ(w.log->texts(), std::vector<QString>{QStringLiteral("Verify Success!")});
    EXPECT_EQ(w.eeprom().memory(), w.st().table);

    w.log->boxes.clear();
    w.eeprom().faults.flipped_bit_at = 1000;
    w.form().mnuEB1->trigger();
    EXPECT_EQ(w.log->texts(), std::vector<QString>{QStringLiteral("Verify Error!")});
    EXPECT_TRUE(w.st().program.transfer_failed);
}

TEST(ProgWinLpt, WithoutABoardEveryCommandSearchesAndSaysSo)
{
    LptWin w;
    w.parallel_board().move_board(std::nullopt);
    ASSERT_TRUE(w.start());  // no board needed by this user
    EXPECT_EQ(w.log->texts(), std::vector<QString>{not_responding});
    EXPECT_EQ(w.log->boxes[0].icon, Icon::Exclamation);
    EXPECT_TRUE(w.form().lblMsg->text().startsWith(QStringLiteral("  The Programmed Board Disconnect !  No answer at 0x378")))
        << w.form().lblMsg->text().toStdString();
    // The Pager commands stay: each one searches again.
    EXPECT_TRUE(w.form().mnuPager->menuAction()->isEnabled());

    w.log->boxes.clear();
    const PagerTable before = w.st().table;
    w.form().mnuEntire->trigger();
    EXPECT_EQ(w.log->texts(), std::vector<QString>{not_responding});
    EXPECT_EQ(w.st().table, before);
    EXPECT_EQ(w.commands().window(), nullptr);

    // Check Firmware says so too, and the program goes on with the table being edited.
    w.log->boxes.clear();
    w.form().mnuFirmware->trigger();
    EXPECT_EQ(w.log->texts(), std::vector<QString>{not_responding});
    EXPECT_TRUE(w.form().isVisible());
    EXPECT_EQ(w.st().table, before);
}

// On a machine whose parallel ports cannot be reached, the first box at start-up says why,
// and so does the status line.
TEST(ProgWinLpt, WithoutAPortTheReasonIsSaidFirstAndStays)
{
    BoardOptions options;
    options.kind = InterfaceKind::Lpt;
    ProgWin w(AccessSettings{}, options);
    const std::string why = w.link->link().problem();
    if (why.empty())
        GTEST_SKIP() << "this machine has a parallel port the tests can reach";
    ASSERT_TRUE(w.start());
    EXPECT_EQ(w.log->texts(), (std::vector<QString>{QString::fromStdString(why), not_responding}));
    EXPECT_FALSE(w.form().lblMsg->isHidden());
    EXPECT_EQ(w.form().lblMsg->text(),
              QStringLiteral("  The Programmed Board Disconnect !  ") + QString::fromStdString(why).simplified());
}

TEST(ProgWinLpt, ABoardThatIsNeededEndsTheStartUp)
{
    AccessSettings needs;
    needs.user_level = 1;
    needs.need_board = true;
    LptWin w(needs);
    w.parallel_board().move_board(std::nullopt);
    EXPECT_FALSE(w.start());
    EXPECT_EQ(w.log->texts(), std::vector<QString>{not_responding});
}

TEST(ProgWinLpt, CheckFirmwareSearchesAndReadsTheRecord)
{
    LptWin w;
    ASSERT_TRUE(w.start());
    w.parallel_board().move_board(std::uint16_t{0x278});  // moved to another port meanwhile
    w.form().mnuFirmware->trigger();
    EXPECT_EQ(w.log->texts(), std::vector<QString>{QStringLiteral("The version is 2.3")});
    EXPECT_EQ(w.link->link().board_location(), "0x278 (simulated board)");
}

TEST(ProgWinLpt, ASeriesSearchesBeforeEachPagerAndParksAfterIt)
{
    LptWin w;
    ASSERT_TRUE(w.start());
    w.form().set_write_mode(true);
    auto* auto_increase = w.form().findChild<QAbstractButton*>(QStringLiteral("optAuto1"));
    ASSERT_NE(auto_increase, nullptr);
    auto_increase->setChecked(true);
    ASSERT_TRUE(w.st().program.auto_increase);
    const std::string first = first_capcode(w.st().table);

    int click = 0;
    std::vector<std::uint8_t> parked;
    w.commands().waiting = [&](ProgrammingWindow& win) {
        if (click > 0)
            parked.push_back(w.parallel_board().data_register());
        if (click == 2)
            w.parallel_board().move_board(std::nullopt);  // the third pager's board is gone
        QPushButton* next = click++ < 3 ? win.cmdWrite : win.cmdExit;
        QTimer::singleShot(0, next, [next] { QTest::mouseClick(next, Qt::LeftButton); });
    };
    w.form().mnuEB->trigger();
    w.commands().waiting = nullptr;

    // Two pagers, then the failed search closes the window.
    EXPECT_EQ(w.log->texts(), (std::vector<QString>{QStringLiteral("Verify Success!"), QStringLiteral("Verify Success!"),
                                                    not_responding}));
    EXPECT_EQ(parked, (std::vector<std::uint8_t>{0xFE, 0xFE}));
    EXPECT_EQ(std::stoll(first_capcode(w.st().table)), std::stoll(first) + 2);
    EXPECT_EQ(w.commands().window(), nullptr);
    EXPECT_TRUE(w.form().centralWidget()->isEnabled());
}

}  // namespace
}  // namespace rt593::test
