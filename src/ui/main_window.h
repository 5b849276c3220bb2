// The main window: tab strip, the five pages, the Modify/Write modes, the menus, the
// message line, start-up and the scaling of the whole content on resize.
#pragma once

#include "link/programmer_link.h"
#include "ui/app_state.h"

#include <QFont>
#include <QMainWindow>
#include <QRect>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QTimer;

namespace rt593 {

class Binding;   // ui/binding.h
class EBSlider;  // ui/eb_slider.h
class WindowContent;  // ui/window_content.h

// Work done by the programmer link at fixed points of start-up and the menus; main()
// fills them. An empty entry is skipped (or takes the default named beside it).
struct MainWindowHooks {
    // Start-up step 5. Default: the modal password dialog; nullopt ends the program.
    std::function<std::optional<AccessSettings>()> password;
    // Start-up step 6: the board takes the access settings (its bus delay) and calibrates
    // its delay loop.
    std::function<void(const AccessSettings&)> prepare_board;
    // Start-up step 10. Default: no board (the message of a failed search is the
    // hook's own business).
    std::function<bool()> connect_board;
    // Exit command, just before the program ends (board mode "r").
    std::function<void()> exit_command;
    // Each tick of Timer1 (board watch or parallel-port resting state).
    std::function<void()> timer1_tick;
    // Help > Check Firmware.
    std::function<void()> check_firmware;
    // File > Create Setup Disks. Default: the CreateSetup window, modally.
    std::function<void()> setup_disks;
};

// How the main window treats the programmer board between operations.
struct BoardWatch {
    // The status line `lblMsg` shows whether the board is connected.
    bool status_line = true;
    // Timer1 runs from the first second of start-up (the board's resting state).
    bool timer_from_start = false;
};

// Property names the layout capture stores on every control it scales.
inline constexpr const char* design_geometry_property = "designGeometry";  // QRect
inline constexpr const char* design_font_size_property = "designFontSize";  // double
// A control with this property set true keeps its place and size when the window scales.
inline constexpr const char* layout_fixed_property = "layoutFixed";

// "Courier New" where installed, else a metric-compatible monospace ("Liberation Mono"),
// else the system's fixed font; the main window and its controls use it.
QFont window_font();

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Design sizes, in pixels (twips / 15).
    static constexpr int design_inner_width = 732;   // 10980 twips
    static constexpr int design_inner_height = 583;  // 8745 twips
    // The least size of the inner area. Lists keep the height their font gives them, so
    // the design height is the least at which none covers the next; narrower than this
    // width the text would shrink below nine tenths of its design size.
    static constexpr int least_inner_width = (design_inner_width * 9 + 9) / 10;
    static constexpr int least_inner_height = design_inner_height;

    // `kind`: the board this program was started for; it names the window and the About box.
    explicit MainWindow(InterfaceKind kind = InterfaceKind::Usb, QWidget* parent = nullptr);
    ~MainWindow() override;

    AppState& state() { return state_; }
    // Where "pager.dat", "rt593.conf", "default.tbl" and the setup disks are.
    FilePlaces places() const;
    // The folder the file choosers open in: the user's own files.
    QString user_folder() const;
    const AppState& state() const { return state_; }
    MainWindowHooks& hooks() { return hooks_; }
    InterfaceKind interface_kind() const { return kind_; }
    // Set by the board's connection monitor before start-up.
    void set_board_watch(BoardWatch watch) { board_watch_ = watch; }
    const BoardWatch& board_watch() const { return board_watch_; }

    // The settings the window shows: built at start-up, filled by every whole-table event,
    // laid out again after each scaling. The binding is made on `binding_host(form)`
    // (ui/binding.h). Without one the window shows its frame alone.
    void attach(Binding& binding);
    Binding* binding() const { return binding_; }
    // The same for any content (tests watch the calls with one of their own).
    void attach_content(WindowContent& content);
    // Fills every control from the table and shows the pair lengths the table holds (the
    // steps a read from the pager ends with).
    void init_ctl();
    void read_CapLen();

    // The five pages in tab order: picSet, picSet2, picSet5, picSet6, picSet7.
    QWidget* page(int tab) const;
    // Hidden bound controls: a child of the window, right of its visible area.
    QWidget* outside() const { return outside_; }
    // Everything the user sees; it holds the pages and takes the focus from an entry.
    QWidget* picTabBack() const { return picTabBack_; }
    // The window's inner area (the menus excluded): parent of picTabBack and outside().
    QWidget* inner() const { return inner_; }
    QPushButton* tab_button(int tab) const;
    QLabel* tab_label(int tab) const;
    int current_tab() const { return current_tab_; }
    // The contrast slider `Slider1`; its place on the "Alerts && Status" page is set once
    // the binding has built that page's frames (see place_slider()).
    EBSlider* slider() const { return slider_; }
    // Moves Slider1 (with its digit label and "Screen" sample) into `frame` at `at`.
    void place_slider(QWidget* frame, QPoint at);

