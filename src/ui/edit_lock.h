// Two reasons keep a settings control from taking input: a rule of the settings (Source
// Prompts while Prompt Control is Disable, a capcode row above the active count) and Write
// mode, which locks every edit control. They are kept apart so that neither undoes the
// other: a refill in Write mode (a pager read, Open, Import) re-evaluates the rules without
// unlocking anything, and leaving Write mode gives back only what the rules allow.
#pragma once

class QWidget;

namespace rt593 {

// What the rules say about `w`; the control shows it unless the window is locked.
void set_rule_enabled(QWidget* w, bool enabled);
// The rules' last word on `w` (true when no rule ever spoke).
bool rule_enabled(const QWidget* w);

// Locks (Write mode) or unlocks every edit control below `root` (is_edit_control_name);
// `root`'s window remembers it for set_rule_enabled.
void set_edit_locked(QWidget* root, bool locked);
bool edit_locked(const QWidget* w);

}  // namespace rt593
