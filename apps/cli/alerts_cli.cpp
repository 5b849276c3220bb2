// `show` and `set` for the alert selectors, battery levels, contrast, the pager's menu,
// the two passwords and the filter match words.
#include "cli_text.h"
#include "cli_registry.h"

#include "settings/alerts.h"
#include "settings/alerts_filters.h"
#include "settings/alerts_menu.h"
#include "settings/alerts_passwords.h"
#include "settings/bound_changes.h"
#include "settings/music_switches.h"
#include "table/memory_map.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <cctype>
#include <charconv>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rt593::cli {
namespace {

QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

bool same_text(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::optional<int> whole_number(std::string_view s)
{
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size() || s.empty())
        return std::nullopt;
    return v;
}

std::string item_list(std::span<const ListEntry> items)
{
    std::string s;
    for (const ListEntry& item : items) {
        if (!s.empty())
            s += ", ";
        s += "\"" + std::string(item.text) + "\" (" + std::to_string(item.value) + ")";
    }
    return s;
}

// An item named by its text (any case) or by the value it stores.
std::optional<int> item_by_text_or_value(std::span<const ListEntry> items, std::string_view value)
{
    for (std::size_t i = 0; i < items.size(); ++i)
        if (same_text(items[i].text, value))
            return static_cast<int>(i);
    if (const auto v = whole_number(value))
        return select_by_value(items, *v);
    return std::nullopt;
}

QJsonObject selector_json(std::span<const ListEntry> items, std::optional<int> index, int stored)
{
    QJsonObject o;
    o["item"] = index ? QJsonValue(q(items[static_cast<std::size_t>(*index)].text)) : QJsonValue(QJsonValue::Null);
    o["value"] = stored;
    return o;
}

std::string selector_text(std::span<const ListEntry> items, std::optional<int> index, int stored)
{
    if (index)
        return std::string(items[static_cast<std::size_t>(*index)].text);
    return "(no item for the stored value " + std::to_string(stored) + ")";
}

std::vector<ListEntry> battery_selector_items()
{
    std::vector<ListEntry> items;
    for (const BatteryLevel& b : battery_items())
        items.push_back({b.text, b.value});
    return items;
}

std::vector<ListEntry> lockout_selector_items()
{
    std::vector<ListEntry> items;
    for (std::size_t i = 0; i < lists::sequential_lockouts.size(); ++i)
        items.push_back({lists::sequential_lockouts[i], static_cast<int>(i)});
    return items;
}

constexpr std::array<std::string_view, 3> battery_keys = {"battery.low", "battery.med", "battery.high"};

// "zoom-in-out-off" for "Zoom In/Out Off".
std::string slug(std::string_view caption)
{
    std::string s;
    for (char c : caption) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else if (!s.empty() && s.back() != '-')
            s += '-';
    }
    while (!s.empty() && s.back() == '-')
        s.pop_back();
    return s;
}

std::optional<bool> ticked_value(std::string_view v)
{
    for (std::string_view yes : {"1", "on", "yes", "true", "ticked", "checked"})
        if (same_text(v, yes))
            return true;
    for (std::string_view no : {"0", "off", "no", "false", "unticked", "unchecked"})
        if (same_text(v, no))
            return false;
    return std::nullopt;
}

