// The code-handled controls of the "Alerts && Status" page (reminder, personal alert,
// out-of-range alert, sequential lockout, lamp time, battery gauge, pager menu, default
// alert type, manual-write password), the read/write password of the "Freq. && Codes"
// page and the filter match words of the hidden group. The contrast slider belongs to
// the window itself.
#pragma once

#include "settings/alerts_menu.h"
#include "settings/bound_changes.h"
#include "table/user_prompt.h"
#include "ui/binding.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;

namespace rt593::ui {

// Shared by the entry boxes of the pages: runs `on_focus` when `box` receives the focus
// from another control of the window (coming back from a message box does not count) and
// drops the key presses `key_allowed` refuses.
void attach_box_filter(QLineEdit* box, std::function<void()> on_focus,
                       std::function<bool(QKeyEvent*)> key_allowed = {});

class AlertsPage : public QObject {
public:
    explicit AlertsPage(PageContext ctx, QObject* parent = nullptr);

    // Creates the controls into their frames (the bound ones already exist).
    void build();
    // Plugs the fill steps and the handler effects into the binding.
    void attach(FeatureFills& fills, FeatureEffects& effects);

    // Fill steps, in the order `init_ctl` runs them.
    void read_SLC();
    void read_PersonAlert();
    void read_menu();
    void read_ORA();
    void read_BatLev();
    void read_pass();
    void read_pass1();
    void read_Lamp();
    void read_SetAlarm();
    void read_Prio_Word();
    void read_RDC();

    // Effects the binding's handlers ask for.
    void reselect_default_tone();
    // The menu list was built again for entry 6 (its message, if any, was shown already).
    void menu_redrawn_6(const MenuRedraw& redraw);
    void reminder_changed(int index);

    int default_tone_index() const { return default_tone_index_; }

private:
    QComboBox* selector(const QString& name, const QString& label, const QStringList& entries,
                        const QList<int>& values, const QString& tooltip = {});
    QWidget* named(const QString& name) const;
    void message(const QString& text, Icon icon) const;
    MenuBoxes menu_boxes() const;
    void show_menu_boxes(const MenuBoxes& boxes);
    void apply_menu(const Outcome& outcome, const MenuBoxes& boxes, int k, bool box_changed, bool tell = true);

    void person_alert_changed(int index);
    void ora_changed(int index);
    void slc_changed(int index);
    void lamp_changed(int index);
    void batlev_changed(int level, int index);
    void tone_changed(int index);
    void menu_changed(int k);
    void pass_key_released();
    void pass1_left();
    void filter_left(int w);

    PageContext ctx_;
    QComboBox* cboPersonAlert_ = nullptr;
    QComboBox* cboORA_ = nullptr;
    QComboBox* cboSLC_ = nullptr;
    QComboBox* cboLamp_ = nullptr;
    std::array<QComboBox*, 3> cboBatLev_{};
    QComboBox* cboTone_ = nullptr;
    std::array<QCheckBox*, menu_box_count> chkMenu_{};
    QLineEdit* txtPass_ = nullptr;
    QLabel* lblPass1_ = nullptr;
    QLineEdit* txtPass1_ = nullptr;
    std::array<QLineEdit*, 3> txtFilter_{};
    std::array<QLabel*, 3> lblLeng_{};
    int default_tone_index_ = 0;
};

}  // namespace rt593::ui
