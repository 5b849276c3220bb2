// `show` and `set` for the alert selectors, battery levels, contrast, the pager's menu,
// the two passwords and the filter match words.
#include "cli_text.h"
#include "cli_registry.h"
#include "control_keys.h"

#include "settings/alerts.h"
#include "settings/alerts_filters.h"
#include "settings/alerts_menu.h"
#include "settings/alerts_passwords.h"
#include "table/memory_map.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rt593::cli {
namespace {

// The "item" is the list text at index, or JSON null when the stored value matches no item. The
// "value" is the raw stored number. A present index must lie inside items.
QJsonObject selector_json(std::span<const ListEntry> items, std::optional<int> index, int stored)
{
    QJsonObject o;
    o["item"] = index ? QJsonValue(qs(items[static_cast<std::size_t>(*index)].text)) : QJsonValue(QJsonValue::Null);
    o["value"] = stored;
    return o;
}

// The text form of selector_json. For example, a stored 7 with no matching item gives "(no item
// for the stored value 7)".
std::string selector_text(std::span<const ListEntry> items, std::optional<int> index, int stored)
{
    if (index)
        return std::string(items[static_cast<std::size_t>(*index)].text);
    return "(no item for the stored value " + std::to_string(stored) + ")";
}

// The frames under which `show` groups the lines of these sections. Some lines instead name their
// frame inline.
constexpr PageFrame status_frame{1, frames::status};
constexpr PageFrame alerts_frame{1, frames::alerts};
constexpr PageFrame menu_frame{1, frames::menu};

// Fills json["alerts"], json["battery"] and json["contrast"], and adds text lines to the alerts,
// status and menu frames. The order of the out.add calls sets the order of the lines within each
// frame.
void add_alerts(const PagerTable& t, QJsonObject& json, ShowText& out)
{
    const auto text = [&out](std::string line) { out.add(alerts_frame, std::move(line)); };
    QJsonObject alerts;
    // The reminder's list is a bound control: `show` prints it with the frame's others.
    const int rdc = rdc_shown_index(t);
    // The reminder goes only into the JSON here; no text line is added for it.
    alerts["reminder"] = selector_json(lists::reminder_durations, rdc, reminder_value(t));

    const auto person = person_alert_index(t);
    alerts["personal_alert"] = selector_json(lists::personal_alerts, person, t[mem::personal_alert]);
    text(std::string(personal_alert_label) + ": " + selector_text(lists::personal_alerts, person, t[mem::personal_alert]));

    // ora_index always yields an index, used directly into the list. When it is 0, the reported
    // value is 0 rather than the stored out-of-range time byte.
    const int ora = ora_index(t);
    QJsonObject ora_json = selector_json(lists::out_of_range_alerts, ora, ora == 0 ? 0 : t[mem::out_of_range_time]);
    text(std::string(out_of_range_label) + ": " + std::string(lists::out_of_range_alerts[static_cast<std::size_t>(ora)].text));
    alerts["out_of_range"] = ora_json;

    // The sequential lockout has no stored byte of its own in the output: the reported value is
    // the list index itself.
    const int slc = slc_index(t);
    QJsonObject slc_json;
    slc_json["item"] = qs(lists::sequential_lockouts[static_cast<std::size_t>(slc)]);
    slc_json["value"] = slc;
    alerts["sequential_lockout"] = slc_json;
    text(std::string(sequential_lockout_label) + ": " + std::string(lists::sequential_lockouts[static_cast<std::size_t>(slc)]));

    const auto lamp = read_Lamp(t);
    alerts["lamp"] = selector_json(lists::lamp_times, lamp, t[mem::lamp_time]);
    out.add(status_frame, "Lamp time: " + selector_text(lists::lamp_times, lamp, t[mem::lamp_time]) + not_shown_mark("cboLamp", t));

    // read_SetAlarm also fills default_tone through its argument; that value is not used here.
    // tone.visible becomes the JSON "shown" flag and the " (not shown)" suffix.
    int default_tone = 0;
    const ToneFill tone = read_SetAlarm(t, default_tone);
    QJsonObject tone_json = selector_json(lists::alert_types, tone.index, t[mem::default_alert_type]);
    tone_json["shown"] = tone.visible;
    alerts["default_alert_type"] = tone_json;
    out.add(menu_frame, "Default alert type: " + selector_text(lists::alert_types, tone.index, t[mem::default_alert_type])
                   + (tone.visible ? "" : " (not shown)"));
    json["alerts"] = alerts;

    QJsonObject battery;
    // The three levels are read from battery_levels.at + 0, 1 and 2 and named low, med and high. A
    // warning line follows them in the status frame only when the levels do not rise.
    const auto battery_list = battery_items();
    constexpr std::array<std::string_view, 3> names = {"low", "med", "high"};
    for (int level = 0; level < 3; ++level) {
        const auto index = read_BatLev(t, level);
        battery[qs(names[static_cast<std::size_t>(level)])] = selector_json(battery_list, index, t[mem::battery_levels.at + level]);
        out.add(status_frame, std::string(battery_labels[static_cast<std::size_t>(level)]) + ": "
                                  + selector_text(battery_list, index, t[mem::battery_levels.at + level]));
    }
    battery["rising"] = battery_levels_rising(t);
    if (!battery_levels_rising(t))
        out.add(status_frame, std::string(msg_battery_order));
    json["battery"] = battery;

    // A loaded level below contrast_min is reported as contrast_min. For example, a loaded 0 shows
    // as the minimum with "(stored 0)" appended, because the shown level differs from the contrast
    // byte.
    const int loaded = loaded_contrast_of(t);
    const int level = loaded < contrast_min ? contrast_min : loaded;
    json["contrast"] = level;
    text(std::string(contrast_label) + ": " + std::to_string(level)
                   + (level != t[mem::contrast] ? " (stored " + std::to_string(t[mem::contrast]) + ")" : ""));
}

// Each of the menu_box_count boxes gets a JSON object holding its number, caption, item code and
// tick. The text lists the ticked captions separated by commas, or "none".
void add_menu(const PagerTable& t, QJsonObject& json, ShowText& out)
{
    const auto text = [&out](std::string line) { out.add(menu_frame, std::move(line)); };
    const MenuBoxes boxes = read_menu_boxes(t);
    QJsonArray menu;
    std::string ticked;
    for (int b = 0; b < menu_box_count; ++b) {
        QJsonObject box;
        box["box"] = b;
        box["caption"] = qs(lists::menu_boxes[static_cast<std::size_t>(b)]);
        box["code"] = menu_item_code(b);
        box["ticked"] = boxes[static_cast<std::size_t>(b)];
        menu.append(box);
        if (boxes[static_cast<std::size_t>(b)])
            ticked += (ticked.empty() ? "" : ", ") + std::string(lists::menu_boxes[static_cast<std::size_t>(b)]);
    }
    json["menu"] = menu;
    QJsonArray list;
    std::string list_text;
    // Reads the menu list bytes from menu_list.at through menu_list.last() inclusive, both into
    // the JSON array and into one space-separated line.
    for (int i = mem::menu_list.at; i <= mem::menu_list.last(); ++i) {
        list.append(t[i]);
        list_text += (list_text.empty() ? "" : " ") + std::to_string(t[i]);
    }
    json["menu_list"] = list;
    // True only when the field holds exactly 1.
    json["menu_all_items"] = get_field(t, mem::menu_all_items) == 1;
    text("Menu Of Pager, ticked: " + (ticked.empty() ? std::string("none") : ticked));
    text("Menu list (248..254): " + list_text);
}

void add_passwords(const PagerTable& t, QJsonObject& json, ShowText& out)
{
    // The manual-write password is a secret of the pager's keypad: `show` output ends
    // up in scripts and bug reports, so it is never printed.
    const std::string manual(manual_password_max_length, '*');
    json["manual_write_password"] = qs(manual);
    out.add({1, frames::manual_write}, std::string(manual_password_label) + ": " + manual);
    // The R/W password is shown as read_pass1 renders it, under the auto_increase frame.
    const std::string rw = read_pass1(t).shown();
    json["rw_password"] = qs(rw);
    out.add({0, frames::auto_increase}, std::string(rw_password_label) + ": " + rw);
}

// The filter match words are kept by controls the window never shows.
void add_filters(const PagerTable& t, QJsonObject& json, ShowText& out)
{
    // These lines go under outside_page with an empty second field, because no frame of the window
    // holds them.
    const auto text = [&out](std::string line) { out.add({outside_page, {}}, std::move(line)); };
    QJsonArray filters;
    const auto words = read_Prio_Word(t);
    for (int w = 0; w < filter_word_count; ++w) {
        const std::string& word = words[static_cast<std::size_t>(w)];
        QJsonObject o;
        // Words are numbered from 1 in the JSON, while w counts from 0.
        o["word"] = w + 1;
        o["text"] = qs(word);
        o["length"] = qs(filter_length_label(word));
        // What the length byte holds: it can disagree with the word shown (an erased table).
        o["length_byte"] = t[mem::filter_words[static_cast<std::size_t>(w)].length.at];
        filters.append(o);
        text(std::string(filter_word_labels[static_cast<std::size_t>(w)]) + " \"" + word + "\" "
                       + std::string(filter_length_caption) + " " + filter_length_label(word));
    }
    json["filters"] = filters;
}

// Each object registers its section while the program's statics are built, with the number and
// name that go with its adding function.
const RegisterShow show_alerts{ShowSection{40, "alerts", add_alerts}};
const RegisterShow show_menu{ShowSection{41, "menu", add_menu}};
const RegisterShow show_passwords{ShowSection{42, "passwords", add_passwords}};
const RegisterShow show_filters{ShowSection{43, "filters", add_filters}};

EditResult refused(std::string message) { return {EditStatus::Refused, std::move(message)}; }
EditResult stored() { return {EditStatus::Stored, {}}; }

// A refused outcome becomes a refused edit carrying its message. Any other outcome is stored, and
// a non-empty message, such as a warning, is shown through the prompt with its icon.
EditResult from_outcome(const Outcome& o, UserPrompt& prompt)
{
    if (o.status == Outcome::Status::Refused)
        return refused(o.message);
    if (!o.message.empty())
        prompt.message(o.message, o.icon);
    return stored();
}

// ---- Names of the catalogue's alert controls

KeyHit selector_key(std::string_view raw_key)
{
    // Maps a trimmed, lower-cased key to a control name; three different keys lead to cboRDC. An
    // empty KeyHit means the key belongs to another family.
    struct Name {
        std::string_view key;
        std::string_view control;
    };
    constexpr Name names[] = {
        {"reminder", "cboRDC"},           {"reminder-duration-control", "cboRDC"},
        {"cbordc", "cboRDC"},             {"personal-alert", "cboPersonAlert"},
        {"out-of-range", "cboORA"},       {"sequential-lockout", "cboSLC"},
        {"lamp", "cboLamp"},              {"battery.low", "cboBatLev(0)"},
        {"battery.med", "cboBatLev(1)"},  {"battery.high", "cboBatLev(2)"},
        {"default-alert-type", "cboTone"},
    };
    const std::string key = lower(trim(raw_key));
    for (const Name& n : names) {
        if (key == n.key)
            return {true, find_control(n.control), {}};
    }
    return {};
}

// Registers the key syntax, the help text and selector_key as one family of control keys.
const RegisterControlKeys selector_keys{ControlKeyFamily{
    "reminder | personal-alert | out-of-range | sequential-lockout | lamp | battery.low | battery.med | battery.high | "
    "default-alert-type",
    "Reminder Duration Control (also cboRDC, reminder-duration-control; stored at 964..965), Personal Alert\n"
    "Length, Out-of Range Alert, Sequential Lockout, the lamp time, Bat. Gauge Level-Low/-Med/-High and the\n"
    "default alert type beside \"Set Alert Type Off\": the item text (\"1 minute\", \"8 seconds\", \"2 Min\",\n"
    "\"60 seconds\", \"30 sec\", \"1.58V\", \"Music 2\") or the value the item stores (sequential lockout: the\n"
    "list index 0..4). Battery levels that do not rise from Low to High are stored with a warning. The\n"
    "default alert type is refused while \"User's Capcode Music Type\" is ticked.",
    selector_key}};

// After "menu.", a name matches box b either as the single digit b or as the slug of its caption.
// For example, "Menu.3" leads to chkMenu(3).
KeyHit menu_key(std::string_view raw_key)
{
    constexpr std::string_view prefix = "menu.";
    const std::string key = lower(trim(raw_key));
    // substr is clamped for keys shorter than the prefix, so they compare unequal and fall
    // through.
    if (std::string_view(key).substr(0, prefix.size()) != prefix)
        return {};
    const std::string_view name = std::string_view(key).substr(prefix.size());
    for (int b = 0; b < menu_box_count; ++b) {
        const auto box = static_cast<std::size_t>(b);
        if ((name.size() == 1 && name[0] == '0' + b) || name == slug_of(lists::menu_boxes[box]))
            return {true, find_control("chkMenu(" + std::to_string(b) + ")"), {}};
    }
    return {};
}

const RegisterControlKeys menu_keys{ControlKeyFamily{
    "menu.NAME",
    "Menu Of Pager boxes (also chkMenu(0..7)); a ticked box leaves its item out of the pager's menu. NAME is\n"
    "0..7 or zoom-in-out-off, set-scroll-off, set-time-off, set-alarm-off, auto-sleep-off, power-off-off,\n"
    "set-alert-type-off, cap-on-off; value 1 or 0 (on/off, ticked/unticked). At least one box stays ticked;\n"
    "\"Set Alert Type Off\" can not be changed while \"Always Vibrate\" is ticked.",
    menu_key}};

// ---- Settings with code of their own

EditResult set_contrast(TableControls& controls, std::string_view key, std::string_view value, UserPrompt&)
{
    PagerTable& t = controls.table();
    // Returns an empty result for any other key, leaving it to the other families.
    if (lower(key) != "contrast")
        return {};
    // The level must parse as a number within contrast_min..contrast_max. Otherwise the edit is
    // refused without touching the table.
    const auto level = number(trim(value));
    if (!level || *level < contrast_min || *level > contrast_max)
        return refused("contrast: the Screen Contrast is a level from 1 to 8");
    bool changed = false;
    // contrast_change is given both the new level and the loaded one. Its changed flag is ignored,
    // and the edit counts as stored either way.
    contrast_change(t, *level, loaded_contrast_of(t), changed);
    return stored();
}

const RegisterSetKeys contrast_keys{SetKeyFamily{"contrast", "Screen Contrast: a level from 1 to 8.", set_contrast}};

EditResult set_password(TableControls& controls, std::string_view raw_key, std::string_view value, UserPrompt& prompt)
{
    PagerTable& t = controls.table();
    const std::string key = lower(raw_key);
    // Only the two exact lower-cased keys are handled; anything else returns an empty result.
    if (key == "password")
        return from_outcome(store_pass(t, value), prompt);
    if (key == "rw-password")
        return from_outcome(store_pass1(t, value), prompt);
    return {};
}

const RegisterSetKeys password_keys{SetKeyFamily{
    "password | rw-password",
    "password: the manual-write \"Password(4 Dec)\", up to four decimal digits, stored right-aligned (12 is\n"
    "0012). rw-password: the pager's \"R/W Password\", exactly 6 printable ASCII characters (letters, digits, the\n"
    "space, punctuation; the pager reads any other character as no password); 731946 means no password.",
    set_password}};

EditResult set_filter(TableControls& controls, std::string_view key, std::string_view value, UserPrompt& prompt)
{
    PagerTable& t = controls.table();
    // Matches "filter.1" up to "filter.N". w is the zero-based word index passed to
    // store_filter_word.
    for (int w = 0; w < filter_word_count; ++w)
        if (lower(key) == "filter." + std::to_string(w + 1))
            return from_outcome(store_filter_word(t, w, value), prompt);
    return {};
}

const RegisterSetKeys filter_keys{SetKeyFamily{
    "filter.N",
    "Filter Match Word N (1..3): up to 20 characters, not starting with \"&\" or \"|\"; empty disables the word.",
    set_filter}};

}  // namespace
}  // namespace rt593::cli
