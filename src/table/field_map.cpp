/*
 * Maps the pager table's cells to the main window's controls through two compile-time tables. The
 * bound table holds controls that each edit one bit field of one byte: the five controls of each
 * of the 16 capcode rows, then every other such control. The code table holds controls with code
 * of their own, each with the cell ranges it owns. Tags in the text form "&H<hex address>,<first
 * bit>,<bit count>,<kind>" are written by field_tag and read back by parse_field_tag, and
 * bound_bits, code_control_at and unnamed_cells tell which table, if any, accounts for a cell.
 */
#include "table/field_map.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <vector>

#include "table/control_lists.h"
#include "table/memory_map.h"

namespace rt593 {
namespace {

// ---------------------------------------------------------------------------------------
// Lists of the bound combos, with their item data where the list has it.

constexpr auto reminder_texts = texts_of(lists::reminder_durations);
// Kept as named constexpr arrays of static duration because combo() stores only spans over them,
// and those spans must stay valid for the life of the table.
constexpr auto reminder_values = values_of(lists::reminder_durations);
constexpr auto logo_font_texts = texts_of(lists::logo_fonts);
constexpr auto logo_font_values = values_of(lists::logo_fonts);

// Shared by all 16 capcode rows; src_tip is shown on slot 0's source box only.
constexpr std::string_view en_tip = "Enable or disable the Capcode( address )";
constexpr std::string_view pri_tip = "Priority Alert Control";
constexpr std::string_view manual_tip = "Enable or disable the Capcode at manual programming";
constexpr std::string_view src_tip = "Enable or disable the 1st Capcode( address )";
constexpr std::string_view reminder_tip =
    "When page is not read within the selected time cause the pager to generate a reminder alert.";

// Two independent bits: hidden (1) and by_rule (2), so hidden_by_rule (3) sets both flags that
// box() and combo() test separately.
enum Visibility : unsigned { visible = 0, hidden = 1, by_rule = 2, hidden_by_rule = 3 };

// Builds a control with no list entries or item data; the Bits address (int16) is narrowed to the
// uint16 address that field_tag and bound_bits use.
constexpr BoundControl box(std::string_view array, int index, std::string_view caption, Bits f, FieldKind kind,
                           Place place, unsigned vis = visible, std::string_view tooltip = {})
{
    return BoundControl{array, index, caption, tooltip, static_cast<std::uint16_t>(f.at), f.first_bit, f.bit_count,
                        kind, {}, {}, place, (vis & hidden) != 0, (vis & by_rule) != 0, -1};
}

// Same layout as box() with list entries and optional item data added; the spans are not owned, so
// callers pass arrays of static duration. kind defaults to cbo, and Logo Font passes Lng instead.
constexpr BoundControl combo(std::string_view array, int index, std::string_view label, Bits f,
                             std::span<const std::string_view> entries, Place place, unsigned vis = visible,
                             std::span<const int> item_data = {}, std::string_view tooltip = {},
                             FieldKind kind = FieldKind::cbo)
{
    return BoundControl{array, index, label, tooltip, static_cast<std::uint16_t>(f.at), f.first_bit, f.bit_count,
                        kind, entries, item_data, place, (vis & hidden) != 0, (vis & by_rule) != 0, -1};
}

// The five bound controls of capcode row `slot` (0..15), in the order the fill visits them.
constexpr std::array<std::string_view, 16> source_captions{
    "Capcode #1",  "Capcode #2",  "Capcode #3",  "Capcode #4",  "Capcode #5",  "Capcode #6",
    "Capcode #7",  "Capcode #8",  "Capcode #9",  "Capcode #10", "Capcode #11", "Capcode #12",
    "Capcode #13", "Capcode #14", "Capcode #15", "Capcode #16"};

// Control indices are offset by slot, e.g. slot 3 gives chkCtl(13) En, chkCtl(53) Pri, chkCtl(73)
// Manual, cboCtl(10) Type and chkSource(36); these ranges do not overlap the indices used in
// other_controls. slot must be 0..15, since it also indexes source_captions.
constexpr std::array<BoundControl, 5> capcode_row(int slot)
{
    // The Type combo binds the mail drop field and is hidden on the first row only.
    BoundControl type = combo("cboCtl", 7 + slot, "Type", mem::capcode_mail_drop.of(slot), lists::capcode_types,
                              Place::CapcodeAddress, slot == 0 ? hidden : visible);
    // A second address for the same mask: bound_bits marks the individual-capcode byte as bound
    // too, so that cell counts as named.
    type.group_address = mem::capcode_individual.of(slot).at;
    // Each slot's source prompt enable takes a whole byte (bits 0..7) at its own cell, one past
    // the previous slot's.
    const Bits source{static_cast<std::int16_t>(mem::source_prompt_enables.at + slot), 0, 8};
    // Returned in the fill's visiting order: En, Pri, Manual, Type, source.
    return {{
        box("chkCtl", 10 + slot, "En", mem::capcode_enable.of(slot), FieldKind::chk, Place::CapcodeAddress, visible,
            en_tip),
        box("chkCtl", 50 + slot, "Pri", mem::capcode_priority.of(slot), FieldKind::chkN, Place::CapcodeAddress,
            visible, pri_tip),
        box("chkCtl", 70 + slot, "Manual", mem::capcode_manual.of(slot), FieldKind::chk, Place::CapcodeAddress,
            visible, manual_tip),
        type,
        box("chkSource", 33 + slot, source_captions[static_cast<std::size_t>(slot)], source, FieldKind::chkSource,
            Place::SourcePrompts, visible, slot == 0 ? src_tip : std::string_view{}),
    }};
}

// Every other bound control, by address.
constexpr auto other_controls = std::to_array<BoundControl>({
    box("chkSource", 49, "Group", mem::group_source_prompt, FieldKind::chkN, Place::SourcePrompts, hidden),
    box("chkCtl", 38, "RD Key Delete Enable", mem::rd_key_delete_enable, FieldKind::chkN, Place::Status, by_rule),
    box("chkCtl", 0, "Time Auto Update", mem::time_auto_update, FieldKind::chkN, Place::Status),
    box("chkCtl", 26, "Direct Show Until Press Key", mem::direct_show_until_key, FieldKind::chkN, Place::Status,
        hidden_by_rule),
    combo("cboCtl", 2, "Prompt Control", mem::prompt_control, lists::prompt_modes, Place::SourcePrompts),
    box("chkCtl", 4, "Silent off Alert Disable", mem::silent_off_alert_disable, FieldKind::chkN, Place::MenuOfPager),
    box("chkCtl", 35, "User's Capcode Music Type", mem::user_capcode_music_type, FieldKind::chkN, Place::MusicTone),
    box("chkCtl", 3, "Frequency Modification Enable", mem::frequency_modification, FieldKind::chkN,
        Place::ManualWrite),
    box("chkCtl", 28, "Password Required", mem::password_required, FieldKind::chk, Place::ManualWrite),
    box("chkCtl", 27, "Password Modification", mem::password_modification, FieldKind::chk, Place::ManualWrite),
    box("chkCtl", 45, "Always Vibrate", mem::always_vibrate, FieldKind::chkN, Place::MusicTone, by_rule),
    box("chkCtl", 8, "Direct Show Lamp On", mem::direct_show_lamp_on, FieldKind::chkN, Place::Status, hidden_by_rule),
    box("chkCtl", 37, "Push Key Lamp On Enable", mem::push_key_lamp_on_enable, FieldKind::chkN, Place::Status),
    combo("cboCtl", 1, "Read Time Out", mem::read_time_out, lists::read_time_outs, Place::Status),
    combo("cboCtl", 24, "", mem::read_time_out, lists::read_time_outs, Place::Status),
    box("chkCtl", 34, "Duplicate Msg Enable", mem::duplicate_msg_enable, FieldKind::chkN, Place::Outside, hidden),
    box("chkCtl", 2, "Counter Out Enable", mem::counter_out_enable, FieldKind::chkN, Place::Status),
    box("chkCtl", 6, "Lowcell Alert Control", mem::lowcell_alert_control, FieldKind::chk, Place::Alerts),
    combo("cboCtl", 6, "Date Display", mem::date_display, lists::date_displays, Place::Status),
    combo("cboCtl", 0, "Paging Display", mem::paging_display, lists::paging_displays, Place::Status),
    combo("cboRDC", -1, "Reminder Duration Control", mem::reminder_duration, reminder_texts, Place::Alerts, visible,
          reminder_values, reminder_tip),
    box("chkCtl", 1, "Discard Error Message", mem::discard_error_message, FieldKind::chk, Place::Status),
    combo("cboCtl", 5, "", mem::display_standard, lists::display_standards, Place::Outside),
    box("chkCtl", 7, "Out-of Service", mem::out_of_service, FieldKind::chk, Place::Alerts),
    box("chkCtl", 9, "Manual Write Enable", mem::manual_write_enable, FieldKind::chkN, Place::ManualWrite),
    combo("cboCtl", 3, "Music Type Select", mem::music_type_select, lists::music_type_selects,
          Place::AlertsStatusPage, visible, {}, "Music type of pager."),
    box("chkCtl", 5, "Air Program Enable", mem::air_program_enable, FieldKind::chk, Place::Outside),
    combo("cbologo", -1, "Logo Font", mem::logo_font, logo_font_texts, Place::Prompts, visible, logo_font_values, {},
          FieldKind::Lng),
    box("chkCtl", 33, "Lock/Unlock Off", whole(mem::lock_unlock_off), FieldKind::chkN, Place::MenuOfPager),
    box("chkCtl", 32, "Delete Off", whole(mem::delete_off), FieldKind::chkN, Place::MenuOfPager),
    box("chkCtl", 31, "Delete All Off", whole(mem::delete_all_off), FieldKind::chkN, Place::MenuOfPager),
    box("chkCtl", 30, "Move To Memo Off", whole(mem::move_to_memo_off), FieldKind::chkN, Place::MenuOfPager),
    box("chkCtl", 29, "History Off", whole(mem::history_off), FieldKind::chkN, Place::Outside, hidden),
    box("chkCtl", 39, "24H o'clock", mem::clock_24h, FieldKind::chkN, Place::Outside),
    box("chkCtl", 36, "RD Key Switch Alert", mem::rd_key_switch_alert, FieldKind::chkN, Place::Status, by_rule),
    box("chkCtl", 87, "Reminder Select Tone", mem::reminder_select_tone, FieldKind::chkN, Place::ReminderTonePanel),
    box("chkCtl", 66, "Multiple Tone", mem::multiple_tone, FieldKind::chkN, Place::MusicTone),
    box("chkCtl", 43, "Multiple Source Prompt", mem::multiple_source_prompt, FieldKind::chkN, Place::SourcePrompts),
    // Never seen (outside), but the fill still shows it by the "CAP-ON Off" rule.
    box("chkCtl", 42, "Cap. Priority Modification", mem::cap_priority_modification, FieldKind::chkN, Place::Outside,
        hidden_by_rule),
    box("chkCtl", 41, "Vibration Like Beep", mem::vibration_like_beep, FieldKind::chkN, Place::Alerts),
    box("chkCtl", 40, "Vibrate && Alert At Priority", mem::vibrate_alert_at_priority, FieldKind::chkN, Place::Status),
    box("chkCtl", 44, "Vibrate Off In Charger", mem::vibrate_off_in_charger, FieldKind::chkN, Place::Status, hidden),
    box("chkCtl", 49, "Filter Match Modification", mem::filter_match_modification, FieldKind::chkN, Place::Outside),
    box("chkCtl", 67, "Reminder Modification", mem::reminder_modification, FieldKind::chkN, Place::Outside),
    box("chkCtl", 48, "Alert Length Modification", mem::alert_length_modification, FieldKind::chkN, Place::Outside),
    box("chkCtl", 47, "Manual Write", mem::music_manual_write, FieldKind::chkN, Place::MusicTone, by_rule),
    box("chkCtl", 46, "Manual Write", mem::source_manual_write, FieldKind::chkN, Place::SourcePrompts, by_rule),
    box("chkCtl", 90, "Alert Volume and Length Off", mem::alert_volume_and_length_off, FieldKind::chk, Place::Outside,
        hidden),
    box("chkCtl", 88, "KeyLock Enable", mem::keylock_enable, FieldKind::chkN, Place::Status),
    box("chkCtl", 86, "Filter For Each Capcode", mem::filter_for_each_capcode, FieldKind::chkN, Place::Outside),
    box("chkCtl", 69, "Filter Match As Priority", mem::filter_match_as_priority, FieldKind::chkN, Place::Outside),
    box("chkCtl", 68, "Filter to Maildrop", mem::filter_to_maildrop, FieldKind::chkN, Place::Outside),
    combo("cboCtl", 4, "Alert Volume Level(5=Max)", whole(mem::alert_volume), lists::alert_volumes, Place::Alerts,
          hidden),
    box("chkCtl", 89, "Repeat Out-of Range Alert", mem::repeat_out_of_range_alert, FieldKind::chkN, Place::Outside),
});

// Every bound control of the main window, in the order the fill visits them: the capcode
// rows, then the others.
constexpr auto bound_table = [] {
    // Sized exactly for 16 rows of 5 plus the others; since the lambda runs at compile time,
    // writing past the end would fail to compile.
    std::array<BoundControl, 16 * 5 + other_controls.size()> all{};
    std::size_t n = 0;
    // Capcode rows come first in slot order, so bound_controls() and the find_bound scans meet
    // them before any other control.
    for (int slot = 0; slot < 16; ++slot)
        for (const BoundControl& c : capcode_row(slot))
            all[n++] = c;
    // Note that cboCtl(1) and cboCtl(24) both bind the read time out field; bound_bits simply ORs
    // the same mask twice.
    for (const BoundControl& c : other_controls)
        all[n++] = c;
    return all;
}();

// ---------------------------------------------------------------------------------------
// Controls with code of their own.

constexpr auto band_texts = texts_of(lists::bands);
// Text and item-data arrays for the code controls' lists, kept at namespace scope for the same
// span lifetime reason as the bound lists.
constexpr auto out_of_range_texts = texts_of(lists::out_of_range_alerts);
constexpr auto out_of_range_values = values_of(lists::out_of_range_alerts);
constexpr auto personal_alert_texts = texts_of(lists::personal_alerts);
constexpr auto personal_alert_values = values_of(lists::personal_alerts);
constexpr auto lamp_time_texts = texts_of(lists::lamp_times);
constexpr auto lamp_time_values = values_of(lists::lamp_times);
constexpr auto alert_type_texts = texts_of(lists::alert_types);
constexpr auto alert_type_values = values_of(lists::alert_types);
constexpr auto language_texts = texts_of(lists::languages);
constexpr auto language_values = values_of(lists::languages);

// Each overload turns a memory map shape into an inclusive CellRange [first, last]: a Run covers
// at..last(), a Cell or a Bits field only its own byte, and Records their whole extent.
constexpr CellRange cells(Run r) { return {static_cast<std::uint16_t>(r.at), static_cast<std::uint16_t>(r.last())}; }
constexpr CellRange cells(Cell c) { return {static_cast<std::uint16_t>(c.at), static_cast<std::uint16_t>(c.at)}; }
constexpr CellRange cells(Bits b) { return cells(Cell{b.at}); }
constexpr CellRange cells(Records r) { return cells(r.all()); }
// Explicit inclusive bounds, for ranges that span several memory map entries.
constexpr CellRange cells(std::int16_t first, std::int16_t last)
{
    return {static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(last)};
}

// The two band register blocks, the low and the high one, owned together by both frequency
// controls.
constexpr std::array<CellRange, 2> band_cells{{cells(mem::band_block_low), cells(mem::band_block_high)}};
// The frame records from the mask on, and the capcode records.
constexpr std::array<CellRange, 1> capcode_cells{{cells(mem::frame_mask_high.at, mem::capcode_records.all().last())}};
// The mail alert flag alone; the per-capcode alert lengths and enable bytes are owned by the combo
// array below.
constexpr std::array<CellRange, 1> mail_alert_flag_cells{{cells(mem::mail_alert)}};
// Second range runs from the first8 enable byte through the next8 one, inclusive.
constexpr std::array<CellRange, 2> mail_alert_cells{
    {cells(mem::mail_alert_lengths), cells(mem::mail_alert_enable.first8, mem::mail_alert_enable.next8)}};
// Off flag and time are separate cells, both owned by the out-of-range combo.
constexpr std::array<CellRange, 2> out_of_range_cells{{cells(mem::out_of_range_off), cells(mem::out_of_range_time)}};
constexpr std::array<CellRange, 1> personal_alert_cells{{cells(mem::personal_alert)}};
constexpr std::array<CellRange, 1> lockout_cells{{cells(mem::lockout_on)}};
constexpr std::array<CellRange, 1> lamp_cells{{cells(mem::lamp_time)}};
// Each battery gauge box owns one byte: Low at battery_levels.at, Med at +1, High at +2.
constexpr std::array<CellRange, 1> battery_low_cells{{cells(mem::battery_levels.at, mem::battery_levels.at)}};
constexpr std::array<CellRange, 1> battery_med_cells{{cells(mem::battery_levels.at + 1, mem::battery_levels.at + 1)}};
constexpr std::array<CellRange, 1> battery_high_cells{{cells(mem::battery_levels.at + 2, mem::battery_levels.at + 2)}};
constexpr std::array<CellRange, 1> contrast_cells{{cells(mem::contrast)}};
// First range spans every cell from the all-items byte through the alert-type-in-menu byte.
constexpr std::array<CellRange, 3> menu_cells{
    {cells(mem::menu_all_items.at, mem::alert_type_in_menu.at), cells(mem::menu_list), cells(mem::cap_on_in_menu)}};
// The default alert type byte, owned by the tone combo.
constexpr std::array<CellRange, 1> tone_cells{{cells(mem::default_alert_type)}};
constexpr std::array<CellRange, 1> password_cells{{cells(mem::manual_password)}};
// The read/write password, distinct from the manual password above.
constexpr std::array<CellRange, 1> rw_password_cells{{cells(mem::rw_password)}};
// Word 1's length byte through its last text byte, then word 2's length through word 3's last byte
// as one range.
constexpr std::array<CellRange, 2> filter_word_cells{
    {cells(mem::filter_word_1_length.at, mem::filter_word_1.last()),
     cells(mem::filter_word_2_length.at, mem::filter_word_3.last())}};
// Thirteen separate ranges, owned together by the prompt text boxes outside the source prompts.
constexpr std::array<CellRange, 13> prompt_cells{{
    cells(mem::prompt_records),       cells(mem::set_capcode_prompt),      cells(mem::capcode_set_prompt),
    cells(mem::out_of_range_prompt),  cells(mem::beep_and_vibrate_prompt), cells(mem::charging_prompt),
    cells(mem::flash_only_prompt),    cells(mem::discrete_beep_prompt),    cells(mem::beeping_prompt),
    cells(mem::key_lock_prompt),      cells(mem::key_unlock_question_prompt), cells(mem::key_lock_question_prompt),
    cells(mem::completely_silent_prompt),
}};
// The source prompt records, owned by the separate txtPrompt(33..49) entry.
constexpr std::array<CellRange, 1> source_prompt_cells{{cells(mem::source_prompt_records)}};
// Both the language byte and its copy belong to the language combo.
constexpr std::array<CellRange, 2> language_cells{{cells(mem::language_copy), cells(mem::language)}};
// The reminder's type byte, the capcode sounds' type bytes and patterns, the melody
// table and the reminder's pattern and notes.
constexpr std::array<CellRange, 4> music_cells{{
    cells(mem::reminder_sound.type, mem::reminder_sound.type),
    cells(mem::capcode_music_types.at, mem::capcode_music_patterns.all().last()),
    cells(mem::melody_table),
    cells(mem::reminder_sound.pattern, static_cast<std::int16_t>(mem::reminder_sound.melody + 15)),
}};
// Each filter sound's pattern, notes and type byte.
constexpr std::array<CellRange, 3> filter_sound_cells{{
    cells(mem::filter_sound_1.pattern, mem::filter_sound_1.type),
    cells(mem::filter_sound_2.type, static_cast<std::int16_t>(mem::filter_sound_2.melody + 15)),
    cells(mem::filter_sound_3.type, static_cast<std::int16_t>(mem::filter_sound_3.melody + 15)),
}};

// The battery level boxes get their entries at start-up from the factory battery list.
constexpr auto code_table = std::to_array<CodeControl>({
    {"txtFreq", "Frequency Of Pager", {}, {}, band_cells, Place::FreqCodes, {}},
    {"cboDft", "Frequency Range", band_texts, {}, band_cells, Place::FreqCodes, {}},
    {"txtAddr(0..15)", "Cap #01 .. Cap #16", {}, {}, capcode_cells, Place::CapcodeAddress, {}},
    {"cboCapLen(0..7)", "", lists::capcode_lengths, {}, capcode_cells, Place::CapcodeAddress, {}},
    {"cboCapSht(0..7)", "", {}, {}, capcode_cells, Place::CapcodeAddress, {}},
    {"Text1(0..15)", "", {}, {}, capcode_cells, Place::CapcodeAddress, {}},
    {"VScroll1", "", {}, {}, capcode_cells, Place::CapcodeAddress, {}},
    {"chkMailAlert", "Mail Alert", {}, {}, mail_alert_flag_cells, Place::CapcodeAddress, {}},
    {"cboMailAlert(1..15)", "Alert", lists::mail_alerts, {}, mail_alert_cells, Place::CapcodeAddress, {}},
    {"optAuto1", "1st Capcode Auto Increase", {}, {}, {}, Place::FreqCodes, {}},
    {"cboORA", "Out-of Range Alert", out_of_range_texts, out_of_range_values, out_of_range_cells,
     Place::AlertsStatusPage, {}},
    {"cboPersonAlert", "Personal Alert Length", personal_alert_texts, personal_alert_values, personal_alert_cells,
     Place::AlertsStatusPage, {}},
    {"cboSLC", "Sequential Lockout", lists::sequential_lockouts, {}, lockout_cells, Place::AlertsStatusPage,
     "The pager ignores duplicate transmissions that occur within the selected time period."},
    {"cboLamp", "", lamp_time_texts, lamp_time_values, lamp_cells, Place::Status, {}},
    {"cboBatLev(0)", "Bat. Gauge Level-Low", {}, {}, battery_low_cells, Place::AlertsStatusPage, {}},
    {"cboBatLev(1)", "Bat. Gauge Level-Med", {}, {}, battery_med_cells, Place::AlertsStatusPage, {}},
    {"cboBatLev(2)", "Bat. Gauge Level-High", {}, {}, battery_high_cells, Place::AlertsStatusPage, {}},
    {"Slider1", "Screen Contrast", {}, {}, contrast_cells, Place::AlertsStatusPage, "Screen contrast level."},
    {"chkMenu(0..7)", "", lists::menu_boxes, {}, menu_cells, Place::MenuOfPager, {}},
    {"cboTone", "", alert_type_texts, alert_type_values, tone_cells, Place::MenuOfPager, {}},
    {"txtPass", "Password(4 Dec)", {}, {}, password_cells, Place::AlertsStatusPage,
     "The password may be required for writed or manual writed."},
    {"txtPass1", "R/W Password", {}, {}, rw_password_cells, Place::FreqCodes, {}},
    {"txtFilter(0..2)", "Filter Match Word 1: .. 3:", {}, {}, filter_word_cells, Place::Outside, {}},
    {"txtPrompt(0..32, 50..52, 68..72)", "", {}, {}, prompt_cells, Place::PromptsEdit, {}},
    {"txtPrompt(33..49)", "", {}, {}, source_prompt_cells, Place::SourcePrompts, {}},
    {"cboLng", "Prompt Language Type", language_texts, language_values, language_cells, Place::Prompts, {}},
    {"cboMusicType(0..15, 17)", "Cap #1 Music Type: .. Cap #16 Music Type:, Reminder Tone Type:", {}, {},
     music_cells, Place::MusicTone, {}},
    {"cboMusicType(16, 18, 19)", "Filter Match Sound 1: .. 3:", {}, {}, filter_sound_cells, Place::Outside, {}},
});

// ---------------------------------------------------------------------------------------

template <typename T>
bool parse_number(std::string_view s, int base, T& out)
{
    // An empty field is rejected outright, so a tag like "&H1A,,3,chk" fails.
    if (s.empty())
        return false;
    const auto* end = s.data() + s.size();
    // No whitespace is skipped; for the unsigned T used here a minus sign is not accepted.
    const auto r = std::from_chars(s.data(), end, out, base);
    // Succeeds only if every character was consumed and the value fit in T: "12x" stops at 'x' and
    // fails, and an overflowing value gives result_out_of_range.
    return r.ec == std::errc{} && r.ptr == end;
}

}  // namespace

// Splits on every comma, so empty fields are kept and a trailing comma yields an empty last part.
// Example: "&H1A,2,3,chkN" gives address 26, first bit 2, 3 bits, kind "chkN".
std::optional<FieldTag> parse_field_tag(std::string_view tag)
{
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const auto comma = tag.find(',', start);
        parts.push_back(tag.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    // Parts beyond the fourth are ignored.
    if (parts.size() < 4)
        return std::nullopt;

    std::string_view hex = parts[0];
    // At least three characters, so at least one digit must follow "&H"; a lower-case h is also
    // accepted.
    if (hex.size() < 3 || hex[0] != '&' || (hex[1] != 'H' && hex[1] != 'h'))
        return std::nullopt;
    hex.remove_prefix(2);
    // A sign or a second prefix would be accepted by from_chars; a Tag never has one.
    if (hex.find_first_not_of("0123456789ABCDEFabcdef") != std::string_view::npos)
        return std::nullopt;
    unsigned address = 0;
    unsigned first_bit = 0;
    unsigned bit_count = 0;
    // The address is read as hex, the bit fields as decimal.
    if (!parse_number(hex, 16, address) || !parse_number(parts[1], 10, first_bit) ||
        !parse_number(parts[2], 10, bit_count))
        return std::nullopt;
    // Outside these the field would leave the table or its byte.
    if (address > static_cast<unsigned>(tbl_last) || first_bit > 7 || bit_count < 1 || bit_count > 8 ||
        first_bit + bit_count > 8)
        return std::nullopt;

    FieldTag t;
    t.address = static_cast<std::int16_t>(address);
    t.first_bit = static_cast<std::uint8_t>(first_bit);
    t.bit_count = static_cast<std::uint8_t>(bit_count);
    // The kind text is copied as given, even if empty; it is not checked against kind_name.
    t.kind = std::string(parts[3]);
    return t;
}

// One name per FieldKind enumerator; any other value yields an empty view, and field_tag then ends
// the tag with a bare comma.
std::string_view kind_name(FieldKind kind)
{
    switch (kind) {
    case FieldKind::chk: return "chk";
    case FieldKind::chkN: return "chkN";
    case FieldKind::cbo: return "cbo";
    case FieldKind::chkSource: return "chkSource";
    case FieldKind::Lng: return "Lng";
    }
    return {};
}

// Writes the form parse_field_tag reads: upper-case hex without leading zeros, e.g. address 26,
// bit 2, 3 bits, chkN gives "&H1A,2,3,chkN".
std::string field_tag(const BoundControl& c)
{
    // A uint16 address needs at most four hex digits plus the terminator, well within eight bytes.
    char hex[8];
    std::snprintf(hex, sizeof hex, "%X", unsigned{c.address});
    return "&H" + std::string(hex) + "," + std::to_string(c.first_bit) + "," + std::to_string(c.bit_count) + ","
           + std::string(kind_name(c.kind));
}

// A view of the static table, valid for the whole run of the program.
std::span<const BoundControl> bound_controls() { return bound_table; }

// One byte per table cell holding the OR of the masks of all bound fields in that cell; a byte is
// zero when no bound control touches it.
const std::vector<std::uint8_t>& bound_bits()
{
    // Built once on first call; the function-local static makes that initialisation thread-safe.
    static const std::vector<std::uint8_t> bits = [] {
        std::vector<std::uint8_t> b(tbl_size, 0);
        for (const auto& c : bound_table) {
            // The field's mask is shifted up to its first bit before being merged into the cell.
            const auto mask = static_cast<std::uint8_t>(field_mask(c.bit_count) << c.first_bit);
            b[c.address] |= mask;
            // Only the capcode Type combos set a group address; the same mask is merged into that
            // second cell as well.
            if (c.group_address >= 0)
                b[static_cast<std::size_t>(c.group_address)] |= mask;
        }
        return b;
    }();
    return bits;
}

// Linear scan returning the first code control, in code_table order, whose range holds the cell.
// Several entries share ranges, so for any capcode cell it returns txtAddr and for a band cell
// txtFreq, never the later entries with the same ranges. optAuto1 has no ranges and is never
// returned. Returns null for a cell no code control owns, even if a bound control covers it.
const CodeControl* code_control_at(int cell)
{
    for (const auto& c : code_table) {
        for (const auto& r : c.cells) {
            if (cell >= r.first && cell <= r.last)
                return &c;
        }
    }
    return nullptr;
}

// A cell is named if any bound bit is set in it or any code control's range holds it. The result
// lists each maximal run of the other cells as an inclusive range, in address order, and is empty
// if every cell is named.
std::vector<CellRange> unnamed_cells()
{
    std::vector<bool> named(tbl_size, false);
    const auto& bits = bound_bits();
    for (int i = 0; i < tbl_size; ++i)
        named[static_cast<std::size_t>(i)] = bits[static_cast<std::size_t>(i)] != 0;
    for (const auto& c : code_table) {
        for (const auto& r : c.cells) {
            // The i < tbl_size test stops a range that reaches past the table from writing beyond
            // named.
            for (int i = r.first; i <= r.last && i < tbl_size; ++i)
                named[static_cast<std::size_t>(i)] = true;
        }
    }
    std::vector<CellRange> runs;
    for (int i = 0; i < tbl_size;) {
        if (named[static_cast<std::size_t>(i)]) {
            ++i;
            continue;
        }
        // Example: cells 5..7 unnamed and cell 8 named give a run {5, 7}; j stops at the first
        // named cell or at the table's end.
        int j = i;
        while (j < tbl_size && !named[static_cast<std::size_t>(j)])
            ++j;
        runs.push_back({static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(j - 1)});
        // named[j] is true or j is the end, so the next pass steps over it without starting a new
        // run.
        i = j;
    }
    return runs;
}
// A view of the static code table, in declaration order.
std::span<const CodeControl> code_controls() { return code_table; }

// Each array and index pair in bound_table occurs once, so the first match is the only one. cboRDC
// and cbologo carry index -1.
const BoundControl* find_bound(std::string_view array, int index)
{
    for (const auto& c : bound_table)
        if (c.array == array && c.index == index)
            return &c;
    return nullptr;
}

// Compares against control_name of each entry, so "chkCtl(13)" finds slot 3's En box and a bare
// "cboRDC" finds the control with index -1. One string is built per entry scanned.
const BoundControl* find_bound(std::string_view name)
{
    for (const auto& c : bound_table)
        if (control_name(c) == name)
            return &c;
    return nullptr;
}

// A negative index gives the bare array name; otherwise the index goes in parentheses, e.g.
// chkSource with index 36 gives "chkSource(36)".
std::string control_name(const BoundControl& c)
{
    std::string s(c.array);
    if (c.index >= 0)
        s += "(" + std::to_string(c.index) + ")";
    return s;
}

}  // namespace rt593