    QLabel* lblMsg = nullptr;
    QRadioButton* ModifyOpt = nullptr;
    QRadioButton* WriteOpt = nullptr;
    QTimer* Timer1 = nullptr;

    QMenu* mnuFile = nullptr;
    QAction* mnuOpen = nullptr;
    QAction* mnuSave = nullptr;
    QAction* mnuSaveAs = nullptr;
    QAction* mnuExport = nullptr;
    QAction* mnuImport = nullptr;
    QAction* mnuSetupDisks = nullptr;
    QAction* mnuExit = nullptr;
    QMenu* mnuPager = nullptr;
    QAction* mnuEntire = nullptr;  // "Read"  F3
    QAction* mnuEB = nullptr;      // "Write" F4
    QAction* mnuEB1 = nullptr;     // "Verfy" F9
    QMenu* mnuHelp = nullptr;
    QAction* mnuAbout = nullptr;
    QAction* mnuFirmware = nullptr;

    // Shows the programming window for `action` (0 read, 1 write, 2 verify); filled by
    // the programming window's part. Empty: the Pager commands end after their checks.
    std::function<void(int action)> run_pager_command;

    // The Load sequence. False: the program has to end (password refused or cancelled,
    // or no board while one is needed).
    bool start_up();

signals:
    // Start-up built the window's settings (after the password was given).
    void built();
    // The content was scaled to the window's size; the content lays out its rows and boxes
    // again.
    void scaled();

public:
    // Window caption without the file part: "Norvale USB RT593 V1.09".
    QString base_caption() const;
    // Contrast slider fill (a step of init_ctl): the level of byte 873 shown and stored.
    void read_contrast();
    // The status line and the Pager menu for a connected or disconnected board.
    void show_board_state(bool connected);
    // The status line alone, with where the board was found or why it was not (a board
    // that is searched for at each operation keeps its Pager menu).
    void show_board_status(bool connected, const QString& detail);
    // Appends or replaces " - [" path "]" in the caption.
    void set_caption_path(const QString& path);
    // After the table was replaced whole (Open, Import): the band list follows the table
    // without loading a register block, then every control is filled again.
    void refill_after_load();

    // The table as it was last loaded, saved, read from or written to a pager; closing the
    // window with a table that differs from it asks first.
    void mark_kept();
    bool has_unsaved_edits() const;
    static constexpr const char* unsaved_edits_question =
        "The settings were changed and are neither saved in a file nor written to a pager.\n"
        "Save them before closing?";

    void select_tab(int tab);
    bool write_mode() const;
    void set_write_mode(bool write);

    // Menu commands, callable directly.
    void pager_command(int action);
    void file_open();
    void file_save();
    void file_save_as();
    // The whole configuration as a YAML document, and a document applied to the table.
    void file_export();
    void file_import();
    void about();
    void setup_disks();
    void exit_command();

    // Layout capture (start-up step 11 and 12) and the resize scaling.
    void capture_layout();
    void scale_layout();
    int load_width() const { return load_width_; }
    int load_height() const { return load_height_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

public:
    // The stops of the Tab key now: the tab buttons shown, the mode buttons, the front page.
    QList<QWidget*> tab_walk() const;

protected:

private:
    // Asks about unsaved edits; false: the window stays open.
    bool may_close();
    void build_menus();
    void build_tabs();
    void factory_effects();
    void hide_restricted_commands();
    void load_default_table();
    void give_focus_to_background();
    void slider_changed();
    std::optional<AccessSettings> ask_password();
    void apply_mode(bool write);
    void select_band(int entry);

    AppState state_;
    InterfaceKind kind_;
    BoardWatch board_watch_;
    MainWindowHooks hooks_;
    Binding* binding_ = nullptr;
    WindowContent* content_ = nullptr;
    class ContrastFill;
    std::unique_ptr<ContrastFill> contrast_fill_;
    QWidget* inner_ = nullptr;
    QWidget* picTabBack_ = nullptr;
    QWidget* outside_ = nullptr;
    std::array<QWidget*, 5> pages_{};
    std::array<QPushButton*, 5> tab_buttons_{};
    std::array<QLabel*, 5> tab_labels_{};
    EBSlider* slider_ = nullptr;
    QLabel* slider_caption_ = nullptr;
    QLabel* slider_digit_ = nullptr;
    QLabel* slider_sample_ = nullptr;
    int current_tab_ = 0;
    int load_width_ = 0;
    int load_height_ = 0;
    bool captured_ = false;
    bool exiting_ = false;
    std::optional<PagerTable> kept_;
};

}  // namespace rt593
