// The melody preview as a person hears it: the real window plays into a private PulseAudio
// server's null sink, a recorder takes its monitor, and the recording is heard back by its
// zero crossings. Twenty previews in a row must all sound, each tone for its stated time.
#include "support/pulse_server.h"
#include "support/scoped_env.h"
#include "support/tone_analysis.h"
#include "ui/pages_support.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <sstream>

namespace rt593 {
namespace {

constexpr int rate = 44100;
// A recorded square wave may pass through zero at a crossing; silence between tones is
// far longer than a millisecond.
constexpr int loud = 1500;
constexpr std::int64_t one_ms = rate / 1000;

std::string describe(const std::vector<test::HeardTone>& tones)
{
    std::ostringstream o;
    for (const auto& t : tones)
        o << "\n  at " << t.start_ms(rate) << " ms: " << t.ms(rate) << " ms of " << t.hz << " Hz";
    return o.str();
}

class PreviewSound : public test::PagesTest {
protected:
    // One server for the whole program: the audio library connects once and keeps its
    // connection, so a test that restarts the server leaves it running on the same socket.
    static void SetUpTestSuite()
    {
        if (!test::PulseServer::installed())
            return;
        server_ = new test::PulseServer(rate);
        // Before the program first asks for an audio output.
        server_env_ = new test::ScopedEnv("PULSE_SERVER", server_->address());
    }
    static void TearDownTestSuite()
    {
        delete server_env_;
        delete server_;
        server_env_ = nullptr;
        server_ = nullptr;
    }

    void SetUp() override
    {
        if (!server_)
            GTEST_SKIP() << "pulseaudio and parec (pulseaudio-utils) are not installed";
        if (!server_->running()) {
            ASSERT_TRUE(server_->start()) << server_->log();
        }
        PagesTest::SetUp();
        w.form->select_tab(4);
        tick(QStringLiteral("chkCtl(66)"), true);  // "Multiple Tone"
        type_into(melody_box(2), QStringLiteral("AAa"));
        choose(QStringLiteral("cboMusicType(3)"), QStringLiteral("Discrete Beep"));
    }

    QLineEdit* melody_box(int row) { return box(QStringLiteral("txtUser(%1)").arg(row)); }
    QPushButton* play(int row) { return get<QPushButton>(QStringLiteral("cmdMusic(%1)").arg(row)); }
    QPushButton* halt(int row) { return get<QPushButton>(QStringLiteral("cmdStop(%1)").arg(row)); }

