// The sixteen capcode slots: numbers in their boxes, pair lengths, per-slot settings
// (enable, type, priority, manual) and the mirroring onto the second slot of a long pair.
// The window's handlers and the CLI call these; each reports what the controls show next.
#pragma once

#include "settings/capcodes_codec.h"
#include "settings/outcome.h"
#include "table/control_lists.h"
#include "table/pager_table.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace rt593 {

inline constexpr std::string_view msg_not_numeric = "Please insert a numeric!";
inline constexpr std::string_view msg_number_between = "Please insert a number between 1 to ";
inline constexpr std::string_view msg_invalid_capcode = "Invalid Capcode!";

inline constexpr std::string_view tip_short_capcode = "Please input Capcode( 7 Dec digits between 1 and 2031615 ).";
inline constexpr std::string_view tip_long_capcode = "Please input Capcode( 10 Dec digits between 2101249 and 4291000000 ).";

// The pair length and message type lists are lists::capcode_lengths and lists::capcode_types.

// What the capcode controls hold that the table does not: the box texts (a refused entry
// stays in its box; a long pair's hidden second box keeps its last text), which pairs the
// length selectors show as Long, and the two flags of the capcode rules.
struct CapcodeState {
    std::array<std::string, capcode_slots> box;      // txtAddr texts
    std::array<bool, capcode_pairs> pair_long{};     // cboCapLen at "Long"
    bool capcode_in_gap = false;
    bool auto_increase = false;                      // "1st Capcode Auto Increase" ticked
};

// The capcode controls as the window shows them right after opening the table.
CapcodeState loaded_capcode_state(const PagerTable& t);

// Why no tool may change a row the window hides or disables: the second capcode of a
// Long pair, a capcode past the active count (`needs_active`); nothing when it may.
std::optional<std::string> row_held_back(const PagerTable& t, const CapcodeState& st, int slot, bool needs_active);
std::string second_of_long_reason(int slot);
std::string inactive_reason(const PagerTable& t, int slot);

// Per-slot bits.
bool capcode_enabled(const PagerTable& t, int slot);
void set_capcode_enabled(PagerTable& t, int slot, bool on);
bool capcode_priority(const PagerTable& t, int slot);  // true: priority alert on (bit 0)
bool capcode_manual(const PagerTable& t, int slot);

enum class CapcodeType { Personal = 0, MailDrop = 1, Group = 2 };
CapcodeType capcode_type(const PagerTable& t, int slot);
std::string_view capcode_type_text(CapcodeType type);

// Pair p is shown Long; slot is the first slot of a Long pair; slot is the hidden second.
bool first_of_long(const CapcodeState& st, int slot);
bool second_of_long(const CapcodeState& st, int slot);

// Encodes box `slot` into the slot (and the next slot for a long number). A number in the
// gap writes nothing and sets `capcode_in_gap`; any other number clears it.
void txt_to_tbl(PagerTable& t, CapcodeState& st, int slot);

// Decodes every slot into the box texts, 7 or 10 zero-filled digits. A long pair whose
// words match no range keeps the text its box had.
void read_dftaddr(const PagerTable& t, CapcodeState& st);

// What the rows of the capcode frame show, from the pair selectors.
struct CapcodeRowView {
    bool visible = true;        // label, box, En, "Type" label, Pri and Manual
    bool type_visible = true;   // the type selector
    std::string_view tooltip;   // of the row's label
};
struct CapcodeRowsView {
    std::array<CapcodeRowView, capcode_slots> rows;
    std::array<bool, capcode_pairs> pair_long{};          // cboCapLen shows "Long"
    std::array<bool, capcode_pairs> short_box_visible{};  // cboCapSht of the second row
};
CapcodeRowsView capcode_rows_view(const PagerTable& t, const CapcodeState& st);
// Whether slot's type list shows: not on a Long pair's hidden second row, not capcode 1
// (always Personal, a label stands in its place), not capcode 2 while "Filter to Maildrop"
// fixes it at Personal.
bool capcode_type_shown(const PagerTable& t, const std::array<bool, capcode_pairs>& pair_long, int slot);

// Loading a table: the pair selectors follow the long flags. Nothing else changes; the
// switching steps of a user's change never run from here.
CapcodeRowsView read_CapLen(const PagerTable& t, CapcodeState& st);

