// What a technician sees first, looked at on the drawn window: captions that fit their
// boxes at every size, the mode in force plain at a glance, a readable selected tab,
// message boxes wide enough for their title and centred where nothing else is shown yet,
// the pager-password box's "*" echo and the mouse wheel over the capcode rows.
#include "ui_test_support.h"

#include "ui/caption_fit.h"
#include "ui/gui_operator.h"
#include "ui/mode_option.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>

namespace rt593::test {
namespace {

// Design size, a small window, wider than high, and large.
const QSize window_sizes[] = {
    {MainWindow::design_inner_width, MainWindow::design_inner_height}, {560, 450}, {1100, 600}, {1250, 990}};

ModeOption* mode(MainWindow& f, bool write) { return static_cast<ModeOption*>(write ? f.WriteOpt : f.ModifyOpt); }

// Pixels of `colour` in the widget as drawn.
int pixels_of(QWidget* w, const QColor& colour)
{
    const QImage image = w->grab().toImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y).rgb() == colour.rgb() ? 1 : 0;
    return n;
}

class ShellLook : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(window.start()); }
    TestWindow window;
};

TEST_F(ShellLook, ModeCaptionsFitTheirButtonsAtEverySize)
{
    MainWindow& f = *window.form;
    for (const QSize size : window_sizes) {
        window.resize_inner(size.width(), size.height());
        for (const bool write : {false, true}) {
            f.set_write_mode(write);
            pump_events();
            for (ModeOption* b : {mode(f, false), mode(f, true)}) {
                const std::string where = b->text().toStdString() + " at " + std::to_string(size.width()) + "x"
                                          + std::to_string(size.height());
                const QFontMetrics fm(b->caption_font());
                const QRect caption = b->caption_rect();
                // The whole caption, "y" of "Modify" included, inside its part of the box.
                EXPECT_LE(fm.horizontalAdvance(b->text()), caption.width()) << where;
                EXPECT_LE(fm.height(), caption.height()) << where;
                EXPECT_TRUE(b->rect().contains(caption)) << where;
                EXPECT_TRUE(b->rect().contains(b->mark_rect())) << where;
                EXPECT_LE(b->mark_rect().right(), caption.left()) << where;
            }
        }
    }
    // At the start-up size the window's own font fits; nothing is made smaller.
    window.resize_inner(MainWindow::design_inner_width, MainWindow::design_inner_height);
    for (ModeOption* b : {mode(f, false), mode(f, true)})
        EXPECT_DOUBLE_EQ(b->caption_font().pointSizeF(), b->font().pointSizeF()) << b->text().toStdString();
}

TEST_F(ShellLook, TheCheckedModeLooksDifferentFromTheOtherAtEverySize)
{
    MainWindow& f = *window.form;
    for (const QSize size : window_sizes) {
        window.resize_inner(size.width(), size.height());
        for (const bool write : {false, true}) {
            QTest::mouseClick(mode(f, write), Qt::LeftButton);
            pump_events();
            ASSERT_EQ(f.write_mode(), write);
            ModeOption* on = mode(f, write);
            ModeOption* off = mode(f, !write);
            const std::string where = on->text().toStdString() + " at " + std::to_string(size.width());
            // The checked one is framed and its mark filled, in the caption's white; the
            // other shows no white at all.
            const int white_on = pixels_of(on, ModeOption::checked_colour());
            EXPECT_EQ(pixels_of(off, ModeOption::checked_colour()), 0) << where;
            EXPECT_GE(white_on, 2 * (on->width() + on->height()) - 4) << where;
            const QImage image = on->grab().toImage();
            EXPECT_EQ(image.pixelColor(0, on->height() / 2).rgb(), ModeOption::checked_colour().rgb()) << where;
            EXPECT_EQ(image.pixelColor(on->mark_rect().center()).rgb(), ModeOption::checked_colour().rgb()) << where;
            const QImage other = off->grab().toImage();
            EXPECT_EQ(other.pixelColor(off->mark_rect().center()).rgb(), ModeOption::background_colour().rgb()) << where;
            EXPECT_TRUE(on->caption_font().bold()) << where;
            EXPECT_FALSE(off->caption_font().bold()) << where;
        }
    }
}

TEST_F(ShellLook, TheModeMarkGrowsWithTheWindow)
{
    MainWindow& f = *window.form;
    const int design = f.ModifyOpt->height() > 0 ? mode(f, false)->mark_rect().height() : 0;
    window.resize_inner(2 * MainWindow::design_inner_width, 2 * MainWindow::design_inner_height);
    EXPECT_GE(mode(f, false)->mark_rect().height(), 2 * design - 2);
}