void add_alerts(const PagerTable& t, QJsonObject& json, std::vector<std::string>& text)
{
    QJsonObject alerts;
    const int rdc = rdc_shown_index(t);
    alerts["reminder"] = selector_json(lists::reminder_durations, rdc, reminder_value(t));
    text.push_back(std::string(reminder_label) + ": " + selector_text(lists::reminder_durations, rdc, reminder_value(t)));

    const auto person = person_alert_index(t);
    alerts["personal_alert"] = selector_json(lists::personal_alerts, person, t[mem::personal_alert]);
    text.push_back(std::string(personal_alert_label) + ": " + selector_text(lists::personal_alerts, person, t[mem::personal_alert]));

    const int ora = ora_index(t);
    QJsonObject ora_json = selector_json(lists::out_of_range_alerts, ora, ora == 0 ? 0 : t[mem::out_of_range_time]);
    text.push_back(std::string(out_of_range_label) + ": " + std::string(lists::out_of_range_alerts[static_cast<std::size_t>(ora)].text));
    alerts["out_of_range"] = ora_json;

    const int slc = slc_index(t);
    QJsonObject slc_json;
    slc_json["item"] = q(lists::sequential_lockouts[static_cast<std::size_t>(slc)]);
    slc_json["value"] = slc;
    alerts["sequential_lockout"] = slc_json;
    text.push_back(std::string(sequential_lockout_label) + ": " + std::string(lists::sequential_lockouts[static_cast<std::size_t>(slc)]));

    const auto lamp = read_Lamp(t);
    alerts["lamp"] = selector_json(lists::lamp_times, lamp, t[mem::lamp_time]);
    text.push_back("Lamp time: " + selector_text(lists::lamp_times, lamp, t[mem::lamp_time]));

    int default_tone = 0;
    const ToneFill tone = read_SetAlarm(t, default_tone);
    QJsonObject tone_json = selector_json(lists::alert_types, tone.index, t[mem::default_alert_type]);
    tone_json["shown"] = tone.visible;
    alerts["default_alert_type"] = tone_json;
    text.push_back("Default alert type: " + selector_text(lists::alert_types, tone.index, t[mem::default_alert_type])
                   + (tone.visible ? "" : " (not shown)"));
    json["alerts"] = alerts;

    QJsonObject battery;
    const auto battery_list = battery_selector_items();
    constexpr std::array<std::string_view, 3> names = {"low", "med", "high"};
    for (int level = 0; level < 3; ++level) {
        const auto index = read_BatLev(t, level);
        battery[q(names[static_cast<std::size_t>(level)])] = selector_json(battery_list, index, t[mem::battery_levels.at + level]);
        text.push_back(std::string(battery_labels[static_cast<std::size_t>(level)]) + ": "
                       + selector_text(battery_list, index, t[mem::battery_levels.at + level]));
    }
    battery["rising"] = battery_levels_rising(t);
    if (!battery_levels_rising(t))
        text.push_back(std::string(msg_battery_order));
    json["battery"] = battery;

    const int loaded = loaded_contrast_of(t);
    const int level = loaded < contrast_min ? contrast_min : loaded;
    json["contrast"] = level;
    text.push_back(std::string(contrast_label) + ": " + std::to_string(level)
                   + (level != t[mem::contrast] ? " (stored " + std::to_string(t[mem::contrast]) + ")" : ""));
}

void add_menu(const PagerTable& t, QJsonObject& json, std::vector<std::string>& text)
{
    const MenuBoxes boxes = read_menu_boxes(t);
    QJsonArray menu;
    std::string ticked;
    for (int b = 0; b < menu_box_count; ++b) {
        QJsonObject box;
        box["box"] = b;
        box["caption"] = q(lists::menu_boxes[static_cast<std::size_t>(b)]);
        box["code"] = menu_item_code(b);
        box["ticked"] = boxes[static_cast<std::size_t>(b)];
        menu.append(box);
        if (boxes[static_cast<std::size_t>(b)])
            ticked += (ticked.empty() ? "" : ", ") + std::string(lists::menu_boxes[static_cast<std::size_t>(b)]);
    }
    json["menu"] = menu;
    QJsonArray list;
    std::string list_text;
    for (int i = mem::menu_list.at; i <= mem::menu_list.last(); ++i) {
        list.append(t[i]);
        list_text += (list_text.empty() ? "" : " ") + std::to_string(t[i]);
    }
    json["menu_list"] = list;
    json["menu_all_items"] = get_field(t, mem::menu_all_items) == 1;
    text.push_back("Menu Of Pager, ticked: " + (ticked.empty() ? std::string("none") : ticked));
    text.push_back("Menu list (248..254): " + list_text);
}

