// The programming window over a real serial port: rt593-boardsim serves the simulated
// board on a pseudo-terminal, the window reaches it through --port and QSerialPort.
#include "progwin_support.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace rt593::test {
namespace {

class BoardSimProcess {
public:
    // Starts rt593-boardsim with `args`; path() is empty when it did not come up.
    explicit BoardSimProcess(QStringList args)
    {
        const QString program = QStringLiteral(RT593_BIN_DIR "/rt593-boardsim");
        if (!QFileInfo::exists(program))
            return;
        process_.start(program, args);
        if (!process_.waitForStarted(5000))
            return;
        for (int i = 0; i < 50 && !process_.canReadLine(); ++i)
            process_.waitForReadyRead(100);
        path_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
    }
    ~BoardSimProcess() { stop(); }
    const QString& path() const { return path_; }
    void stop()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(5000))
            process_.kill();
        process_.waitForFinished(2000);
    }

private:
    QProcess process_;
    QString path_;
};

BoardOptions on_port(const QString& path)
{
    BoardOptions o;
    o.port = path.toStdString();
    return o;
}

TEST(ProgWinPty, WriteVerifyReadAndTheBoardGoingAway)
{
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("pager.tbl"));
    BoardSimProcess sim({QStringLiteral("--factory"), QStringLiteral("--save-to"), saved});
    if (sim.path().isEmpty())
        GTEST_SKIP() << "rt593-boardsim did not start";

    ProgWin w(AccessSettings{}, on_port(sim.path()));
    ASSERT_TRUE(w.start());
    ASSERT_EQ(w.link->link().board_location(), sim.path().toStdString());
    w.form().hooks().timer1_tick();
    EXPECT_EQ(w.form().lblMsg->text(), QStringLiteral("  The Programmed Board Connect !"));

    // Write plus verify of the whole table.
    w.form().set_write_mode(true);
    w.form().mnuEB->trigger();
    ASSERT_EQ(w.log->texts(), std::vector<QString>{QStringLiteral("Verify Success!")});
    const QByteArray pager = read_bytes(saved);
    ASSERT_EQ(pager.size(), tbl_size);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(w.st().table.cells().data()), tbl_size), pager);

    // Read it back into a changed table: the pager's bytes return.
    const PagerTable written = w.st().table;
    w.st().table[1000] ^= 0xFF;
    w.log->boxes.clear();
    w.form().mnuEntire->trigger();
    ASSERT_EQ(w.log->texts(), std::vector<QString>{QStringLiteral("Read success!")});
    EXPECT_EQ(w.st().table, written);

    // The board is killed: its port disappears and the next tick says so.
    sim.stop();
    w.log->boxes.clear();
    w.form().hooks().timer1_tick();
    EXPECT_EQ(w.form().lblMsg->text(), QStringLiteral("  The Programmed Board Disconnect !"));
    EXPECT_EQ(w.form().lblMsg->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_FALSE(w.form().mnuPager->menuAction()->isEnabled());
    EXPECT_TRUE(w.log->boxes.empty());
}

TEST(ProgWinPty, ARefusedReadLeavesTheTable)
{
    BoardSimProcess sim({QStringLiteral("--fault"), QStringLiteral("other-model")});
    if (sim.path().isEmpty())
        GTEST_SKIP() << "rt593-boardsim did not start";
    ProgWin w(AccessSettings{}, on_port(sim.path()));
    ASSERT_TRUE(w.start());
    const PagerTable table = w.st().table;
    const auto controls = control_values(w.form());
    w.form().mnuEntire->trigger();
    EXPECT_EQ(w.log->texts(), std::vector<QString>{QStringLiteral("This pager is not RT593 !")});
    EXPECT_EQ(w.st().table, table);
    EXPECT_EQ(control_values(w.form()), controls);
    EXPECT_TRUE(w.st().program.transfer_failed);
}

}  // namespace
}  // namespace rt593::test
