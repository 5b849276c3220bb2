// The control catalogue: for every check box and list of the main window that the table
// decides (the bound controls of the field map and the selectors with code of their own),
// in one place, how the control is shown from the table, how a change is applied (stored,
// refused with a message, or a question first) and when it is available (shown, enabled).
//
// The window's binding builds, fills and wires its controls from here; the command line's
// `show` and `set` read and change the same controls through the same rules. A control's
// own rule functions live in catalogue_rules.cpp; this header is what both sides use.
#pragma once

#include "settings/capcodes.h"
#include "settings/music.h"
#include "settings/outcome.h"
#include "settings/prompts_pairs.h"
#include "table/control_lists.h"
#include "table/field_map.h"
#include "table/pager_table.h"
#include "table/user_prompt.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rt593 {

struct Control;

// What the window keeps beside the table that the rules read: the capcode pairs as its
// pair selectors show them (tools without a window: the table's long flags).
struct Scene {
    LongPairs pairs{};
    static Scene of(const PagerTable& t) { return {long_pairs_in(t)}; }
};

// How a rule sets another control. The window sets the control, which runs that
// control's own change as a click would; tools run the change on the table.
class ControlSetter {
public:
    virtual ~ControlSetter() = default;
    // A box takes `checked`; its change runs when what it shows changes.
    virtual void set_check(std::string_view name, bool checked) = 0;
    // A list selects `position`; its change runs even when that entry was selected already.
    // A list whose entries follow the table (the prompt control) is built again first.
    virtual void select(std::string_view name, int position) = 0;
};

// What a change needs beside the table: where messages and questions go, the capcode rows
// as shown, the default alert type chosen last (chosen again when "User's Capcode Music
// Type" is unticked) and how other controls are set.
struct ChangeContext {
    UserPrompt& prompt;
    CapcodeState& capcodes;
    int& default_tone_index;
    ControlSetter& controls;
};

// What the window shows again from the table after a change, beside the control itself,
// the controls named in Change::refill_controls and the availability of the controls that
// depend on them.
enum Refill : unsigned {
    refill_prompts = 1u << 0,       // the prompt boxes' texts
    refill_melodies = 1u << 1,      // the melody boxes, in the form "Multiple Tone" chooses
    refill_logo = 1u << 2,          // the logo box's width and boldness
    refill_music_rows = 1u << 3,    // the music rows' melody boxes, shown for "User"
};

// Groups several rules refill: the pager menu boxes, the mail alert lists.
std::span<const std::string_view> menu_box_names();
std::span<const std::string_view> mail_alert_names();

// The outcome of a change: Stored (a message may come with it), Refused (the message;
// nothing stored) or Unchanged (nothing to store, or a question answered No).
struct Change {
    Outcome outcome;
    unsigned refill = 0;
    // Other controls whose value the rule changed in the table; the window shows them again.
    std::vector<std::string_view> refill_controls;
    // An "En" box: the capcode boxes and the frame after the rule.
    std::optional<FrameView> frame;
    // The list shows this position again (its question was answered No).
    std::optional<int> restore;
};

enum class ControlType { Check, List, Companion };

// Another word a list takes for one of its entries, e.g. "spanish" for "Spainish".
struct ValueAlias {
    std::string_view word;
    std::string_view entry;
};

// Where a fill stands in the window's fill of every control (`init_ctl`): the bound fields
// first, then the selectors in the order their stores and messages come in. The window's
// pages take their places between them (the frequency, prompt and capcode pages, the
// entry boxes, the music rows, the contrast slider).
namespace fill_step {
inline constexpr int fields = 10;
inline constexpr int lockout = 20;
inline constexpr int language = 25;
inline constexpr int contrast = 30;
inline constexpr int personal_alert = 35;
inline constexpr int mail_switch = 40;
inline constexpr int menu = 45;
inline constexpr int out_of_range = 50;
inline constexpr int frequency = 60;
inline constexpr int prompts = 61;
inline constexpr int capcode_frame = 62;
inline constexpr int mail_alerts = 63;
inline constexpr int battery = 64;
inline constexpr int entries = 65;
inline constexpr int music_types = 66;
inline constexpr int music_rows = 67;
inline constexpr int lamp_and_tone = 70;
}  // namespace fill_step

// What makes the window look at a rule again, beside a fill (which looks at every rule):
// a change of one of the controls named in `depends_on`, the frame being set (the active
// capcode count) or the pair selectors switching.
enum class Source { Controls, Frame, Pairs };

// When a control is shown (Visible), usable (Enabled), or changeable by tools at all
// (Offered, which the window does not apply). `holds` decides. Tools refuse a change while
// an Enabled or Offered rule, or a Visible rule with a `why`, does not hold; Enabled and
// Offered rules carry the `why` their refusal reads.
struct Rule {
    enum class What { Visible, Enabled, Offered };
    What what;
    bool (*holds)(const Control&, const PagerTable&, const Scene&);
    std::span<const std::string_view> depends_on = {};
    Source source = Source::Controls;
    std::string (*why)(const Control&, const PagerTable&, const Scene&) = nullptr;
    // Only a change to this value is refused (-1: any value).
    int refused_value = -1;
};

