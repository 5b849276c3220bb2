// The "Music &&Tone" page on the real window: type lists and their codes, melody boxes in
// both forms with their key checks, the Long pair's second row, the reminder row and the
// preview with its Stop button, the connection monitor around it and its line when no
// sound output can be had. How a preview sounds on a real output: tests/sound.
#include "pages_support.h"

#include "audio/tone_synth.h"
#include "settings/music.h"
#include "support/tone_analysis.h"
#include "table/factory.h"
#include "table/memory_map.h"
#include "ui/tone_output.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace rt593 {
namespace {

using test::PagesTest;
using test::pump_events;

// Fixture that opens the music tab and records what the preview gives the tone output: each step
// in `steps` and each sample in `samples`.
class MusicPageTest : public PagesTest {
protected:
    void SetUp() override
    {
        PagesTest::SetUp();
        // Tab 4 is the music page.
        w.form->select_tab(4);
        out = w.binding->findChild<ui::ToneOutput*>();
        // Without a tone output nothing below could be recorded, so SetUp stops here.
        ASSERT_NE(out, nullptr);
        out->on_step = [this](const ToneStep& s) { steps.push_back(s); };
        out->on_samples = [this](std::span<const std::int16_t> s) { samples.insert(samples.end(), s.begin(), s.end()); };
    }
    // Clears both hooks, whose lambdas capture this fixture, before the fixture goes away.
    void TearDown() override
    {
        if (out) {
            out->on_step = {};
            out->on_samples = {};
        }
    }
    QComboBox* type(int row) { return combo(QStringLiteral("cboMusicType(%1)").arg(row)); }
    QLineEdit* melody(int row) { return box(QStringLiteral("txtUser(%1)").arg(row)); }
    QPushButton* play(int row) { return get<QPushButton>(QStringLiteral("cmdMusic(%1)").arg(row)); }
    QPushButton* halt(int row) { return get<QPushButton>(QStringLiteral("cmdStop(%1)").arg(row)); }
    // True while any row's play button is enabled. A running preview disables all of them.
    bool previews_enabled()
    {
        bool any = false;
        for (int r = 0; r < music_row_count; ++r)
            any = any || play(r)->isEnabled();
        return any;
    }