void add_passwords(const PagerTable& t, QJsonObject& json, std::vector<std::string>& text)
{
    // The manual-write password is a secret of the pager's keypad: `show` output ends
    // up in scripts and bug reports, so it is never printed.
    const std::string manual(manual_password_max_length, '*');
    json["manual_write_password"] = q(manual);
    text.push_back(std::string(manual_password_label) + ": " + manual);
    const std::string rw = read_pass1(t).shown();
    json["rw_password"] = q(rw);
    text.push_back(std::string(rw_password_label) + ": " + rw);
}

void add_filters(const PagerTable& t, QJsonObject& json, std::vector<std::string>& text)
{
    QJsonArray filters;
    const auto words = read_Prio_Word(t);
    for (int w = 0; w < filter_word_count; ++w) {
        const std::string& word = words[static_cast<std::size_t>(w)];
        QJsonObject o;
        o["word"] = w + 1;
        o["text"] = q(word);
        o["length"] = q(filter_length_label(word));
        filters.append(o);
        text.push_back(std::string(filter_word_labels[static_cast<std::size_t>(w)]) + " \"" + word + "\" "
                       + std::string(filter_length_caption) + " " + filter_length_label(word));
    }
    json["filters"] = filters;
}

const RegisterShow show_alerts{ShowSection{40, "alerts", add_alerts}};
const RegisterShow show_menu{ShowSection{41, "menu", add_menu}};
const RegisterShow show_passwords{ShowSection{42, "passwords", add_passwords}};
const RegisterShow show_filters{ShowSection{43, "filters", add_filters}};

EditResult refused(std::string message) { return {EditStatus::Refused, std::move(message)}; }
EditResult stored() { return {EditStatus::Stored, {}}; }

EditResult from_outcome(const Outcome& o, UserPrompt& prompt)
{
    if (o.status == Outcome::Status::Refused)
        return refused(o.message);
    if (!o.message.empty())
        prompt.message(o.message, o.icon);
    return stored();
}

EditResult set_selector(PagerTable& t, std::string_view raw_key, std::string_view value, UserPrompt&)
{
    std::string key = lower(raw_key);
    // The reminder's list also carries a Tag; the rule that decides is the 16-bit value.
    if (key == "cbordc" || key == "reminder-duration-control")
        key = "reminder";
    struct Selector {
        std::string_view key;
        std::span<const ListEntry> items;
        bool (*change)(PagerTable&, int);
    };
    static const std::vector<ListEntry> lockout = lockout_selector_items();
    const std::array<Selector, 5> selectors = {{
        {"reminder", lists::reminder_durations, rdc_change},
        {"personal-alert", lists::personal_alerts, person_alert_change},
        {"out-of-range", lists::out_of_range_alerts, ora_change},
        {"sequential-lockout", lockout, slc_change},
        {"lamp", lists::lamp_times, lamp_change},
    }};
    for (const Selector& s : selectors) {
        if (key != s.key)
            continue;
        const auto index = item_by_text_or_value(s.items, value);
        if (!index)
            return refused(std::string(raw_key) + ": use one of " + item_list(s.items));
        s.change(t, *index);
        return stored();
    }
    return {};
}

const RegisterSetKeys selector_keys{SetKeyFamily{
    "reminder | personal-alert | out-of-range | sequential-lockout | lamp",
    "Reminder Duration Control (also cboRDC, reminder-duration-control; stored at 964..965), Personal Alert\n"
    "Length, Out-of Range Alert, Sequential Lockout and the lamp time: the item text (\"1 minute\", \"8 seconds\",\n"
    "\"2 Min\", \"60 seconds\", \"30 sec\") or the value the item stores (sequential lockout: the list index 0..4).",
    set_selector}};

