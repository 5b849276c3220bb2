#include "table/field_map.h"

#include <array>
#include <charconv>
#include <vector>

#include "table/pager_table.h"

namespace rt593 {
namespace {

// ---------------------------------------------------------------------------------------
// Lists of the bound combos.

constexpr std::array<std::string_view, 3> capcode_types{"Personal", "Mail drop", "Group"};
constexpr std::array<std::string_view, 4> prompt_modes{"Forward", "Backward", "Auto Cap.", "Disable"};
constexpr std::array<std::string_view, 4> read_time_outs{"8 sec", "14 sec", "20 sec", "30 sec"};
constexpr std::array<std::string_view, 2> date_displays{"dd-mm-yy", "mm-dd-yy"};
constexpr std::array<std::string_view, 2> paging_displays{"Page Count", "Direct"};
constexpr std::array<std::string_view, 6> reminder_durations{"Disable",   "30 seconds", "1 minute",
                                                             "2 minutes", "10 minutes", "60 minutes"};
constexpr std::array<int, 6> reminder_duration_data{0, 43, 86, 172, 857, 5143};
constexpr std::array<std::string_view, 2> display_standards{"Standard", "QTX(china)"};
constexpr std::array<std::string_view, 2> music_type_selects{"Taiwan Music", "World Wild Music "};
constexpr std::array<std::string_view, 2> logo_fonts{"Large Font", "Small Font"};
constexpr std::array<int, 2> logo_font_data{0, 2};
constexpr std::array<std::string_view, 5> alert_volumes{"1", "2", "3", "4", "5"};

constexpr std::string_view en_tip = "Enable or disable the Capcode( address )";
constexpr std::string_view pri_tip = "Priority Alert Control";
constexpr std::string_view manual_tip = "Enable or disable the Capcode at manual programming";
constexpr std::string_view src_tip = "Enable or disable the 1st Capcode( address )";
constexpr std::string_view reminder_tip =
    "When page is not read within the selected time cause the pager to generate a reminder alert.";

enum Visibility : unsigned { visible = 0, hidden = 1, by_rule = 2, hidden_by_rule = 3 };

constexpr BoundControl box(std::string_view array, int index, std::string_view caption, std::string_view tag,
                           std::uint16_t address, std::uint8_t first_bit, std::uint8_t bit_count, FieldKind kind,
                           Place place, unsigned vis = visible, std::string_view tooltip = {})
{
    return BoundControl{array, index, caption, tooltip, tag,
                        address, first_bit, bit_count, kind, {},
                        {}, place, (vis & hidden) != 0, (vis & by_rule) != 0, -1};
}

constexpr BoundControl combo(std::string_view array, int index, std::string_view label, std::string_view tag,
                             std::uint16_t address, std::uint8_t first_bit, std::uint8_t bit_count,
                             std::span<const std::string_view> entries, Place place, unsigned vis = visible,
                             std::span<const int> item_data = {}, std::string_view tooltip = {},
                             FieldKind kind = FieldKind::cbo)
{
    return BoundControl{array, index,   label,     tooltip, tag,
                        address, first_bit, bit_count, kind, entries,
                        item_data, place, (vis & hidden) != 0, (vis & by_rule) != 0, -1};
}

constexpr BoundControl capcode_type(int index, std::string_view tag, std::uint16_t address, std::uint8_t bit,
                                    int group_address, unsigned vis)
{
    BoundControl c = combo("cboCtl", index, "Type", tag, address, bit, 1, capcode_types, Place::CapcodeAddress, vis);
    c.group_address = group_address;
    return c;
}

// Every bound control of the main window, in the order the fill visits them.
constexpr auto bound_table = std::to_array<BoundControl>({
    // Capcode 1
    box("chkCtl", 10, "En", "&H73,0,1,chk", 0x73, 0, 1, FieldKind::chk, Place::CapcodeAddress, visible, en_tip),
    box("chkCtl", 50, "Pri", "&H34,0,1,chkN", 0x34, 0, 1, FieldKind::chkN, Place::CapcodeAddress, visible, pri_tip),
    box("chkCtl", 70, "Manual", "&H3BD,0,1,chk", 0x3BD, 0, 1, FieldKind::chk, Place::CapcodeAddress, visible, manual_tip),
    capcode_type(7, "&H38,0,1,cbo", 0x38, 0, 0x384, hidden),
    box("chkSource", 33, "Capcode #1", "&H554,0,8,chkSource", 0x554, 0, 8, FieldKind::chkSource, Place::SourcePrompts, visible, src_tip),
    // Capcode 2
    box("chkCtl", 11, "En", "&H73,1,1,chk", 0x73, 1, 1, FieldKind::chk, Place::CapcodeAddress, visible, en_tip),
    box("chkCtl", 51, "Pri", "&H34,1,1,chkN", 0x34, 1, 1, FieldKind::chkN, Place::CapcodeAddress, visible, pri_tip),
    box("chkCtl", 71, "Manual", "&H3BD,1,1,chk", 0x3BD, 1, 1, FieldKind::chk, Place::CapcodeAddress, visible, manual_tip),
    capcode_type(8, "&H38,1,1,cbo", 0x38, 1, 0x384, visible),
    box("chkSource", 34, "Capcode #2", "&H555,0,8,chkSource", 0x555, 0, 8, FieldKind::chkSource, Place::SourcePrompts, visible, {}),
    // Capcode 3
    box("chkCtl", 12, "En", "&H73,2,1,chk", 0x73, 2, 1, FieldKind::chk, Place::CapcodeAddress, visible, en_tip),
    box("chkCtl", 52, "Pri", "&H34,2,1,chkN", 0x34, 2, 1, FieldKind::chkN, Place::CapcodeAddress, visible, pri_tip),
    box("chkCtl", 72, "Manual", "&H3BD,2,1,chk", 0x3BD, 2, 1, FieldKind::chk, Place::CapcodeAddress, visible, manual_tip),
    capcode_type(9, "&H38,2,1,cbo", 0x38, 2, 0x384, visible),
    box("chkSource", 35, "Capcode #3", "&H556,0,8,chkSource", 0x556, 0, 8, FieldKind::chkSource, Place::SourcePrompts, visible, {}),
    // Capcode 4
    box("chkCtl", 13, "En", "&H73,3,1,chk", 0x73, 3, 1, FieldKind::chk, Place::CapcodeAddress, visible, en_tip),
    box("chkCtl", 53, "Pri", "&H34,3,1,chkN", 0x34, 3, 1, FieldKind::chkN, Place::CapcodeAddress, visible, pri_tip),
    box("chkCtl", 73, "Manual", "&H3BD,3,1,chk", 0x3BD, 3, 1, FieldKind::chk, Place::CapcodeAddress, visible, manual_tip),
    capcode_type(10, "&H38,3,1,cbo", 0x38, 3, 0x384, visible),
    box("chkSource", 36, "Capcode #4", "&H557,0,8,chkSource", 0x557, 0, 8, FieldKind::chkSource, Place::SourcePrompts, visible, {}),
    // Capcode 5
    box("chkCtl", 14, "En", "&H73,4,1,chk", 0x73, 4, 1, FieldKind::chk, Place::CapcodeAddress, visible, en_tip),
    box("chkCtl", 54, "Pri", "&H34,4,1,chkN", 0x34, 4, 1, FieldKind::chkN, Place::CapcodeAddress, visible, pri_tip),
    box("chkCtl", 74, "Manual", "&H3BD,4,1,chk", 0x3BD, 4, 1, FieldKind::chk, Place::CapcodeAddress, visible, manual_tip),
    capcode_type(11, "&H38,4,1,cbo", 0x38, 4, 0x384, visible),
    box("chkSource", 37, "Capcode #5", "&H558,0,8,chkSource", 0x558, 0, 8, FieldKind::chkSource, Place::SourcePrompts, visible, {}),
    // Capcode 6
    box("chkCtl", 15, "En", "&H73,5,1,chk", 0x73, 5, 1, FieldKind::chk, Place::CapcodeAddress, visible, en_tip),
    box("chkCtl", 55, "Pri", "&H34,5,1,chkN", 0x34, 5, 1, FieldKind::chkN, Place::CapcodeAddress, visible, pri_tip),
    box("chkCtl", 75, "Manual", "&H3BD,5,1,chk", 0x3BD, 5, 1, FieldKind::chk, Place::CapcodeAddress, visible, manual_tip),
    capcode_type(12, "&H38,5,1,cbo", 0x38, 5, 0x384, visible),
    box("chkSource", 38, "Capcode #6", "&H559,0,8,chkSource", 0x559, 0, 8, FieldKind::chkSource, Place::SourcePrompts, visible, {}),
    // Capcode 7
    box("chkCtl", 16, "En", "&H73,6,1,chk", 0x73, 6, 1, FieldKind::chk, Place::CapcodeAddress, visible, en_tip),
    box("chkCtl", 56, "Pri", "&H34,6,1,chkN", 0x34, 6, 1, FieldKind::chkN, Place::CapcodeAddress, visible, pri_tip),
    box("chkCtl", 76, "Manual", "&H3BD,6,1,chk", 0x3BD, 6, 1, FieldKind::chk, Place::CapcodeAddress, visible, manual_tip),
    capcode_type(13, "&H38,6,1,cbo", 0x38, 6, 0x384, visible),
    box("chkSource", 39, "Capcode #7", "&H55A,0,8,chkSource", 0x55A, 0, 8, FieldKind::chkSource, Place::SourcePrompts, visible, {}),
    // Capcode 8
    box("chkCtl", 17, "En", "&H73,7,1,chk", 0x73, 7, 1, FieldKind::chk, Place::CapcodeAddress, visible, en_tip),
    box("chkCtl", 57, "Pri", "&H34,7,1,chkN", 0x34, 7, 1, FieldKind::chkN, Place::CapcodeAddress, visible, pri_tip),
    box("chkCtl", 77, "Manual", "&H3BD,7,1,chk", 0x3BD, 7, 1, FieldKind::chk, Place::CapcodeAddress, visible, manual_tip),
    capcode_type(14, "&H38,7,1,cbo", 0x38, 7, 0x384, visible),
    box("chkSource", 40, "Capcode #8", "&H55B,0,8,chkSource", 0x55B, 0, 8, FieldKind::chkSource, Place::SourcePrompts, visible, {}),
    // Capcode 9
    box("chkCtl", 18, "En", "&H72,0,1,chk", 0x72, 0, 1, FieldKind::chk, Place::CapcodeAddress, visible, en_tip),
    box("chkCtl", 58, "Pri", "&H35,0,1,chkN", 0x35, 0, 1, FieldKind::chkN, Place::CapcodeAddress, visible, pri_tip),
    box("chkCtl", 78, "Manual", "&H3BE,0,1,chk", 0x3BE, 0, 1, FieldKind::chk, Place::CapcodeAddress, visible, manual_tip),
    capcode_type(15, "&H37,0,1,cbo", 0x37, 0, 0x385, visible),
    box("chkSource", 41, "Capcode #9", "&H55C,0,8,chkSource", 0x55C, 0, 8, FieldKind::chkSource, Place::SourcePrompts, visible, {}),
    // Capcode 10
    box("chkCtl", 19, "En", "&H72,1,1,chk", 0x72, 1, 1, FieldKind::chk, Place::CapcodeAddress, visible, en_tip),
    box("chkCtl", 59, "Pri", "&H35,1,1,chkN", 0x35, 1, 1, FieldKind::chkN, Place::CapcodeAddress, visible, pri_tip),
    box("chkCtl", 79, "Manual", "&H3BE,1,1,chk", 0x3BE, 1, 1, FieldKind::chk, Place::CapcodeAddress, visible, manual_tip),
    capcode_type(16, "&H37,1,1,cbo", 0x37, 1, 0x385, visible),
    box("chkSource", 42, "Capcode #10", "&H55D,0,8,chkSource", 0x55D, 0, 8, FieldKind::chkSource, Place::SourcePrompts, visible, {}),
    // Capcode 11
    box("chkCtl", 20, "En", "&H72,2,1,chk", 0x72, 2, 1, FieldKind::chk, Place::CapcodeAddress, visible, en_tip),
    box("chkCtl", 60, "Pri", "&H35,2,1,chkN", 0x35, 2, 1, FieldKind::chkN, Place::CapcodeAddress, visible, pri_tip),
    box("chkCtl", 80, "Manual", "&H3BE,2,1,chk", 0x3BE, 2, 1, FieldKind::chk, Place::CapcodeAddress, visible, manual_tip),
    capcode_type(17, "&H37,2,1,cbo", 0x37, 2, 0x385, visible),
    box("chkSource", 43, "Capcode #11", "&H55E,0,8,chkSource", 0x55E, 0, 8, FieldKind::chkSource, Place::SourcePrompts, visible, {}),
    // Capcode 12
    box("chkCtl", 21, "En", "&H72,3,1,chk", 0x72, 3, 1, FieldKind::chk, Place::CapcodeAddress, visible, en_tip),
    box("chkCtl", 61, "Pri", "&H35,3,1,chkN", 0x35, 3, 1, FieldKind::chkN, Place::CapcodeAddress, visible, pri_tip),
    box("chkCtl", 81, "Manual", "&H3BE,3,1,chk", 0x3BE, 3, 1, FieldKind::chk, Place::CapcodeAddress, visible, manual_tip),
    capcode_type(18, "&H37,3,1,cbo", 0x37, 3, 0x385, visible),
    box("chkSource", 44, "Capcode #12", "&H55F,0,8,chkSource", 0x55F, 0, 8, FieldKind::chkSource, Place::SourcePrompts, visible, {}),
    // Capcode 13
    box("chkCtl", 22, "En", "&H72,4,1,chk", 0x72, 4, 1, FieldKind::chk, Place::CapcodeAddress, visible, en_tip),
    box("chkCtl", 62, "Pri", "&H35,4,1,chkN", 0x35, 4, 1, FieldKind::chkN, Place::CapcodeAddress, visible, pri_tip),
    box("chkCtl", 82, "Manual", "&H3BE,4,1,chk", 0x3BE, 4, 1, FieldKind::chk, Place::CapcodeAddress, visible, manual_tip),
    capcode_type(19, "&H37,4,1,cbo", 0x37, 4, 0x385, visible),
    box("chkSource", 45, "Capcode #13", "&H560,0,8,chkSource", 0x560, 0, 8, FieldKind::chkSource, Place::SourcePrompts, visible, {}),
    // Capcode 14
    box("chkCtl", 23, "En", "&H72,5,1,chk", 0x72, 5, 1, FieldKind::chk, Place::CapcodeAddress, visible, en_tip),
    box("chkCtl", 63, "Pri", "&H35,5,1,chkN", 0x35, 5, 1, FieldKind::chkN, Place::CapcodeAddress, visible, pri_tip),
    box("chkCtl", 83, "Manual", "&H3BE,5,1,chk", 0x3BE, 5, 1, FieldKind::chk, Place::CapcodeAddress, visible, manual_tip),
    capcode_type(20, "&H37,5,1,cbo", 0x37, 5, 0x385, visible),
    box("chkSource", 46, "Capcode #14", "&H561,0,8,chkSource", 0x561, 0, 8, FieldKind::chkSource, Place::SourcePrompts, visible, {}),
    // Capcode 15
    box("chkCtl", 24, "En", "&H72,6,1,chk", 0x72, 6, 1, FieldKind::chk, Place::CapcodeAddress, visible, en_tip),
    box("chkCtl", 64, "Pri", "&H35,6,1,chkN", 0x35, 6, 1, FieldKind::chkN, Place::CapcodeAddress, visible, pri_tip),
    box("chkCtl", 84, "Manual", "&H3BE,6,1,chk", 0x3BE, 6, 1, FieldKind::chk, Place::CapcodeAddress, visible, manual_tip),
    capcode_type(21, "&H37,6,1,cbo", 0x37, 6, 0x385, visible),
    box("chkSource", 47, "Capcode #15", "&H562,0,8,chkSource", 0x562, 0, 8, FieldKind::chkSource, Place::SourcePrompts, visible, {}),
    // Capcode 16
    box("chkCtl", 25, "En", "&H72,7,1,chk", 0x72, 7, 1, FieldKind::chk, Place::CapcodeAddress, visible, en_tip),
    box("chkCtl", 65, "Pri", "&H35,7,1,chkN", 0x35, 7, 1, FieldKind::chkN, Place::CapcodeAddress, visible, pri_tip),
    box("chkCtl", 85, "Manual", "&H3BE,7,1,chk", 0x3BE, 7, 1, FieldKind::chk, Place::CapcodeAddress, visible, manual_tip),
    capcode_type(22, "&H37,7,1,cbo", 0x37, 7, 0x385, visible),
    box("chkSource", 48, "Capcode #16", "&H563,0,8,chkSource", 0x563, 0, 8, FieldKind::chkSource, Place::SourcePrompts, visible, {}),

    // Everything else, by address.
    box("chkSource", 49, "Group", "&H32,0,1,chkN", 0x32, 0, 1, FieldKind::chkN, Place::SourcePrompts, hidden),
    box("chkCtl", 38, "RD Key Delete Enable", "&H32,1,1,chkN", 0x32, 1, 1, FieldKind::chkN, Place::Status, by_rule),
    box("chkCtl", 0, "Time Auto Update", "&H32,2,1,chkN", 0x32, 2, 1, FieldKind::chkN, Place::Status),
    box("chkCtl", 26, "Direct Show Until Press Key", "&H32,3,1,chkN", 0x32, 3, 1, FieldKind::chkN, Place::Status,
        hidden_by_rule),
    combo("cboCtl", 2, "Prompt Control", "&H32,4,2,cbo", 0x32, 4, 2, prompt_modes, Place::SourcePrompts),
    box("chkCtl", 4, "Silent off Alert Disable", "&H33,0,1,chkN", 0x33, 0, 1, FieldKind::chkN, Place::MenuOfPager),
    box("chkCtl", 35, "User's Capcode Music Type", "&H33,5,1,chkN", 0x33, 5, 1, FieldKind::chkN, Place::MusicTone),
    box("chkCtl", 3, "Frequency Modification Enable", "&H36,0,1,chkN", 0x36, 0, 1, FieldKind::chkN,
        Place::ManualWrite),
    box("chkCtl", 28, "Password Required", "&H36,1,1,chk", 0x36, 1, 1, FieldKind::chk, Place::ManualWrite),
    box("chkCtl", 27, "Password Modification", "&H36,2,1,chk", 0x36, 2, 1, FieldKind::chk, Place::ManualWrite),
    box("chkCtl", 45, "Always Vibrate", "&H36,3,1,chkN", 0x36, 3, 1, FieldKind::chkN, Place::MusicTone, by_rule),
    box("chkCtl", 8, "Direct Show Lamp On", "&H36,6,1,chkN", 0x36, 6, 1, FieldKind::chkN, Place::Status,
        hidden_by_rule),
    box("chkCtl", 37, "Push Key Lamp On Enable", "&H36,7,1,chkN", 0x36, 7, 1, FieldKind::chkN, Place::Status),
    combo("cboCtl", 1, "Read Time Out", "&H39,0,2,cbo", 0x39, 0, 2, read_time_outs, Place::Status),
    combo("cboCtl", 24, "", "&H39,0,2,cbo", 0x39, 0, 2, read_time_outs, Place::Status),
    box("chkCtl", 34, "Duplicate Msg Enable", "&H39,3,1,chkN", 0x39, 3, 1, FieldKind::chkN, Place::Outside, hidden),
    box("chkCtl", 2, "Counter Out Enable", "&H39,4,1,chkN", 0x39, 4, 1, FieldKind::chkN, Place::Status),
    box("chkCtl", 6, "Lowcell Alert Control", "&H39,6,1,chk", 0x39, 6, 1, FieldKind::chk, Place::Alerts),
    combo("cboCtl", 6, "Date Display", "&H3B,3,1,cbo", 0x3B, 3, 1, date_displays, Place::Status),
    combo("cboCtl", 0, "Paging Display", "&H3B,4,1,cbo", 0x3B, 4, 1, paging_displays, Place::Status),
    combo("cboRDC", -1, "Reminder Duration Control", "&H3C,6,2,cbo", 0x3C, 6, 2, reminder_durations, Place::Alerts,
          visible, reminder_duration_data, reminder_tip),
    box("chkCtl", 1, "Discard Error Message", "&H3D,0,1,chk", 0x3D, 0, 1, FieldKind::chk, Place::Status),
    combo("cboCtl", 5, "", "&H3D,2,1,cbo", 0x3D, 2, 1, display_standards, Place::Outside),
    box("chkCtl", 7, "Out-of Service", "&H3D,3,1,chk", 0x3D, 3, 1, FieldKind::chk, Place::Alerts),
    box("chkCtl", 9, "Manual Write Enable", "&H3D,4,1,chkN", 0x3D, 4, 1, FieldKind::chkN, Place::ManualWrite),
    combo("cboCtl", 3, "Music Type Select", "&H3D,5,1,cbo", 0x3D, 5, 1, music_type_selects, Place::AlertsStatusPage,
          visible, {}, "Music type of pager."),
    box("chkCtl", 5, "Air Program Enable", "&H3D,6,1,chk", 0x3D, 6, 1, FieldKind::chk, Place::Outside),
    combo("cbologo", -1, "Logo Font", "&H3F,0,4,Lng", 0x3F, 0, 4, logo_fonts, Place::Prompts, visible, logo_font_data,
          {}, FieldKind::Lng),
    box("chkCtl", 33, "Lock/Unlock Off", "&H358,0,8,chkN", 0x358, 0, 8, FieldKind::chkN, Place::MenuOfPager),
    box("chkCtl", 32, "Delete Off", "&H359,0,8,chkN", 0x359, 0, 8, FieldKind::chkN, Place::MenuOfPager),
    box("chkCtl", 31, "Delete All Off", "&H35A,0,8,chkN", 0x35A, 0, 8, FieldKind::chkN, Place::MenuOfPager),
    box("chkCtl", 30, "Move To Memo Off", "&H35B,0,8,chkN", 0x35B, 0, 8, FieldKind::chkN, Place::MenuOfPager),
    box("chkCtl", 29, "History Off", "&H35C,0,8,chkN", 0x35C, 0, 8, FieldKind::chkN, Place::Outside, hidden),
    box("chkCtl", 39, "24H o'clock", "&H595,3,1,chkN", 0x595, 3, 1, FieldKind::chkN, Place::Outside),
    box("chkCtl", 36, "RD Key Switch Alert", "&H595,4,1,chkN", 0x595, 4, 1, FieldKind::chkN, Place::Status, by_rule),
    box("chkCtl", 87, "Reminder Select Tone", "&H595,7,1,chkN", 0x595, 7, 1, FieldKind::chkN,
        Place::ReminderTonePanel),
    box("chkCtl", 66, "Multiple Tone", "&H596,2,1,chkN", 0x596, 2, 1, FieldKind::chkN, Place::MusicTone),
    box("chkCtl", 43, "Multiple Source Prompt", "&H596,3,1,chkN", 0x596, 3, 1, FieldKind::chkN, Place::SourcePrompts),
    // Never seen (outside), but the fill still shows it by the "CAP-ON Off" rule.
    box("chkCtl", 42, "Cap. Priority Modification", "&H596,5,1,chkN", 0x596, 5, 1, FieldKind::chkN, Place::Outside,
        hidden_by_rule),
    box("chkCtl", 41, "Vibration Like Beep", "&H596,6,1,chkN", 0x596, 6, 1, FieldKind::chkN, Place::Alerts),
    box("chkCtl", 40, "Vibrate && Alert At Priority", "&H715,2,1,chkN", 0x715, 2, 1, FieldKind::chkN, Place::Status),
    box("chkCtl", 44, "Vibrate Off In Charger", "&H715,7,1,chkN", 0x715, 7, 1, FieldKind::chkN, Place::Status, hidden),
    box("chkCtl", 49, "Filter Match Modification", "&H72D,0,1,chkN", 0x72D, 0, 1, FieldKind::chkN, Place::Outside),
    box("chkCtl", 67, "Reminder Modification", "&H72D,2,1,chkN", 0x72D, 2, 1, FieldKind::chkN, Place::Outside),
    box("chkCtl", 48, "Alert Length Modification", "&H72D,3,1,chkN", 0x72D, 3, 1, FieldKind::chkN, Place::Outside),
    box("chkCtl", 47, "Manual Write", "&H72D,4,1,chkN", 0x72D, 4, 1, FieldKind::chkN, Place::MusicTone, by_rule),
    box("chkCtl", 46, "Manual Write", "&H72D,5,1,chkN", 0x72D, 5, 1, FieldKind::chkN, Place::SourcePrompts, by_rule),
    box("chkCtl", 90, "Alert Volume and Length Off", "&H757,0,1,chk", 0x757, 0, 1, FieldKind::chk, Place::Outside,
        hidden),
    box("chkCtl", 88, "KeyLock Enable", "&H757,2,1,chkN", 0x757, 2, 1, FieldKind::chkN, Place::Status),
    box("chkCtl", 86, "Filter For Each Capcode", "&H757,5,1,chkN", 0x757, 5, 1, FieldKind::chkN, Place::Outside),
    box("chkCtl", 69, "Filter Match As Priority", "&H757,6,1,chkN", 0x757, 6, 1, FieldKind::chkN, Place::Outside),
    box("chkCtl", 68, "Filter to Maildrop", "&H757,7,1,chkN", 0x757, 7, 1, FieldKind::chkN, Place::Outside),
    combo("cboCtl", 4, "Alert Volume Level(5=Max)", "&H76D,0,8,cbo", 0x76D, 0, 8, alert_volumes, Place::Alerts, hidden),
    box("chkCtl", 89, "Repeat Out-of-Range Alert", "&H7D5,7,1,chkN", 0x7D5, 7, 1, FieldKind::chkN, Place::Outside),
});

// ---------------------------------------------------------------------------------------
// Controls with code of their own.

constexpr std::array<std::string_view, 3> bands{"130-180MHz", "400-499MHz", "929-932MHz"};
constexpr std::array<std::string_view, 2> capcode_lengths{"Short", "Long"};
constexpr std::array<std::string_view, 4> mail_alerts{"Disable", "Beep", "1 sec", "16 sec"};
constexpr std::array<std::string_view, 4> out_of_range_alerts{"Disable", "1 Min", "2 Min", "3 Min"};
constexpr std::array<int, 4> out_of_range_data{0, 86, 172, 255};
constexpr std::array<std::string_view, 5> personal_alerts{"continuous", "2 seconds", "8 seconds", "16 seconds",
                                                          "32 seconds"};
constexpr std::array<int, 5> personal_alert_data{0, 2, 8, 16, 32};
constexpr std::array<std::string_view, 5> lockouts{"disable", "30 seconds", "60 seconds", "120 seconds",
                                                   "175 seconds"};
constexpr std::array<std::string_view, 4> lamp_times{"10 sec", "30 sec", "60 sec", "120 sec"};
constexpr std::array<int, 4> lamp_time_data{14, 43, 86, 171};
constexpr std::array<std::string_view, 8> menu_boxes{"Zoom In/Out Off", "Set Scroll Off", "Set Time Off",
                                                     "Set Alarm Off",   "Auto Sleep Off", "Power Off Off",
                                                     "Set Alert Type Off", "CAP-ON Off"};
constexpr std::array<std::string_view, 14> tones{"Tone 1",  "Tone 2",  "Tone 3",  "Tone 4",    "Music 1",
                                                 "Music 2", "Music 3", "Music 4", "Music 5",   "Music 6",
                                                 "Music 7", "Music 8", "Vibration", "Alert & Vibrate"};
constexpr std::array<int, 14> tone_data{1, 2, 3, 4, 17, 18, 19, 20, 21, 22, 23, 24, 32, 34};
constexpr std::array<std::string_view, 4> languages{"English", "Spainish", "French", "Portuguese"};
constexpr std::array<int, 4> language_data{2, 5, 6, 7};

constexpr std::array<CellRange, 2> band_cells{{{0, 15}, {240, 247}}};
constexpr std::array<CellRange, 1> capcode_cells{{{146, 239}}};
constexpr std::array<CellRange, 1> mail_alert_flag_cells{{{59, 59}}};
constexpr std::array<CellRange, 2> mail_alert_cells{{{884, 898}, {902, 903}}};
constexpr std::array<CellRange, 2> out_of_range_cells{{{1430, 1430}, {1493, 1493}}};
constexpr std::array<CellRange, 1> personal_alert_cells{{{899, 899}}};
constexpr std::array<CellRange, 1> lockout_cells{{{60, 60}}};
constexpr std::array<CellRange, 1> lamp_cells{{{1472, 1472}}};
constexpr std::array<CellRange, 1> battery_low_cells{{{946, 946}}};
constexpr std::array<CellRange, 1> battery_med_cells{{{947, 947}}};
constexpr std::array<CellRange, 1> battery_high_cells{{{948, 948}}};
constexpr std::array<CellRange, 1> contrast_cells{{{873, 873}}};
constexpr std::array<CellRange, 3> menu_cells{{{50, 51}, {248, 254}, {1429, 1429}}};
constexpr std::array<CellRange, 1> tone_cells{{{49, 49}}};
constexpr std::array<CellRange, 1> password_cells{{{876, 879}}};
constexpr std::array<CellRange, 1> rw_password_cells{{{951, 956}}};
constexpr std::array<CellRange, 2> filter_word_cells{{{1858, 1878}, {2048, 2089}}};
constexpr std::array<CellRange, 13> prompt_cells{{
    {256, 835},   {1432, 1451}, {1452, 1471}, {1473, 1492}, {1494, 1513}, {1514, 1533}, {1793, 1812},
    {1814, 1833}, {1838, 1857}, {1925, 1944}, {1945, 1964}, {1965, 1984}, {1985, 2004},
}};
constexpr std::array<CellRange, 1> source_prompt_cells{{{1024, 1363}}};
constexpr std::array<CellRange, 2> language_cells{{{58, 58}, {62, 62}}};
constexpr std::array<CellRange, 4> music_cells{{{960, 960}, {1380, 1427}, {1536, 1791}, {1907, 1924}}};
constexpr std::array<CellRange, 3> filter_sound_cells{{{1882, 1900}, {2090, 2108}, {2109, 2127}}};

// The battery level boxes get their entries at start-up from the factory battery list.
constexpr auto code_table = std::to_array<CodeControl>({
    {"txtFreq", "Frequency Of Pager", {}, {}, band_cells, "0..15, 240..247", Place::FreqCodes, {}},
    {"cboDft", "Frequency Range", bands, {}, band_cells, "0..15, 240..247", Place::FreqCodes, {}},
    {"txtAddr(0..15)", "Cap #01 .. Cap #16", {}, {}, capcode_cells, "176..239 and the frame bytes 146..175",
     Place::CapcodeAddress, {}},
    {"cboCapLen(0..7)", "", capcode_lengths, {}, capcode_cells, "176..239 and the frame bytes 146..175",
     Place::CapcodeAddress, {}},
    {"cboCapSht(0..7)", "", {}, {}, capcode_cells, "176..239 and the frame bytes 146..175", Place::CapcodeAddress, {}},
    {"Text1(0..15)", "", {}, {}, capcode_cells, "176..239 and the frame bytes 146..175", Place::CapcodeAddress, {}},
    {"VScroll1", "", {}, {}, capcode_cells, "176..239 and the frame bytes 146..175", Place::CapcodeAddress, {}},
    {"chkMailAlert", "Mail Alert", {}, {}, mail_alert_flag_cells, "59 bit 6", Place::CapcodeAddress, {}},
    {"cboMailAlert(1..15)", "Alert", mail_alerts, {}, mail_alert_cells, "902..903 and 884..898",
     Place::CapcodeAddress, {}},
    {"optAuto1", "1st Capcode Auto Increase", {}, {}, {}, "", Place::FreqCodes, {}},
    {"cboORA", "Out-of Range Alert", out_of_range_alerts, out_of_range_data, out_of_range_cells, "1430 bit 4, 1493",
     Place::AlertsStatusPage, {}},
    {"cboPersonAlert", "Personal Alert Length", personal_alerts, personal_alert_data, personal_alert_cells, "899",
     Place::AlertsStatusPage, {}},
    {"cboSLC", "Sequential Lockout", lockouts, {}, lockout_cells, "60 bits 0-1 and bit 3", Place::AlertsStatusPage,
     "The pager ignores duplicate transmissions that occur within the selected time period."},
    {"cboLamp", "", lamp_times, lamp_time_data, lamp_cells, "1472", Place::Status, {}},
    {"cboBatLev(0)", "Bat. Gauge Level-Low", {}, {}, battery_low_cells, "946",
     Place::AlertsStatusPage, {}},
    {"cboBatLev(1)", "Bat. Gauge Level-Med", {}, {}, battery_med_cells, "947",
     Place::AlertsStatusPage, {}},
    {"cboBatLev(2)", "Bat. Gauge Level-High", {}, {}, battery_high_cells, "948",
     Place::AlertsStatusPage, {}},
    {"Slider1", "Screen Contrast", {}, {}, contrast_cells, "873", Place::AlertsStatusPage, "Screen contrast level."},
    {"chkMenu(0..7)", "", menu_boxes, {}, menu_cells, "248..254, 51 bit 1, 1429 bit 0, 50 bit 6", Place::MenuOfPager,
     {}},
    {"cboTone", "", tones, tone_data, tone_cells, "49", Place::MenuOfPager, {}},
    {"txtPass", "Password(4 Dec)", {}, {}, password_cells, "876..879", Place::AlertsStatusPage,
     "The password may be required for writed or manual writed."},
    {"txtPass1", "R/W Password", {}, {}, rw_password_cells, "951..956", Place::FreqCodes, {}},
    {"txtFilter(0..2)", "Filter Match Word 1: .. 3:", {}, {}, filter_word_cells,
     "1858 and 1859..1878, 2048 and 2050..2069, 2049 and 2070..2089", Place::Outside, {}},
    {"txtPrompt(0..32, 50..52, 68..72)", "", {}, {}, prompt_cells,
     "256..835 and the records at 1432, 1452, 1473, 1494, 1514, 1793, 1814, 1838, 1925, 1945, 1965, 1985",
     Place::PromptsEdit, {}},
    {"txtPrompt(33..49)", "", {}, {}, source_prompt_cells, "1024..1363", Place::SourcePrompts, {}},
    {"cboLng", "Prompt Language Type", languages, language_data, language_cells, "58 bits 0-3 and 62 bits 0-3",
     Place::Prompts, {}},
    {"cboMusicType(0..15, 17)", "Cap #1 Music Type: .. Cap #16 Music Type:, Reminder Tone Type:", {}, {},
     music_cells, "1380..1395, 960, the tone patterns and the melody table", Place::MusicTone, {}},
    {"cboMusicType(16, 18, 19)", "Filter Match Sound 1: .. 3:", {}, {}, filter_sound_cells,
     "1900, 2090, 2109 with their tone patterns and melodies", Place::Outside, {}},
});

// ---------------------------------------------------------------------------------------

template <typename T>
bool parse_number(std::string_view s, int base, T& out)
{
    if (s.empty())
        return false;
    const auto* end = s.data() + s.size();
    const auto r = std::from_chars(s.data(), end, out, base);
    return r.ec == std::errc{} && r.ptr == end;
}

}  // namespace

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
    if (parts.size() < 4)
        return std::nullopt;

