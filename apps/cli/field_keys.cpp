/*
 * Turns the readable `set` keys into bound controls and stores a typed value in a pager table as
 * the window's control would. field_keys builds one key per entry of bound_controls() once, and
 * find_field_key matches a key by name or slug. set_field_key hands the matched control to
 * set_bound_control, which reads on/off for boxes or an entry text or index for lists. It then
 * runs the TableControls change handler of a `chkCtl`/`cboCtl` control whose shown value changes,
 * or else writes the bits itself through set_field. bound_bits and code_control_at report which
 * cell bits bound controls show and which cells belong to controls handled by code of their own.
 */
#include "cli_text.h"
#include "field_keys.h"

#include "settings/bound_changes.h"
#include "table/shown_value.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace rt593::cli {

namespace {

// Only one to four decimal digits are accepted once outer blanks are trimmed, so the result lies
// in 0..9999 and cannot overflow; " 12 " gives 12, while "", "-1", "+3" and "12345" give nothing.
std::optional<int> parse_index(std::string_view value)
{
    const std::string_view v = trim(value);
    if (v.empty() || v.size() > 4 || !std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int n = 0;
    for (char c : v)
        n = n * 10 + (c - '0');
    return n;
}

// The address is narrowed to int16 and the value to uint8 before set_field places it in the
// control's bit_count bits from first_bit.
void write(PagerTable& t, int address, const BoundControl& c, int value)
{
    set_field(t, static_cast<std::int16_t>(address), c.first_bit, static_cast<std::uint8_t>(value), c.bit_count);
}

EditResult refused(std::string text) { return {EditStatus::Refused, std::move(text)}; }

// The change handler of a `chkCtl` box or `cboCtl` list, run as the window runs it.
EditResult run_handler(PagerTable& t, const BoundControl& c, int shown, UserPrompt& prompt)
{
    // A fresh TableControls over the table and prompt is made for each call; a list gets the shown
    // position, and a box counts as ticked only when shown is 1.
    TableControls controls(t, prompt);
    const BoundChange r = c.kind == FieldKind::cbo ? controls.cbo_changed(c.index, shown)
                                                   : controls.chk_changed(c.index, shown == 1);
    // Only a refusal is passed on, with its message; every other outcome counts as stored.
    if (r.outcome.status == Outcome::Status::Refused)
        return refused(r.outcome.message);
    return {EditStatus::Stored, {}};
}

// Only these two arrays have change handlers; every other control is written straight into its
// field.
bool has_handler(const BoundControl& c) { return c.array == "chkCtl" || c.array == "cboCtl"; }

}  // namespace

// Only ASCII letters and digits are kept (the c < 128 test keeps a locale's isalnum from admitting
// high bytes), and each run of anything else becomes one '-' only between kept characters. So
// "Push Key Lamp On (Enable)" gives "push-key-lamp-on-enable", and a caption with no ASCII letter
// or digit gives "".
std::string slug_of(std::string_view caption)
{
    std::string s;
    bool gap = false;
    for (char ch : caption) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) && c < 128) {
            if (gap && !s.empty())
                s.push_back('-');
            s.push_back(static_cast<char>(std::tolower(c)));
            gap = false;
        } else {
            gap = true;
        }
    }
    return s;
}

const std::vector<FieldKey>& field_keys()
{
    // Built once, on the first call; each FieldKey keeps the address of its element of
    // bound_controls().
    static const std::vector<FieldKey> keys = [] {
        std::vector<FieldKey> list;
        std::map<std::string, int> uses;
        // First pass: count how many controls share each non-empty slug.
        for (const auto& c : bound_controls()) {
            list.push_back({&c, control_name(c), slug_of(c.caption)});
            if (!list.back().slug.empty())
                ++uses[list.back().slug];
        }
        std::map<std::string, int> seen;
        // Second pass: a shared slug gets its 1-based place among its sharers in list order, so
        // three "en" slugs become "en-1", "en-2" and "en-3". A slug used once stays bare, and
        // empty slugs are never numbered.
        for (auto& k : list) {
            if (!k.slug.empty() && uses[k.slug] > 1)
                k.slug += "-" + std::to_string(++seen[k.slug]);
        }
        return list;
    }();
    return keys;
}

const FieldKey* find_field_key(std::string_view key)
{
    const std::string wanted = lower(trim(key));
    for (const auto& k : field_keys()) {
        // The name is compared in lower case and the slug as stored, which slug_of already made
        // lower case. The first match in field-map order wins, and an empty slug never matches.
        if (lower(k.name) == wanted || (!k.slug.empty() && k.slug == wanted))
            return &k;
    }
    return nullptr;
}