EditResult set_default_alert(PagerTable& t, std::string_view key, std::string_view value, UserPrompt&)
{
    if (lower(key) != "default-alert-type")
        return {};
    const auto index = item_by_text_or_value(lists::alert_types, value);
    if (!index)
        return refused("default-alert-type: use one of " + item_list(lists::alert_types));
    // While "User's Capcode Music Type" is ticked byte 49 holds its own marker and the
    // selector is hidden in the window.
    if (user_capcode_music_type(t))
        return refused("The default alert type can not be chosen while \"User's Capcode Music Type\" is ticked");
    int default_tone = 0;
    tone_change(t, *index, default_tone);
    return stored();
}

const RegisterSetKeys default_alert_keys{SetKeyFamily{
    "default-alert-type",
    "The default alert type beside \"Set Alert Type Off\": \"Tone 1\" .. \"Tone 4\", \"Music 1\" .. \"Music 8\",\n"
    "\"Vibration\", \"Alert & Vibrate\" or the value stored (1-4, 17-24, 32, 34). Refused while \"User's\n"
    "Capcode Music Type\" is ticked.",
    set_default_alert}};

EditResult set_battery(PagerTable& t, std::string_view key, std::string_view value, UserPrompt& prompt)
{
    for (int level = 0; level < 3; ++level) {
        if (lower(key) != battery_keys[static_cast<std::size_t>(level)])
            continue;
        const auto items = battery_selector_items();
        const auto index = item_by_text_or_value(items, value);
        if (!index)
            return refused(std::string(key) + ": use one of " + item_list(items));
        return from_outcome(batlev_change(t, level, *index), prompt);
    }
    return {};
}

const RegisterSetKeys battery_set_keys{SetKeyFamily{
    "battery.low | battery.med | battery.high",
    "Bat. Gauge Level-Low, -Med, -High: the item text (\"1.58V\" .. \"1.00V\") or the value stored (162 .. 103).\n"
    "Levels that do not rise from Low to High are stored with a warning.",
    set_battery}};

EditResult set_contrast(PagerTable& t, std::string_view key, std::string_view value, UserPrompt&)
{
    if (lower(key) != "contrast")
        return {};
    const auto level = whole_number(value);
    if (!level || *level < contrast_min || *level > contrast_max)
        return refused("contrast: the Screen Contrast is a level from 1 to 8");
    bool changed = false;
    contrast_change(t, *level, loaded_contrast_of(t), changed);
    return stored();
}

const RegisterSetKeys contrast_keys{SetKeyFamily{"contrast", "Screen Contrast: a level from 1 to 8.", set_contrast}};


EditResult set_menu(PagerTable& t, std::string_view raw_key, std::string_view value, UserPrompt&)
{
    constexpr std::string_view prefix = "menu.";
    const std::string key = lower(raw_key);
    if (std::string_view(key).substr(0, prefix.size()) != prefix)
        return {};
    const std::string_view name = std::string_view(key).substr(prefix.size());
    std::optional<int> box;
    if (name.size() == 1 && name[0] >= '0' && name[0] < '0' + menu_box_count)
        box = name[0] - '0';
    for (int b = 0; b < menu_box_count && !box; ++b)
        if (name == slug(lists::menu_boxes[static_cast<std::size_t>(b)]))
            box = b;
    if (!box)
        return {};
    const auto ticked = ticked_value(value);
    if (!ticked)
        return refused(std::string(raw_key) + ": use 1 or 0 (on/off, ticked/unticked)");
    MenuBoxes boxes = read_menu_boxes(t);
    if (boxes[static_cast<std::size_t>(*box)] == *ticked)
        return stored();
    // The window disables this box while "Always Vibrate" is ticked.
    if (*box == menu_alert_type_box && always_vibrate(t))
        return refused("\"Set Alert Type Off\" can not be changed while \"Always Vibrate\" is ticked");
    boxes[static_cast<std::size_t>(*box)] = *ticked;
    const Outcome o = menu_box_change(t, boxes, *box);
    return o.status == Outcome::Status::Refused ? refused(o.message) : stored();
}