    std::string_view hex = parts[0];
    if (hex.size() < 3 || hex[0] != '&' || (hex[1] != 'H' && hex[1] != 'h'))
        return std::nullopt;
    hex.remove_prefix(2);
    // A sign or a second prefix would be accepted by from_chars; a Tag never has one.
    if (hex.find_first_not_of("0123456789ABCDEFabcdef") != std::string_view::npos)
        return std::nullopt;
    unsigned address = 0;
    unsigned first_bit = 0;
    unsigned bit_count = 0;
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
    t.kind = std::string(parts[3]);
    return t;
}

std::optional<FieldKind> kind_from_name(std::string_view kind)
{
    for (auto k : {FieldKind::chk, FieldKind::chkN, FieldKind::cbo, FieldKind::chkSource, FieldKind::Lng})
        if (kind_name(k) == kind)
            return k;
    return std::nullopt;
}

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

std::span<const BoundControl> bound_controls() { return bound_table; }
std::span<const CodeControl> code_controls() { return code_table; }

const BoundControl* find_bound(std::string_view array, int index)
{
    for (const auto& c : bound_table)
        if (c.array == array && c.index == index)
            return &c;
    return nullptr;
}

const BoundControl* find_bound(std::string_view name)
{
    for (const auto& c : bound_table)
        if (control_name(c) == name)
            return &c;
    return nullptr;
}

std::string control_name(const BoundControl& c)
{
    std::string s(c.array);
    if (c.index >= 0)
        s += "(" + std::to_string(c.index) + ")";
    return s;
}

}  // namespace rt593
