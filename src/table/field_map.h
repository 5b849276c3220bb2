// Which control of the main window shows which field of the PagerTable.
// One declarative table; the GUI builds and binds its controls from it and the CLI
// prints and edits settings from it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "table/pager_table.h"

namespace rt593 {

enum class FieldKind { chk, chkN, cbo, chkSource, Lng };

// Where a control sits: a frame of a page, or the hidden group right of the window.
enum class Place {
    CapcodeAddress,   // "Freq. && Codes" page, capcode rows
    Status,           // "Alerts && Status" page frames
    Alerts,
    ManualWrite,
    MenuOfPager,
    AlertsStatusPage, // on that page outside the frames
    Prompts,          // "Source Prompts" page frames
    SourcePrompts,
    MusicTone,        // "Music &&Tone" page
    Outside,          // child of the window, right of its visible area
    FreqCodes,        // "Freq. && Codes" page outside the capcode rows
    PromptsEdit,      // "Prompts Edit" page
    ReminderTonePanel // the reminder tone panel inside the music frame
};

// A parsed Tag: "&H" hex-address "," first-bit "," bit-count "," kind [, ignored...]
struct FieldTag {
    std::int16_t address = 0;
    std::uint8_t first_bit = 0;
    std::uint8_t bit_count = 0;
    std::string kind;  // as written; compared case-sensitively with the kind names
};

// Parses a Tag; bound only when it splits into at least four parts whose numbers parse
// and name one field of one byte (address 0..4095, first bit 0..7, count 1..8, the
// field within the byte). A prompt Tag ("&H400,0", with or without the layout suffix)
// is never bound. Never throws.
std::optional<FieldTag> parse_field_tag(std::string_view tag);
std::string_view kind_name(FieldKind kind);

struct BoundControl {
    std::string_view array;    // "chkCtl", "cboCtl", "chkSource", "cboRDC", "cbologo"
    int index;                 // index in the array, -1 for a single control
    std::string_view caption;  // caption of a box, or the label beside a combo ("" if none)
    std::string_view tooltip;
    std::uint16_t address;
    std::uint8_t first_bit;
    std::uint8_t bit_count;
    FieldKind kind;
    std::span<const std::string_view> entries;  // combo entries; empty for boxes
    std::span<const int> item_data;             // per-entry values where the list has them
    Place place;
    bool hidden_at_start;
    bool shown_by_rule;
    // Capcode message types: the byte whose bit (same position) is 0 for "Group"
    // (0x384 beside 0x38, 0x385 beside 0x37); -1 for every other control.
    int group_address;

    constexpr Bits field() const
    {
        return {static_cast<std::int16_t>(address), first_bit, bit_count};
    }
};

// The control's Tag as the window carries it, e.g. "&H7D5,7,1,chkN".
std::string field_tag(const BoundControl& c);

// A control whose cells are handled by code of its own (capcodes, frequency, prompts...).
struct CellRange {
    std::uint16_t first;
    std::uint16_t last;  // inclusive
};

struct CodeControl {
    std::string_view name;     // e.g. "cboORA", "txtAddr(0..15)"
    std::string_view caption;
    std::span<const std::string_view> entries;
    std::span<const int> item_data;
    std::span<const CellRange> cells;  // every byte the control's code reads or writes
    Place place;
    std::string_view tooltip;
};

std::span<const BoundControl> bound_controls();
std::span<const CodeControl> code_controls();

// Which bits of each cell a bound control shows (capcode types count their group byte too).
const std::vector<std::uint8_t>& bound_bits();
// The first control handled by code of its own that owns the cell, or nullptr.
const CodeControl* code_control_at(int cell);
// Runs of cells that neither a bound control nor a control with code of its own names.
std::vector<CellRange> unnamed_cells();

// The entry for array(index), or nullptr. Single controls have index -1.
const BoundControl* find_bound(std::string_view array, int index);
// The entry of that control name ("chkCtl(37)", "cboRDC"), or nullptr.
const BoundControl* find_bound(std::string_view name);
// "chkCtl(37)", or "cboRDC" for single controls.
std::string control_name(const BoundControl& c);

}  // namespace rt593
