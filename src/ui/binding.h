// The bound controls of the main window: every check box and combo box that shows a
// PagerTable field through its Tag, the capcode rows and the frequency frame. Builds the
// controls into the window's pages, fills them from the table (`init_ctl`) and writes a
// changed control back (the `chkCtl` / `cboCtl` handlers with their dependency rules).
#pragma once

#include "settings/bound_changes.h"
#include "settings/capcodes.h"
#include "settings/prompts_pairs.h"
#include "ui/app_state.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class QWidget;

namespace rt593 {

// Where the binding puts its controls: the five pages in tab order (picSet, picSet2,
// picSet5, picSet6, picSet7) and the hidden group right of the window's visible area.
struct BindingHost {
    std::array<QWidget*, 5> pages{};
    QWidget* outside = nullptr;
    // Takes the focus from an entry (Enter, a refused menu command); a page when unset.
    QWidget* background = nullptr;
    // Puts the contrast slider into the "Alerts" frame, when the window has one.
    std::function<void(QWidget* frame, QPoint at)> place_slider;
    // Lets the prompts page size its boxes after the window scaled (the window's hook).
    std::function<void(std::function<void()>)> set_prompt_resize;
};

namespace ui {
class PageLayout;
}

// What the binding hands the pages it builds beside its own controls (alerts, prompts,
// music): the table and flags, where to put controls and how to find the others.
struct PageContext {
    AppState& st;
    std::array<QWidget*, 5> pages{};
    QWidget* outside = nullptr;
    // Takes the focus from an entry (Enter, a preview that stores the box being edited).
    QWidget* background = nullptr;
    ui::PageLayout* layout = nullptr;
    // Any control of the window by objectName, or nullptr.
    std::function<QWidget*(const QString&)> lookup;
    // The capcode pairs the window shows as "Long".
    std::function<LongPairs()> pairs;
};

class MainWindow;
// The pages, the hidden group, the background and the slider placement of the window.
BindingHost binding_host(MainWindow& form);

// Fill steps that belong to pages wired by other parts of the window (prompts, music,
// alerts). Each runs at its place in `init_ctl` when set; an unset one is skipped.
struct FeatureFills {
    std::function<void()> read_prompt;
    std::function<void()> read_SourcePrompt;
    std::function<void()> read_BatLev;
    std::function<void()> read_pass;
    std::function<void()> read_pass1;
    std::function<void()> read_music;
    std::function<void()> read_UserMsc;
    std::function<void()> read_Lamp;
    std::function<void()> read_SetAlarm;
    std::function<void()> read_Prio_Word;
    std::function<void()> read_RDC;
    // Steps 7, 9, 10, 11, 14 and 18 of the fill (selectors of the alerts and prompts pages).
    std::function<void()> read_SLC;
    std::function<void()> read_Lng;
    std::function<void()> read_contrast;
    std::function<void()> read_PersonAlert;
    std::function<void()> read_menu;
    std::function<void()> read_ORA;
};

// Effects of the change handlers that belong to pages wired by other parts of the window.
// Each runs where the handler needs it; an unset one is skipped.
struct FeatureEffects {
    // "User's Capcode Music Type" unticked: `cboTone` selects `default_tone_index` again
    // and stores it.
    std::function<void()> reselect_default_tone;
    // The pager menu list was built again for entry 6 (`menu_icon`): the menu boxes show it.
    std::function<void(const MenuRedraw&)> menu_redrawn_6;
    // After an accepted capcode entry stored its "Auto Cap." prompt: the source prompt
    // page shows it.
    std::function<void(int slot)> capcode_prompt;
    // The logo font selector `cbologo` changed (prompts page).
    std::function<void(int index)> logo_font_changed;
    // The reminder selector `cboRDC` changed (alerts page).
    std::function<void(int index)> reminder_changed;
};

class Binding : public QObject {
    Q_OBJECT
public:
    Binding(const BindingHost& host, AppState& state, QObject* parent = nullptr);
    ~Binding() override;

    Binding(const Binding&) = delete;
    Binding& operator=(const Binding&) = delete;

    // Creates every control into its page and frame (or the hidden group). Once.
    void build();

    // Pair selectors and second-row visibility from the long flags (loading, not a user
    // change: no switching steps run).
    void read_CapLen();
    // Fills every bound and specially handled control from the table.
    void init_ctl();
    // Frame mask, slots above the active count forced off, the "Frame:" label.
    void set_frame();
    // `ChkCapLen`: lays out, numbers and scrolls the visible capcode rows.
    void relayout_capcodes();
    // Measures the row pitch and frame height again (after the window scaled them).
    void measure_capcodes();
    // After a table was loaded: selects the band it belongs to without loading a block.
    void recognise_band();
    // The capcode box texts and pair selectors as the capcode rules see them (read by the
    // automatic increase after a write).
    CapcodeState& capcode_state();

    // The control of that objectName ("chkCtl(37)", "txtAddr(0)", "cboDft"), or nullptr.
    QWidget* control(const QString& name) const;
    // Every control the binding created, in creation order.
    QList<QWidget*> controls() const;
    // The frames the binding created, by caption ("Status", "Capcode Address", ...).
    QWidget* frame(const QString& caption) const;

    FeatureFills& feature_fills();
    FeatureEffects& feature_effects();

    // The change handlers, as the toolkit calls them (public so other pages and tests can
    // raise them the way the window does).
    void chkCtl_changed(int index);
    void cboCtl_changed(int index);

    // How many times each handler ran for a control (objectName); for tests and diagnostics.
    int handler_runs(const QString& name) const;

signals:
    // After `init_ctl` finished refilling the window.
    void refilled();

private:
    class WindowControls;
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace rt593