// Copies that belong to the source prompt and music pages, for a pair that has just been
// set to Long: the first slot's source prompt text and enable, and its melody and music
// type, go onto the second slot. Unset ones are skipped.
struct PairCopyHooks {
    std::function<void(PagerTable&, int pair, const std::array<bool, capcode_pairs>&)> source_prompt;
    std::function<void(PagerTable&, int pair, const std::array<bool, capcode_pairs>&)> music;
};

// The copies of the source prompt and music pages, as the window makes them.
PairCopyHooks window_pair_copies();

// The user changes pair p's length selector. Runs every switching step, then re-applies
// the first slot's settings onto the second slot of a Long pair, and shows the numbers
// again. The caller refills the other controls afterwards.
CapcodeRowsView switch_pair_length(PagerTable& t, CapcodeState& st, int pair, bool to_long,
                                   const PairCopyHooks& hooks = {});

// "Pri" (checked = priority alert on, stored inverted) and "Manual" boxes, mirrored onto
// the second slot of a Long pair.
void apply_priority(PagerTable& t, const CapcodeState& st, int slot, bool checked);
void apply_manual(PagerTable& t, const CapcodeState& st, int slot, bool checked);
// A type chosen for a slot: both type bits, mirrored onto the second slot of a Long pair.
void apply_type(PagerTable& t, const CapcodeState& st, int slot, CapcodeType type);

// What `set_frame` leaves on the rows: slots above the active count are unticked and
// disabled (En, label, box, "Type" label and type selector).
struct FrameView {
    int active_slots = 16;                       // high nibble of byte 62, plus one
    std::array<bool, capcode_slots> row_enabled{};
    std::array<bool, capcode_slots> en_checked{};
    std::uint16_t mask = 0;                      // bytes 146 (high) and 147 (low)
    std::string text;                            // shown beside "Frame:", e.g. "0100"
};
// Recomputes the frame mask from the enabled active slots, forces the slots above the
// active count off, and copies the mask into all eight frame records.
FrameView set_frame(PagerTable& t, const CapcodeState& st);
// The frame of a capcode number: bit 0..15 of the mask.
int capcode_frame(std::uint64_t capcode);
// The mask as the label shows it: byte 146 then byte 147, upper-case hexadecimal.
std::string frame_text(const PagerTable& t);

// The "En" box of a slot changed: stores the bit, re-stores a long capcode (which copies
// its enable onto the second slot) and recomputes the frame.
FrameView apply_enable(PagerTable& t, CapcodeState& st, int slot, bool checked);

// Lost focus of capcode box `slot` holding `text`.
struct CapcodeEntryResult {
    Outcome outcome;            // refused: the message to show, focus back into the box
    bool entry_rejected = false;  // set for a number in the gap
    bool auto_cap_prompt = false;  // accepted while the prompt mode is "Auto Cap.": the
                                   // caller stores the capcode prompt of this slot
    FrameView frame;               // after an accepted entry
};
CapcodeEntryResult capcode_entry(PagerTable& t, CapcodeState& st, int slot, std::string_view text);

// After an accepted entry in "Auto Cap." mode: source prompt of `slot` becomes "<" + the
// box text + ">", centred and stored (mirrored onto the second slot of a Long pair).
Outcome store_auto_cap_prompt(PagerTable& t, const CapcodeState& st, int slot);

// "1st Capcode Auto Increase" ticked or unticked.
inline void set_auto_increase(CapcodeState& st, bool ticked) { st.auto_increase = ticked; }

// Whether box `slot` can hold `v` in the table: what txt_to_tbl stores for it reads back as
// `v`. A Short number (never one in the gap) in any slot; a Long one only in the first slot
// of a Long pair. The increase, a series's capcodes and the check of a written image all
// ask this one rule.
bool capcode_storable(const CapcodeState& st, int slot, std::int64_t v);
// The last capcode an increase that starts at `from` in box `slot` reaches: every number
// from `from` up to it is storable and the next one is not. `from` itself when it is not
// storable (it can be written as the table holds it, but not increased).
std::uint64_t last_increase(const CapcodeState& st, int slot, std::uint64_t from);

// After a good write and verify with auto-increase: capcode `slot` (only 0 is used) goes up
// by one. Refused with "Capcode 1 > <limit> so can not be increase!" at the limit.
Outcome set_capcode(PagerTable& t, CapcodeState& st, int slot);

// The message of the increase limit, e.g. "Capcode 1 > 2031615 so can not be increase!".
std::string increase_limit_message(int slot, std::uint64_t limit);

}  // namespace rt593
