// The table side of the two change handlers of the bound controls: a box of `chkCtl` or a
// list of `cboCtl` changed. Each writes the control's field, then every rule that ties
// other cells or controls to it. Messages and questions go to the prompt; what the window
// shows afterwards comes back as plain data. The window's handlers and the command line's
// generic keys both come through here, so a rule is written once.
#pragma once

#include "settings/alerts_menu.h"
#include "settings/capcodes.h"
#include "settings/music.h"
#include "settings/music_switches.h"
#include "settings/outcome.h"
#include "settings/prompts_settings.h"
#include "table/pager_table.h"
#include "table/user_prompt.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace rt593 {

inline constexpr std::string_view msg_capcode2_personal = "Capcode 2 Message Type will be set to Personal!";

// How a rule sets another bound control. The window sets the control, which raises that
// control's own change handler as a click would; `TableControls` runs the handler's rule
// on the table itself.
class BoundControls {
public:
    virtual ~BoundControls() = default;
    // chkCtl(k) takes `checked`; its handler runs when the box changes.
    virtual void set_check(int k, bool checked) = 0;
    // cboCtl(k) selects list position `selection`; its handler runs even when that entry
    // was selected already. A list whose entries follow the table (cboCtl(2)) is built
    // again first.
    virtual void select(int k, int selection) = 0;
};

// What the rules read beside the table: the capcode rows as shown (box texts, pair
// selectors), the default alert type's remembered entry, where messages go and how other
// controls are set.
struct BoundChangeContext {
    UserPrompt& prompt;
    CapcodeState& capcodes;
    int& default_tone_index;
    BoundControls& controls;
};

// The pager menu after the list was built again for entry 6.
struct MenuRedraw {
    Outcome outcome;  // refused: no box was left ticked; box 6 was given back its value
    MenuBoxes boxes{};
};

// What the window shows after a change; a member is set only where that rule touched it.
struct BoundChange {
    // Refused: no such control or list position, nothing stored. Unchanged: nothing stored,
    // a list showing no entry or a question answered No.
    Outcome outcome;
    std::optional<bool> rd_key_boxes_visible;    // chkCtl(36), chkCtl(38): "Push Key Lamp On Enable"
    std::optional<bool> direct_show_visible;     // chkCtl(8), chkCtl(26), cboLamp: "Paging Display"
    std::optional<FrameView> frame;              // an "En" box: the frame settings
    std::optional<MusicSwitchesView> music;      // "User's Capcode Music Type", "Always Vibrate"
    std::optional<std::array<std::string, music_row_count>> melodies;  // "Multiple Tone"
    std::optional<ReminderRowView> reminder_row;  // "Reminder Select Tone"
    std::optional<bool> capcode2_type_visible;   // cboCtl(8): "Filter to Maildrop"
    std::optional<PromptControlResult> prompt_control;  // cboCtl(2) after a choice that stood
    std::optional<int> prompt_control_restore;   // cboCtl(2) answered No: the position shown again
    std::optional<MenuRedraw> menu;              // "Silent off Alert Disable", "Alert Volume and Length Off"
};

// chkCtl(k) now shows `checked`.
BoundChange chk_changed(PagerTable& t, int k, bool checked, const BoundChangeContext& ctx);
// cboCtl(k) now shows list position `selection` (-1: no entry, nothing is stored).
BoundChange cbo_changed(PagerTable& t, int k, int selection, const BoundChangeContext& ctx);

// The controls as the window shows them right after the table was loaded, for tools without
// a window (the command line, tests): a change runs its rules, and every control a rule sets
// runs its own handler here when what it shows changes, as in the window.
class TableControls final : public BoundControls {
public:
    TableControls(PagerTable& t, UserPrompt& prompt);

    BoundChange chk_changed(int k, bool checked);
    BoundChange cbo_changed(int k, int selection);

    void set_check(int k, bool checked) override;
    void select(int k, int selection) override;

private:
    BoundChangeContext context();

    PagerTable& t_;
    UserPrompt& prompt_;
    CapcodeState capcodes_;
    int default_tone_index_ = 0;
};

}  // namespace rt593
