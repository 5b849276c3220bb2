// The main window's start-up: the order of its steps, the board search, the factory
// table's effects on the window and what restricted users do not see.
#include "ui_test_support.h"

#include "table/factory.h"
#include "ui/window_content.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace rt593::test {
namespace {

// Builds access settings with only the level and the two flags set; every other field keeps its
// default.
AccessSettings level(int user_level, bool need_board = false, bool read_password_on = false)
{
    AccessSettings a;
    a.user_level = static_cast<std::uint8_t>(user_level);
    a.need_board = need_board;
    a.read_password_on = read_password_on;
    return a;
}

// Content that only writes down what the window asks of it.
struct RecordingContent final : WindowContent {
    std::vector<std::string> steps;
    std::function<void()> on_band;
    std::function<void()> on_read_CapLen;

    void build() override { steps.push_back("build"); }
    void measure() override { steps.push_back("measure"); }
    void init_ctl() override { steps.push_back("init_ctl"); }
    void read_CapLen() override
    {
        steps.push_back("read_CapLen");
        on_read_CapLen();
    }
    void set_frame() override { steps.push_back("set_frame"); }
    void resized() override { steps.push_back("resized"); }
    void select_band(int entry) override
    {
        steps.push_back("band " + std::to_string(entry));
        on_band();
    }
    void recognise_band() override { steps.push_back("recognise_band"); }
    void add_page(ui::Page&) override {}
};

TEST(ShellStartUp, StepsRunInTheirOrder)
{
    // attach_content below replaces the window's content, so every start-up step lands in this
    // recorder.
    TestWindow window(level(0), InterfaceKind::Usb, false);
    MainWindow& f = *window.form;
    RecordingContent content;
    f.attach_content(content);
    std::vector<std::string>& steps = content.steps;
    MainWindowHooks& h = f.hooks();
    h.password = [&] {
        steps.push_back("password");
        return std::optional<AccessSettings>(AccessSettings{});
    };
    // The factory table is in place when its band is selected.
    content.on_band = [&] { EXPECT_EQ(f.state().table, build_factory_table()); };
    h.connect_board = [&] {
        steps.push_back("board");
        EXPECT_TRUE(f.state().starting_up);
        // The layout size is still zero during the board search.
        EXPECT_EQ(f.load_width(), 0);  // the layout is captured after the search
        return true;
    };
    content.on_read_CapLen = [&] {
        // By read_CapLen the layout size has been captured at the design size.
        EXPECT_EQ(f.load_width(), MainWindow::design_inner_width);
        EXPECT_EQ(f.load_height(), MainWindow::design_inner_height);
    };
    // All three flags are set beforehand, so the test proves that start-up clears them.
    f.state().entry_rejected = true;
    f.state().capcode_in_gap = true;
    f.state().program.contrast_changed = true;

    ASSERT_TRUE(window.start(false));
    // The password is asked before anything of the settings is built.
    EXPECT_EQ(steps, (std::vector<std::string>{"password", "build", "measure", "band 0", "board", "read_CapLen",
                                               "init_ctl"}));
    EXPECT_FALSE(f.state().starting_up);
    EXPECT_FALSE(f.state().entry_rejected);
    EXPECT_FALSE(f.state().capcode_in_gap);
    EXPECT_FALSE(f.state().program.contrast_changed);
    // Start-up records the test folder as the program folder.
    EXPECT_EQ(f.state().app_folder, window.dir.path());
}

TEST(ShellStartUp, NoBoardEndsTheProgramOnlyWhenOneIsNeeded)
{
    // Without a board, start-up succeeds only when the access settings do not require one.
    for (bool need : {false, true}) {
        TestWindow window(level(1, need));
        window.form->hooks().connect_board = [] { return false; };
        EXPECT_EQ(window.start(false), !need) << need;
    }
}

TEST(ShellStartUp, UsbBuildShowsItsCaptionAndMessageLine)
{
    TestWindow window;
    ASSERT_TRUE(window.start());
    MainWindow& f = *window.form;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Norvale USB RT593 V1.09"));
    EXPECT_FALSE(f.lblMsg->isHidden());
    EXPECT_EQ(f.lblMsg->text(), QStringLiteral("Message:"));
    // In the serial build the search starts Timer1; here the test answered it, so it stays off.
    EXPECT_FALSE(f.Timer1->isActive());
    // The timer keeps a 1000 ms interval even while it is off.
    EXPECT_EQ(f.Timer1->interval(), 1000);
}

TEST(ShellStartUp, ParallelPortBuildFindsNoBoardAndSaysSo)
{
    TestWindow window(level(0), InterfaceKind::Lpt);
    window.form->hooks().connect_board = {};  // no board at all
    // What the parallel-port board asks of the window: no status line, Timer1 from the start.
    window.form->set_board_watch({false, true});
    MessageRecorder boxes;
    ASSERT_TRUE(window.start());
    MainWindow& f = *window.form;
    // Exactly one box is shown: the not-responding message.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("The Programmed Board is not responding!"));
    EXPECT_EQ(boxes.boxes[0].icon, Icon::Exclamation);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Norvale LPT RT593 V1.09"));
    EXPECT_TRUE(f.lblMsg->isHidden());
    EXPECT_TRUE(f.Timer1->isActive());  // the resting-state refresh
}

TEST(ShellStartUp, BoardStateShowsInTheMessageLineAndPagerMenu)
{
    TestWindow window;
    ASSERT_TRUE(window.start());
    MainWindow& f = *window.form;
    f.show_board_state(false);
    // A disconnected board shows the message in red and disables the Pager menu; a connected one
    // shows black text and enables it.
    EXPECT_EQ(f.lblMsg->text(), QStringLiteral("  The Programmed Board Disconnect !"));
    EXPECT_EQ(f.lblMsg->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_FALSE(f.mnuPager->menuAction()->isEnabled());
    f.show_board_state(true);
    EXPECT_EQ(f.lblMsg->text(), QStringLiteral("  The Programmed Board Connect !"));
    EXPECT_EQ(f.lblMsg->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    EXPECT_TRUE(f.mnuPager->menuAction()->isEnabled());
}

TEST(ShellStartUp, FactoryTableHidesItsControlsAndFillsTheLists)
{
    TestWindow window;
    // The three battery-level combos are added with two items each, only where the binding did not
    // make them. After start each must hold battery_level_count items, so start-up refills these
    // lists.
    window.also_build([](MainWindow& form) {
        for (int i = 0; i < 3; ++i) {
            const QString name = QStringLiteral("cboBatLev(%1)").arg(i);
            if (!form.findChild<QWidget*>(name)) {
                auto* combo = new QComboBox(form.page(1));
                combo->setObjectName(name);
                combo->addItems({QStringLiteral("design"), QStringLiteral("time")});
            }
        }
    });
    ASSERT_TRUE(window.start());
    for (const char* name : {"Label6(3)", "cboCtl(4)", "chkCtl(90)", "chkCtl(44)", "lblPrompt(68)", "txtPrompt(68)"}) {
        // Listed controls are checked only where they exist; any that exist must be hidden by the
        // factory table.
        if (QWidget* w = window.find<QWidget>(QString::fromLatin1(name))) {
            EXPECT_TRUE(w->isHidden()) << name;
        }
    }
    auto* volume = window.find<QComboBox>(QStringLiteral("cboCtl(4)"));
    ASSERT_NE(volume, nullptr);
    ASSERT_EQ(volume->count(), 5);
    // The volume combo holds the entries 1 through 5 in order.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(volume->itemText(i), QString::number(i + 1));
    for (int i = 0; i < 3; ++i) {
        auto* battery = window.find<QComboBox>(QStringLiteral("cboBatLev(%1)").arg(i));
        ASSERT_NE(battery, nullptr) << i;
        ASSERT_EQ(battery->count(), battery_level_count) << i;
        EXPECT_EQ(battery->itemText(0), QStringLiteral("1.58V"));
        EXPECT_EQ(battery->itemData(0).toInt(), 162);
    }
}

struct LevelCase {
    int user_level;
    bool read_password_on;
    bool commands_shown;
    bool rw_password_shown;
};

// Only level 0 sees the commands. The R/W password controls show for level 0, or at any level with
// the read password on.
const LevelCase level_cases[] = {
    {0, false, true, true},
    {1, false, false, false},
    {2, false, false, false},
    {1, true, false, true},
    {2, true, false, true},
};

TEST(ShellStartUp, RestrictedUsersSeeNoSetupDisksModesOrSynthesizer)
{
    for (const LevelCase& c : level_cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.user_level << " read password " << c.read_password_on);
        TestWindow window(level(c.user_level, false, c.read_password_on));
        window.also_build([](MainWindow& form) {
            // Make sure every control the rule names exists, whether or not the binding made it.
            if (!form.findChild<QWidget*>(QStringLiteral("picPLL")))
                (new QWidget(form.page(0)))->setObjectName(QStringLiteral("picPLL"));
            if (!form.findChild<QWidget*>(QStringLiteral("lblPass1")))
                (new QLabel(QStringLiteral("R/W Password"), form.page(0)))->setObjectName(QStringLiteral("lblPass1"));
            if (!form.findChild<QWidget*>(QStringLiteral("txtPass1")))
                (new QLineEdit(form.page(0)))->setObjectName(QStringLiteral("txtPass1"));
        });
        ASSERT_TRUE(window.start());
        MainWindow& f = *window.form;
        // The action is checked through QAction::isVisible, and the widgets through isHidden.
        EXPECT_EQ(f.mnuSetupDisks->isVisible(), c.commands_shown);
        EXPECT_EQ(!f.ModifyOpt->isHidden(), c.commands_shown);
        EXPECT_EQ(!f.WriteOpt->isHidden(), c.commands_shown);
        // Neither this control nor the R/W password controls are looked up with a null check, so
        // the build callback above must have made them.
        EXPECT_EQ(!window.find<QWidget>(QStringLiteral("picPLL"))->isHidden(), c.commands_shown);
        EXPECT_EQ(!window.find<QWidget>(QStringLiteral("lblPass1"))->isHidden(), c.rw_password_shown);
        EXPECT_EQ(!window.find<QWidget>(QStringLiteral("txtPass1"))->isHidden(), c.rw_password_shown);
        EXPECT_EQ(f.state().program.access.user_level, c.user_level);
        // They stay in Modify mode.
        EXPECT_FALSE(f.write_mode());
    }
}

TEST(ShellStartUp, ExitReleasesTheBoardOnce)
{
    TestWindow window;
    int releases = 0;
    window.form->hooks().exit_command = [&] { ++releases; };
    ASSERT_TRUE(window.start());
    // Exit from the menu and then closing the window must release the board only once.
    window.form->mnuExit->trigger();
    window.form->close();
    EXPECT_EQ(releases, 1);
    EXPECT_FALSE(window.form->isVisible());
}

TEST(ShellStartUp, EveryMessageBoxCarriesTheProgramTitle)
{
    // Makes sure an application object exists before any box is shown.
    app();
    EXPECT_EQ(message_title(), QStringLiteral(" RT593"));
    QString seen_title;
    // Runs inside the modal box's event loop, reads its title and closes it, so show_message
    // returns.
    QTimer::singleShot(0, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            seen_title = box->windowTitle();
            box->close();
        }
    });
    show_message(nullptr, QStringLiteral("hello"), Icon::Exclamation);
    EXPECT_EQ(seen_title, QStringLiteral(" RT593"));

    QTimer::singleShot(0, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            // Appending "?" tells this reading apart from the first box's, since seen_title
            // already holds the title from before.
            seen_title = box->windowTitle() + QStringLiteral("?");
            box->close();
        }
    });
    ask_yes_no(nullptr, QStringLiteral("sure?"));
    EXPECT_EQ(seen_title, QStringLiteral(" RT593?"));
}

}  // namespace
}  // namespace rt593::test
