/*
 * Builds and runs the main window: the tab strip with its five page frames, the Modify/Write mode
 * buttons, the contrast slider, the status line, the menus and the Load sequence. Design places
 * are given in twips and turned into pixels by px(); once start_up() has everything built it
 * captures that layout, and every later resize of inner_ scales from the captured values. The
 * window forwards fills and band selection to the attached WindowContent, and it runs board work
 * through MainWindowHooks and run_pager_command, skipping any that are empty. One event filter
 * serves two jobs: on inner_ it watches resizes, and on the whole application it watches keys.
 */
#include "ui/main_window.h"

#include "settings/alerts.h"
#include "table/factory.h"
#include "table/model_text.h"
#include "table/window_pages.h"
#include "settings/catalogue.h"
#include "ui/about_box.h"
#include "ui/accessible_names.h"
#include "ui/background.h"
#include "ui/binding.h"
#include "ui/caption_fit.h"
#include "ui/create_setup.h"
#include "ui/eb_slider.h"
#include "ui/edit_lock.h"
#include "ui/focus_mark.h"
#include "ui/focus_return.h"
#include "ui/layout.h"
#include "ui/menu_keys.h"
#include "ui/message_box.h"
#include "ui/mode_option.h"
#include "files/master_password.h"
#include "ui/file_commands.h"
#include "ui/page.h"
#include "ui/password_dialog.h"
#include "ui/tab_walk.h"
#include "ui/window_content.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace rt593 {

namespace {

// Design positions in twips, shown in pixels.
constexpr int px(int twips)
{
    // Rounds to the nearest pixel. For example, 10980 twips gives (10980 + 7) / 15 = 732, and 8745
    // gives 583, which are the design inner sizes.
    return (twips + 7) / 15;
}

// One tab of the strip: its button, the caption shared by the button and its label, its place in
// twips, and the names of its page frame and label.
struct TabSpec {
    const char* button;
    const char* caption;  // "&&" shows as "&" on a button
    int left;
    int width;
    const char* page;
    const char* label;
    // True gives the button an orange face instead of the palette's button colour.
    bool coloured;
};

// Tab order: the index into this array is the tab number that select_tab(), page() and the other
// accessors take.
constexpr std::array<TabSpec, 5> tab_specs = {{
    {"EMoptCode", page_captions[0].data(), 288, 1470, "picSet", "Label14", false},
    {"EMoptStatus", page_captions[1].data(), 1777, 1485, "picSet2", "Label15", false},
    {"EMoptPrompts", page_captions[2].data(), 3266, 1470, "picSet5", "lblPEdit", false},
    {"EMoptSource", page_captions[3].data(), 4755, 1470, "picSet6", "lblSource", true},
    {"EMoptMusic", page_captions[4].data(), 6240, 1470, "picSet7", "lblMusic(0)", true},
}};

// Strip and page places, in twips like TabSpec::left and width.
constexpr int tab_top = 75;
// The tab captions' largest font, in points.
constexpr double tab_points = 8.0;
constexpr int tab_height = 255;
constexpr int page_left = 285;
constexpr int page_top = 315;
constexpr int page_width = 10380;
constexpr int page_height = 7950;

// A QLabel without a buddy shows "&&" as typed, so the pair is reduced to the single "&" the
// button displays.
QString label_text(const char* caption)
{
    return QString::fromLatin1(caption).replace(QLatin1String("&&"), QLatin1String("&"));
}

// Menu keys that win over a focused control's own use of them. Ctrl+A is not one: a text
// box keeps it for "select all".
bool is_menu_key(const QKeyEvent* key)
{
    const int k = key->key();
    // Only these four modifiers count, so keypad or other state bits do not stop a key from
    // matching.
    const auto mods = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier);
    if (mods == Qt::NoModifier)
        return k == Qt::Key_F1 || k == Qt::Key_F3 || k == Qt::Key_F4 || k == Qt::Key_F9;
    if (mods == Qt::ControlModifier)
        return k == Qt::Key_O || k == Qt::Key_S || k == Qt::Key_E;
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier))
        return k == Qt::Key_S || k == Qt::Key_E || k == Qt::Key_I || k == Qt::Key_F;
    // Any combination that includes Alt, or any other one, is left to the focused control and the
    // menu bar.
    return false;
}

}  // namespace