    // "AAa0000000000000" until Stop: one pass is 240 ms of A, 120 ms of a, then 1560 ms rest.
    void preview_melody()
    {
        QTest::mouseClick(play(2), Qt::LeftButton);
        QTest::qWait(700);
        QTest::mouseClick(halt(2), Qt::LeftButton);
        QTest::qWait(150);
    }
    // Ends by itself after its 100 ms tone.
    void preview_beep()
    {
        QTest::mouseClick(play(3), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(play(3)->isEnabled(), 3000);
        QTest::qWait(150);
    }

    static test::PulseServer* server_;
    static test::ScopedEnv* server_env_;
    test::PulseServer& server = *server_;
};

test::PulseServer* PreviewSound::server_ = nullptr;
test::ScopedEnv* PreviewSound::server_env_ = nullptr;

TEST_F(PreviewSound, TwentyPreviewsInARowAllSoundForTheirStatedTimes)
{
    ASSERT_TRUE(server.start_recording()) << server.log();
    for (int i = 0; i < 20; ++i) {
        if (i % 2 == 0)
            preview_beep();
        else
            preview_melody();
    }
    QTest::qWait(200);
    server.stop_recording();

    const auto heard = test::tones_only(test::hear(server.recording(), rate, loud, one_ms));
    const std::string all = describe(heard);
    // Every preview, the last one too: beep, then A and a back to back.
    ASSERT_EQ(heard.size(), 30u) << all;
    for (std::size_t p = 0; p < 10; ++p) {
        const test::HeardTone& beep = heard[3 * p];
        const test::HeardTone& big_a = heard[3 * p + 1];
        const test::HeardTone& small_a = heard[3 * p + 2];
        EXPECT_NEAR(beep.ms(rate), 100, 5) << "preview " << 2 * p + 1 << all;
        EXPECT_NEAR(beep.hz, 2740, 2740 * 0.01) << all;
        EXPECT_NEAR(big_a.ms(rate), 240, 5) << "preview " << 2 * p + 2 << all;
        EXPECT_NEAR(big_a.hz, 1761, 1761 * 0.01) << all;
        EXPECT_NEAR(small_a.ms(rate), 120, 5) << "preview " << 2 * p + 2 << all;
        EXPECT_NEAR(small_a.hz, 3521, 3521 * 0.01) << all;
        // No silence between notes that follow each other.
        EXPECT_EQ(small_a.start, big_a.start + big_a.length) << all;
    }
}

TEST_F(PreviewSound, StopEndsTheSoundAtOnce)
{
    // "Tone 1" sounds for 840 ms at a time; Stop comes 300 ms into it.
    choose(QStringLiteral("cboMusicType(4)"), QStringLiteral("Tone 1"));
    ASSERT_TRUE(server.start_recording()) << server.log();
    QTest::mouseClick(play(4), Qt::LeftButton);
    QTest::qWait(300);
    QTest::mouseClick(halt(4), Qt::LeftButton);
    QTest::qWait(1000);
    server.stop_recording();
    const auto heard = test::tones_only(test::hear(server.recording(), rate, loud, one_ms));
    ASSERT_EQ(heard.size(), 1u) << describe(heard);
    EXPECT_NEAR(heard[0].hz, 2717, 2717 * 0.01);
    // What was on its way to the server when Stop came may still sound.
    EXPECT_GT(heard[0].ms(rate), 150) << describe(heard);
    EXPECT_LT(heard[0].ms(rate), 500) << describe(heard);
}

TEST_F(PreviewSound, ALostOutputIsSaidAndTheNextPreviewFindsItAgain)
{
    QLabel* line = get<QLabel>(QStringLiteral("lblSound"));
    QTest::mouseClick(play(2), Qt::LeftButton);
    QTest::qWait(200);
    EXPECT_TRUE(line->text().isEmpty()) << line->text().toStdString();

    // The sound server goes away in the middle of the melody.
    server.stop();
    QTRY_VERIFY_WITH_TIMEOUT(!line->text().isEmpty(), 3000);
    EXPECT_TRUE(line->text().contains(QStringLiteral("was lost"))) << line->text().toStdString();
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_TRUE(halt(2)->isEnabled());
    QTest::mouseClick(halt(2), Qt::LeftButton);
    EXPECT_TRUE(play(2)->isEnabled());

    // Without it a preview still ends by itself, silently.
    preview_beep();
    EXPECT_FALSE(line->text().isEmpty());

    // Back again: a later preview sounds, without a restart of the program.
    ASSERT_TRUE(server.start()) << server.log();
    ASSERT_TRUE(server.start_recording()) << server.log();
    QElapsedTimer waited;
    waited.start();
    while (!line->text().isEmpty() && waited.elapsed() < 15000) {
        QTest::qWait(500);
        preview_beep();
    }
    EXPECT_TRUE(line->text().isEmpty()) << line->text().toStdString();
    QTest::qWait(200);
    server.stop_recording();
    const auto heard = test::tones_only(test::hear(server.recording(), rate, loud, one_ms));
    ASSERT_EQ(heard.size(), 1u) << describe(heard);
    EXPECT_NEAR(heard[0].ms(rate), 100, 5);
    EXPECT_NEAR(heard[0].hz, 2740, 2740 * 0.01);
}

}  // namespace
}  // namespace rt593
