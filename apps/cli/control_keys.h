// The `set` keys of the catalogue's controls. Every control answers to its name
// ("chkCtl(37)", "cboORA") and every bound control with a caption to a slug of it
// ("push-key-lamp-on-enable"); a slug that several controls share gets their 1-based
// position among them in field-map order ("en-1" .. "en-16"). The settings files add
// families of their own names ("enable.N", "reminder", "menu.NAME").
//
// A value is read the same way for every control: a box takes on/off (1/0, yes/no,
// true/false, checked/unchecked, ticked/unticked); a list the text of an entry (letter
// case, spaces, "-", "_" and "." do not count between letters) or a number in digits
// without a sign, the entry's position (or the value its entry stores, where the control
// says so), by `list_position`, which import reads values with as well. The change then
// goes through the control catalogue, as a click in the window would.
#pragma once

#include "cli_registry.h"
#include "settings/catalogue.h"
#include "settings/catalogue_keys.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rt593::cli {

struct ControlKey {
    const Control* control;
    std::string name;  // "chkCtl(37)"
    std::string slug;  // "" when the control has no slug
};

// One per bound control, in field-map order (the controls `show` lists).
const std::vector<ControlKey>& bound_keys();

// What a key of a family names.
struct KeyHit {
    bool mine = false;                 // the key belongs to the family
    const Control* control = nullptr;  // the control, or nullptr with `refusal` set
    std::string refusal;               // e.g. "enable.17: the number after the key is 1 to 16"
};

// A family of keys that name catalogue controls.
struct ControlKeyFamily {
    std::string_view pattern;  // as `set --help` documents it
    std::string_view help;
    std::function<KeyHit(std::string_view key)> find;
};

std::vector<ControlKeyFamily>& control_key_families();
struct RegisterControlKeys {
    explicit RegisterControlKeys(ControlKeyFamily f) { control_key_families().push_back(std::move(f)); }
};

// The control `key` names (a family's key, a control name or a slug).
KeyHit find_control_key(std::string_view key);

// `key` = `value` through the catalogue, on the controls every edit of the command shares;
// NotMine for keys that name no control.
EditResult set_control_key(TableControls& controls, std::string_view key, std::string_view value, UserPrompt& prompt);

// Why the window offers no way to change the box or list `name` (a catalogue control or
// companion, e.g. the hidden second row of a Long pair); nothing when it does.
std::optional<std::string> held_back(TableControls& controls, std::string_view name);

// " (not shown)" when the window hides the control `name` for this table, else "".
std::string not_shown_mark(std::string_view name, const PagerTable& t);

// "name(first+n-1)" for n of "prefix.N" / "alias-N" keys, the common shape of the
// capcode-row families: the number N (1..count) a key carries, -1 for a number out of
// range or with a sign, nothing for a key of another shape.
std::optional<int> numbered_key(std::string_view key, std::string_view prefix, std::string_view alias, int count);

}  // namespace rt593::cli
