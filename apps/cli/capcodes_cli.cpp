// `show` and `set` for the sixteen capcodes: numbers, pair lengths, enable, type,
// priority, manual programming, mail-drop alert and the frame mask.
#include "cli_text.h"
#include "cli_registry.h"
#include "control_keys.h"

#include "settings/capcodes.h"
#include "settings/capcodes_layout.h"
#include "settings/capcodes_mail_alert.h"
#include "table/memory_map.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <cctype>
#include <cstdio>
#include <optional>
#include <string>
#include <tuple>

namespace rt593::cli {
namespace {

CapcodeState loaded_state(const PagerTable& t) { return loaded_capcode_state(t); }

// The field holds the count minus one, so a stored 0 means one active capcode.
int active_slots(const PagerTable& t) { return get_field(t, mem::active_capcodes) + 1; }

// The text a slot's box stands for: the hidden second box of a long pair is part of the
// pair's capcode.
const std::string& shown_text(const CapcodeState& st, int slot)
{
    return st.box[static_cast<std::size_t>(second_of_long(st, slot) ? slot - 1 : slot)];
}

// Writes one JSON object and one text line per slot, then the frame, the mail alert switch and the
// active count. The second slot of a long pair shows the first slot's box text.
void add_capcodes(const PagerTable& t, QJsonObject& json, ShowText& out)
{
    const auto text = [&out](std::string line) { out.add({0, frames::capcodes}, std::move(line)); };
    const CapcodeState st = loaded_state(t);
    const auto alerts = read_MailAlert(t);
    const bool master = mail_alert_on(t);
    const int active = active_slots(t);

    text("Frame: " + frame_text(t) + ", Mail Alert: " + (master ? "on" : "off") + ", " + std::to_string(active)
         + " capcodes active");
    QJsonArray list;
    for (int s = 0; s < capcode_slots; ++s) {
        const auto i = static_cast<std::size_t>(s);
        const bool is_long = st.pair_long[i / 2];
        const bool visible = !second_of_long(st, s);
        const auto type = capcode_type(t, s);
        std::optional<std::string_view> alert;
        // When the alert index is absent, the raw length byte is reported instead of an item name.
        if (alerts[i])
            alert = lists::mail_alerts[static_cast<std::size_t>(*alerts[i])];

        QJsonObject o;
        o["slot"] = s + 1;
        o["capcode"] = qs(shown_text(st, s));
        o["long"] = is_long;
        o["visible"] = visible;
        o["active"] = s < active;
        o["enabled"] = capcode_enabled(t, s);
        o["type"] = qs(capcode_type_text(type));
        o["priority"] = capcode_priority(t, s);
        o["manual"] = capcode_manual(t, s);
        // Slot 0 has no mail alert. It gets JSON null and no text, and slot s reads
        // mail_alert_lengths.at + s - 1, so slot 1 uses the first byte.
        if (s == 0)
            o["mail_alert"] = QJsonValue::Null;
        else if (alert)
            o["mail_alert"] = qs(*alert);
        else
            o["mail_alert"] = QString("length %1").arg(t[mem::mail_alert_lengths.at + s - 1]);
        list.append(o);

        char label[16];
        // For example, s = 0 gives "Cap #01".
        std::snprintf(label, sizeof label, "Cap #%02d", s + 1);
        std::string line = std::string(label) + ": " + shown_text(st, s) + (is_long ? " long" : " short");
        if (!visible)
            line += " (second half of capcode " + std::to_string(s) + ")";
        if (s >= active)
            line += " (inactive)";
        line += std::string(", ") + (capcode_enabled(t, s) ? "enabled" : "disabled");
        line += ", " + std::string(capcode_type_text(type));
        line += std::string(", priority ") + (capcode_priority(t, s) ? "on" : "off");
        line += std::string(", manual ") + (capcode_manual(t, s) ? "on" : "off");
        if (s > 0)
            line += ", alert " + (alert ? std::string(*alert) : "length " + std::to_string(t[mem::mail_alert_lengths.at + s - 1]));
        text(line);
    }
    json["capcodes"] = list;
    json["frame"] = qs(frame_text(t));
    json["mail_alert_switch"] = master;
    json["active_capcodes"] = active;
}

const RegisterShow show_capcodes{ShowSection{25, "capcodes", add_capcodes}};

EditResult stored() { return {EditStatus::Stored, {}}; }
EditResult refused(std::string message) { return {EditStatus::Refused, std::move(message)}; }

// Key "name.N" or one of the aliases "alias-N" / "array(first+N-1)"; N from 1 to `count`.
std::optional<int> key_number(std::string_view key, std::string_view name, std::string_view alias,
                              std::string_view array, int first_index, int count)
{
    // A result from numbered_key is returned as it is; a negative one means a number outside
    // 1..count. Otherwise the "array(index)" form is tried. For example, "txtAddr(5)" with
    // first_index 0 gives 6.
    if (const auto n = numbered_key(key, name, alias, count))
        return n;
    const std::string k = lower(trim(key));
    const std::string prefix = lower(array) + "(";
    // The key must be longer than the prefix plus one character, so empty parentheses never match.
    if (!array.empty() && k.size() > prefix.size() + 1 && k.compare(0, prefix.size(), prefix) == 0 && k.back() == ')') {
        const std::string_view inside = std::string_view(k).substr(prefix.size(), k.size() - prefix.size() - 1);
        // Inside text longer than three characters, or an index outside the range, falls through
        // to nullopt.
        const auto index = inside.size() <= 3 ? number(inside) : std::nullopt;
        if (index && *index >= first_index && *index < first_index + count)
            return *index - first_index + 1;
    }
    return std::nullopt;
}

// Edits of a row the window hides or disables are refused: the window offers no way to
// make them.
std::optional<EditResult> row_not_editable(const PagerTable& t, const CapcodeState& st, int slot,
                                           std::string_view key, bool needs_active)
{
    if (const auto why = row_held_back(t, st, slot, needs_active))
        return refused(std::string(key) + ": " + *why);
    return std::nullopt;
}

EditResult bad_slot(std::string_view key, int count)
{
    return refused(std::string(key) + ": the number after the key is 1 to " + std::to_string(count));
}

EditResult set_capcode_key(TableControls& controls, std::string_view key, std::string_view value, UserPrompt&)
{
    PagerTable& t = controls.table();
    const auto n = key_number(key, "capcode", "", "txtAddr", 0, capcode_slots);
    if (!n)
        return {};
    // A negative number means the number after the key lies outside 1..capcode_slots.
    if (*n < 0)
        return bad_slot(key, capcode_slots);
    const int slot = *n - 1;
    CapcodeState& st = controls.capcodes();
    if (auto r = row_not_editable(t, st, slot, key, true))
        return *r;
    // capcode_entry checks and stores the value. When it asks for the auto-cap prompt, that prompt
    // is stored next, and either step can refuse the edit.
    const auto r = capcode_entry(t, st, slot, value);
    if (!r.outcome.ok())
        return refused(r.outcome.message);
    if (r.auto_cap_prompt) {
        if (const auto p = store_auto_cap_prompt(t, st, slot); !p.ok())
            return refused(p.message);
    }
    return stored();
}

const RegisterSetKeys capcode_keys{SetKeyFamily{
    "capcode.N",
    "Capcode N (1..16) as typed into its box (also txtAddr(N-1)); checked and stored as the box does when it\n"
    "loses the focus: 1 to 2031615 (short), 2101249 to 4291000000 on the first capcode of a Long pair.\n"
    "Numbers from 2031615 to 2101248 are refused with \"Invalid Capcode!\". In \"Auto Cap.\" prompt mode the\n"
    "capcode's source prompt follows. The second capcode of a Long pair and inactive capcodes are refused.",
    set_capcode_key}};

EditResult set_length_key(TableControls& controls, std::string_view key, std::string_view value, UserPrompt&)
{
    PagerTable& t = controls.table();
    const auto n = key_number(key, "length", "", "cboCapLen", 0, capcode_pairs);
    if (!n)
        return {};
    if (*n < 0)
        return bad_slot(key, capcode_pairs);
    // Accepts "long", "1", "short" or "0", case-insensitive and trimmed.
    const std::string v = lower(trim(value));
    bool to_long = false;
    if (v == "long" || v == "1")
        to_long = true;
    else if (v != "short" && v != "0")
        return refused(std::string(key) + ": use short or long, not \"" + std::string(value) + "\"");
    CapcodeState& st = controls.capcodes();
    // An unchanged length leaves the table untouched and still counts as stored.
    if (st.pair_long[static_cast<std::size_t>(*n - 1)] == to_long)
        return stored();  // the selector already shows it: the window sees no change
    switch_pair_length(t, st, *n - 1, to_long, window_pair_copies());
    // The window refills every control after the switch; these are the parts of that
    // refill that write the table.
    ChkCapLen(t, st);
    set_frame(t, st);
    controls.refill();
    return stored();
}

const RegisterSetKeys length_keys{SetKeyFamily{
    "length.P",
    "Length of capcode pair P (1..8: capcodes 2P-1 and 2P), short or long (also cboCapLen(P-1)), as the user's\n"
    "choice in the window: Long puts 2101249 into a first capcode of 1234567 or less and copies the first\n"
    "capcode's type, priority, manual, mail alert, source prompt and music onto the second; Short puts\n"
    "1234567 into the second capcode (and into the first when it is 2031615 or more).",
    set_length_key}};

// ---- Names of the catalogue's controls in the capcode rows

// "enable.N" / "en-N" for capcode N's box or list `array(first + N - 1)`.
KeyHit row_key(std::string_view key, std::string_view name, std::string_view alias, std::string_view array, int first,
               int count)
{
    // Follows key_number's convention: nullopt means another family, and a negative number becomes
    // a refusal. Otherwise the control is array(first+N-1). For example, "enable.3" leads to
    // chkCtl(12).
    const auto n = numbered_key(key, name, alias, count);
    if (!n)
        return {};
    if (*n < 0)
        return {true, nullptr, std::string(key) + ": the number after the key is 1 to " + std::to_string(count)};
    return {true, find_control(std::string(array) + "(" + std::to_string(first + *n - 1) + ")"), {}};
}

const RegisterControlKeys row_switch_keys{ControlKeyFamily{
    "enable.N, priority.N, manual.N",
    "Check boxes of capcode N (1..16), on or off. enable.N: \"En\" (also en-N, chkCtl(9+N)); a Long pair's\n"
    "second capcode follows an enabled first one and the frame mask is computed again. priority.N: \"Pri\"\n"
    "(also pri-N, chkCtl(49+N)). manual.N: \"Manual\" (also manual-N, chkCtl(69+N)). Priority and manual\n"
    "are mirrored onto the second capcode of a Long pair, which is not changed itself; \"En\" of a capcode\n"
    "beyond the active count is refused.",
    [](std::string_view key) {
        // Tries the three families in turn, and the first one that claims the key wins.
        for (auto [name, alias, first] : {std::tuple{"enable", "en", 10}, std::tuple{"priority", "pri", 50},
                                          std::tuple{"manual", "manual", 70}}) {
            if (KeyHit hit = row_key(key, name, alias, "chkCtl", first, capcode_slots); hit.mine)
                return hit;
        }
        return KeyHit{};
    }}};

const RegisterControlKeys type_keys{ControlKeyFamily{
    "type.N",
    "Message type of capcode N (2..16): \"Personal\", \"Mail drop\" or \"Group\" (also 0, 1, 2; type-N,\n"
    "cboCtl(6+N)); mirrored onto the second capcode of a Long pair. Capcode 1 is always Personal.",
    [](std::string_view key) { return row_key(key, "type", "type", "cboCtl", 7, capcode_slots); }}};

const RegisterControlKeys mail_alert_keys{ControlKeyFamily{
    "mail-alert, mail-alert.N",
    "mail-alert: the \"Mail Alert\" switch (also chkMailAlert), on or off. mail-alert.N: mail drop alert length of\n"
    "capcode N (2..16): \"Disable\", \"Beep\", \"1 sec\" or \"16 sec\" (also off, 1, 16; cboMailAlert(N-1)); a Long\n"
    "pair's second capcode follows the first.",
    [](std::string_view key) {
        if (lower(trim(key)) == "mail-alert")
            return KeyHit{true, find_control("chkMailAlert"), {}};
        KeyHit hit = row_key(key, "mail-alert", "", "cboMailAlert", 0, capcode_slots);
        // A key of the right form whose control find_control does not give is refused with this
        // text.
        if (hit.mine && hit.refusal.empty() && !hit.control)
            hit.refusal = std::string(key) + ": capcodes 2 to 16 have a mail alert";
        return hit;
    }}};

}  // namespace
}  // namespace rt593::cli
