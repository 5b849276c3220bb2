/*
 * Resolves `set` keys to catalogue controls and stores a typed value through them. bound_keys
 * builds the list of controls that have a field once, on first use, with each control's name and
 * caption slug. find_control_key tries registered families first, then plain control names, then
 * slugs. set_control_key reads the value as on/off for a check box or as a list position
 * otherwise, and hands it to TableControls::set. It turns the outcome into an EditResult and
 * passes any message on to the prompt.
 */
#include "control_keys.h"

#include "cli_text.h"

#include <algorithm>
#include <cctype>

namespace rt593::cli {

namespace {

// Every refusal carries its text; a Stored result carries none.
EditResult refused(std::string text) { return {EditStatus::Refused, std::move(text)}; }

std::string quoted_entries(const std::vector<std::string_view>& entries)
{
    std::string list;
    for (std::size_t i = 0; i < entries.size(); ++i)
        list += (i ? ", \"" : "\"") + std::string(trim(entries[i])) + "\"";
    return list;
}

// The control name followed by its quoted caption, e.g. chkCtl(37) "caption".
std::string label(const Control& c) { return c.name + " \"" + std::string(c.caption) + "\""; }

}  // namespace

const std::vector<ControlKey>& bound_keys()
{
    // Built on the first call and kept, in the catalogue's order; controls without a field are
    // left out.
    static const std::vector<ControlKey> keys = [] {
        std::vector<ControlKey> list;
        for (const Control& c : catalogue()) {
            if (c.field)
                list.push_back({&c, c.name, caption_key(c)});
        }
        return list;
    }();
    return keys;
}

std::vector<ControlKeyFamily>& control_key_families()
{
    // Filled by RegisterControlKeys objects at static initialisation. A function-local static is
    // made before the first of them pushes.
    static std::vector<ControlKeyFamily> families;
    return families;
}

std::optional<int> numbered_key(std::string_view key, std::string_view prefix, std::string_view alias, int count)
{
    const std::string k = lower(trim(key));
    // Two heads are tried: "prefix." and, when an alias is given, "alias-". The key must be longer
    // than the head.
    for (const std::string& head : {std::string(prefix) + ".", alias.empty() ? std::string() : std::string(alias) + "-"}) {
        if (head.empty() || k.size() <= head.size() || k.compare(0, head.size(), head) != 0)
            continue;
        const std::string_view tail = std::string_view(k).substr(head.size());
        // A tail with a sign is reported as out of range (-1), not as a key of another shape.
        if (signed_number(tail))
            return -1;  // out of range: no capcode, pair or row counts below 1
        // More than three digits is no number here. With count 16, "1" to "16" give the number,
        // while "0" or "17" give -1.
        const auto n = tail.size() <= 3 ? number(tail) : std::nullopt;
        if (!n)
            return std::nullopt;
        return *n >= 1 && *n <= count ? *n : -1;
    }
    return std::nullopt;
}

KeyHit find_control_key(std::string_view key)
{
    // Families come first, so a family can claim a key that is also a control name or slug, and a
    // family's refusal ends the search.
    for (const ControlKeyFamily& f : control_key_families()) {
        KeyHit hit = f.find(key);
        if (hit.mine)
            return hit;
    }
    const std::string wanted = lower(trim(key));
    for (const Control& c : catalogue()) {
        // Names match case-insensitively after trimming; companion controls cannot be named this
        // way.
        if (c.type != ControlType::Companion && lower(c.name) == wanted)
            return {true, &c, {}};
    }
    for (const ControlKey& k : bound_keys()) {
        // Slugs are tried only after every control name has failed.
        if (!k.slug.empty() && k.slug == wanted)
            return {true, k.control, {}};
    }
    return {};
}

std::optional<std::string> held_back(TableControls& controls, std::string_view name)
{
    return refusal(name, controls.table(), controls.scene());
}

std::string not_shown_mark(std::string_view name, const PagerTable& t)
{
    const Control* c = find_control(name);
    // Nothing is marked when no such control exists or when it is visible. availability's answer
    // wins over the start-up flag.
    if (!c || availability(*c, t, Scene::of(t)).visible.value_or(!c->hidden_at_start))
        return {};
    return " (not shown)";
}

EditResult set_control_key(TableControls& controls, std::string_view key, std::string_view value, UserPrompt& prompt)
{
    const PagerTable& t = controls.table();
    const KeyHit hit = find_control_key(key);
    // A key that names nothing returns the default EditResult, so the caller can try other kinds
    // of key.
    if (!hit.mine)
        return {};
    if (!hit.control)
        return refused(hit.refusal);
    const Control& c = *hit.control;
    int v = 0;
    // A check box value goes through parse_switch; any other control's value goes through
    // list_position.
    if (c.type == ControlType::Check) {
        const auto on = parse_switch(value);
        if (!on)
            return refused(label(c) + " is a check box: use on or off, not \"" + std::string(value) + "\"");
        v = *on ? 1 : 0;
    } else {
        const auto position = list_position(c, t, value);
        if (!position)
            return refused(label(c) + " has no entry \"" + std::string(value) + "\" (entries: "
                           + quoted_entries(rt593::entries(c, t)) + ")");
        v = *position;
    }
    const Change r = controls.set(c, v);
    // The rule's message is passed on as it is when it is empty or already holds the control's
    // name. Otherwise the key as typed goes in front, e.g. "en-3: …".
    if (r.outcome.status == Outcome::Status::Refused) {
        // A rule's refusal names the key it came through.
        if (r.outcome.message.empty() || r.outcome.message.find(c.name) != std::string::npos)
            return refused(r.outcome.message);
        return refused(std::string(trim(key)) + ": " + r.outcome.message);
    }
    // A stored change may still carry a message, which the prompt shows with its icon.
    if (!r.outcome.message.empty())
        prompt.message(r.outcome.message, r.outcome.icon);
    return {EditStatus::Stored, {}};
}

}  // namespace rt593::cli