TEST_F(ShellLook, TabCaptionsHaveRoomInTheirButtonsAtEverySize)
{
    MainWindow& f = *window.form;
    for (const QSize size : window_sizes) {
        window.resize_inner(size.width(), size.height());
        for (int i = 0; i < 5; ++i) {
            for (QWidget* w : {static_cast<QWidget*>(f.tab_button(i)), static_cast<QWidget*>(f.tab_label(i))}) {
                const QString caption = f.tab_label(i)->text();
                const QFontMetrics fm(w->font());
                const std::string where = caption.toStdString() + " at " + std::to_string(size.width()) + "x"
                                          + std::to_string(size.height());
                // At least half a character clear of either edge.
                EXPECT_LE(fm.horizontalAdvance(caption) + fm.averageCharWidth(), w->width()) << where;
                EXPECT_LE(fm.height(), w->height() + 2) << where;
            }
            EXPECT_EQ(f.tab_button(i)->font(), f.tab_label(i)->font());
        }
    }
}

TEST_F(ShellLook, TheSelectedTabsCaptionIsReadable)
{
    MainWindow& f = *window.form;
    for (int i = 0; i < 5; ++i) {
        QTest::mouseClick(f.tab_button(i == 0 ? 1 : i), Qt::LeftButton);
        const QPalette pal = f.tab_label(i)->palette();
        EXPECT_GE(contrast_ratio(pal.color(QPalette::WindowText), pal.color(QPalette::Window)), readable_contrast) << i;
        // Still the system's highlight text, on a shade of its button shadow.
        EXPECT_EQ(pal.color(QPalette::WindowText), QApplication::palette().color(QPalette::HighlightedText));
    }
}

TEST(CaptionFit, ContrastAndDarkening)
{
    EXPECT_NEAR(contrast_ratio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(contrast_ratio(QColor(120, 120, 120), QColor(120, 120, 120)), 1.0, 1e-9);
    const QColor pale(0xa0, 0xa0, 0xa0);
    ASSERT_LT(contrast_ratio(Qt::white, pale), readable_contrast);
    const QColor dark = readable_background(Qt::white, pale, readable_contrast);
    EXPECT_GE(contrast_ratio(Qt::white, dark), readable_contrast);
    // No darker than it has to be.
    EXPECT_LT(contrast_ratio(Qt::white, dark), readable_contrast + 1.0);
    EXPECT_EQ(readable_background(Qt::white, QColor(40, 40, 40), readable_contrast), QColor(40, 40, 40));
    EXPECT_GE(contrast_ratio(Qt::black, readable_background(Qt::black, QColor(60, 60, 60), readable_contrast)),
              readable_contrast);
}

// ---- message boxes

// Runs `open` (which shows a modal box) and hands the box to `look` once it is on the
// screen; the box is then closed.
void with_open_box(const std::function<void()>& open, const std::function<void(QMessageBox&)>& look)
{
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen = true;
        look(*box);
        box->done(0);
    });
    open();
    EXPECT_TRUE(seen);
}

TEST(MessageBoxes, NarrowBoxesAreWideEnoughForTheirTitle)
{
    app();
    QWidget owner;
    owner.show();
    for (const char* text : {"Read success!", "Verify Success!", "OK"}) {
        with_open_box([&] { show_message(&owner, QString::fromLatin1(text)); },
                      [&](QMessageBox& box) {
                          EXPECT_EQ(box.windowTitle(), QStringLiteral(" RT593"));
                          EXPECT_GE(box.width(), title_room(box)) << text;
                          // The room is more than the title's own width: the bar's buttons too.
                          EXPECT_GT(title_room(box), QFontMetrics(box.font()).horizontalAdvance(box.windowTitle()) * 2);
                      });
    }
    with_open_box([&] { ask_yes_no(&owner, QStringLiteral("Sure?")); },
                  [&](QMessageBox& box) { EXPECT_GE(box.width(), title_room(box)); });
}

TEST(MessageBoxes, ABoxOfAWindowNotYetShownStandsInTheMiddleOfTheScreen)
{
    app();
    QWidget owner;  // like the main window during start-up: made, not shown
    owner.resize(700, 500);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (QWidget* parent : {&owner, static_cast<QWidget*>(nullptr)}) {
        with_open_box([&] { show_message(parent, QStringLiteral("The Programmed Board is not responding!"), Icon::Exclamation); },
                      [&](QMessageBox& box) {
                          const QPoint middle = box.frameGeometry().center();
                          EXPECT_LE(std::abs(middle.x() - screen.center().x()), 2);
                          EXPECT_LE(std::abs(middle.y() - screen.center().y()), 2);
                      });
    }
}

