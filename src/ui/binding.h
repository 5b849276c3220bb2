// The bound controls of the main window: every check box and combo box that shows a
// PagerTable field through its Tag, the capcode rows and the frequency frame. Builds the
// controls into the window's pages, fills them from the table (`init_ctl`) and writes a
// changed control back (the `chkCtl` / `cboCtl` handlers with their dependency rules).
#pragma once

#include "ui/app_state.h"

#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <string_view>

class QWidget;

namespace rt593 {

enum class Icon;

// Where the binding puts its controls: the five pages in tab order (picSet, picSet2,
// picSet5, picSet6, picSet7) and the hidden group right of the window's visible area.
struct BindingHost {
    std::array<QWidget*, 5> pages{};
    QWidget* outside = nullptr;
};

// What the window answers to a message or a question; replaced by tests.
struct BindingPrompt {
    std::function<void(const QString& text, Icon icon)> message;
    std::function<bool(const QString& text, Icon icon)> ask_yes_no;
};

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

    // The control of that objectName ("chkCtl(37)", "txtAddr(0)", "cboDft"), or nullptr.
    QWidget* control(const QString& name) const;
    // Every control the binding created, in creation order.
    QList<QWidget*> controls() const;
    // The frames the binding created, by caption ("Status", "Capcode Address", ...).
    QWidget* frame(const QString& caption) const;

    void set_prompt(BindingPrompt prompt);
    FeatureFills& feature_fills();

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
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace rt593