    ui::ToneOutput* out = nullptr;
    std::vector<ToneStep> steps;
    // Every sample the preview handed to the output (or to the clock that stands in for it).
    std::vector<std::int16_t> samples;
};

TEST_F(MusicPageTest, EveryRowHasItsListCaptionAndPlace)
{
    for (const MusicRow& row : music_rows()) {
        QComboBox* list = type(row.row);
        ASSERT_EQ(list->count(), music_entry_count(row.row)) << row.row;
        for (int p = 0; p < list->count(); ++p)
            EXPECT_EQ(list->itemData(p).toInt(), music_code(row.row, p)) << row.row << " " << p;
        // Rows 16, 18 and 19 sit in the hidden group, and every other row is on the visible page.
        const bool hidden_group = row.row == 16 || row.row == 18 || row.row == 19;
        EXPECT_EQ(w.form->outside()->isAncestorOf(list), hidden_group) << row.row;
        EXPECT_EQ(melody(row.row)->maxLength(), 16);
        // Each Stop button stays disabled until its row's preview starts.
        EXPECT_FALSE(halt(row.row)->isEnabled());
    }
    EXPECT_EQ(type(0)->count(), 8);
    EXPECT_EQ(type(17)->count(), 8);
    // Rows differ in list length: capcode 1 and the reminder have 8 entries, and row 5 has 11.
    EXPECT_EQ(type(5)->count(), 11);
    EXPECT_EQ(get<QLabel>(QStringLiteral("lblCapMsc(16)"))->text(), QStringLiteral("Filter Match Sound 1:"));
    EXPECT_EQ(get<QLabel>(QStringLiteral("lblCapMsc(17)"))->text(), QStringLiteral("Reminder Tone Type:"));
    // Renumbered with the visible capcodes.
    EXPECT_EQ(get<QLabel>(QStringLiteral("lblCapMsc(0)"))->text(), QStringLiteral("Cap #01 Music Type:"));
    // The reminder row lives in Picture7, the panel that cboRDC on the alerts page shows and
    // hides.
    EXPECT_TRUE(get(QStringLiteral("Picture7"))->isAncestorOf(type(17)));
}

TEST_F(MusicPageTest, TypeBytesSelectTheirEntries)
{
    PagerTable table = build_factory_table();
    // The type byte of the row with index r is at 0x564 + r, and the reminder's is at 0x3C0.
    table[0x3C0] = 2;   // reminder "Tone 2"
    table[0x565] = 2;   // capcode 2: code 2 is "Tone 5"
    table[0x566] = 32;  // capcode 3 "Vibration"
    load(table);
    // The same code reads differently per list: 2 is "Tone 2" on the reminder row but "Tone 5" on
    // a capcode row.
    EXPECT_EQ(type(17)->currentText(), QStringLiteral("Tone 2"));
    EXPECT_EQ(type(1)->currentText(), QStringLiteral("Tone 5"));
    EXPECT_EQ(type(2)->currentText(), QStringLiteral("Vibration"));
    EXPECT_TRUE(melody(2)->isHidden());
    EXPECT_FALSE(melody(3)->isHidden());  // "User"

    // Capcode 1's short list has no "Vibration": the list stays where it was.
    const QString before = type(0)->currentText();
    // 32 matches no entry of row 0's short list, so the list keeps its entry and the cell keeps
    // its 32.
    table[0x564] = 32;
    load(table);
    EXPECT_EQ(type(0)->currentText(), before);
    EXPECT_EQ(t()[0x564], 32);
}

TEST_F(MusicPageTest, ChoosingATypeStoresItsCode)
{
    // On row 3, "Flash Only" stores 49 and hides the melody box, and "User" stores 8 and shows it
    // again.
    choose(QStringLiteral("cboMusicType(3)"), QStringLiteral("Flash Only"));
    EXPECT_EQ(t()[0x567], 49);
    EXPECT_TRUE(melody(3)->isHidden());
    choose(QStringLiteral("cboMusicType(3)"), QStringLiteral("User"));
    EXPECT_EQ(t()[0x567], 8);
    EXPECT_FALSE(melody(3)->isHidden());
    // The reminder has codes of its own (its row is shown while "Reminder Select Tone" is
    // ticked), the filter rows of the hidden group the capcodes' ones.
    EXPECT_TRUE(type(17)->isHidden() || !type(17)->isVisible());
    PagerTable reminder = build_factory_table();
    // 0 here ticks "Reminder Select Tone", so the reminder row is shown and can take a choice.
    set_field(reminder, mem::reminder_select_tone, 0);
    load(reminder);
    choose(QStringLiteral("cboMusicType(17)"), QStringLiteral("Tone 6"));
    EXPECT_EQ(t()[0x3C0], 10);
    choose(QStringLiteral("cboMusicType(18)"), QStringLiteral("Tone 6"));
    // "Tone 6" is 10 on the reminder row but 3 on filter row 18.
    EXPECT_EQ(t()[0x82A], 3);
}

TEST_F(MusicPageTest, LongPairSecondRowFollowsTheFirst)
{
    choose(QStringLiteral("cboCapLen(0)"), QStringLiteral("Long"));
    // Discards any message the length change raised.
    rec.clear();
    EXPECT_TRUE(type(1)->isHidden());
    EXPECT_TRUE(melody(1)->isHidden());
    EXPECT_TRUE(play(1)->isHidden());
    EXPECT_FALSE(type(2)->isHidden());

    // With the pair set to "Long", a choice on row 0 writes the same code into the type bytes of
    // rows 0 and 1.
    choose(QStringLiteral("cboMusicType(0)"), QStringLiteral("Tone 3"));
    EXPECT_EQ(t()[0x564], 6);
    EXPECT_EQ(t()[0x565], 6);
    // A short pair's rows stay apart.
    choose(QStringLiteral("cboMusicType(2)"), QStringLiteral("Tone 3"));
    // Rows 2 and 3 are still a short pair, so row 2's choice leaves row 3's byte alone.
    EXPECT_NE(t()[0x567], 6);

    choose(QStringLiteral("cboCapLen(0)"), QStringLiteral("Short"));
    EXPECT_FALSE(type(1)->isHidden());
    EXPECT_FALSE(play(1)->isHidden());
}

TEST_F(MusicPageTest, LongPairTakesTheFirstMelody)
{
    // Row r's on/off pattern takes two bytes from 0x574 + 2r.
    type_into(melody(0), QStringLiteral("1111"));
    choose(QStringLiteral("cboCapLen(0)"), QStringLiteral("Long"));
    // "Long" copies row 0's pattern into row 1: "1111", padded to 16 bits, is 0xF0 0x00, with the
    // first bit as the high bit.
    EXPECT_EQ(t()[0x574 + 2], 0xF0);
    EXPECT_EQ(t()[0x574 + 3], 0x00);
    EXPECT_EQ(melody(1)->text(), QStringLiteral("1111000000000000"));
}

TEST_F(MusicPageTest, PatternIsPaddedAndStored)
{
    // "11" is padded with zeros to 16 bits, which gives 0xC0 and 0x00 in row 4's bytes.
    type_into(melody(4), QStringLiteral("11"));
    EXPECT_EQ(t()[0x574 + 8], 0xC0);
    EXPECT_EQ(t()[0x574 + 9], 0x00);
    EXPECT_EQ(melody(4)->text(), QStringLiteral("1100000000000000"));
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_F(MusicPageTest, KeysOutsideTheFormAreRefused)
{
    QLineEdit* m = melody(5);
    // The false keeps the focus, so the refused key is typed into a box that is still being
    // edited.
    type_into(m, QStringLiteral("1"), false);
    QTest::keyClicks(m, QStringLiteral("A"));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Please input 0 or 1 only!"));
    EXPECT_EQ(m->text(), QStringLiteral("1"));
    EXPECT_TRUE(m->hasFocus());
    // Backspace is still taken after the refusal.
    QTest::keyClick(m, Qt::Key_Backspace);
    EXPECT_EQ(m->text(), QString());
    leave();

    // Multiple tone: the boxes show the note bytes, and take note letters.
    rec.clear();
    // chkCtl(66) turns on multiple tone, and each box then shows the note bytes kept at 0x600 +
    // 16r.
    tick(QStringLiteral("chkCtl(66)"), true);
    EXPECT_EQ(melody(0)->text(), QString::fromStdString(read_MultiMsc(t(), 0)));
    type_into(m, QStringLiteral("C1E"));
    // Only the "1" is refused. C and E are stored as 238 and 189, the remaining bytes become 0,
    // and the box shows the notes padded with "0" to 16 characters.
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Please input A ~ G or a ~ g or 0 only!"));
    EXPECT_EQ(t()[0x600 + 16 * 5], 238);
    EXPECT_EQ(t()[0x600 + 16 * 5 + 1], 189);
    for (int i = 2; i < 16; ++i)
        EXPECT_EQ(t()[0x600 + 16 * 5 + i], 0) << i;
    EXPECT_EQ(m->text(), QStringLiteral("CE00000000000000"));
}

TEST_F(MusicPageTest, EmptiedBoxShowsTheTableAgain)
{
    const QString stored = melody(6)->text();
    const PagerTable before = t();
    // An emptied box shows the stored melody again, and the table keeps every cell.
    type_into(melody(6), QString());
    EXPECT_EQ(melody(6)->text(), stored);
    EXPECT_EQ(t(), before);
}

TEST_F(MusicPageTest, PastedTextOutsideTheFormIsRefused)
{
    const PagerTable before = t();
    QLineEdit* m = melody(7);
    focus(m);
    // setText goes around the key checks, so the text is refused only when the box is left.
    m->setText(QStringLiteral("10x1"));
    leave();
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Please input 0 or 1 only!"));
    EXPECT_EQ(t(), before);
    EXPECT_TRUE(st().entry_rejected);
    pump_events();
    EXPECT_TRUE(m->hasFocus());
}

TEST_F(MusicPageTest, PreviewPlaysUntilStop)
{
    type_into(melody(2), QStringLiteral("11"));
    QTimer* timer1 = w.form->Timer1;
    // Timer1 is running before the click, so the test can show that a preview stops it and that
    // Stop starts it again.
    timer1->start();
    play(2)->click();
    EXPECT_FALSE(previews_enabled());
    EXPECT_TRUE(halt(2)->isEnabled());
    EXPECT_FALSE(timer1->isActive());
    EXPECT_TRUE(out->playing());
    // The window stays usable while the melody plays.
    QTest::qWait(400);
    EXPECT_FALSE(timer1->isActive());
    ASSERT_GE(steps.size(), 2u);
    // The "11" pattern plays 2740 Hz for 240 ms, followed by 120 ms of silence.
    EXPECT_EQ(steps[0], (ToneStep{2740, 240}));
    EXPECT_EQ(steps[1], (ToneStep{0, 120}));

    halt(2)->click();
    EXPECT_FALSE(out->playing());
    EXPECT_FALSE(halt(2)->isEnabled());
    for (int r = 0; r < music_row_count; ++r)
        EXPECT_TRUE(play(r)->isEnabled()) << r;
    EXPECT_TRUE(timer1->isActive());
    const std::size_t played = samples.size();
    // No sample may arrive after Stop.
    QTest::qWait(200);
    EXPECT_EQ(samples.size(), played);
    // What went out: the pattern's 240 ms tone, then silence.
    const auto heard = test::hear(samples, tone_rate);
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(heard[0].length, sample_at_ms(240, tone_rate));
    EXPECT_NEAR(heard[0].hz, 2740, 2740 * 0.005);
    EXPECT_EQ(heard[1].hz, 0);
}

TEST_F(MusicPageTest, WithoutSoundOutputThePageSaysSoAndKeepsTheTime)
{
    // This test program reaches no sound server (no_sound_server.cpp).
    QLabel* line = get<QLabel>(QStringLiteral("lblSound"));
    EXPECT_TRUE(line->text().isEmpty());
    choose(QStringLiteral("cboMusicType(3)"), QStringLiteral("Discrete Beep"));
    QElapsedTimer clock;
    clock.start();
    play(3)->click();
    // Clicking play with no sound output fills the line with its message, and the tooltip shows
    // the same text.
    EXPECT_TRUE(line->text().startsWith(QStringLiteral("No sound output found ("))) << line->text().toStdString();
    EXPECT_TRUE(line->text().endsWith(QStringLiteral("the preview plays silently; the next one looks again.")));
    EXPECT_FALSE(line->isHidden());
    EXPECT_EQ(line->toolTip(), line->text());
    // Wrapped within its place, whole at the window's design size, over no control.
    for (const QString& text : {line->text(), QStringLiteral("The sound output was lost (Connection terminated): "
                                                            "the preview went on silently.")}) {
        line->setText(text);
        EXPECT_TRUE(line->wordWrap());
        EXPECT_LE(line->heightForWidth(line->width()), line->height()) << text.toStdString();
    }
    // No visible sibling widget may overlap the line.
    for (QObject* o : line->parentWidget()->children()) {
        auto* other = qobject_cast<QWidget*>(o);
        if (other && other != line && other->isVisible()) {
            EXPECT_FALSE(other->geometry().intersects(line->geometry())) << other->objectName().toStdString();
        }
    }
    EXPECT_TRUE(rec.boxes.empty());
    // Silent, it still ends after its 100 ms, and the next preview looks for a device again.
    QTRY_VERIFY_WITH_TIMEOUT(play(3)->isEnabled(), 2000);
    EXPECT_GE(clock.elapsed(), 100);
    // A second preview looks for a device again and, finding none, sets the line once more.
    play(3)->click();
    EXPECT_FALSE(line->text().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(play(3)->isEnabled(), 2000);
}

TEST_F(MusicPageTest, DiscreteBeepStopsByItself)
{
    choose(QStringLiteral("cboMusicType(3)"), QStringLiteral("Discrete Beep"));
    QTimer* timer1 = w.form->Timer1;
    timer1->start();
    play(3)->click();
    EXPECT_FALSE(previews_enabled());
    EXPECT_FALSE(timer1->isActive());
    // Discrete Beep is one 2740 Hz step of 100 ms, and the preview ends without Stop.
    QTRY_VERIFY_WITH_TIMEOUT(!out->playing(), 2000);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0], (ToneStep{2740, 100}));
    EXPECT_TRUE(play(3)->isEnabled());
    EXPECT_FALSE(halt(3)->isEnabled());
    EXPECT_TRUE(timer1->isActive());
    // Its whole tone went out before the end steps ran.
    const auto heard = test::tones_only(test::hear(samples, tone_rate));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].length, 4410);
}

