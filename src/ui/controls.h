// Small factories for the main window's controls: the window font, the objectName with
// its index ("chkCtl(37)"), the Tag property the binding and the layout read, and text
// entries that check themselves when they lose the focus.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <span>
#include <string_view>

class QCheckBox;
class QComboBox;
class QFont;
class QGroupBox;
class QLabel;
class QLineEdit;
class QObject;
class QValidator;
class QWidget;

namespace rt593::ui {

inline constexpr double control_point_size = 9.0;

// "Courier New" where it exists, else a metric-compatible monospace.
QFont window_font(double point_size = control_point_size);

QString qs(std::string_view text);
// A password box's validator: every character typed or pasted is shown in upper case.
QValidator* upper_case_validator(QObject* parent);
// "chkCtl(37)"; a single control (index < 0) keeps its plain name.
QString indexed_name(std::string_view array, int index);
// A caption written for a button ("&&" for "&") as a plain label shows it.
QString label_text(std::string_view caption);
QStringList entry_list(std::span<const std::string_view> entries);

QCheckBox* make_check(QWidget* parent, const QString& name, const QString& caption, QRect geometry,
                      const QString& tooltip = {});
QComboBox* make_combo(QWidget* parent, const QString& name, const QStringList& entries, QRect geometry,
                      std::span<const int> item_data = {});
QLabel* make_label(QWidget* parent, const QString& name, const QString& text, QRect geometry,
                   const QString& tooltip = {});
QLineEdit* make_entry(QWidget* parent, const QString& name, int max_length, QRect geometry,
                      const QString& tooltip = {});
QGroupBox* make_frame(QWidget* parent, const QString& name, const QString& caption, QRect geometry);

void set_tag(QWidget* w, const QString& tag);
QString tag_of(const QWidget* w);

// Entry behaviour shared by the capcode and frequency boxes: focus in selects the whole
// text; Enter moves the focus to `background` and is swallowed; every key press runs
// `on_key`; losing the focus to another control runs `on_leave`; a key release runs
// `on_key_release`. Losing the focus to another window (a message box) does not count.
struct EntryHooks {
    QWidget* background = nullptr;
    std::function<void()> on_key;
    std::function<void()> on_key_release;
    std::function<void()> on_leave;
};
void attach_entry_hooks(QLineEdit* box, EntryHooks hooks);

// Gives the focus back to a box after the current event has been handled.
void refocus_later(QWidget* w);

// A password box shows "*" for each character while it is masked, whatever the style
// would draw (a dot on most).
void use_star_mask(QLineEdit* box);

}  // namespace rt593::ui
