// The catalogue itself: one entry per control, its list, and which rule functions
// (catalogue_rules.cpp) show it, change it and decide when it is available.
#include "settings/catalogue.h"

#include "settings/alerts.h"
#include "settings/catalogue_rules.h"
#include "table/factory.h"

#include <array>
#include <map>

namespace rt593 {

namespace {

using What = Rule::What;
namespace r = rules;

// Controls whose change other rules look at, as the rules name them.
constexpr std::array<std::string_view, 1> on_37{"chkCtl(37)"};
// Each of these arrays is handed to a Rule as its watched names; a single-entry array like this
// one makes the rule depend on one control only.
constexpr std::array<std::string_view, 1> on_paging{"cboCtl(0)"};
constexpr std::array<std::string_view, 1> on_35{"chkCtl(35)"};
constexpr std::array<std::string_view, 1> on_45{"chkCtl(45)"};
constexpr std::array<std::string_view, 2> on_menu6_45{"chkMenu(6)", "chkCtl(45)"};
constexpr std::array<std::string_view, 1> on_menu7{"chkMenu(7)"};
// All eight menu boxes plus chkCtl(35) are listed because the default tone list's visibility rule,
// the only user of this array, is re-checked when any of them changes.
constexpr std::array<std::string_view, 9> on_menu_35{"chkMenu(0)", "chkMenu(1)", "chkMenu(2)", "chkMenu(3)", "chkMenu(4)",
                                                     "chkMenu(5)", "chkMenu(6)", "chkMenu(7)", "chkCtl(35)"};
// Used both by the source switches' enabled rule and by chkCtl(46)'s visibility, so those controls
// follow the same pair of controls.
constexpr std::array<std::string_view, 2> on_prompt_control{"cboCtl(2)", "chkCtl(43)"};
constexpr std::array<std::string_view, 1> on_87{"chkCtl(87)"};
constexpr std::array<std::string_view, 1> on_ora{"cboORA"};
constexpr std::array<std::string_view, 1> on_rdc{"cboRDC"};
constexpr std::array<std::string_view, 1> on_68{"chkCtl(68)"};

// Spelled exactly as indexed("chkMenu", k) builds the menu box names in build(), so callers of
// menu_box_names() can look them up with find_control.
constexpr std::array<std::string_view, 8> menu_names{"chkMenu(0)", "chkMenu(1)", "chkMenu(2)", "chkMenu(3)",
                                                     "chkMenu(4)", "chkMenu(5)", "chkMenu(6)", "chkMenu(7)"};
// The names start at 1, as the build loop's mail alert lists do (its index s starts at 1), so slot
// 0 has no name here.
constexpr std::array<std::string_view, 15> mail_names{
    "cboMailAlert(1)",  "cboMailAlert(2)",  "cboMailAlert(3)",  "cboMailAlert(4)",  "cboMailAlert(5)",
    "cboMailAlert(6)",  "cboMailAlert(7)",  "cboMailAlert(8)",  "cboMailAlert(9)",  "cboMailAlert(10)",
    "cboMailAlert(11)", "cboMailAlert(12)", "cboMailAlert(13)", "cboMailAlert(14)", "cboMailAlert(15)"};

// What decides a mail alert list: the switch and the types of its capcode and of the first
// capcode of its pair, whose type a Long pair's second capcode follows.
constexpr std::array<std::string_view, 17> mail_alert_sources{
    "chkMailAlert", "cboCtl(7)",  "cboCtl(8)",  "cboCtl(9)",  "cboCtl(10)", "cboCtl(11)", "cboCtl(12)",
    "cboCtl(13)",   "cboCtl(14)", "cboCtl(15)", "cboCtl(16)", "cboCtl(17)", "cboCtl(18)", "cboCtl(19)",
    "cboCtl(20)",   "cboCtl(21)", "cboCtl(22)"};
// Only this array's size is read in build(), to make the txtPrompt companions txtPrompt(33)
// through txtPrompt(49) with slots 0 to 16.
constexpr std::array<std::string_view, 17> source_switch_names{
    "chkSource(33)", "chkSource(34)", "chkSource(35)", "chkSource(36)", "chkSource(37)", "chkSource(38)",
    "chkSource(39)", "chkSource(40)", "chkSource(41)", "chkSource(42)", "chkSource(43)", "chkSource(44)",
    "chkSource(45)", "chkSource(46)", "chkSource(47)", "chkSource(48)", "chkSource(49)"};
// A source box depends on the prompt control pair and on every source switch, so a change to any
// of these re-checks it.
constexpr std::array<std::string_view, 19> source_box_sources{
    "cboCtl(2)",     "chkCtl(43)",    "chkSource(33)", "chkSource(34)", "chkSource(35)", "chkSource(36)",
    "chkSource(37)", "chkSource(38)", "chkSource(39)", "chkSource(40)", "chkSource(41)", "chkSource(42)",
    "chkSource(43)", "chkSource(44)", "chkSource(45)", "chkSource(46)", "chkSource(47)", "chkSource(48)",
    "chkSource(49)"};

// Each pair links a word to the list entry text it stands for; the text is kept as written because
// it has to match the entry.
constexpr ValueAlias language_words[] = {{"spanish", "Spainish"}};
constexpr ValueAlias logo_font_words[] = {{"large", "Large Font"}, {"small", "Small Font"}};
constexpr ValueAlias mail_alert_words[] = {{"off", "Disable"}, {"1", "1 sec"}, {"16", "16 sec"}};

// For example, indexed("chkMenu", 3) gives "chkMenu(3)".
std::string indexed(std::string_view array, int index) { return std::string(array) + "(" + std::to_string(index) + ")"; }

// Each text gets its position as its value, for lists whose stored value is the index: {"A", "B"}
// becomes ("A", 0) and ("B", 1).
std::vector<ListEntry> positions(std::span<const std::string_view> texts)
{
    std::vector<ListEntry> list;
    for (std::size_t i = 0; i < texts.size(); ++i)
        list.push_back({texts[i], static_cast<int>(i)});
    return list;
}

// Copies entries that already carry their own values, unlike positions(), which numbers them.
std::vector<ListEntry> with_values(std::span<const ListEntry> entries) { return {entries.begin(), entries.end()}; }

// Builds a visibility rule with no reason text; rules that need a reason are built with Rule{...}
// directly, as capcode_row_rules does.
Rule visible(bool (*holds)(const Control&, const PagerTable&, const Scene&), std::span<const std::string_view> on = {},
             Source source = Source::Controls)
{
    return Rule{What::Visible, holds, on, source};
}

// Unlike visible(), the watched names and the reason function are required here.
Rule enabled(bool (*holds)(const Control&, const PagerTable&, const Scene&), std::span<const std::string_view> on,
             std::string (*why)(const Control&, const PagerTable&, const Scene&), Source source = Source::Controls)
{
    return Rule{What::Enabled, holds, on, source, why};
}

// A bound control of the field map: its field shows and its change rule stores it.
Control bound(const BoundControl& b)
{
    Control c;
    c.name = control_name(b);
    c.field = &b;
    c.index = b.index;
    c.caption = b.caption;
    c.tooltip = b.tooltip;
    c.hidden_at_start = b.hidden_at_start;
    c.shown = r::shown_field;
    // Only cbo and Lng fields get a list; checks keep an empty list and the default type.
    if (b.kind == FieldKind::cbo || b.kind == FieldKind::Lng) {
        c.type = ControlType::List;
        // When item_data is present, entry i takes item_data[i] as its value, so item_data must be
        // at least as long as entries; otherwise entry i's value is i.
        c.values = !b.item_data.empty();
        for (std::size_t i = 0; i < b.entries.size(); ++i)
            c.list.push_back({b.entries[i], c.values ? b.item_data[i] : static_cast<int>(i)});
    }
    // Bound controls of any other array get no change function here; build() or bound_rules may
    // set one later.
    if (b.array == "chkCtl")
        c.change = r::change_box;
    else if (b.array == "cboCtl")
        c.change = r::change_list;
    return c;
}

// The capcode row controls: which slot, and the rows' rules.
void capcode_row_rules(Control& c)
{
    // Maps the control's index to its capcode slot, e.g. chkCtl(12) gives slot 2, chkCtl(53) and
    // chkCtl(73) both give 3, cboCtl(9) gives 2, and chkSource(35) gives 2.
    const int k = c.index;
    const std::string_view array = c.field->array;
    // Built directly rather than with visible(), because it needs the pair source and a reason
    // function.
    const auto row_shown = Rule{What::Visible, r::capcode_row_shown, {}, Source::Pairs, r::why_second_of_long};
    // Reads the frame, not the controls, and watches no names, so it is checked against the scene
    // alone.
    const auto active = enabled(r::capcode_active, {}, r::why_inactive, Source::Frame);
    // Only these indexes also get the active-count rule; the 50–65 and 70–85 boxes below follow
    // only the pair rule.
    if (array == "chkCtl" && k >= 10 && k <= 25) {
        c.slot = k - 10;
        c.rules = {row_shown, active};
    } else if (array == "chkCtl" && ((k >= 50 && k <= 65) || (k >= 70 && k <= 85))) {
        c.slot = k >= 70 ? k - 70 : k - 50;
        c.rules = {row_shown};
    } else if (array == "cboCtl") {
        c.slot = k - 7;
        // The type list is hidden for the second row of a Long pair and while chkCtl(68) fixes it,
        // and is also limited to active slots.
        c.rules = {Rule{What::Visible, r::capcode_type_shown, on_68, Source::Pairs, r::why_type_fixed}, active};
    } else if (array == "chkSource") {
        c.slot = k - 33;
        c.change = r::change_source_switch;
        // The fill shows a byte of 2 ticked; the change the fill runs stores it as 1.
        c.fill_runs_change = true;
        // The switch is hidden with its row and, separately, disabled by the prompt control, so
        // both conditions must hold for it to be usable.
        c.rules = {Rule{What::Visible, r::capcode_row_shown, {}, Source::Pairs, r::why_second_of_long},
                   enabled(r::source_switches_enabled, on_prompt_control, r::why_source_switches)};
    }
}

// The rules of the other bound controls, by name.
void bound_rules(Control& c)
{
    // Names not matched below keep the defaults from bound(): shown_field, the array's change
    // function and no rules.
    const std::string& n = c.name;
    if (n == "chkCtl(36)" || n == "chkCtl(38)") {
        c.rules = {visible(r::push_key_lamp_on, on_37)};
    } else if (n == "chkCtl(8)" || n == "chkCtl(26)") {
        c.rules = {visible(r::paging_display_direct, on_paging)};
    } else if (n == "chkCtl(4)") {
        c.rules = {enabled(r::alert_type_box_unticked, on_menu6_45, r::why_silent_off)};
    } else if (n == "chkCtl(45)") {
        // The only visible rule here that carries a reason and a refused value; the others have
        // neither.
        Rule shown = visible(r::user_music_on, on_35);
        shown.why = r::why_always_vibrate;
        shown.refused_value = 1;
        c.rules = {shown};
    } else if (n == "chkCtl(47)") {
        c.rules = {visible(r::user_music_on, on_35)};
    } else if (n == "chkCtl(42)") {
        c.rules = {visible(r::cap_on_box_unticked, on_menu7)};
    } else if (n == "chkCtl(46)") {
        c.rules = {visible(r::prompt_control_not_disable, on_prompt_control)};
    } else if (n == "chkCtl(89)") {
        c.rules = {enabled(r::out_of_range_on, on_ora, r::why_repeat_out_of_range)};
    } else if (n == "cboCtl(4)") {
        // No visibility rule; the list only has a settle function run on the table after a fill.
        c.settle = r::clamp_alert_volume;
    } else if (n == "cboCtl(2)") {
        // Its entries come from the table through prompt_control_entries rather than from the
        // fixed list.
        c.entries_for = r::prompt_control_entries;
    } else if (n == "cboRDC") {
        // Its Tag bits are not what it shows: the 16-bit interval decides.
        c.shown = r::shown_reminder;
        c.change = r::change_reminder;
        c.numbers_are_values = true;
    } else if (n == "cbologo") {
        c.shown = r::shown_logo_font;
        c.aliases = logo_font_words;
        c.change = r::change_logo_font;
        c.fill_runs_change = true;
    }
}

// Sets no index or slot; callers that make indexed controls set both afterwards.
Control coded(std::string name, ControlType type, std::string_view caption, std::vector<ListEntry> list, bool values,
              std::optional<int> (*shown)(const Control&, const PagerTable&),
              Change (*change)(const Control&, PagerTable&, int, ChangeContext&), bool fill_runs_change, int step)
{
    Control c;
    c.fill_step = step;
    c.name = std::move(name);
    c.type = type;
    c.caption = caption;
    c.list = std::move(list);
    c.values = values;
    c.shown = shown;
    c.change = change;
    c.fill_runs_change = fill_runs_change;
    return c;
}

// A companion has no shown or change function; slot -1 marks one not tied to a capcode or music
// row.
Control companion(std::string name, std::vector<Rule> rules, int slot = -1)
{
    Control c;
    c.name = std::move(name);
    c.type = ControlType::Companion;
    c.slot = slot;
    c.rules = std::move(rules);
    return c;
}

// The order is bound controls, then the coded selectors, then companions; find_control keeps the
// first control with a given name.
std::vector<Control> build()
{
    std::vector<Control> all;
    for (const BoundControl& b : bound_controls()) {
        Control c = bound(b);
        // chkSource below 49 are per-slot switches; chkSource(49) falls through to the group
        // switch branch.
        if (b.place == Place::CapcodeAddress || (b.array == "chkSource" && b.index < 49))
            capcode_row_rules(c);
        else if (b.array == "chkSource") {
            // Slot 16 lines this switch up with txtPrompt(49), which is made with s = 16 further
            // down.
            c.slot = 16;  // the group's switch
            c.change = r::change_source_switch;
            c.fill_runs_change = true;
            c.rules = {enabled(r::source_switches_enabled, on_prompt_control, r::why_source_switches)};
        } else
            bound_rules(c);
        all.push_back(std::move(c));
    }

    // The selectors of the alerts page. Their fills run their changes (storing the entry's
    // value), except the battery levels, whose warning is for a user's choice.
    using T = ControlType;
    Control person = coded("cboPersonAlert", T::List, personal_alert_label, with_values(lists::personal_alerts), true,
                           r::shown_personal_alert, r::change_personal_alert, true, fill_step::personal_alert);
    person.numbers_are_values = true;
    all.push_back(std::move(person));
    Control ora = coded("cboORA", T::List, out_of_range_label, with_values(lists::out_of_range_alerts), true,
                        r::shown_out_of_range, r::change_out_of_range, true, fill_step::out_of_range);
    ora.settle = r::store_out_of_range;
    ora.numbers_are_values = true;
    all.push_back(std::move(ora));
    // The lockout list is numbered by position, so its values are indexes, and numbers_are_values
    // stays unset.
    Control slc = coded("cboSLC", T::List, sequential_lockout_label, positions(lists::sequential_lockouts), false,
                        r::shown_lockout, r::change_lockout, true, fill_step::lockout);
    slc.tooltip = sequential_lockout_tooltip;
    all.push_back(std::move(slc));
    // No caption; it is shown under the same rule as chkCtl(8) and chkCtl(26).
    Control lamp = coded("cboLamp", T::List, {}, with_values(lists::lamp_times), true, r::shown_lamp, r::change_lamp, true, fill_step::lamp_and_tone);
    lamp.rules = {visible(r::paging_display_direct, on_paging)};
    lamp.numbers_are_values = true;
    all.push_back(std::move(lamp));
    // Three levels, each with index and slot equal to the level and its label taken from
    // battery_labels[level].
    for (int level = 0; level < 3; ++level) {
        Control c = coded(indexed("cboBatLev", level), T::List, battery_labels[static_cast<std::size_t>(level)],
                          with_values(battery_items()), true, r::shown_battery, r::change_battery, true, fill_step::battery);
        c.index = c.slot = level;
        c.numbers_are_values = true;
        all.push_back(std::move(c));
    }
    Control tone = coded("cboTone", T::List, {}, with_values(lists::alert_types), true, r::shown_alert_type,
                         r::change_alert_type, true, fill_step::lamp_and_tone);
    tone.numbers_are_values = true;
    // Two rules: visibility watches the menu boxes and chkCtl(35), while the offered rule watches
    // no names.
    tone.rules = {visible(r::default_tone_list_shown, on_menu_35),
                  Rule{What::Offered, r::user_music_off, {}, Source::Controls, r::why_default_tone}};
    all.push_back(std::move(tone));
    for (int k = 0; k < static_cast<int>(lists::menu_boxes.size()); ++k) {
        Control c = coded(indexed("chkMenu", k), T::Check, lists::menu_boxes[static_cast<std::size_t>(k)], {}, false,
                          r::shown_menu_box, r::change_menu_box, false, fill_step::menu);
        c.index = c.slot = k;
        // Only menu box 6 gets a rule, an enabled rule watching chkCtl(45).
        if (k == 6)
            c.rules = {enabled(r::always_vibrate_off, on_45, r::why_alert_type_box)};
        all.push_back(std::move(c));
    }

    // The prompt language: showing the stored one loads none of its texts.
    Control language = coded("cboLng", T::List, "Prompt Language Type", with_values(lists::languages), true,
                             r::shown_language, r::change_language, false, fill_step::language);
    language.aliases = language_words;
    all.push_back(std::move(language));

    // The mail alert column of the capcode rows.
    all.push_back(coded("chkMailAlert", T::Check, "Mail Alert", {}, false, r::shown_mail_switch, r::change_mail_switch,
                        true, fill_step::mail_switch));
    // Each mail list is followed by an lblAlert companion with the same visibility rule, so the
    // label hides with its list.
    for (int s = 1; s < capcode_slots; ++s) {
        Control c = coded(indexed("cboMailAlert", s), T::List, "Alert", positions(lists::mail_alerts), false,
                          r::shown_mail_alert, r::change_mail_alert, false, fill_step::mail_alerts);
        c.index = c.slot = s;
        c.aliases = mail_alert_words;
        c.rules = {visible(r::mail_alert_shown, mail_alert_sources),
                   Rule{What::Offered, r::capcode_row_shown, {}, Source::Pairs, r::why_second_of_long}};
        all.push_back(std::move(c));
        all.push_back(companion(indexed("lblAlert", s), {visible(r::mail_alert_shown, mail_alert_sources)}, s));
    }

    // The music type lists: shown on their rows, usable while "User's Capcode Music Type" is
    // ticked; the reminder's list only while "Reminder Select Tone" is.
    for (int row = 0; row < music_row_count; ++row) {
        std::vector<ListEntry> list;
        // A row's entry count varies, and entry p shows music_type_texts[p] but stores
        // music_code(row, p).
        for (int p = 0; p < music_entry_count(row); ++p)
            list.push_back({music_type_texts[static_cast<std::size_t>(p)], music_code(row, p)});
        Control c = coded(indexed("cboMusicType", row), T::List, music_rows()[static_cast<std::size_t>(row)].caption,
                          std::move(list), true, r::shown_music_type, r::change_music_type, true, fill_step::music_types);
        c.index = c.slot = row;
        // Every music row is enabled by chkCtl(35); rows that are neither the reminder row nor
        // below capcode_slots get no visibility rule.
        c.rules = {enabled(r::user_music_on, on_35, r::why_music_types)};
        if (row == reminder_row)
            c.rules.push_back(visible(r::reminder_tone_on, on_87));
        else if (row < capcode_slots)
            c.rules.push_back(Rule{What::Visible, r::music_row_shown, {}, Source::Pairs, r::why_second_of_long});
        all.push_back(std::move(c));
    }

    // Companions: what follows a control without being one of the catalogue's controls.
    for (int row = 0; row < capcode_slots; ++row) {
        // These three follow their row's pair visibility, with no watched names and no reason.
        for (std::string_view part : {"lblCapMsc", "cmdMusic", "cmdStop"})
            all.push_back(companion(indexed(part, row), {visible(r::music_row_shown, {}, Source::Pairs)}, row));
        // The melody box of a Long pair's second capcode is never offered: the pair plays the
        // first capcode's melody. (Its visibility also follows the row's type, which the
        // music page decides.)
        all.push_back(companion(indexed("txtUser", row),
                                {Rule{What::Offered, r::music_row_shown, {}, Source::Pairs, r::why_second_of_long}}, row));
    }
    // Copied into both companions below, which get no slot and so default to -1.
    const std::array<Rule, 1> reminder_row_enabled{Rule{What::Enabled, r::reminder_tone_on, on_87, Source::Controls, r::why_reminder_row}};
    all.push_back(companion(indexed("lblCapMsc", reminder_row), {reminder_row_enabled.begin(), reminder_row_enabled.end()}));
    all.push_back(companion(indexed("txtUser", reminder_row), {reminder_row_enabled.begin(), reminder_row_enabled.end()}));
    // Uses the opposite test to the reminder row's enabled rule, so txtBeep shows only when those
    // controls are disabled.
    all.push_back(companion("txtBeep", {visible(r::reminder_tone_off, on_87)}));
    all.push_back(companion("Picture7", {visible(r::reminder_on, on_rdc)}));
    for (int s = 0; s < static_cast<int>(source_switch_names.size()); ++s) {
        // Every source box is enabled only through source_box_enabled; only boxes with a capcode
        // slot also hide with their row.
        std::vector<Rule> box{Rule{What::Enabled, r::source_box_enabled, source_box_sources, Source::Controls, r::why_source_box}};
        if (s < capcode_slots)
            box.push_back(Rule{What::Visible, r::capcode_row_shown, {}, Source::Pairs, r::why_second_of_long});
        all.push_back(companion(indexed("txtPrompt", 33 + s), std::move(box), s));
    }
    return all;
}

const std::vector<Control>& table()
{
    // Built once on first call; the vector is never changed afterwards, so pointers into it stay
    // valid for the program's life.
    static const std::vector<Control> all = build();
    return all;
}

}  // namespace

std::span<const std::string_view> menu_box_names() { return menu_names; }
std::span<const std::string_view> mail_alert_names() { return mail_names; }

std::span<const Control> catalogue() { return table(); }

const Control* find_control(std::string_view name)
{
    // Built once on first use; std::less<> lets find() take a string_view without making a string.
    static const std::map<std::string, const Control*, std::less<>> by_name = [] {
        std::map<std::string, const Control*, std::less<>> m;
        for (const Control& c : table())
            m.emplace(c.name, &c);
        return m;
    }();
    const auto it = by_name.find(name);
    // Returns nullptr for a name not in the catalogue.
    return it == by_name.end() ? nullptr : it->second;
}

}  // namespace rt593