TEST_F(MusicPageTest, VibrationAndFlashOnlyPlayNothingAndWaitForStop)
{
    QTimer* timer1 = w.form->Timer1;
    for (const char* type : {"Vibration", "Flash Only"}) {
        SCOPED_TRACE(type);
        choose(QStringLiteral("cboMusicType(3)"), QString::fromLatin1(type));
        // Timer1 is started again on each pass, so each type is checked on its own.
        timer1->start();
        play(3)->click();
        // Nothing plays, so the connection monitor runs on at once.
        EXPECT_TRUE(timer1->isActive());
        QTest::qWait(150);
        EXPECT_TRUE(steps.empty());
        EXPECT_TRUE(samples.empty());
        EXPECT_FALSE(previews_enabled());
        EXPECT_TRUE(halt(3)->isEnabled());
        halt(3)->click();
        EXPECT_TRUE(previews_enabled());
        EXPECT_TRUE(timer1->isActive());
    }
}

TEST_F(MusicPageTest, ReminderRowShowsBeepUntilItsToneIsSelectable)
{
    PagerTable table = build_factory_table();
    // Bit 7 of cell 1429 set to 1 leaves "Reminder Select Tone" unticked. The row then shows a
    // read-only "Beep" box instead of its list, and its melody box is disabled.
    set_field(table, 1429, 7, 1, 1);  // "Reminder Select Tone" unticked
    load(table);
    auto* beep = box(QStringLiteral("txtBeep"));
    EXPECT_FALSE(beep->isHidden());
    EXPECT_EQ(beep->text(), QStringLiteral("Beep"));
    EXPECT_TRUE(beep->isReadOnly());
    EXPECT_TRUE(type(17)->isHidden());
    EXPECT_FALSE(melody(17)->isEnabled());

    // Ticking chkCtl(87) clears that bit and swaps the "Beep" box for the list.
    tick(QStringLiteral("chkCtl(87)"), true);
    EXPECT_TRUE(beep->isHidden());
    EXPECT_FALSE(type(17)->isHidden());
    EXPECT_TRUE(melody(17)->isEnabled());
    EXPECT_EQ(get_field(t(), 1429, 7, 1), 0);
}

TEST_F(MusicPageTest, UsersCapcodeMusicTypeEnablesTheLists)
{
    PagerTable table = build_factory_table();
    // Bit 5 of cell 51 set to 1 disables every type list, and ticking chkCtl(35) enables all of
    // them.
    set_field(table, 51, 5, 1, 1);
    load(table);
    for (int r = 0; r < music_row_count; ++r)
        EXPECT_FALSE(type(r)->isEnabled()) << r;
    tick(QStringLiteral("chkCtl(35)"), true);
    for (int r = 0; r < music_row_count; ++r)
        EXPECT_TRUE(type(r)->isEnabled()) << r;
}

}  // namespace
}  // namespace rt593
