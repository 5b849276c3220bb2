#include "settings/capcodes.h"
#include "settings/capcodes_mail_alert.h"

#include "table/memory_map.h"

namespace rt593 {

namespace {

std::uint8_t flag(bool b) { return b ? 1 : 0; }

// "Filter to Maildrop" (inverted): when ticked, capcode 2's type selector is hidden because
// its type is forced to Personal.
bool filter_to_maildrop(const PagerTable& t) { return get_field(t, mem::filter_to_maildrop) == 0; }

}  // namespace

bool capcode_enabled(const PagerTable& t, int slot)
{
    return get_field(t, mem::capcode_enable.of(slot)) == 1;
}

void set_capcode_enabled(PagerTable& t, int slot, bool on)
{
    set_field(t, mem::capcode_enable.of(slot), flag(on));
}

bool capcode_priority(const PagerTable& t, int slot)
{
    return get_field(t, mem::capcode_priority.of(slot)) == 0;
}

bool capcode_manual(const PagerTable& t, int slot)
{
    return get_field(t, mem::capcode_manual.of(slot)) == 1;
}

CapcodeType capcode_type(const PagerTable& t, int slot)
{
    if (get_field(t, mem::capcode_individual.of(slot)) == 0)
        return CapcodeType::Group;
    return get_field(t, mem::capcode_mail_drop.of(slot)) == 1 ? CapcodeType::MailDrop : CapcodeType::Personal;
}

std::string_view capcode_type_text(CapcodeType type)
{
    return lists::capcode_types[static_cast<std::size_t>(type)];
}

bool first_of_long(const CapcodeState& st, int slot)
{
    return slot >= 0 && slot < capcode_slots && slot % 2 == 0 && st.pair_long[static_cast<std::size_t>(slot / 2)];
}

bool second_of_long(const CapcodeState& st, int slot)
{
    return slot > 0 && slot < capcode_slots && slot % 2 == 1 && st.pair_long[static_cast<std::size_t>(slot / 2)];
}

void txt_to_tbl(PagerTable& t, CapcodeState& st, int slot)
{
    const auto v = capcode_box_value(st.box[static_cast<std::size_t>(slot)]);
    st.capcode_in_gap = false;
    if (!v)
        return;  // the box's own check refuses such text before it gets here
    const auto kind = capcode_kind(*v);
    if (kind == CapcodeKind::Gap) {
        st.capcode_in_gap = true;
        return;
    }
    const auto words = encode_capcode(*v);
    if (!words)
        return;
    if (!words->is_long) {
        put_slot_word(t, slot, words->first, false);
        // A short number in a Long pair: the second slot no longer belongs to a capcode.
        if (first_of_long(st, slot))
            set_capcode_enabled(t, slot + 1, false);
        return;
    }
    // A long capcode needs both slots of a pair; only a pair's first slot can hold one
    // (an odd slot would spill into the next pair or past the last record).
    if (slot % 2 != 0)
        return;
    put_slot_word(t, slot, words->first, true);
    put_slot_word(t, slot + 1, *words->second, true);
    if (capcode_enabled(t, slot))
        set_capcode_enabled(t, slot + 1, true);
}

void read_dftaddr(const PagerTable& t, CapcodeState& st)
{
    int s = 0;
    while (s < capcode_slots) {
        auto& box = st.box[static_cast<std::size_t>(s)];
        const std::uint32_t e = slot_word(t, s);
        // Only a pair's first slot starts a long capcode. A long flag left on a second slot
        // (its pair was made short by typing a short number) is read as a short word, so
        // that the next pair's first slot is still decoded and nothing past slot 15 is read.
        if (!slot_long_flag(t, s) || s % 2 == 1) {
            const auto v = decode_short_word(e);
            if (first_of_long(st, s)) {
                box = format_capcode(v, 10);
                s += 2;
            } else {
                box = format_capcode(v, 7);
                s += 1;
            }
            continue;
        }
        const auto v = decode_long_pair(e, slot_word(t, s + 1));
        if (v)
            box = format_capcode(static_cast<std::int64_t>(*v), 10);
        s += 2;
    }
}

CapcodeRowsView capcode_rows_view(const PagerTable& t, const CapcodeState& st)
{
    CapcodeRowsView view;
    view.pair_long = st.pair_long;
    for (int p = 0; p < capcode_pairs; ++p)
        view.short_box_visible[static_cast<std::size_t>(p)] = !st.pair_long[static_cast<std::size_t>(p)];
    for (int s = 0; s < capcode_slots; ++s) {
        auto& row = view.rows[static_cast<std::size_t>(s)];
        row.visible = !second_of_long(st, s);
        // Capcode 1 has the fixed "Personal" label in place of its selector.
        row.type_visible = capcode_type_shown(t, st.pair_long, s);
        row.tooltip = first_of_long(st, s) ? tip_long_capcode : tip_short_capcode;
    }
    return view;
}

bool capcode_type_shown(const PagerTable& t, const std::array<bool, capcode_pairs>& pair_long, int slot)
{
    const bool second_of_pair = slot % 2 == 1 && pair_long[static_cast<std::size_t>(slot / 2)];
    return !second_of_pair && slot != 0 && !(slot == 1 && filter_to_maildrop(t));
}

CapcodeRowsView read_CapLen(const PagerTable& t, CapcodeState& st)
{
    for (int p = 0; p < capcode_pairs; ++p)
        st.pair_long[static_cast<std::size_t>(p)] = slot_long_flag(t, 2 * p);
    return capcode_rows_view(t, st);
}

CapcodeEntryResult capcode_entry(PagerTable& t, CapcodeState& st, int slot, std::string_view text)
{
    CapcodeEntryResult r;
    auto& box = st.box[static_cast<std::size_t>(slot)];
    const std::string before = box;
    box = std::string(text);

    const auto v = capcode_box_value(text);
    if (!v) {
        box = before;
        read_dftaddr(t, st);
        r.outcome = Outcome::refused(std::string(msg_not_numeric), Icon::None);
        return r;
    }
    const std::uint64_t limit = first_of_long(st, slot) ? long_capcode_max : short_capcode_limit;
    if (*v <= 0 || static_cast<std::uint64_t>(*v) > limit) {
        box = before;
        read_dftaddr(t, st);
        r.outcome = Outcome::refused(std::string(msg_number_between) + std::to_string(limit), Icon::None);
        return r;
    }
    txt_to_tbl(t, st, slot);
    if (st.capcode_in_gap) {
        st.capcode_in_gap = false;
        r.entry_rejected = true;
        r.outcome = Outcome::refused(std::string(msg_invalid_capcode), Icon::None);
        return r;  // the typed text stays in the box
    }
    read_dftaddr(t, st);
    r.frame = set_frame(t, st);
    r.auto_cap_prompt = get_field(t, mem::prompt_control) == 2;
    r.outcome = Outcome::stored();
    return r;
}

void apply_priority(PagerTable& t, const CapcodeState& st, int slot, bool checked)
{
    const std::uint8_t stored = flag(!checked);
    set_field(t, mem::capcode_priority.of(slot), stored);
    if (first_of_long(st, slot))
        set_field(t, mem::capcode_priority.of(slot + 1), stored);
}

void apply_manual(PagerTable& t, const CapcodeState& st, int slot, bool checked)
{
    const std::uint8_t stored = flag(checked);
    set_field(t, mem::capcode_manual.of(slot), stored);
    if (first_of_long(st, slot))
        set_field(t, mem::capcode_manual.of(slot + 1), stored);
}

void apply_type(PagerTable& t, const CapcodeState& st, int slot, CapcodeType type)
{
    const std::uint8_t mail = flag(type == CapcodeType::MailDrop);
    const std::uint8_t individual = flag(type != CapcodeType::Group);
    set_field(t, mem::capcode_mail_drop.of(slot), mail);
    set_field(t, mem::capcode_individual.of(slot), individual);
    // The second slot of a pair lies in the next bit of the same bytes.
    if (first_of_long(st, slot)) {
        set_field(t, mem::capcode_mail_drop.of(slot + 1), mail);
        set_field(t, mem::capcode_individual.of(slot + 1), individual);
    }
}

FrameView apply_enable(PagerTable& t, CapcodeState& st, int slot, bool checked)
{
    set_capcode_enabled(t, slot, checked);
    if (first_of_long(st, slot))
        txt_to_tbl(t, st, slot);
    return set_frame(t, st);
}

CapcodeRowsView switch_pair_length(PagerTable& t, CapcodeState& st, int pair, bool to_long,
                                   const PairCopyHooks& hooks)
{
    auto& shown_long = st.pair_long[static_cast<std::size_t>(pair)];
    if (shown_long == to_long)
        return capcode_rows_view(t, st);  // the selector did not change

    const int first = 2 * pair;
    const int second = first + 1;
    auto& first_box = st.box[static_cast<std::size_t>(first)];
    const auto v = capcode_box_value(first_box);
    shown_long = to_long;
    if (to_long) {
        if (!v || *v <= 1234567)
            first_box = "2101249";
        txt_to_tbl(t, st, first);
        txt_to_tbl(t, st, first);
    } else {
        for (int slot : {first, second})
            t[mem::capcode_records.record(slot).at + 1] &= static_cast<std::uint8_t>(~long_flag);
        // A text that is no short capcode (only a long pair that decoded to nothing can
        // leave one) would otherwise be stored as capcode 0.
        if (!v || *v >= static_cast<std::int64_t>(short_capcode_limit) || *v < 1)
            first_box = "1234567";
        st.box[static_cast<std::size_t>(second)] = "1234567";
        txt_to_tbl(t, st, second);
        txt_to_tbl(t, st, first);
    }

    // The first slot's settings are applied again, which mirrors them onto the second
    // slot of a Long pair.
    apply_type(t, st, first, capcode_type(t, first));
    apply_priority(t, st, first, capcode_priority(t, first));
    apply_manual(t, st, first, capcode_manual(t, first));
    mirror_mail_alert(t, st, first);
    if (to_long) {
        if (hooks.source_prompt)
            hooks.source_prompt(t, pair, st.pair_long);
        if (hooks.music)
            hooks.music(t, pair, st.pair_long);
    }
    read_dftaddr(t, st);
    return capcode_rows_view(t, st);
}

std::string increase_limit_message(int slot, std::uint64_t limit)
{
    return "Capcode " + std::to_string(slot + 1) + " > " + std::to_string(limit) + " so can not be increase!";
}

bool capcode_storable(const CapcodeState& st, int slot, std::int64_t v)
{
    switch (capcode_kind(v)) {
    case CapcodeKind::Short:
        return true;
    case CapcodeKind::LongA:
    case CapcodeKind::LongB:
    case CapcodeKind::LongC:
        return first_of_long(st, slot);
    case CapcodeKind::Gap:
    case CapcodeKind::TooLarge:
    case CapcodeKind::NotPositive:
        break;
    }
    return false;
}

std::uint64_t last_increase(const CapcodeState& st, int slot, std::uint64_t from)
{
    if (from > long_capcode_max || !capcode_storable(st, slot, static_cast<std::int64_t>(from)))
        return from;
    // The storable numbers are two runs: the Short ones below the gap, the Long ones above.
    return from <= short_capcode_max ? short_capcode_max : long_capcode_max;
}

Outcome set_capcode(PagerTable& t, CapcodeState& st, int slot)
{
    const std::uint64_t limit = first_of_long(st, slot) ? long_capcode_max : short_capcode_limit;
    auto& box = st.box[static_cast<std::size_t>(slot)];
    const auto v = capcode_box_value(box);
    if (!v)
        return Outcome::refused(std::string(msg_not_numeric), Icon::Exclamation);
    if (*v >= static_cast<std::int64_t>(limit))
        return Outcome::refused(increase_limit_message(slot, limit), Icon::Exclamation);

    const std::int64_t next = *v + 1;
    if (!capcode_storable(st, slot, next)) {
        // The next number cannot be stored: say so instead of programming the same
        // capcode into every following pager.
        return Outcome::refused(capcode_kind(next) == CapcodeKind::Gap
                                    ? increase_limit_message(slot, short_capcode_limit)
                                    : std::string(msg_number_between) + std::to_string(limit),
                                Icon::Exclamation);
    }
    box = std::to_string(next);
    txt_to_tbl(t, st, slot);
    read_dftaddr(t, st);
    // The frame follows the number; without this the next pagers would keep the old mask.
    set_frame(t, st);
    return Outcome::stored();
}

std::string second_of_long_reason(int slot)
{
    return "capcode " + std::to_string(slot + 1) + " is the second half of the long capcode " + std::to_string(slot)
           + "; it follows capcode " + std::to_string(slot);
}

std::string inactive_reason(const PagerTable& t, int slot)
{
    const int active = get_field(t, mem::active_capcodes) + 1;
    return "the pager uses " + std::to_string(active) + " capcodes; capcode " + std::to_string(slot + 1) + " is not active";
}

std::optional<std::string> row_held_back(const PagerTable& t, const CapcodeState& st, int slot, bool needs_active)
{
    if (second_of_long(st, slot))
        return second_of_long_reason(slot);
    if (needs_active && slot > get_field(t, mem::active_capcodes))
        return inactive_reason(t, slot);
    return std::nullopt;
}

CapcodeState loaded_capcode_state(const PagerTable& t)
{
    CapcodeState st;
    read_CapLen(t, st);
    read_dftaddr(t, st);
    return st;
}

}  // namespace rt593
