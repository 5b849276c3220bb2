/*
 * Keeps one widget pointer per catalogue entry in a vector indexed by that entry's position.
 * Lookup by control is a direct index; lookup by name goes through find_control first.
 */
#include "ui/control_widgets.h"

#include <QCheckBox>
#include <QComboBox>

namespace rt593::ui {

namespace {

// Pointer difference from the catalogue's first element, so `c` must be an element of catalogue()
// itself, not a copy.
std::size_t position(const Control& c) { return static_cast<std::size_t>(&c - catalogue().data()); }

}  // namespace

ControlWidgets::ControlWidgets() : widgets_(catalogue().size(), nullptr) {}

void ControlWidgets::adopt(std::string_view name, QWidget* w)
{
    // An unknown name is ignored.
    if (const Control* c = find_control(name))
        adopt(*c, w);
}

void ControlWidgets::adopt(const Control& c, QWidget* w) { widgets_[position(c)] = w; }

QWidget* ControlWidgets::widget(const Control& c) const { return widgets_[position(c)]; }
QCheckBox* ControlWidgets::check(const Control& c) const { return qobject_cast<QCheckBox*>(widget(c)); }
QComboBox* ControlWidgets::list(const Control& c) const { return qobject_cast<QComboBox*>(widget(c)); }

QWidget* ControlWidgets::widget(std::string_view name) const
{
    const Control* c = find_control(name);
    // An unknown name gives nullptr. The check and list lookups also give nullptr when the widget
    // is of another class.
    return c ? widget(*c) : nullptr;
}

QCheckBox* ControlWidgets::check(std::string_view name) const { return qobject_cast<QCheckBox*>(widget(name)); }
QComboBox* ControlWidgets::list(std::string_view name) const { return qobject_cast<QComboBox*>(widget(name)); }

}  // namespace rt593::ui
