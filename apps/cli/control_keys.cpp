#include "control_keys.h"

#include "cli_text.h"

#include <algorithm>
#include <cctype>

namespace rt593::cli {

namespace {

EditResult refused(std::string text) { return {EditStatus::Refused, std::move(text)}; }

// Letters and digits only, in lower case: "Mail drop", "mail-drop" and "maildrop" are one.
std::string loose(std::string_view s)
{
    std::string out;
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c))
            out.push_back(static_cast<char>(std::tolower(c)));
    }
    return out;
}

std::string quoted_entries(const std::vector<std::string_view>& entries)
{
    std::string list;
    for (std::size_t i = 0; i < entries.size(); ++i)
        list += (i ? ", \"" : "\"") + std::string(trim(entries[i])) + "\"";
    return list;
}

// The position a value names among the list's entries, or nothing.
std::optional<int> list_position(const Control& c, const PagerTable& t, std::string_view value, const ValueForms& forms)
{
    const std::vector<std::string_view> entries = rt593::entries(c, t);
    std::string_view wanted = trim(value);
    for (const ValueAlias& a : forms.aliases) {
        if (lower(wanted) == lower(a.word)) {
            wanted = a.entry;
            break;
        }
    }
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (lower(trim(entries[i])) == lower(wanted))
            return static_cast<int>(i);
    // Spaces and marks do not count between words; a value without letters is a number
    // (or an entry's exact text), so that "-2" never reaches entry "2" this way.
    const bool has_letter = std::any_of(wanted.begin(), wanted.end(),
                                        [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)) != 0; });
    for (std::size_t i = 0; has_letter && i < entries.size(); ++i)
        if (loose(entries[i]) == loose(wanted))
            return static_cast<int>(i);
    const auto n = number(wanted);
    if (!n)
        return std::nullopt;
    if (forms.numbers_are_values && c.values) {
        // The entries carry values: the number is one of them. A list that lost leading
        // entries (none of these do) would count from its first.
        for (std::size_t i = 0; i < c.list.size() && i < entries.size(); ++i)
            if (c.list[i].value == *n)
                return static_cast<int>(i);
        return std::nullopt;
    }
    if (*n >= 0 && *n < static_cast<int>(entries.size()))
        return n;
    return std::nullopt;
}

std::string label(const Control& c) { return c.name + " \"" + std::string(c.caption) + "\""; }

}  // namespace

const std::vector<ControlKey>& bound_keys()
{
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
    static std::vector<ControlKeyFamily> families;
    return families;
}

std::optional<int> numbered_key(std::string_view key, std::string_view prefix, std::string_view alias, int count)
{
    const std::string k = lower(trim(key));
    for (const std::string& head : {std::string(prefix) + ".", alias.empty() ? std::string() : std::string(alias) + "-"}) {
        if (head.empty() || k.size() <= head.size() || k.compare(0, head.size(), head) != 0)
            continue;
        const std::string_view tail = std::string_view(k).substr(head.size());
        if (signed_number(tail))
            return -1;  // out of range: no capcode, pair or row counts below 1
        const auto n = tail.size() <= 3 ? number(tail) : std::nullopt;
        if (!n)
            return std::nullopt;
        return *n >= 1 && *n <= count ? *n : -1;
    }
    return std::nullopt;
}

KeyHit find_control_key(std::string_view key)
{
    for (const ControlKeyFamily& f : control_key_families()) {
        KeyHit hit = f.find(key);
        if (hit.mine)
            return hit;
    }
    const std::string wanted = lower(trim(key));
    for (const Control& c : catalogue()) {
        if (c.type != ControlType::Companion && lower(c.name) == wanted)
            return {true, &c, {}, {}};
    }
    for (const ControlKey& k : bound_keys()) {
        if (!k.slug.empty() && k.slug == wanted)
            return {true, k.control, {}, {}};
    }
    return {};
}

std::optional<std::string> held_back(TableControls& controls, std::string_view name)
{
    const Control* c = find_control(name);
    if (!c)
        return std::nullopt;
    return refusal(*c, controls.table(), controls.scene(), -1);
}

EditResult set_control_key(TableControls& controls, std::string_view key, std::string_view value, UserPrompt& prompt)
{
    const PagerTable& t = controls.table();
    const KeyHit hit = find_control_key(key);
    if (!hit.mine)
        return {};
    if (!hit.control)
        return refused(hit.refusal);
    const Control& c = *hit.control;
    int v = 0;
    if (c.type == ControlType::Check) {
        const auto on = parse_switch(value);
        if (!on)
            return refused(label(c) + " is a check box: use on or off, not \"" + std::string(value) + "\"");
        v = *on ? 1 : 0;
    } else {
        const auto position = list_position(c, t, value, hit.forms);
        if (!position)
            return refused(label(c) + " has no entry \"" + std::string(value) + "\" (entries: "
                           + quoted_entries(rt593::entries(c, t)) + ")");
        v = *position;
    }
    const Change r = controls.set(c, v);
    if (r.outcome.status == Outcome::Status::Refused) {
        // A rule's refusal names the key it came through.
        if (r.outcome.message.empty() || r.outcome.message.find(c.name) != std::string::npos)
            return refused(r.outcome.message);
        return refused(std::string(trim(key)) + ": " + r.outcome.message);
    }
    if (!r.outcome.message.empty())
        prompt.message(r.outcome.message, r.outcome.icon);
    return {EditStatus::Stored, {}};
}

}  // namespace rt593::cli