QFont window_font()
{
    // The font family is picked from what the font database lists; the TypeWriter hint and the 9
    // point size are applied whichever branch chose it.
    const QStringList families = QFontDatabase::families();
    QFont font;
    if (families.contains(QStringLiteral("Courier New")))
        font = QFont(QStringLiteral("Courier New"));
    else if (families.contains(QStringLiteral("Liberation Mono")))
        font = QFont(QStringLiteral("Liberation Mono"));
    else
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The hint lets font substitution fall back to a monospace face if the chosen family cannot be
    // matched.
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(9.0);
    return font;
}

MainWindow::MainWindow(InterfaceKind kind, QWidget* parent) : QMainWindow(parent), kind_(kind)
{
    // Every named control's objectName is the handle that window_controls(), the layout capture
    // and the tests use.
    setObjectName(QStringLiteral("Form1"));
    setFont(window_font());
    setWindowIcon(QIcon(pager_picture(32)));

    inner_ = new QWidget(this);
    setCentralWidget(inner_);
    // This filter is only for Resize: eventFilter() rescales the content whenever the inner area
    // changes size after capture.
    inner_->installEventFilter(this);

    auto* back = new Background(inner_);
    back->setObjectName(QStringLiteral("picTabBack"));
    back->setGeometry(0, 0, px(10980), px(8775));
    back->setFocusPolicy(Qt::ClickFocus);
    // Each mouse move over the background takes the focus away from a control, which makes an
    // entry being edited run its check.
    connect(back, &Background::mouse_moved, this, [this] { give_focus_to_background(); });
    picTabBack_ = back;

    // The pages have to exist before the slider widgets are parented to pages_[1] further down.
    build_tabs();

    ModifyOpt = new ModeOption(QStringLiteral("Modify"), picTabBack_);
    ModifyOpt->setObjectName(QStringLiteral("ModifyOpt"));
    // Both mode buttons sit on the tab row, right of the last tab.
    ModifyOpt->setGeometry(px(8475), px(tab_top), px(960), px(240));
    WriteOpt = new ModeOption(QStringLiteral("Write"), picTabBack_);
    WriteOpt->setObjectName(QStringLiteral("WriteOpt"));
    WriteOpt->setGeometry(px(9480), px(tab_top), px(960), px(240));
    auto* modes = new QButtonGroup(this);
    modes->addButton(ModifyOpt);
    modes->addButton(WriteOpt);
    // The button is checked before the toggled handlers are connected, so apply_mode() does not
    // run here; modify_mode is therefore set by hand on the next line to match.
    ModifyOpt->setChecked(true);
    state_.program.modify_mode = true;
    connect(ModifyOpt, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            apply_mode(false);
    });
    connect(WriteOpt, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            apply_mode(true);
    });

    // The status line is hidden until factory_effects() shows it according to
    // BoardWatch::status_line.
    lblMsg = new QLabel(QStringLiteral("Message:"), picTabBack_);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setGeometry(px(page_left), px(8400), px(page_width), px(255));
    lblMsg->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblMsg->setAutoFillBackground(true);
    lblMsg->hide();

    // px(11520) is 768 pixels, which is beyond the 732-pixel design width, so the holder for
    // hidden bound controls starts right of the visible area.
    outside_ = new QWidget(inner_);
    outside_->setObjectName(QStringLiteral("fraOutside"));
    outside_->setGeometry(px(11520), 0, px(6000), px(8745));

    // The contrast slider with its caption, digit and preview, on the "Alerts && Status"
    // page until place_slider() moves it into its frame.
    slider_caption_ = new QLabel(QString::fromUtf8(contrast_label.data(), qsizetype(contrast_label.size())), pages_[1]);
    slider_caption_->setObjectName(QStringLiteral("lblContrast"));
    slider_caption_->setToolTip(QString::fromUtf8(contrast_tooltip.data(), qsizetype(contrast_tooltip.size())));
    // The slider shares its caption's tooltip.
    slider_ = new EBSlider(pages_[1]);
    slider_->setObjectName(QStringLiteral("Slider1"));
    slider_->setToolTip(slider_caption_->toolTip());
    slider_digit_ = new QLabel(pages_[1]);
    slider_digit_->setObjectName(QStringLiteral("lblContrastLevel"));
    slider_digit_->setAlignment(Qt::AlignCenter);
    slider_sample_ = new QLabel(QStringLiteral("Screen"), pages_[1]);
    slider_sample_->setObjectName(QStringLiteral("lblScreen"));
    slider_sample_->setAlignment(Qt::AlignCenter);
    slider_sample_->setFrameStyle(QFrame::Box | QFrame::Plain);
    slider_sample_->setAutoFillBackground(true);
    {
        QPalette pal = slider_sample_->palette();
        pal.setColor(QPalette::Window, QColor(150, 190, 150));
        slider_sample_->setPalette(pal);
    }
    place_slider(pages_[1], QPoint(px(6900), px(7350)));
    // The range and start value are set before Changed is connected, so building the window does
    // not run slider_changed().
    slider_->setMin(contrast_min);
    slider_->setMax(contrast_max);
    slider_->setValue(contrast_max);
    connect(slider_, &EBSlider::Changed, this, &MainWindow::slider_changed);

    build_menus();
    // Both helpers work on the finished widget tree, so they run after the tabs, the slider and
    // the menus exist.
    return_focus_after_dialogs(*this);
    mark_focus(*this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // One-second tick; it only starts from start_up() when timer_from_start is set, or in
    // pager_command().
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] {
        if (hooks_.timer1_tick)
            hooks_.timer1_tick();
    });

    // After every scaling the content lays out its rows again; with no content attached, nothing
    // happens.
    connect(this, &MainWindow::scaled, this, [this] {
        if (content_)
            content_->resized();
    });

    setWindowTitle(base_caption());
    // The inner area gets the design size, and the menu bar's height is added on top of it.
    resize(design_inner_width, design_inner_height + menuBar()->sizeHint().height());
    // Installed application-wide so that key presses and shortcut overrides reach eventFilter()
    // before the focused control handles them.
    qApp->installEventFilter(this);
    // This shows the first page and hides its button.
    select_tab(0);
}

