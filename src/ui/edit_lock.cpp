/*
 * Keeps the rules' last verdict on each control as a dynamic property and the Write-mode lock as a
 * property of the top-level window. An edit control is then enabled only when its rule allows it
 * and the window is unlocked, whichever of the two was set last.
 */
#include "ui/edit_lock.h"

#include "ui/layout.h"

#include <QVariant>
#include <QWidget>

namespace rt593 {

namespace {

constexpr const char* rule_property = "ruleEnabled";
constexpr const char* locked_property = "editLocked";

}  // namespace

bool rule_enabled(const QWidget* w)
{
    const QVariant v = w->property(rule_property);
    // A control that no rule ever marked counts as enabled.
    return !v.isValid() || v.toBool();
}

bool edit_locked(const QWidget* w)
{
    return w->window()->property(locked_property).toBool();
}

void set_rule_enabled(QWidget* w, bool enabled)
{
    if (!w)
        return;
    w->setProperty(rule_property, enabled);
    // Controls whose names are not edit-control names follow their rule alone, even in Write mode.
    w->setEnabled(enabled && !(edit_locked(w) && is_edit_control_name(w->objectName())));
}

void set_edit_locked(QWidget* root, bool locked)
{
    root->window()->setProperty(locked_property, locked);
    for (QWidget* w : window_controls(root)) {
        if (is_edit_control_name(w->objectName()))
            w->setEnabled(!locked && rule_enabled(w));
    }
}

}  // namespace rt593
