// The code-handled controls of the "Alerts && Status" page, the read/write password and
// the hidden filter words, on the real window: filled from their cells, stored by their
// handlers, refusals with their messages.
#include "pages_support.h"

#include "settings/alerts.h"
#include "settings/alerts_passwords.h"
#include "table/factory.h"
#include "table/memory_map.h"
#include "ui/eb_slider.h"

#include <QKeyEvent>
#include <QLabel>

namespace rt593 {
namespace {

using test::PagesTest;
using test::pump_events;

// Fixture for the alerts page; it adds nothing to PagesTest, whose window `w`, message record
// `rec` and helpers such as `load`, `choose`, `tick` and `t()` every test below uses.
class AlertsPageTest : public PagesTest {};

// The factory table with "User's Capcode Music Type" and "Alert Volume and Length Off"
// unticked, so that the default alert type list and menu item 6 take part.
PagerTable without_user_music()
{
    PagerTable table = build_factory_table();
    // `set_field` takes cell, lowest bit, width and value: this sets bit 5 of cell 51 to 1, which
    // leaves "User's Capcode Music Type" unticked, as the music page test of the lists' enabling
    // shows.
    set_field(table, 51, 5, 1, 1);
    set_field(table, 1879, 0, 0, 1);
    return table;
}

// ---- Selectors: fill

struct FillCase {
    // Object name of the selector under test, also streamed into the failure message.
    const char* name;
    // Changes a fresh factory table so that the selector has something to show.
    std::function<void(PagerTable&)> set;
    // The item text the selector must show after the load.
    const char* shown;
};

TEST_F(AlertsPageTest, SelectorsShowTheirCells)
{
    // Some selectors read more than one field. cboORA shows "Disable" when bit 4 of cell 1430 is
    // 1, and otherwise picks its time from cell 1493. cboSLC needs bit 3 of cell 60 set before
    // bits 1..0 choose the time (2 gives "120 seconds"). cboRDC reads the pair 964/965, so 89 and
    // 3 give "10 minutes".
    const FillCase cases[] = {
        {"cboPersonAlert", [](PagerTable& t) { t[899] = 16; }, "16 seconds"},
        {"cboORA", [](PagerTable& t) { set_field(t, 1430, 4, 1, 1); }, "Disable"},
        {"cboORA", [](PagerTable& t) { set_field(t, 1430, 4, 0, 1); t[1493] = 172; }, "2 Min"},
        {"cboORA", [](PagerTable& t) { set_field(t, 1430, 4, 0, 1); t[1493] = 128; }, "3 Min"},
        {"cboSLC", [](PagerTable& t) { set_field(t, 60, 3, 1, 1); set_field(t, 60, 0, 2, 2); }, "120 seconds"},
        {"cboSLC", [](PagerTable& t) { set_field(t, 60, 3, 0, 1); }, "disable"},
        {"cboLamp", [](PagerTable& t) { t[1472] = 171; }, "120 sec"},
        {"cboBatLev(0)", [](PagerTable& t) { t[946] = 103; }, "1.00V"},
        {"cboBatLev(2)", [](PagerTable& t) { t[948] = 162; }, "1.58V"},
        {"cboTone", [](PagerTable& t) { t[49] = 34; }, "Alert & Vibrate"},
        {"cboRDC", [](PagerTable& t) { t[964] = 89; t[965] = 3; }, "10 minutes"},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh factory table so that no earlier case's change carries
        // over into it.
        PagerTable table = build_factory_table();
        c.set(table);
        load(table);
        EXPECT_EQ(combo(QString::fromLatin1(c.name))->currentText(), QString::fromLatin1(c.shown)) << c.name;
    }
}

TEST_F(AlertsPageTest, ValuesMatchingNoItemLeaveTheSelector)
{
    PagerTable table = build_factory_table();
    // 8 matches an item, so the selector is first moved to a known place.
    table[899] = 8;
    load(table);
    ASSERT_EQ(combo(QStringLiteral("cboPersonAlert"))->currentText(), QStringLiteral("8 seconds"));
    // 5 matches no item of cboPersonAlert.
    table[899] = 5;
    load(table);
    EXPECT_EQ(combo(QStringLiteral("cboPersonAlert"))->currentText(), QStringLiteral("8 seconds"));
    EXPECT_EQ(t()[899], 5);  // no change of the selection, so nothing is written back

    // A reminder of 44 keeps the item its Tag bits (60 bits 7..6) chose.
    set_field(table, 60, 6, 2, 2);
    table[964] = 44;
    table[965] = 0;
    load(table);
    // Index 2 is the value written into bits 7..6 of cell 60, since 44 with 0 matches no time in
    // the list.
    EXPECT_EQ(combo(QStringLiteral("cboRDC"))->currentIndex(), 2);
    EXPECT_EQ(t()[964], 44);
}

TEST_F(AlertsPageTest, OutOfRangeFillStoresTheShownTime)
{
    PagerTable table = build_factory_table();
    set_field(table, 1430, 4, 0, 1);
    // With the disable bit cleared, 128 is shown as "3 Min", as in the fill cases.
    table[1493] = 128;
    load(table);
    // The selector's handler runs during the fill as well.
    EXPECT_EQ(t()[1493], 255);
    // The repeat box is enabled because out-of-range alerting is not disabled, the opposite of
    // what choosing "Disable" does in the test below.
    EXPECT_TRUE(get(QStringLiteral("chkCtl(89)"))->isEnabled());
}

// ---- Selectors: change

struct ChangeCase {
    // Object name of the selector.
    const char* name;
    // Item text to choose.
    const char* entry;
    // Checks the window's table once the choice has been made.
    std::function<void(const PagerTable&)> expect;
    // A table on which the list is shown and enabled.
    PagerTable (*table)() = build_factory_table;
};

// The lamp time list is shown while the paging display is "Direct Show".
PagerTable with_direct_show()
{
    PagerTable table = build_factory_table();
    set_field(table, mem::paging_display, 1);
    return table;
}

// The default alert type list is shown with "Set Alert Type Off" ticked and no user's
// capcode music type.
PagerTable with_default_tone_list()
{
    PagerTable table = without_user_music();
    set_field(table, mem::alert_type_in_menu, 0);
    return table;
}

TEST_F(AlertsPageTest, ChoosingAnItemStoresItsValue)
{
    // The same value pairs work in both directions: "10 minutes" stores 89 and 3, which the fill
    // cases show as "10 minutes". "continuous" stores 0 in cell 899, and "Disable" on cboORA sets
    // only the bit and leaves cell 1493 alone.
    const ChangeCase cases[] = {
        {"cboRDC", "10 minutes", [](const PagerTable& t) { EXPECT_EQ(t[964], 89); EXPECT_EQ(t[965], 3); }},
        {"cboRDC", "60 minutes", [](const PagerTable& t) { EXPECT_EQ(t[964], 23); EXPECT_EQ(t[965], 20); }},
        {"cboPersonAlert", "32 seconds", [](const PagerTable& t) { EXPECT_EQ(t[899], 32); }},
        {"cboPersonAlert", "continuous", [](const PagerTable& t) { EXPECT_EQ(t[899], 0); }},
        {"cboORA", "2 Min",
         [](const PagerTable& t) {
             EXPECT_EQ(get_field(t, 1430, 4, 1), 0);
             EXPECT_EQ(t[1493], 172);
         }},
        {"cboORA", "Disable", [](const PagerTable& t) { EXPECT_EQ(get_field(t, 1430, 4, 1), 1); }},
        {"cboSLC", "175 seconds",
         [](const PagerTable& t) {
             EXPECT_EQ(get_field(t, 60, 3, 1), 1);
             EXPECT_EQ(get_field(t, 60, 0, 2), 3);
         }},
        {"cboSLC", "disable", [](const PagerTable& t) { EXPECT_EQ(get_field(t, 60, 3, 1), 0); }},
        {"cboLamp", "60 sec", [](const PagerTable& t) { EXPECT_EQ(t[1472], 86); }, with_direct_show},
        {"cboBatLev(2)", "1.58V", [](const PagerTable& t) { EXPECT_EQ(t[948], 162); }},
        {"cboTone", "Music 2", [](const PagerTable& t) { EXPECT_EQ(t[49], 18); }, with_default_tone_list},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case loads its own table, so the lists that are hidden on the factory table (the
        // lamp time and the default alert type) are shown and can take a choice.
        load(c.table());
        // Start from another item so that the choice is a change.
        QComboBox* sel = combo(QString::fromLatin1(c.name));
        const int target = sel->findText(QString::fromLatin1(c.entry));
        // Choosing the current item again changes nothing, so the selector first goes to item 0,
        // or to item 1 when the target is item 0.
        if (sel->currentIndex() == target)
            choose(QString::fromLatin1(c.name), sel->itemText(target == 0 ? 1 : 0));
        choose(QString::fromLatin1(c.name), QString::fromLatin1(c.entry));
        // `t()` is the table the window holds now, not the one that was loaded.
        c.expect(t());
    }
    // No choice among these cases may raise a message box.
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_F(AlertsPageTest, OutOfRangeEnablesTheRepeatBoxAndReminderShowsItsTonePanel)
{
    // "Disable" sets the bit that turns out-of-range alerting off, and the box that depends on it
    // is disabled.
    choose(QStringLiteral("cboORA"), QStringLiteral("Disable"));
    EXPECT_FALSE(get(QStringLiteral("chkCtl(89)"))->isEnabled());
    choose(QStringLiteral("cboORA"), QStringLiteral("1 Min"));
    EXPECT_TRUE(get(QStringLiteral("chkCtl(89)"))->isEnabled());

    // Disabling the reminder clears both of its cells and hides Picture7, the panel that holds the
    // reminder tone list (cboMusicType(17) on the music page).
    choose(QStringLiteral("cboRDC"), QStringLiteral("Disable"));
    EXPECT_TRUE(get(QStringLiteral("Picture7"))->isHidden());
    EXPECT_EQ(t()[964], 0);
    EXPECT_EQ(t()[965], 0);
    choose(QStringLiteral("cboRDC"), QStringLiteral("1 minute"));
    EXPECT_FALSE(get(QStringLiteral("Picture7"))->isHidden());
}

TEST_F(AlertsPageTest, BatteryLevelsNotRisingWarnButStay)
{
    // The factory medium level is 1.29V (value 132), so choosing it for the low level makes the
    // two equal and raises one warning.
    choose(QStringLiteral("cboBatLev(0)"), QStringLiteral("1.29V"));
    ASSERT_EQ(rec.boxes.size(), 1u);  // Low 132 = Med 132
    rec.clear();
    // 1.19V (122) puts the medium level below the low one. A warning is raised, but the value is
    // still stored.
    choose(QStringLiteral("cboBatLev(1)"), QStringLiteral("1.19V"));
    EXPECT_EQ(t()[947], 122);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Waring ! You must let ( Level-High > Level-Med > Level-Low )."));
    EXPECT_EQ(rec.boxes[0].icon, Icon::Critical);
    rec.clear();
    // 1.35V (138) is above the low level again, so the order rises and no warning is raised.
    choose(QStringLiteral("cboBatLev(1)"), QStringLiteral("1.35V"));
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_EQ(t()[947], 138);
}

TEST_F(AlertsPageTest, LoadedLevelsNotRisingWarnOncePerChangedSelector)
{
    PagerTable table = build_factory_table();
    // 142 puts the low level above the other two.
    table[946] = 142;  // Low above Med and High
    load(table);
    // Only the low selector moves during this load, so there is exactly one warning.
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].icon, Icon::Critical);
    // Filled again without a change: no selector moves, no warning.
    rec.clear();
    // Refilling the same table moves no selector. The warning therefore comes from a selector's
    // change and not from the fill itself.
    w.binding->init_ctl();
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_F(AlertsPageTest, BatteryListsHoldTheThirteenLevels)
{
    // All three lists share the same thirteen levels, ordered highest first: item 0 is 1.58V and
    // item 12 carries 103, which the fill cases show as "1.00V".
    for (int i = 0; i < 3; ++i) {
        QComboBox* c = combo(QStringLiteral("cboBatLev(%1)").arg(i));
        ASSERT_EQ(c->count(), 13);
        EXPECT_EQ(c->itemText(0), QStringLiteral("1.58V"));
        EXPECT_EQ(c->itemData(12).toInt(), 103);
        EXPECT_EQ(get<QLabel>(QStringLiteral("lbl_cboBatLev(%1)").arg(i))->text(),
                  QString::fromLatin1(battery_labels[static_cast<std::size_t>(i)].data()));
    }
    EXPECT_EQ(combo(QStringLiteral("cboBatLev(1)"))->currentText(), QStringLiteral("1.29V"));
}

// ---- Contrast

TEST_F(AlertsPageTest, ContrastSliderFillsAndStores)
{
    auto* slider = get<EBSlider>(QStringLiteral("Slider1"));
    PagerTable table = build_factory_table();
    // Cell 873 holds 12, and the slider shows 4 for it.
    table[873] = 12;
    load(table);
    EXPECT_EQ(slider->Value(), 4);
    // The program state records the contrast as the slider shows it, and a load alone does not
    // mark the contrast as changed.
    EXPECT_EQ(st().program.loaded_contrast, 4);
    EXPECT_FALSE(st().program.contrast_changed);

    // Moving the slider stores its position in cell 873 as it is (7 gives 7), marks the change and
    // updates the level label.
    slider->setValue(7);
    EXPECT_EQ(t()[873], 7);
    EXPECT_TRUE(st().program.contrast_changed);
    EXPECT_EQ(get<QLabel>(QStringLiteral("lblContrastLevel"))->text(), QStringLiteral("7"));

    // A stored 0 is shown as 1, and the fill writes that 1 back into the cell.
    table[873] = 0;
    load(table);
    EXPECT_EQ(slider->Value(), 1);
    EXPECT_EQ(t()[873], 1);
}

// ---- Pager menu

std::vector<int> menu_list(const PagerTable& t)
{
    // Cells 248..254 hold the seven entries of the pager menu list, in order.
    std::vector<int> out;
    for (int i = 248; i <= 254; ++i)
        out.push_back(t[i]);
    return out;
}

TEST_F(AlertsPageTest, MenuBoxesFollowTheListAndRebuildIt)
{
    // Factory: only "Set Time Off" ticked.
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(check(QStringLiteral("chkMenu(%1)").arg(k))->isChecked(), k == 2) << k;
    // Ticking box 4 rebuilds the list. Item 11 drops out, the other items keep their order, and 32
    // takes the first place.
    tick(QStringLiteral("chkMenu(4)"), true);
    EXPECT_EQ(menu_list(t()), (std::vector<int>{32, 7, 8, 10, 12, 13, 14}));
    // Ticking box 4 also clears bit 6 of cell 50.
    EXPECT_EQ(get_field(t(), 50, 6, 1), 0);
    // Unticking puts item 11 back in its place and removes the leading 32.
    tick(QStringLiteral("chkMenu(4)"), false);
    EXPECT_EQ(menu_list(t()), (std::vector<int>{7, 8, 10, 11, 12, 13, 14}));

    // "CAP-ON Off" writes its own bit and hides "Cap. Priority Modification".
    EXPECT_FALSE(get(QStringLiteral("chkCtl(42)"))->isHidden());
    // Box 7 is stored in bit 0 of cell 1429 and not in the list, which stays as it was.
    tick(QStringLiteral("chkMenu(7)"), true);
    EXPECT_EQ(get_field(t(), 1429, 0, 1), 1);
    EXPECT_TRUE(get(QStringLiteral("chkCtl(42)"))->isHidden());
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_F(AlertsPageTest, UntickingTheLastMenuBoxIsUndone)
{
    // A copy taken before the attempt, so that the refusal can be shown to change no cell.
    const PagerTable before = t();
    QCheckBox* time_off = check(QStringLiteral("chkMenu(2)"));
    // On the factory table box 2 is the only ticked box, so unticking it would leave no option
    // off.
    tick(QStringLiteral("chkMenu(2)"), false);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("You must disable one option"));
    EXPECT_EQ(rec.boxes[0].icon, Icon::None);
    // The box is ticked again, and the table equals its copy taken before.
    EXPECT_TRUE(time_off->isChecked());
    EXPECT_EQ(t(), before);
}

TEST_F(AlertsPageTest, SetAlertTypeOffTiesSilentOffAndTheToneList)
{
    // Without the user's capcode music type, the silent box is enabled and the default tone list
    // starts hidden.
    load(without_user_music());
    QCheckBox* silent = check(QStringLiteral("chkCtl(4)"));
    QComboBox* tone = combo(QStringLiteral("cboTone"));
    ASSERT_TRUE(silent->isEnabled());
    EXPECT_TRUE(tone->isHidden());
    // Ticking box 6 forces the silent box on and locks it, clears bits 0 and 1 of cell 51, and
    // shows the tone list.
    tick(QStringLiteral("chkMenu(6)"), true);
    EXPECT_TRUE(silent->isChecked());
    EXPECT_FALSE(silent->isEnabled());
    EXPECT_EQ(get_field(t(), 51, 0, 1), 0);
    EXPECT_EQ(get_field(t(), 51, 1, 1), 0);
    EXPECT_FALSE(tone->isHidden());
    // Item 6 stays in the menu while "Alert Volume and Length Off" is not on as well.
    EXPECT_EQ(menu_list(t()), (std::vector<int>{7, 8, 10, 11, 12, 13, 14}));

    // Unticking unlocks the silent box without unticking it, and sets bit 1 of cell 51 to 1 again.
    tick(QStringLiteral("chkMenu(6)"), false);
    EXPECT_TRUE(silent->isEnabled());
    EXPECT_TRUE(silent->isChecked());  // stays as it was
    EXPECT_EQ(get_field(t(), 51, 1, 1), 1);
    EXPECT_TRUE(tone->isHidden());

    // "Alert Volume and Length Off" is a hidden box that only the table sets: with it on,
    // ticking "Set Alert Type Off" takes item 6 out of the menu.
    EXPECT_TRUE(get(QStringLiteral("chkCtl(90)"))->isHidden());
    PagerTable both = without_user_music();
    // Turns on the hidden box that only the table can set.
    set_field(both, mem::alert_volume_and_length_off, 1);
    load(both);
    tick(QStringLiteral("chkMenu(6)"), true);
    // With both boxes on, item 13 leaves the list and 32 takes the first place.
    EXPECT_EQ(menu_list(t()), (std::vector<int>{32, 7, 8, 10, 11, 12, 14}));
}

TEST_F(AlertsPageTest, DefaultToneComesBackWhenUserMusicIsUnticked)
{
    load(without_user_music());
    tick(QStringLiteral("chkMenu(6)"), true);
    // "Vibration" in the default tone list stores 32 in cell 49.
    choose(QStringLiteral("cboTone"), QStringLiteral("Vibration"));
    ASSERT_EQ(t()[49], 32);
    // Ticking "User's Capcode Music Type" (chkCtl(35)) stores 36 in cell 49 and hides the default
    // tone list.
    tick(QStringLiteral("chkCtl(35)"), true);
    EXPECT_EQ(t()[49], 36);
    EXPECT_TRUE(combo(QStringLiteral("cboTone"))->isHidden());
    // Clears the record so that only the messages raised by unticking are checked.
    rec.clear();
    tick(QStringLiteral("chkCtl(35)"), false);
    // Unticking brings back the 32 chosen before and shows the list again. More than one message
    // may follow, and only the first one is compared.
    EXPECT_EQ(t()[49], 32);
    EXPECT_FALSE(combo(QStringLiteral("cboTone"))->isHidden());
    ASSERT_FALSE(rec.boxes.empty());
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Default Tones Selection will be Enable"));
}

// ---- Passwords

TEST_F(AlertsPageTest, ManualWritePasswordIsStoredRightAligned)
{
    QLineEdit* pass = box(QStringLiteral("txtPass"));
    // Entering the box gives the focus to it, the way a user clicking into it would.
    focus(pass);
    EXPECT_TRUE(pass->text().isEmpty());  // entering empties the box
    // Each typed digit is stored right away, before the box is left.
    QTest::keyClicks(pass, QStringLiteral("47"));
    // The digits are right-aligned over cells 876..879, with the last digit typed in cell 876:
    // "47" gives 0, 0, 4, 7 from cell 879 down to cell 876.
    EXPECT_EQ(t()[879], 0);
    EXPECT_EQ(t()[878], 0);
    EXPECT_EQ(t()[877], 4);
    EXPECT_EQ(t()[876], 7);
    leave();
    // Leaving pads the shown text to four digits with leading zeros.
    EXPECT_EQ(pass->text(), QStringLiteral("0047"));
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_F(AlertsPageTest, ManualWritePasswordRefusesOtherKeys)
{
    QLineEdit* pass = box(QStringLiteral("txtPass"));
    // Stores "1234" first, so that the refusal can be shown to keep it.
    type_into(pass, QStringLiteral("1234"));
    const PagerTable before = t();
    focus(pass);
    // A letter is refused with a message, and the table, the text and the rejection flag show that
    // nothing was taken.
    QTest::keyClicks(pass, QStringLiteral("x"));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Please insert a decimal numeric!"));
    EXPECT_EQ(rec.boxes[0].icon, Icon::Exclamation);
    EXPECT_EQ(t(), before);
    EXPECT_EQ(pass->text(), QStringLiteral("1234"));
    EXPECT_TRUE(st().entry_rejected);
    // The focus is given back only after pending events have run, so they are processed before the
    // focus is checked.
    pump_events();
    EXPECT_TRUE(pass->hasFocus());
}

TEST_F(AlertsPageTest, ReadWritePasswordNeedsSixCharactersAndIsMasked)
{
    QLineEdit* pass1 = box(QStringLiteral("txtPass1"));
    const PagerTable before = t();
    // Fewer than six characters are refused on leaving, and no cell changes.
    type_into(pass1, QStringLiteral("abc"));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Please input 6 Charcter!"));
    EXPECT_EQ(rec.boxes[0].icon, Icon::None);
    EXPECT_EQ(t(), before);

    rec.clear();
    // The false keeps the focus in the box, so the masking can be checked while typing goes on.
    type_into(pass1, QStringLiteral("ab12 "), false);
    EXPECT_EQ(pass1->echoMode(), QLineEdit::Password);
    // The sixth character, another space, makes the password "ab12" followed by two spaces.
    QTest::keyClick(pass1, Qt::Key_Space);
    leave();
    EXPECT_TRUE(rec.boxes.empty());
    // Trailing spaces are stored and shown as typed, with no trimming.
    EXPECT_EQ(t().text_at(951, 6), "ab12  ");
    EXPECT_EQ(pass1->text(), QStringLiteral("ab12  "));
    EXPECT_EQ(pass1->echoMode(), QLineEdit::Password);

    // The value that means "no password" is shown as it is.
    type_into(pass1, QStringLiteral("731946"));
    EXPECT_EQ(pass1->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(pass1->displayText(), QStringLiteral("731946"));
}

// Key events as a keyboard whose layout has the character sends them (QTest spells only
// ASCII).
void type_keys(QWidget* w, const QString& text)
{
    // QTest::keyClick takes an ASCII character, so any other character is sent as a press and a
    // release with Qt::Key_unknown and the character as the event's text, which the line edit
    // inserts.
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(w, c.toLatin1());
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
}

// Typed at the keyboard and left with Tab: a character the pager would read as "no
// password" is refused with the message that says which characters a password may hold.
TEST_F(AlertsPageTest, ReadWritePasswordTakesPrintableAsciiOnly)
{
    QLineEdit* pass1 = box(QStringLiteral("txtPass1"));
    // Space and tilde are accepted characters, so this becomes the stored password that each
    // refusal keeps.
    type_into(pass1, QStringLiteral("Ab3 ~x"));
    ASSERT_TRUE(rec.boxes.empty());
    ASSERT_EQ(t().text_at(951, 6), "Ab3 ~x");
    const PagerTable before = t();

    // One string has its non-ASCII character inside it and the other at its start.
    for (const QString& typed : {QStringLiteral("abcd\u00E91"), QStringLiteral("\u20AC12345")}) {
        rec.clear();
        focus(pass1);
        type_keys(pass1, typed);
        // The box takes the characters as they are typed, so the refusal only comes when Tab
        // leaves the box.
        ASSERT_EQ(pass1->text(), typed) << typed.toStdString();
        QTest::keyClick(pass1, Qt::Key_Tab);
        // Lets the leave handler and its message box run before anything is checked.
        pump_events();
        ASSERT_EQ(rec.boxes.size(), 1u) << typed.toStdString();
        EXPECT_EQ(rec.boxes[0].text, QString::fromUtf8(msg_rw_password_characters.data(),
                                                       static_cast<qsizetype>(msg_rw_password_characters.size())));
        EXPECT_EQ(rec.boxes[0].icon, Icon::Exclamation);
        EXPECT_EQ(t(), before) << typed.toStdString();
        // The box shows the stored password again, masked.
        EXPECT_EQ(pass1->text(), QStringLiteral("Ab3 ~x"));
        EXPECT_EQ(pass1->echoMode(), QLineEdit::Password);
    }
}

// A plain test, because each pass builds its own window with its own access settings.
TEST(AlertsPageAccess, ReadWritePasswordHiddenFromRestrictedUsersWithoutTheReadPassword)
{
    for (const bool read_password : {false, true}) {
        AccessSettings level;
        level.user_level = 1;
        level.read_password_on = read_password;
        test::TestWindow w(level);
        ASSERT_TRUE(w.start());
        // At user level 1 the read/write password and its label are hidden exactly when the read
        // password is off.
        EXPECT_EQ(w.find<QLineEdit>(QStringLiteral("txtPass1"))->isHidden(), !read_password);
        EXPECT_EQ(w.find<QLabel>(QStringLiteral("lblPass1"))->isHidden(), !read_password);
    }
}

// ---- Filter match words

TEST_F(AlertsPageTest, FilterWordCannotStartWithAnOperator)
{
    QLineEdit* word = box(QStringLiteral("txtFilter(1)"));
    auto* length = get<QLabel>(QStringLiteral("lblLeng(1)"));
    PagerTable table = t();
    table[2050 + 2] = 'Q';  // a byte after the word stays
    load(table);
    // Only the leading operator is dropped: the "|" and "&" after the first character stay in the
    // word.
    type_into(word, QStringLiteral("&x|&"));
    EXPECT_EQ(word->text(), QStringLiteral("x|&"));
    EXPECT_EQ(length->text(), QStringLiteral("3"));
    // Cell 2048 holds the word's length, and its bytes start at cell 2050.
    EXPECT_EQ(t()[2048], 3);
    EXPECT_EQ(t().text_at(2050, 3), "x|&");

    // Emptying the word sets its length to 0, and the length label then reads "Disable".
    type_into(word, QString());
    EXPECT_EQ(length->text(), QStringLiteral("Disable"));
    EXPECT_EQ(t()[2048], 0);
    EXPECT_EQ(t()[2050], 'x');  // bytes after the word are left as they were
}

TEST_F(AlertsPageTest, FilterWordsShowTheirCells)
{
    PagerTable table = t();
    // Filter word 0 has its length in cell 1858 and its characters from cell 1859 on.
    table[1858] = 2;
    table[1859] = 'O';
    table[1860] = 'K';
    table[2049] = 0;
    load(table);
    EXPECT_EQ(box(QStringLiteral("txtFilter(0)"))->text(), QStringLiteral("OK"));
    EXPECT_EQ(get<QLabel>(QStringLiteral("lblLeng(0)"))->text(), QStringLiteral("2"));
    EXPECT_EQ(box(QStringLiteral("txtFilter(2)"))->text(), QString());
    // They live in the hidden group.
    EXPECT_TRUE(w.form->outside()->isAncestorOf(box(QStringLiteral("txtFilter(0)"))));
}

TEST_F(AlertsPageTest, PastedWordStartingWithAnOperatorIsRefused)
{
    QLineEdit* word = box(QStringLiteral("txtFilter(0)"));
    const PagerTable before = t();
    focus(word);
    // setText goes around the key checks, so only the check made on leaving can refuse the word.
    word->setText(QStringLiteral("|x"));
    leave();
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(t(), before);
    // The refusal raises the rejection flag, and once events have run the focus is back in the
    // box.
    EXPECT_TRUE(st().entry_rejected);
    pump_events();
    EXPECT_TRUE(word->hasFocus());
}

// ---- A fill stores nothing new

TEST_F(AlertsPageTest, RefillingTheFactoryTableChangesNoCell)
{
    const PagerTable before = t();
    // Filling the controls again from the table the window already holds must neither write a cell
    // nor raise a message.
    w.binding->init_ctl();
    // Runs events posted during the fill, so that a handler called later would still show up in
    // the checks.
    pump_events();
    EXPECT_EQ(t(), before);
    EXPECT_TRUE(rec.boxes.empty());
}

}  // namespace
}  // namespace rt593
