// The window's settings: the pages, and every control of the control catalogue (the bound
// check boxes and lists of the field map and the selectors with code of their own). The
// binding builds them into the window's pages, fills them from the table (`init_ctl`),
// runs a control's change through the catalogue and shows what follows: messages, the
// controls a rule set or changed, and the availability of the controls that depend on it.
#pragma once

#include "settings/capcodes.h"
#include "ui/app_state.h"
#include "ui/window_content.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class QTimer;
class QWidget;

namespace rt593 {

struct Control;

// Where the binding puts its controls: the five pages in tab order (picSet, picSet2,
// picSet5, picSet6, picSet7) and the hidden group right of the window's visible area.
struct BindingHost {
    std::array<QWidget*, 5> pages{};
    QWidget* outside = nullptr;
    // Takes the focus from an entry (Enter, a refused menu command); a page when unset.
    QWidget* background = nullptr;
    // Puts the contrast slider into the "Alerts" frame, when the window has one.
    std::function<void(QWidget* frame, QPoint at)> place_slider;
    // The window's board timer, which the melody preview stops while it plays.
    QTimer* timer1 = nullptr;
};

class MainWindow;
// The pages, the hidden group, the background, the slider placement and the timer of the window.
BindingHost binding_host(MainWindow& form);

class Binding : public QObject, public WindowContent {
    Q_OBJECT
public:
    Binding(const BindingHost& host, AppState& state, QObject* parent = nullptr);
    ~Binding() override;

    Binding(const Binding&) = delete;
    Binding& operator=(const Binding&) = delete;

    void build() override;
    void measure() override;
    void init_ctl() override;
    void read_CapLen() override;
    void set_frame() override;
    void resized() override;
    void select_band(int entry) override;
    void recognise_band() override;
    void add_page(ui::Page& page) override;

    // The capcode box texts and pair selectors as the capcode rules see them (read by the
    // automatic increase after a write).
    CapcodeState& capcode_state();

    // The control of that objectName ("chkCtl(37)", "txtAddr(0)", "cboDft"), or nullptr; for
    // tests and diagnostics.
    QWidget* control(const QString& name) const;
    // Every control the binding created, in creation order.
    QList<QWidget*> controls() const;
    // The frames the binding created, by caption ("Status", "Capcode Address", ...).
    QWidget* frame(const QString& caption) const;

    // How many times a catalogue control's change handler ran (objectName); for tests.
    int handler_runs(const QString& name) const;

signals:
    // After `init_ctl` finished refilling the window.
    void refilled();
    // After the frame was set (start-up, a fill, Modify mode).
    void frame_set();

private:
    class Setter;
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace rt593