struct Control {
    std::string name;            // "chkCtl(37)", "cboORA", "chkMenu(6)", "Picture7"
    ControlType type = ControlType::Check;
    int index = -1;              // its index in its array ("chkCtl(37)": 37), -1 for a single control
    int slot = -1;               // the capcode slot, music row, menu box or level it belongs to
    const BoundControl* field = nullptr;  // the field map row of a bound control
    std::string_view caption;    // the box caption or the list's label
    std::string_view tooltip;
    // The list's entries as built; `values` tells whether their values are the item data
    // the list carries (else the value is the position).
    std::vector<ListEntry> list;
    bool values = false;
    // How every tool reads a value for the list beyond an entry's text or position: a
    // number names the entry that stores it, and other words for entries.
    bool numbers_are_values = false;
    std::span<const ValueAlias> aliases = {};
    // Shown hidden when the window is built.
    bool hidden_at_start = false;
    // A fill that moves the control runs its change, as a choice by the user would.
    bool fill_runs_change = false;
    int fill_step = fill_step::fields;  // companions are not filled

    // The rules, set per control in catalogue.cpp; unset ones do nothing.
    std::optional<int> (*shown)(const Control&, const PagerTable&) = nullptr;
    // What a fill writes back before showing (the alert volume is clamped to its list).
    void (*settle)(const Control&, PagerTable&) = nullptr;
    Change (*change)(const Control&, PagerTable&, int value, ChangeContext&) = nullptr;
    // Entries that follow the table (the prompt control loses "Forward").
    std::vector<std::string_view> (*entries_for)(const PagerTable&) = nullptr;
    std::vector<Rule> rules;
};

// Every control, bound controls in field-map order first, then the coded selectors and the
// companions (labels, panels and boxes whose availability follows a control).
std::span<const Control> catalogue();
const Control* find_control(std::string_view name);

// The entries the list holds for this table.
std::vector<std::string_view> entries(const Control& c, const PagerTable& t);
// What the control shows: a box 1 (ticked) or 0, a list its entry's position (-1 for
// none); nothing when a fill leaves the control as it is.
std::optional<int> shown(const Control& c, const PagerTable& t);
// "on"/"off", the entry's text, or "" for a list showing nothing.
std::string shown_text(const Control& c, const PagerTable& t);

struct Availability {
    std::optional<bool> visible;  // unset: no rule decides it
    std::optional<bool> enabled;
};
Availability availability(const Control& c, const PagerTable& t, const Scene& scene);
// Whether a change of the control `name` makes the window look at the rule again.
bool depends_on(const Rule& r, std::string_view name);

// A change as the window makes it, without asking whether the control is available.
Change change(const Control& c, PagerTable& t, int value, ChangeContext& ctx);

// A change as a tool makes it: a value the control shows already is no click (a bound
// control's field is written as the control shows it and nothing else runs); any other
// value is refused while the control is held back (see Rule), else runs its change.
Change set_control(const Control& c, PagerTable& t, int value, ChangeContext& ctx, const Scene& scene);
// Why a tool may not change the control to `value` now; empty when it may.
std::optional<std::string> refusal(const Control& c, const PagerTable& t, const Scene& scene, int value);
// The same for a control or companion by its name (a prompt or melody box); empty for a
// name the catalogue does not hold.
std::optional<std::string> refusal(std::string_view name, const PagerTable& t, const Scene& scene);

// The controls as the window shows them right after the table was loaded, for tools
// without a window (the command line, tests): a change runs its rules, and every control a
// rule sets runs its own change here when what it shows changes, as in the window. One
// object stands for one window: what the controls remember beside the table (the capcode
// boxes and pair selectors, the alert type chosen last) carries from one change to the next.
class TableControls final : public ControlSetter {
public:
    TableControls(PagerTable& t, UserPrompt& prompt);

    PagerTable& table() { return t_; }
    // The capcode boxes and pair selectors as the window would show them now.
    CapcodeState& capcodes() { return capcodes_; }
    // What the window's fill of every control (`init_ctl`) takes into these controls after a
    // change of the whole page: the capcode boxes, and the alert type when the table names one.
    void refill();

    // Checks the control's availability first, as `set_control` does.
    Change set(const Control& c, int value);
    // Runs the change without asking.
    Change change(std::string_view name, int value);

    void set_check(std::string_view name, bool checked) override;
    void select(std::string_view name, int position) override;

    // The pairs as their selectors show them.
    Scene scene() const { return Scene{capcodes_.pair_long}; }

private:
    ChangeContext context();

    PagerTable& t_;
    UserPrompt& prompt_;
    CapcodeState capcodes_;
    int default_tone_index_ = 0;
};

}  // namespace rt593