const RegisterSetKeys menu_keys{SetKeyFamily{
    "menu.NAME",
    "Menu Of Pager boxes; a ticked box leaves its item out of the pager's menu. NAME is 0..7 or\n"
    "zoom-in-out-off, set-scroll-off, set-time-off, set-alarm-off, auto-sleep-off, power-off-off,\n"
    "set-alert-type-off, cap-on-off; value 1 or 0 (on/off, ticked/unticked). At least one box stays ticked.",
    set_menu}};

// Three tagged boxes whose change also redraws the menu.
EditResult set_menu_switch(PagerTable& t, std::string_view raw_key, std::string_view value, UserPrompt& prompt)
{
    const std::string key = lower(raw_key);
    enum class Which { SilentOff, AlertVolumeOff, AlwaysVibrate };
    Which which;
    if (key == "chkctl(4)" || key == "silent-off-alert-disable")
        which = Which::SilentOff;
    else if (key == "chkctl(90)" || key == "alert-volume-and-length-off")
        which = Which::AlertVolumeOff;
    else if (key == "chkctl(45)" || key == "always-vibrate")
        which = Which::AlwaysVibrate;
    else
        return {};
    const auto on = ticked_value(value);
    if (!on)
        return refused(std::string(raw_key) + ": use on or off (1/0, yes/no, true/false)");

    int box = 0;
    switch (which) {
    case Which::SilentOff:
        if (get_field(t, mem::silent_off_alert_disable) == (*on ? 0 : 1))
            return stored();
        if (read_menu_boxes(t)[menu_alert_type_box])
            return refused("\"Silent off Alert Disable\" can not be changed while \"Set Alert Type Off\" is ticked");
        box = 4;
        break;
    case Which::AlertVolumeOff:
        box = 90;
        break;
    case Which::AlwaysVibrate:
        if (always_vibrate(t) == *on)
            return stored();
        if (*on && !user_capcode_music_type(t))
            return refused("\"Always Vibrate\" is only offered while \"User's Capcode Music Type\" is ticked");
        box = 45;
        break;
    }
    // The box's change handler, as in the window: its bit, then the menu list or the
    // "Always Vibrate" rule.
    TableControls controls(t, prompt);
    const BoundChange r = controls.chk_changed(box, *on);
    // A refused menu has shown its message already.
    if (r.menu && !r.menu->outcome.ok())
        return refused({});
    return stored();
}

const RegisterSetKeys menu_switch_keys{SetKeyFamily{
    "silent-off-alert-disable | alert-volume-and-length-off | always-vibrate",
    "The boxes chkCtl(4), chkCtl(90) and chkCtl(45), on or off, with the menu list redrawn. \"Always Vibrate\"\n"
    "on ticks \"Set Alert Type Off\"; \"Silent off Alert Disable\" stays ticked while that box is ticked.",
    set_menu_switch}};

EditResult set_password(PagerTable& t, std::string_view raw_key, std::string_view value, UserPrompt& prompt)
{
    const std::string key = lower(raw_key);
    if (key == "password")
        return from_outcome(store_pass(t, value), prompt);
    if (key == "rw-password")
        return from_outcome(store_pass1(t, value), prompt);
    return {};
}

const RegisterSetKeys password_keys{SetKeyFamily{
    "password | rw-password",
    "password: the manual-write \"Password(4 Dec)\", up to four decimal digits, stored right-aligned (12 is\n"
    "0012). rw-password: the pager's \"R/W Password\", exactly 6 characters (731946 means no password).",
    set_password}};

EditResult set_filter(PagerTable& t, std::string_view key, std::string_view value, UserPrompt& prompt)
{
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