MainWindow::~MainWindow()
{
    // Undoes the application-wide filter that the constructor installed.
    qApp->removeEventFilter(this);
}

void MainWindow::build_tabs()
{
    // The captions have to fit their designed widths with room to spare ("Alerts & Status"
    // in 99 pixels): the system's proportional font, as large as that allows.
    QStringList captions;
    // The smallest designed width among the five tabs, 98 pixels for 1470 twips, limits the one
    // font that all captions share.
    int narrowest = px(tab_specs[0].width);
    for (const TabSpec& t : tab_specs) {
        captions << label_text(t.caption);
        narrowest = std::min(narrowest, px(t.width));
    }
    const QFont tab_font =
        caption_font_for(QFontDatabase::systemFont(QFontDatabase::GeneralFont), captions, narrowest, tab_points);
    for (int i = 0; i < 5; ++i) {
        const TabSpec& t = tab_specs[static_cast<std::size_t>(i)];
        // The label and the button share one rectangle; the label is created first, so the button
        // stacks above it and covers it until select_tab() hides the button.
        const QRect place(px(t.left), px(tab_top), px(t.width), px(tab_height));

        // The label lies under its button: a hidden button shows the selected tab.
        auto* label = new QLabel(label_text(t.caption), picTabBack_);
        label->setObjectName(QString::fromLatin1(t.label));
        label->setGeometry(place);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(tab_font);
        label->setAutoFillBackground(true);
        {
            // The system's button shadow under its highlight text, darkened where the two
            // are too close to read (a pale shadow under white).
            QPalette pal = label->palette();
            const QColor text = pal.color(QPalette::HighlightedText);
            // Dark is used as the label's background unless readable_background() has to adjust it
            // against the highlight text.
            pal.setColor(QPalette::Window, readable_background(text, pal.color(QPalette::Dark), readable_contrast));
            pal.setColor(QPalette::WindowText, text);
            label->setPalette(pal);
        }
        tab_labels_[static_cast<std::size_t>(i)] = label;

        auto* button = new QPushButton(QString::fromLatin1(t.caption), picTabBack_);
        button->setObjectName(QString::fromLatin1(t.button));
        button->setGeometry(place);
        button->setFont(tab_font);
        button->setCursor(Qt::PointingHandCursor);
        // A click does not move the focus to the button; select_tab() gives it to the page
        // instead.
        button->setFocusPolicy(Qt::TabFocus);
        const QString face = t.coloured ? QStringLiteral("rgb(255,192,128)") : QStringLiteral("palette(button)");
        button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid palette(dark);"
                                             " border-top-left-radius: 3px; border-top-right-radius: 3px;"
                                             " padding: 0px; }"
                                             " QPushButton:hover { border-color: palette(shadow); }")
                                  .arg(face));
        // Each button captures its own index.
        connect(button, &QPushButton::clicked, this, [this, i] { select_tab(i); });
        tab_buttons_[static_cast<std::size_t>(i)] = button;

        auto* pg = new QFrame(picTabBack_);
        pg->setObjectName(QString::fromLatin1(t.page));
        pg->setGeometry(px(page_left), px(page_top), px(page_width), px(page_height));
        pg->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        pg->setAutoFillBackground(true);
        // ClickFocus lets select_tab() and a click on the page take the focus from an entry.
        pg->setFocusPolicy(Qt::ClickFocus);
        {
            QPalette pal = pg->palette();
            pal.setColor(QPalette::Window, QColor(224, 224, 224));
            pg->setPalette(pal);
        }
        // pages_, tab_buttons_ and tab_labels_ are all filled at the same index i.
        pages_[static_cast<std::size_t>(i)] = pg;
    }
}