TEST(MessageBoxes, ABoxOfAShownWindowStandsOverThatWindow)
{
    app();
    QWidget owner;
    owner.setGeometry(20, 30, 300, 200);
    owner.show();
    pump_events();
    with_open_box([&] { show_message(&owner, QStringLiteral("Verify Success!")); },
                  [&](QMessageBox& box) {
                      EXPECT_TRUE(owner.frameGeometry().intersects(box.frameGeometry()));
                  });
}

// ---- the pager's own password

TEST(PagerPasswordBox, EveryTypedCharacterShowsAsAStar)
{
    app();
    const PasswordSink none = set_password_sink({});
    QWidget owner;
    owner.show();
    QString shown;
    QString title;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        auto* entry = box->findChild<QLineEdit*>();
        ASSERT_NE(entry, nullptr);
        QTest::keyClicks(entry, QStringLiteral("pw9Z"));
        shown = entry->displayText();
        QTest::keyClick(entry, Qt::Key_Return);
    });
    const auto entry = ask_masked_text(&owner, QStringLiteral("Please input password !"), QStringLiteral("verify password"));
    set_password_sink(none);
    EXPECT_EQ(title, QStringLiteral("verify password"));
    EXPECT_EQ(shown, QStringLiteral("****"));
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(*entry, QStringLiteral("pw9Z"));
}

// The title is read whole, the box stands over its window wherever that is, and a user
// who was never told learns what a new pager holds.
TEST(PagerPasswordBox, ShowsItsWholeTitleOverItsWindowAndTheFactoryPassword)
{
    app();
    const PasswordSink none = set_password_sink({});
    QWidget owner;
    owner.setGeometry(700, 500, 400, 300);
    owner.show();
    pump_events();
    int width = 0;
    int room = 0;
    QPoint centre;
    QString label;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        width = box->width();
        room = title_room(*box);
        centre = box->frameGeometry().center();
        label = box->labelText();
        box->reject();
    });
    GuiOperator op(&owner);
    EXPECT_FALSE(op.ask_password("Please input password !", "verify password").has_value());
    set_password_sink(none);
    EXPECT_GE(width, room);
    EXPECT_LE((centre - owner.frameGeometry().center()).manhattanLength(), 4);
    EXPECT_TRUE(label.startsWith(QStringLiteral("Please input password !\n")));
    EXPECT_TRUE(label.contains(QStringLiteral("000000")));
}

// ---- the capcode rows and the mouse wheel

void wheel(QWidget* w, int steps)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120 * steps), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
    pump_events();
}

TEST_F(ShellLook, TheWheelOverTheCapcodeRowsScrollsThemLikeTheScrollBar)
{
    MainWindow& f = *window.form;
    auto* bar = window.find<QScrollBar>(QStringLiteral("VScroll1"));
    ASSERT_NE(bar, nullptr);
    ASSERT_GT(bar->maximum(), 0);
    auto* panel = window.find<QWidget>(QStringLiteral("picCap"));
    auto* type = window.find<QComboBox>(QStringLiteral("cboCtl(9)"));
    auto* length = window.find<QComboBox>(QStringLiteral("cboCapLen(1)"));
    const int type_before = type->currentIndex();
    const int length_before = length->currentIndex();

    // Over a capcode box, a list, a check box and the space between them.
    int last = bar->value();
    for (QWidget* under : {static_cast<QWidget*>(window.find<QLineEdit>(QStringLiteral("txtAddr(2)"))),
                           static_cast<QWidget*>(type), static_cast<QWidget*>(length),
                           static_cast<QWidget*>(window.find<QCheckBox>(QStringLiteral("chkCtl(13)"))), panel}) {
        wheel(under, 1);
        EXPECT_GT(bar->value(), last) << under->objectName().toStdString();
        EXPECT_EQ(panel->y(), -bar->value());
        last = bar->value();
        if (last == bar->maximum())
            break;
    }
    // The lists the rows went past kept their entries.
    EXPECT_EQ(type->currentIndex(), type_before);
    EXPECT_EQ(length->currentIndex(), length_before);

    // Back up, as far as it goes, as the bar itself would; and in Write mode too.
    f.set_write_mode(true);
    for (int notch = 0; notch < 100 && bar->value() > 0; ++notch)
        wheel(window.find<QLineEdit>(QStringLiteral("txtAddr(1)")), -1);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(panel->y(), 0);

    // One notch moves as far as one notch on the bar.
    const int before = bar->value();
    wheel(bar, 1);
    const int by_bar = bar->value() - before;
    bar->setValue(before);
    wheel(window.find<QLineEdit>(QStringLiteral("txtAddr(0)")), 1);
    EXPECT_EQ(bar->value() - before, by_bar);
}

}  // namespace
}  // namespace rt593::test
