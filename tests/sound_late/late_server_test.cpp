// The sound server starts after the window (a desktop session that brings it up late, or
// a server that was restarted): the first preview plays silently and says why, the next
// one finds the server and sounds. A program of its own, so that nothing in it has looked
// for a sound output before the window.
#include "support/pulse_server.h"
#include "support/scoped_env.h"
#include "support/tone_analysis.h"
#include "ui/pages_support.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <sstream>

namespace rt593 {
namespace {

constexpr int rate = 44100;
constexpr int loud = 1500;
constexpr std::int64_t one_ms = rate / 1000;

class LateServer : public test::PagesTest {
protected:
    void SetUp() override
    {
        if (!test::PulseServer::installed())
            GTEST_SKIP() << "pulseaudio and parec (pulseaudio-utils) are not installed";
        PagesTest::SetUp();
        w.form->select_tab(4);
        choose(QStringLiteral("cboMusicType(3)"), QStringLiteral("Discrete Beep"));
    }
    QPushButton* play() { return get<QPushButton>(QStringLiteral("cmdMusic(3)")); }
    // Ends by itself after its 100 ms tone; how long the Preview button stayed away.
    qint64 preview_beep()
    {
        QElapsedTimer t;
        t.start();
        QTest::mouseClick(play(), Qt::LeftButton);
        while (!play()->isEnabled() && t.elapsed() < 3000)
            QTest::qWait(1);
        const qint64 away = t.elapsed();
        EXPECT_TRUE(play()->isEnabled());
        QTest::qWait(150);
        return away;
    }

    test::PulseServer server{rate};
    // The address the program will find the server at, before there is one.
    test::ScopedEnv address{"PULSE_SERVER", server.address()};
};

TEST_F(LateServer, APreviewAfterTheServerStartedSounds)
{
    QLabel* line = get<QLabel>(QStringLiteral("lblSound"));
    preview_beep();
    EXPECT_TRUE(line->text().contains(QStringLiteral("No sound output found"))) << line->text().toStdString();
    EXPECT_TRUE(rec.boxes.empty());

    ASSERT_TRUE(server.start()) << server.log();
    ASSERT_TRUE(server.start_recording()) << server.log();
    const qint64 away = preview_beep();
    EXPECT_TRUE(line->text().isEmpty()) << line->text().toStdString();
    QTest::qWait(200);
    server.stop_recording();
    const auto heard = test::tones_only(test::hear(server.recording(), rate, loud, one_ms));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_NEAR(heard[0].ms(rate), 100, 5);
    EXPECT_NEAR(heard[0].hz, 2740, 2740 * 0.01);
    // A figure, not a limit: the 100 ms beep and the Preview button's return after it.
    std::printf("Discrete Beep: Preview button back after %lld ms\n", static_cast<long long>(away));
}

}  // namespace
}  // namespace rt593