const std::vector<std::uint8_t>& bound_bits()
{
    static const std::vector<std::uint8_t> bits = [] {
        // One byte per table cell; each control ORs its field mask, shifted up to first_bit, into
        // the byte at its address.
        std::vector<std::uint8_t> b(tbl_size, 0);
        for (const auto& c : bound_controls()) {
            const auto mask = static_cast<std::uint8_t>(field_mask(c.bit_count) << c.first_bit);
            b[c.address] |= mask;
            // A negative group_address means no group byte; capcode types mark the same bits in
            // their group byte too.
            if (c.group_address >= 0)
                b[static_cast<std::size_t>(c.group_address)] |= mask;
        }
        return b;
    }();
    return bits;
}

const CodeControl* code_control_at(int cell)
{
    // Linear scan over each control's inclusive cell ranges; the first control in code_controls()
    // order that covers the cell wins.
    for (const auto& c : code_controls()) {
        for (const auto& r : c.cells) {
            if (cell >= r.first && cell <= r.last)
                return &c;
        }
    }
    return nullptr;
}

EditResult set_bound_control(PagerTable& t, const BoundControl& c, std::string_view value, UserPrompt& prompt)
{
    const std::string name = control_name(c);
    switch (c.kind) {
    case FieldKind::chk:
    case FieldKind::chkN:
    case FieldKind::chkSource: {
        const auto on = parse_switch(value);
        if (!on)
            return refused(name + " \"" + std::string(c.caption) + "\" is a check box: use on or off, not \""
                           + std::string(value) + "\"");
        // The handler runs only when the asked state differs from the shown one; an unchanged
        // value falls through to a plain write.
        if (has_handler(c) && (shown_selection(t, c) == 1) != *on)
            return run_handler(t, c, *on ? 1 : 0, prompt);
        // chkN stores the opposite bit, so "on" writes 0 and "off" writes 1; chk and chkSource
        // write 1 for on.
        const bool inverted = c.kind == FieldKind::chkN;
        // A whole-byte box stores 0 or 1 in the byte, like any other.
        write(t, c.address, c, (*on != inverted) ? 1 : 0);
        return {EditStatus::Stored, {}};
    }
    case FieldKind::cbo:
    case FieldKind::Lng:
        break;
    }

    // The shown entries can be fewer than c.entries, so positions below are counted in the shown
    // list.
    const std::vector<std::string_view> entries = shown_entries(t, c);
    int position = -1;
    const std::string wanted = lower(trim(value));
    // Text match first, trimmed and case-insensitive, and the first matching entry wins.
    for (std::size_t i = 0; i < entries.size() && position < 0; ++i) {
        if (lower(trim(entries[i])) == wanted)
            position = static_cast<int>(i);
    }
    // The value is read as an index only when no entry text matches, so an entry whose text is "2"
    // wins over position 2; the index must be below the shown entry count.
    if (position < 0) {
        const auto index = parse_index(value);
        if (index && *index < static_cast<int>(entries.size()))
            position = *index;
    }
    if (position < 0) {
        std::string list;
        for (std::size_t i = 0; i < entries.size(); ++i)
            list += (i ? ", \"" : "\"") + std::string(trim(entries[i])) + "\"";
        return refused(name + " \"" + std::string(c.caption) + "\" has no entry \"" + std::string(value)
                       + "\" (entries: " + list + ")");
    }

    // A Lng list stores the entry's item_data when it has one for that position, else the position
    // itself.
    if (c.kind == FieldKind::Lng) {
        const int stored = position < static_cast<int>(c.item_data.size()) ? c.item_data[static_cast<std::size_t>(position)]
                                                                           : position;
        write(t, c.address, c, stored);
        return {EditStatus::Stored, {}};
    }
    // A list that lost its leading entries (the prompt control without "Forward") stores
    // the position counted in the full list.
    const int stored = position + static_cast<int>(c.entries.size() - entries.size());
    // Example: 4 full entries, 3 shown and position 0 give stored 1. A stored value above the
    // field's mask is refused unless the control has a group byte, whose values are written below.
    if (c.group_address < 0 && stored > field_mask(c.bit_count))
        return refused(name + " \"" + std::string(c.caption) + "\": entry \"" + std::string(trim(entries[static_cast<std::size_t>(position)]))
                       + "\" does not fit its field; it is set through the control's own key");
    // The handler decision compares the shown position, not the stored value.
    if (has_handler(c) && shown_selection(t, c) != position)
        return run_handler(t, c, position, prompt);
    if (c.group_address >= 0) {
        // The message type takes two bytes: "Group" clears both bits, otherwise the type
        // byte holds Personal (0) or Mail drop (1) and the group byte holds 1.
        const bool group = position > 1;
        write(t, c.address, c, group ? 0 : position);
        write(t, c.group_address, c, group ? 0 : 1);
        return {EditStatus::Stored, {}};
    }
    write(t, c.address, c, stored);
    return {EditStatus::Stored, {}};
}

EditResult set_field_key(PagerTable& t, std::string_view key, std::string_view value, UserPrompt& prompt)
{
    const FieldKey* k = find_field_key(key);
    // A default EditResult lets the other `set` families try a key that names no bound control.
    if (!k)
        return {};
    return set_bound_control(t, *k->control, value, prompt);
}

}  // namespace rt593::cli
