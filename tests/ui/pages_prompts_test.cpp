// The "Prompts Edit" and "Source Prompts" pages on the real window: every prompt box with
// its caption and width, stores on leaving, the alignment buttons, refusals, the language
// and the logo font, the source prompt rows of a Long pair.
#include "pages_support.h"

#include "settings/prompts.h"
#include "settings/prompts_settings.h"
#include "table/factory.h"

#include <QLabel>
#include <QPushButton>

namespace rt593 {
namespace {

using test::PagesTest;
using test::pump_events;

// Adds prompt-page helpers to PagesTest, so every TEST_F below starts from the window SetUp
// started, with an empty message recorder.
class PromptsPageTest : public PagesTest {
protected:
    // Prompt boxes are named by index: prompt(0) is the logo box (it is read against logo_box
    // below), and 33 to 48 are the source prompt rows.
    QLineEdit* prompt(int i) { return box(QStringLiteral("txtPrompt(%1)").arg(i)); }
    QPushButton* button(const QString& name) { return get<QPushButton>(name); }
    // The source prompt boxes take entries only while the prompt control is not "Disable".
    void enable_source_prompts()
    {
        choose(QStringLiteral("cboCtl(2)"), QStringLiteral("Backward"));
        // Picking the entry may record message boxes, and each test's later rec.boxes checks must
        // start from none.
        rec.clear();
    }
};

TEST_F(PromptsPageTest, EveryPromptBoxHasItsCaptionWidthAndPage)
{
    // prompt_boxes() is the expected layout. Source rows are checked only for existence and
    // visibility; the caption, width, page and text checks after the continue skip them.
    for (const PromptBox& b : prompt_boxes()) {
        QLineEdit* e = prompt(b.index);
        ASSERT_NE(e, nullptr) << b.index;
        EXPECT_EQ(e->isHidden(), b.hidden) << b.index;
        if (b.kind == PromptKind::Source)
            continue;
        auto* label = get<QLabel>(QStringLiteral("lblPrompt(%1)").arg(b.index));
        EXPECT_EQ(label->text(), QString::fromStdString(std::string(b.caption))) << b.index;
        // Only the labels from index 68 up are expected to carry the small-font tooltip.
        if (b.index >= 68) {
            EXPECT_EQ(label->toolTip(), QStringLiteral(" Small Font ( Less than 19 characters ) "));
        }
        EXPECT_EQ(e->maxLength(), prompt_width(t(), b.index)) << b.index;
        // The logo box sits on page 3, and every other non-source prompt on page 2.
        const int page = b.index == logo_box ? 3 : 2;
        EXPECT_TRUE(w.form->page(page)->isAncestorOf(e)) << b.index;
        EXPECT_EQ(e->text(), QString::fromStdString(prompt_text(t(), b.index))) << b.index;
    }
    for (const char* name : {"cmdAlign(0)", "cmdSourceAlign(1)", "cmdLogoAlign(2)"})
        EXPECT_NE(button(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(button(QStringLiteral("cmdLogoAlign(1)"))->text(), QStringLiteral("C"));
    EXPECT_EQ(button(QStringLiteral("cmdAlign(2)"))->toolTip(), QStringLiteral("Align Right"));
}

TEST_F(PromptsPageTest, LeavingABoxStoresItsRecordAndShowsTheStoredForm)
{
    // Prompt records are 20 bytes apart. In the tests below, prompt 2 is at 0x128, prompt 3 at
    // 0x13C, prompt 5 at 0x164 and prompt 14 at 0x218.
    const int at = 0x114;  // prompt 1
    // Only the low nibble of the first byte is the leading-space code. The high nibble is saved
    // here to prove typing leaves it alone.
    const std::uint8_t flags = t()[at] & 0xF0;
    type_into(prompt(1), QStringLiteral("  AB  "));
    EXPECT_EQ(t()[at], flags | 3);  // two leading spaces + 1
    // The second byte is the stored length. Trailing spaces are dropped, so "  AB  " keeps 2
    // characters and the box redisplays "  AB".
    EXPECT_EQ(t()[at + 1], 2);
    EXPECT_EQ(t().text_at(at + 2, 2), "AB");
    EXPECT_EQ(prompt(1)->text(), QStringLiteral("  AB"));

    // An empty entry is still stored as a one-character record holding one space, with code 1 for
    // no leading spaces, and raises no message.
    type_into(prompt(1), QString());
    EXPECT_EQ(t()[at] & 0x0F, 1);
    EXPECT_EQ(t()[at + 1], 1);
    EXPECT_EQ(t()[at + 2], ' ');
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_F(PromptsPageTest, EnterLeavesTheBoxAndStores)
{
    focus(prompt(2));
    prompt(2)->selectAll();
    QTest::keyClicks(prompt(2), QStringLiteral("XY"));
    // Return alone must take the focus away so that the store-on-leave path runs; only then does
    // the record at 0x128 hold XY.
    QTest::keyClick(prompt(2), Qt::Key_Return);
    pump_events();
    EXPECT_FALSE(prompt(2)->hasFocus());
    EXPECT_EQ(t().text_at(0x128 + 2, 2), "XY");
}

TEST_F(PromptsPageTest, AlignmentButtonsActOnTheLastPromptEntered)
{
    type_into(prompt(1), QStringLiteral("ABC"));
    ASSERT_EQ(w.binding->control(QStringLiteral("txtPrompt(1)")), nullptr);  // a page's own box
    // cmdAlign(2) right-aligns the last prompt entered, even though the focus has already left it.
    // For "ABC" in 20 columns that means 17 spaces. The code tops out at 15 (14 spaces), so the
    // other 3 go into the text and the length becomes 6.
    button(QStringLiteral("cmdAlign(2)"))->click();
    pump_events();
    // 17 leading spaces: code 15 and 3 spaces kept in front of the text.
    EXPECT_EQ(t()[0x114] & 0x0F, 15);
    EXPECT_EQ(t()[0x114 + 1], 6);
    EXPECT_EQ(prompt(1)->text(), QString(17, QLatin1Char(' ')) + QStringLiteral("ABC"));

    // An icon prompt centred in its 18 columns.
    type_into(prompt(14), QStringLiteral("Z"));
    button(QStringLiteral("cmdAlign(1)"))->click();
    pump_events();
    // Centring "Z" gives code 11 where left alignment gives 3. That is 8 columns further in, (18 -
    // 1) / 2 rounded down.
    EXPECT_EQ(t()[0x218] & 0x0F, 11);
    EXPECT_EQ(t()[0x218 + 1], 1);

    button(QStringLiteral("cmdAlign(0)"))->click();
    pump_events();
    // Here code 3 comes with a box showing no leading spaces, so an icon prompt's code does not
    // follow the plain prompt's rule of spaces plus one.
    EXPECT_EQ(t()[0x218] & 0x0F, 3);
    EXPECT_EQ(prompt(14)->text(), QStringLiteral("Z"));
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_F(PromptsPageTest, LogoButtonsAlignTheLogoWhicheverBoxWasLast)
{
    type_into(prompt(3), QStringLiteral("KEEP"));
    const PagerTable before = t();
    // Prompt 3 was the last box entered, yet the logo button rewrites only the logo record at
    // 0x100. The logo is padded with leading spaces to the full logo width, and prompt 3's 20
    // bytes stay as they were.
    button(QStringLiteral("cmdLogoAlign(2)"))->click();
    pump_events();
    const int width = prompt_width(t(), logo_box);
    const QString logo = prompt(0)->text();
    EXPECT_EQ(logo.size(), width);
    EXPECT_TRUE(logo.startsWith(QLatin1Char(' ')));
    EXPECT_EQ(t().text_at(0x13C, 20), before.text_at(0x13C, 20));  // prompt 3 untouched
    EXPECT_NE(t().text_at(0x100, 20), before.text_at(0x100, 20));
}

TEST_F(PromptsPageTest, TooLongATextIsRefusedAndKeptInTheBox)
{
    // The refusal is checked with tab 2 showing. The refused text leaves the table unchanged,
    // stays in the box and sets entry_rejected, and the focus returns to the box once events run.
    w.form->select_tab(2);
    const PagerTable before = t();
    const QString text(19, QLatin1Char('M'));
    type_into(prompt(5), text);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Can not exceed 18 characters exclude left space!"));
    EXPECT_EQ(t(), before);
    EXPECT_EQ(prompt(5)->text(), text);
    EXPECT_TRUE(st().entry_rejected);
    pump_events();
    EXPECT_TRUE(prompt(5)->hasFocus());

    // Still in the box: 18 characters behind two spaces are accepted.
    rec.clear();
    // The box is cleared and retyped without a focus change, as a user does after the refusal. 18
    // characters behind two leading spaces fit, giving length 18 in prompt 5's record.
    prompt(5)->selectAll();
    QTest::keyClick(prompt(5), Qt::Key_Delete);
    QTest::keyClicks(prompt(5), QStringLiteral("  ") + QString(18, QLatin1Char('M')));
    EXPECT_FALSE(st().entry_rejected);  // a key press in the box clears it
    leave();
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_EQ(t()[0x164 + 1], 18);
}

TEST_F(PromptsPageTest, ChoosingALanguageCopiesItsSetOnly)
{
    // Own entries go into prompt 30 and source prompt 33. After French is chosen, both 4-bit
    // fields 62 and 58 hold 6, and the table equals the old one with only French's prompt set and
    // those two fields written over. Boxes 30 and 33 keep the user's text.
    type_into(prompt(30), QStringLiteral("MINE"));
    enable_source_prompts();
    type_into(prompt(33), QStringLiteral("SRC"));
    const PagerTable before = t();
    choose(QStringLiteral("cboLng"), QStringLiteral("French"));
    EXPECT_EQ(get_field(t(), 62, 0, 4), 6);
    EXPECT_EQ(get_field(t(), 58, 0, 4), 6);
    PagerTable expected = before;
    copy_prompt_set(expected, prompt_set(Language::French));
    set_field(expected, 62, 0, 6, 4);
    set_field(expected, 58, 0, 6, 4);
    EXPECT_EQ(t(), expected);
    EXPECT_EQ(prompt(1)->text(), QString::fromStdString(prompt_text(t(), 1)));
    EXPECT_EQ(prompt(30)->text(), QStringLiteral("MINE"));
    EXPECT_EQ(prompt(33)->text(), QStringLiteral("SRC"));
}

TEST_F(PromptsPageTest, TheFillShowsTheStoredLanguageWithoutLoadingIt)
{
    type_into(prompt(1), QStringLiteral("OWN TEXT"));
    PagerTable table = t();
    // Loading a table whose language field already holds 5 only moves cboLng to that entry. The
    // table, prompt 1's own text included, is not replaced by that language's set.
    set_field(table, 62, 0, 5, 4);
    load(table);
    EXPECT_EQ(combo(QStringLiteral("cboLng"))->currentText(), QStringLiteral("Spainish"));
    EXPECT_EQ(t(), table);
    EXPECT_EQ(prompt(1)->text(), QStringLiteral("OWN TEXT"));

    // A code of no language leaves the list where it was.
    set_field(table, 62, 0, 9, 4);
    load(table);
    EXPECT_EQ(combo(QStringLiteral("cboLng"))->currentText(), QStringLiteral("Spainish"));
}

TEST_F(PromptsPageTest, LogoFontSetsWidthAndBoldness)
{
    QLineEdit* logo = prompt(0);
    // Small Font stores 2 in field 0x3F, allows 20 characters and drops bold. Large Font then
    // stores 0, turns bold and narrows the box.
    choose(QStringLiteral("cbologo"), QStringLiteral("Small Font"));
    EXPECT_EQ(get_field(t(), 0x3F, 0, 4), 2);
    EXPECT_EQ(logo->maxLength(), 20);
    EXPECT_FALSE(logo->font().bold());
    const int small_width = logo->width();
    type_into(logo, QString(18, QLatin1Char('W')));
    ASSERT_EQ(t()[0x101], 18);

    choose(QStringLiteral("cbologo"), QStringLiteral("Large Font"));
    EXPECT_EQ(get_field(t(), 0x3F, 0, 4), 0);
    EXPECT_TRUE(logo->font().bold());
    EXPECT_LT(logo->width(), small_width);
    // The longer text stays whole; the width limits only what is typed.
    EXPECT_EQ(logo->text(), QString(18, QLatin1Char('W')));
    // After a reload the Large Font limit reads 18, and the 18 characters typed earlier still fit
    // exactly.
    load(t());
    EXPECT_EQ(logo->text(), QString(18, QLatin1Char('W')));
    EXPECT_EQ(logo->maxLength(), 18);
}

TEST_F(PromptsPageTest, SourcePromptsFollowThePromptControl)
{
    // The factory's prompt control is "Disable": every source row is greyed.
    for (int i = 33; i <= 48; ++i) {
        EXPECT_FALSE(prompt(i)->isEnabled()) << i;
        EXPECT_FALSE(check(QStringLiteral("chkSource(%1)").arg(i))->isEnabled()) << i;
    }
    enable_source_prompts();
    EXPECT_TRUE(prompt(33)->isEnabled());
    // Unticking a row's check greys its box and leaves 0 in the byte at 0x554 + 2.
    tick(QStringLiteral("chkSource(35)"), false);
    EXPECT_FALSE(prompt(35)->isEnabled());
    EXPECT_EQ(t()[0x554 + 2], 0);

    // Source records start at 0x400, 20 bytes each, so prompt 36 sits at 0x400 + 3 * 20 = 0x43C.
    type_into(prompt(36), QStringLiteral("   HOME"));
    EXPECT_EQ(t()[0x400 + 3 * 20], 3);  // source prompts count the spaces themselves
    EXPECT_EQ(t().text_at(0x400 + 3 * 20 + 2, 4), "HOME");
    EXPECT_EQ(prompt(36)->text(), QStringLiteral("   HOME"));
}

TEST_F(PromptsPageTest, AutoCapFillsTheSourceBoxesWithTheCapcodes)
{
    enable_source_prompts();
    // Switching to Auto Cap. asks one question. Answering yes fills box 33 with the text
    // capcode_prompt builds, which reads "<1234567>" once trimmed.
    rec.default_answer = true;
    choose(QStringLiteral("cboCtl(2)"), QStringLiteral("Auto Cap."));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_TRUE(rec.boxes[0].question);
    const QString shown = prompt(33)->text();
    EXPECT_EQ(shown.trimmed(), QStringLiteral("<1234567>"));
    EXPECT_EQ(shown, QString::fromStdString(capcode_prompt("1234567")));
}

TEST_F(PromptsPageTest, LongPairMirrorsTheFirstSourcePromptAndHidesTheSecondRow)
{
    enable_source_prompts();
    // With cboCapLen(0) on Long, row 34 and its check hide. Typing into 33 then writes the same
    // text into both records, 0x400 and 0x414, and shows it in the hidden box 34.
    choose(QStringLiteral("cboCapLen(0)"), QStringLiteral("Long"));
    rec.clear();
    EXPECT_TRUE(prompt(34)->isHidden());
    EXPECT_TRUE(check(QStringLiteral("chkSource(34)"))->isHidden());
    EXPECT_FALSE(prompt(36)->isHidden());

    type_into(prompt(33), QStringLiteral("PAIR"));
    EXPECT_EQ(t().text_at(0x400 + 2, 4), "PAIR");
    EXPECT_EQ(t().text_at(0x414 + 2, 4), "PAIR");
    EXPECT_EQ(prompt(34)->text(), QStringLiteral("PAIR"));

    // A short pair keeps its two prompts apart.
    type_into(prompt(35), QStringLiteral("ONE"));
    EXPECT_NE(t().text_at(0x43C + 2, 3), "ONE");
    EXPECT_TRUE(rec.boxes.empty());

    choose(QStringLiteral("cboCapLen(0)"), QStringLiteral("Short"));
    EXPECT_FALSE(prompt(34)->isHidden());
    EXPECT_FALSE(check(QStringLiteral("chkSource(34)"))->isHidden());
}

TEST_F(PromptsPageTest, BoxesWidenWithTheWindow)
{
    // Icon boxes are narrower than plain ones. Doubling the inner size widens the boxes, and
    // returning to the design size restores both widths exactly, so the widths follow the design
    // size without drifting.
    const int plain = prompt(1)->width();
    const int icon = prompt(14)->width();
    EXPECT_LT(icon, plain);
    w.resize_inner(2 * MainWindow::design_inner_width, 2 * MainWindow::design_inner_height);
    EXPECT_GT(prompt(1)->width(), plain);
    w.resize_inner(MainWindow::design_inner_width, MainWindow::design_inner_height);
    EXPECT_EQ(prompt(1)->width(), plain);
    EXPECT_EQ(prompt(14)->width(), icon);
}

}  // namespace
}  // namespace rt593
