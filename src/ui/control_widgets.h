// The widgets of the catalogue's controls, held by their place in the catalogue: typed
// pointers, found without searching the window by name. Pages that make a control's widget
// themselves (a music type list, a mail alert list) hand it in here; the binding makes the
// rest.
#pragma once

#include "settings/catalogue.h"

#include <string_view>
#include <vector>

class QCheckBox;
class QComboBox;
class QWidget;

namespace rt593::ui {

class ControlWidgets {
public:
    ControlWidgets();

    // `w` shows control `name` (a catalogue control or companion).
    void adopt(std::string_view name, QWidget* w);
    void adopt(const Control& c, QWidget* w);

    QWidget* widget(const Control& c) const;
    QCheckBox* check(const Control& c) const;
    QComboBox* list(const Control& c) const;
    // The same by name, for the few rules that name another control.
    QWidget* widget(std::string_view name) const;
    QCheckBox* check(std::string_view name) const;
    QComboBox* list(std::string_view name) const;

private:
    std::vector<QWidget*> widgets_;
};

}  // namespace rt593::ui