void MainWindow::build_menus()
{
    // Every menu and command has a mnemonic; the commands of every day have a shortcut.
    // Save As keeps Ctrl+A only where no text box wants it for "select all" (see
    // eventFilter); Ctrl+Shift+S reaches it from anywhere.
    QMenuBar* bar = menuBar();
    mnuFile = bar->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuOpen = mnuFile->addAction(QStringLiteral("&Open"), QKeySequence(Qt::CTRL | Qt::Key_O), this, &MainWindow::file_open);
    mnuSave = mnuFile->addAction(QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S), this, &MainWindow::file_save);
    // Save As gets its two shortcuts on the next line; setShortcuts replaces any shortcut given at
    // creation.
    mnuSaveAs = mnuFile->addAction(QStringLiteral("Save &As..."), this, &MainWindow::file_save_as);
    mnuSaveAs->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_A), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)});
    mnuFile->addSeparator();
    mnuExport = mnuFile->addAction(QStringLiteral("&Export..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E), this,
                                   &MainWindow::file_export);
    mnuImport = mnuFile->addAction(QStringLiteral("&Import..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I), this,
                                   &MainWindow::file_import);
    mnuFile->addSeparator();
    mnuSetupDisks = mnuFile->addAction(QStringLiteral("Create Setup &Disks"), this, &MainWindow::setup_disks);
    // This is the default Create Setup Disks action; main() may replace hooks_.setup_disks after
    // construction.
    hooks_.setup_disks = [this] {
        CreateSetup window(places(), this);
        window.exec();
    };
    // Exit goes through close(), so closeEvent() asks about unsaved edits before exit_command()
    // runs.
    mnuExit = mnuFile->addAction(QStringLiteral("E&xit"), QKeySequence(Qt::CTRL | Qt::Key_E), this, &QWidget::close);

    mnuPager = bar->addMenu(QStringLiteral("&Pager"));
    mnuPager->setObjectName(QStringLiteral("mnuPager"));
    // Each Pager command passes its action number, 0 read, 1 write or 2 verify, to
    // pager_command().
    mnuEntire = mnuPager->addAction(QStringLiteral("&Read"), QKeySequence(Qt::Key_F3), this, [this] { pager_command(0); });
    mnuEB = mnuPager->addAction(QStringLiteral("&Write"), QKeySequence(Qt::Key_F4), this, [this] { pager_command(1); });
    mnuEB1 = mnuPager->addAction(QStringLiteral("&Verfy"), QKeySequence(Qt::Key_F9), this, [this] { pager_command(2); });

    mnuHelp = bar->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuAbout = mnuHelp->addAction(QStringLiteral("&About"), QKeySequence(Qt::Key_F1), this, &MainWindow::about);
    mnuFirmware = mnuHelp->addAction(QStringLiteral("Check &Firmware"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F),
                                     this, [this] {
                                         if (hooks_.check_firmware)
                                             hooks_.check_firmware();
                                     });
    mnuExport->setObjectName(QStringLiteral("mnuExport"));
    mnuImport->setObjectName(QStringLiteral("mnuImport"));
    // The object names of the actions are set after this call; this call receives only the menu
    // bar.
    open_menu_bar_keys(*bar);

    mnuOpen->setObjectName(QStringLiteral("mnuOpen"));
    mnuSave->setObjectName(QStringLiteral("mnuSave"));
    mnuSaveAs->setObjectName(QStringLiteral("mnuSaveAs"));
    mnuSetupDisks->setObjectName(QStringLiteral("mnuSetupDisks"));
    mnuExit->setObjectName(QStringLiteral("mnuExit"));
    mnuEntire->setObjectName(QStringLiteral("mnuEntire"));
    mnuEB->setObjectName(QStringLiteral("mnuEB"));
    mnuEB1->setObjectName(QStringLiteral("mnuEB1"));
    mnuAbout->setObjectName(QStringLiteral("mnuAbout"));
    mnuFirmware->setObjectName(QStringLiteral("mnuFirmware"));

    // Commands that other parts of the program provide stay greyed until they exist.
    connect(mnuFile, &QMenu::aboutToShow, this, [this] { mnuSetupDisks->setEnabled(bool(hooks_.setup_disks)); });
    // The enabled state is decided each time a menu opens, so a hook that is filled in after
    // start-up enables its item.
    connect(mnuHelp, &QMenu::aboutToShow, this, [this] { mnuFirmware->setEnabled(bool(hooks_.check_firmware)); });
}

// The caption comes from the interface kind alone; set_caption_path() adds the file part.
QString MainWindow::base_caption() const
{
    return QString::fromStdString(window_caption(interface_name(kind_)));
}

// The contrast slider is the window's own control; its fill takes its place among the others.
class MainWindow::ContrastFill final : public ui::Page {
public:
    // A Page whose build does nothing and whose fill reads the contrast from the table;
    // fill_step() reports where among the content's fills it runs.
    explicit ContrastFill(MainWindow& w) : w_(w) {}
    void build() override {}
    void fill() override { w_.read_contrast(); }
    int fill_step() const override { return fill_step::contrast; }

private:
    MainWindow& w_;
};

// Keeps the binding for binding(), then attaches it as the window's content.
void MainWindow::attach(Binding& b)
{
    binding_ = &b;
    attach_content(b);
}

void MainWindow::attach_content(WindowContent& content)
{
    content_ = &content;
    // The fill is owned by the window and handed to the content by reference, so it must outlive
    // the content's use of it.
    contrast_fill_ = std::make_unique<ContrastFill>(*this);
    content.add_page(*contrast_fill_);
}

void MainWindow::init_ctl()
{
    // Without attached content the window has nothing to fill.
    if (content_)
        content_->init_ctl();
}

void MainWindow::read_CapLen()
{
    if (content_)
        content_->read_CapLen();
}

QWidget* MainWindow::page(int tab) const
{
    // An index outside 0 to 4 gives nullptr; page(), tab_button() and tab_label() all behave this
    // way.
    return tab >= 0 && tab < 5 ? pages_[static_cast<std::size_t>(tab)] : nullptr;
}

QPushButton* MainWindow::tab_button(int tab) const
{
    return tab >= 0 && tab < 5 ? tab_buttons_[static_cast<std::size_t>(tab)] : nullptr;
}

QLabel* MainWindow::tab_label(int tab) const
{
    return tab >= 0 && tab < 5 ? tab_labels_[static_cast<std::size_t>(tab)] : nullptr;
}

void MainWindow::place_slider(QWidget* frame, QPoint at)
{
    // A null frame leaves the slider where it is.
    if (!frame)
        return;
    // These places are in pixels, not twips: caption 0 to 120, slider 124 to 274, digit 278 to 296
    // and sample 300 to 364, each 22 pixels high with 4-pixel gaps.
    const int row = 22;
    // Reparenting hides a widget, so all four are shown again below.
    slider_caption_->setParent(frame);
    slider_caption_->setGeometry(at.x(), at.y(), 120, row);
    slider_->setParent(frame);
    slider_->setGeometry(at.x() + 124, at.y(), 150, row);
    slider_digit_->setParent(frame);
    slider_digit_->setGeometry(at.x() + 278, at.y(), 18, row);
    slider_sample_->setParent(frame);
    slider_sample_->setGeometry(at.x() + 300, at.y(), 64, row);
    for (QWidget* w : {static_cast<QWidget*>(slider_caption_), static_cast<QWidget*>(slider_), static_cast<QWidget*>(slider_digit_),
                       static_cast<QWidget*>(slider_sample_)})
        w->show();
    // In Write mode the slider stays hidden, as apply_mode() would leave it.
    if (write_mode())
        slider_->hide();
}

void MainWindow::slider_changed()
{
    // contrast_change() turns the slider position into the digit to show and the grey of the
    // "Screen" sample's text; it receives the table and the loaded and changed contrast state.
    const ContrastView view =
        contrast_change(state_.table, slider_->Value(), state_.program.loaded_contrast, state_.program.contrast_changed);
    slider_digit_->setText(QString::number(view.value));
    QPalette pal = slider_sample_->palette();
    // The grey is applied as the text colour, on the fixed green background the constructor set.
    pal.setColor(QPalette::WindowText, QColor(view.grey, view.grey, view.grey));
    slider_sample_->setPalette(pal);
}

void MainWindow::read_contrast()
{
    // fill_contrast() works out the level to show from the table and the stored contrast state.
    const ContrastView view = fill_contrast(state_.table, state_.program.loaded_contrast, state_.program.contrast_changed);
    // Setting the value runs the slider's change routine, as moving it would.
    slider_->setValue(view.value);
}

void MainWindow::show_board_state(bool connected)
{
    show_board_status(connected, {});
    // Both the menu and its entry in the bar are disabled, so neither the title nor the F3, F4 and
    // F9 shortcuts reach a command.
    mnuPager->setEnabled(connected);
    mnuPager->menuAction()->setEnabled(connected);
}

void MainWindow::show_board_status(bool connected, const QString& detail)
{
    // A non-empty detail is appended after two spaces and also becomes the tooltip.
    QString text = QString::fromUtf8(connected ? "  The Programmed Board Connect !" : "  The Programmed Board Disconnect !");
    if (!detail.isEmpty())
        text += QStringLiteral("  ") + detail;
    lblMsg->setText(text);
    lblMsg->setToolTip(detail);
    QPalette pal = lblMsg->palette();
    // Black text for connected, red for disconnected.
    pal.setColor(QPalette::WindowText, connected ? QColor(0, 0, 0) : QColor(255, 0, 0));
    lblMsg->setPalette(pal);
}

void MainWindow::select_tab(int tab)
{
    // An index outside 0 to 4 changes nothing.
    if (tab < 0 || tab >= 5)
        return;
    // Only the selected tab's button is hidden, which uncovers its label beneath.
    for (int i = 0; i < 5; ++i)
        tab_buttons_[static_cast<std::size_t>(i)]->setVisible(i != tab);
    current_tab_ = tab;
    // The background is raised within inner_, and then the chosen page is raised above its sibling
    // pages.
    picTabBack_->raise();
    pages_[static_cast<std::size_t>(tab)]->raise();
    // Taking the focus makes an entry being edited run its check.
    pages_[static_cast<std::size_t>(tab)]->setFocus();
}

// The Write button's checked state is the mode; modify_mode in state_ is kept in step by
// apply_mode().
bool MainWindow::write_mode() const
{
    return WriteOpt->isChecked();
}

// Checking a button runs apply_mode() through its toggled handler; if the button is already
// checked, no signal is emitted and nothing runs.
void MainWindow::set_write_mode(bool write)
{
    (write ? WriteOpt : ModifyOpt)->setChecked(true);
}

void MainWindow::apply_mode(bool write)
{
    // Runs only for the button that became checked, so each change of mode applies once.
    state_.program.modify_mode = !write;
    // The lock covers the whole inner area, and is_edit_control_name() in layout.h names the
    // controls that are locked.
    set_edit_locked(inner_, write);
    slider_->setVisible(!write);
    // Returning to Modify asks the content to restore its frame; going to Write does not.
    if (!write && content_)
        content_->set_frame();
}

void MainWindow::give_focus_to_background()
{
    picTabBack_->setFocus();
}

// Action 0 is read, 1 write and 2 verify, the same numbers the Pager menu and the space key pass.
void MainWindow::pager_command(int action)
{
    // The tick is paused for the whole command, and Timer1 is started again at the end in every
    // case.
    Timer1->stop();
    give_focus_to_background();
    state_.program.pager_action = action;
    // Processing events here lets the focus change run an edited entry's check before the command
    // goes ahead.
    QCoreApplication::processEvents();
    // A rejected entry cancels the command, and the flag is reset so that the next command is not
    // refused.
    if (state_.entry_rejected) {
        state_.entry_rejected = false;
    } else if (run_pager_command) {
        run_pager_command(action);
    }
    Timer1->start();
}

void MainWindow::setup_disks()
{
    // Only a user of full rights makes password files; the item is hidden for the others.
    if (state_.program.access.user_level != 0)
        return;
    // The same entry check as in pager_command(): a rejected entry stops the command.
    give_focus_to_background();
    QCoreApplication::processEvents();
    if (state_.entry_rejected) {
        state_.entry_rejected = false;
        return;
    }
    if (hooks_.setup_disks)
        hooks_.setup_disks();
}

// Modal; the box is named after the interface kind.
void MainWindow::about()
{
    AboutBox box(kind_, this);
    box.exec();
}

void MainWindow::exit_command()
{
    // exiting_ makes the exit run once, even when closeEvent() follows a direct call.
    if (exiting_)
        return;
    exiting_ = true;
    // The timer is stopped before the exit hook runs.
    Timer1->stop();
    if (hooks_.exit_command)
        hooks_.exit_command();
}

void MainWindow::mark_kept()
{
    // This copy is the baseline that has_unsaved_edits() compares the table against.
    kept_ = state_.table;
}

bool MainWindow::has_unsaved_edits() const
{
    // Before the first mark_kept() there is nothing to compare, so closing never asks.
    return kept_ && *kept_ != state_.table;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Once exiting_ is set, a close skips the question.
    if (!exiting_ && !may_close()) {
        event->ignore();
        return;
    }
    exit_command();
    event->accept();
}

bool MainWindow::may_close()
{
    // With no changes, the window closes without asking.
    if (!has_unsaved_edits())
        return true;
    give_focus_to_background();  // an entry being edited is checked and stored first
    QCoreApplication::processEvents();
    // The three answers are Discard, which closes, Cancel, which stays open, and Save, which saves
    // and then checks again.
    switch (ask_save_changes(this, QString::fromUtf8(unsaved_edits_question))) {
    case SaveAnswer::Discard:
        return true;
    case SaveAnswer::Cancel:
        return false;
    case SaveAnswer::Save:
        break;
    }
    // file_save() may fail or be cancelled; the second check then keeps the window open.
    file_save();
    // A save that failed said why; the edits are not thrown away after it.
    return !has_unsaved_edits();
}

// Only controls that are enabled and would be visible inside inner_ are stops, so the selected
// tab's hidden button and the hidden mode buttons are skipped.
QList<QWidget*> MainWindow::tab_walk() const
{
    QList<QWidget*> walk;
    for (QPushButton* b : tab_buttons_) {
        if (b->isVisibleTo(inner_) && b->isEnabled())
            walk.push_back(b);
    }
    for (QRadioButton* b : {ModifyOpt, WriteOpt}) {
        if (b->isVisibleTo(inner_) && b->isEnabled())
            walk.push_back(b);
    }
    // The current page supplies its own stops, which come after the strip and the mode buttons.
    walk.append(page_tab_walk(page(current_tab_)));
    return walk;
}

bool MainWindow::focusNextPrevChild(bool next)
{
    // next_in_walk() finds the stop after or before the focused widget; when it finds none, Qt's
    // own focus chain decides.
    QWidget* to = next_in_walk(tab_walk(), focusWidget(), next);
    if (!to)
        return QMainWindow::focusNextPrevChild(next);
    to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A resize before capture_layout() has run is ignored, so a resize during start-up does not
    // scale from values that are not yet stored.
    if (watched == inner_ && event->type() == QEvent::Resize) {
        if (captured_)
            scale_layout();
        return false;
    }
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return false;
    auto* target = qobject_cast<QWidget*>(watched);
    // Events for other top-level windows, such as dialogs, pass through untouched.
    if (!target || target->window() != this)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Filtering the override here keeps the focused control from claiming the key, so the menu
    // shortcut fires instead.
    if (type == QEvent::ShortcutOverride) {
        // The menu shortcuts win over a text box's own use of the same keys (Ctrl+A).
        return is_menu_key(key);
    }
    // Shift is not in this mask, so Shift+Space also writes.
    const auto mods = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // In Write mode Space runs the Write command from any control of this window and is consumed,
    // so a focused button or box does not act on it.
    if (key->key() == Qt::Key_Space && mods == Qt::NoModifier && write_mode()) {
        pager_command(1);
        return true;
    }
    return false;
}

void MainWindow::capture_layout()
{
    // The layout is activated first so that inner_ has its final start-up size before that size is
    // stored.
    if (layout())
        layout()->activate();
    load_width_ = inner_->width();
    load_height_ = inner_->height();
    // Every control's current place and font size become its design values, and later scaling is
    // computed against load_width_ and load_height_.
    rt593::capture_layout(inner_);
    captured_ = true;
    // Integer arithmetic: a 732 by 600 start-up gives a minimum of 659 by 600, so the window can
    // get narrower but never lower than its start-up height.
    inner_->setMinimumSize(least_inner_width * load_width_ / design_inner_width,
                           least_inner_height * load_height_ / design_inner_height);
}

void MainWindow::scale_layout()
{
    // Zero sizes mean capture has not run, and dividing by them would be undefined.
    if (load_width_ <= 0 || load_height_ <= 0)
        return;
    // The factors are relative to the start-up size, not the design size; a 1098-pixel width after
    // a 732-pixel start gives sx = 1.5.
    const double sx = static_cast<double>(inner_->width()) / load_width_;
    const double sy = static_cast<double>(inner_->height()) / load_height_;
    rt593::scale_layout(inner_, sx, sy);
    // scaled() lets the content lay out its rows again at the new size.
    emit scaled();
}

void MainWindow::select_band(int entry)
{
    if (content_)
        content_->select_band(entry);
}

void MainWindow::factory_effects()
{
    // The table is replaced with the factory table, and the caption is reset to drop any file
    // part.
    state_.table = build_factory_table();
    setWindowTitle(base_caption());
    // This is where the status line first appears, if the board watch wants it.
    lblMsg->setVisible(board_watch_.status_line);

    // The battery levels' lists come from the factory list and the controls the factory
    // image hides are made hidden: both belong to the settings the window shows.
    select_band(0);
}

void MainWindow::hide_restricted_commands()
{
    // Level 0, full rights, keeps every command.
    if (state_.program.access.user_level == 0)
        return;
    // The synthesizer line and the read/write password follow the access settings when the
    // settings are filled.
    mnuSetupDisks->setVisible(false);
    // Users who are not at level 0 cannot switch modes, so they stay in the Modify mode set at
    // construction.
    ModifyOpt->hide();
    WriteOpt->hide();
}

FilePlaces MainWindow::places() const
{
    // Places stored in state_ win; otherwise they are decided from the application folder.
    if (state_.places)
        return *state_.places;
    return decide_places({to_fs_path(state_.app_folder), true, {}, {}});
}

QString MainWindow::user_folder() const
{
    return QString::fromStdString(places().user_folder.string());
}

void MainWindow::load_default_table()
{
    // The path is stored even when the file does not exist.
    state_.table_path = QString::fromStdString(places().default_table().string());
    // Only the load decides what it can read: a pipe or a folder named "default.tbl" is
    // refused with its reason rather than skipped in silence or waited on.
    if (!QFileInfo::exists(state_.table_path))
        return;
    // quiet_file_op is set only for this one open and cleared afterwards.
    state_.quiet_file_op = true;
    file_open();
    state_.quiet_file_op = false;
}

std::optional<AccessSettings> MainWindow::ask_password()
{
    const FilePlaces where = places();
    const MasterPasswordSetting master = load_master_password(where.system_folder);
    // A problem with the master password is reported, but the dialog still runs with whatever
    // password was loaded.
    if (!master.error.empty())
        show_message(this, QString::fromStdString(master.error), Icon::Exclamation);
    return run_password_dialog(QString::fromStdString(where.system_folder.string()), master.password, this);
}

bool MainWindow::start_up()
{
    // An empty folder is taken as the executable's own folder, which places() relies on.
    if (state_.app_folder.isEmpty())
        state_.app_folder = QCoreApplication::applicationDirPath();
    // 5. The password decides the user level; every other way out ends the program. It
    // comes first: nobody waits for the settings to be built to be told no.
    std::optional<AccessSettings> access = hooks_.password ? hooks_.password() : ask_password();
    // A refused or cancelled password ends start-up before anything is built.
    if (!access)
        return false;
    state_.program.access = *access;

    // The content is built only after access is known, and built() announces it.
    if (content_)
        content_->build();
    emit built();
    // 1. The parallel port's resting state is refreshed from the first second on.
    if (board_watch_.timer_from_start)
        Timer1->start();
    // 2.
    if (content_)
        content_->measure();
    // 3. The alert volume list has its entries from the control catalogue.
    // 4. The title is the window's own.
    // 6. The delay of the parallel-port bus.
    if (hooks_.prepare_board)
        hooks_.prepare_board(state_.program.access);
    // 8. The factory table and what it does to the window.
    factory_effects();
    // 10. The programmer board.
    state_.starting_up = true;
    bool found = false;
    // starting_up is true only while the board is searched for; with no hook the search fails with
    // a message.
    if (hooks_.connect_board) {
        found = hooks_.connect_board();
    } else {
        show_message(this, QStringLiteral("The Programmed Board is not responding!"), Icon::Exclamation);
    }
    state_.starting_up = false;
    // The absence of a board ends the program only when the access settings require one.
    if (!found && state_.program.access.need_board)
        return false;
    // 11, 12.
    capture_layout();
    // 13.
    state_.entry_rejected = false;
    // Capture comes after everything that creates or places controls and before the fills, so the
    // design values are the start-up layout.
    state_.capcode_in_gap = false;
    // 14.
    read_CapLen();
    // read_CapLen() runs before init_ctl(), the reverse of their order in the header's
    // description.
    init_ctl();
    // 15.
    hide_restricted_commands();
    // 16.
    state_.program.contrast_changed = false;
    // 17.
    load_default_table();
    // The baseline is the default table if one loaded, otherwise the factory table.
    mark_kept();
    // Runs last, on the complete widget tree.
    name_controls_for_assistive_tools(inner_);
    return true;
}

}  // namespace rt593
