// The pager's memory, named: every cell, bit group and record that some part of the
// program reads or writes, once, in address order, next to its neighbours. A field is one
// line: where it lies and, in the comment, what it holds. Code uses these names, never
// the numbers.
//
// Boxes shown inverted (ticked while the bit is 0) are marked "(0 = ticked)"; the field
// map (field_map.h) says how each control shows its field.
#pragma once

#include "table/pager_table.h"

#include <array>

namespace rt593::mem {

// A flag per capcode slot held in two bytes: slots 0-7 in bits 0-7 of `first8`, slots
// 8-15 in bits 0-7 of `next8`.
struct SlotFlags {
    std::int16_t first8;
    std::int16_t next8;
    constexpr Bits of(int slot) const
    {
        return {slot < 8 ? first8 : next8, static_cast<std::uint8_t>(slot % 8), 1};
    }
};

// The three places of one alert sound: its type byte, its on/off pattern (2 bytes, slot 1
// in bit 7 of the first) and its 16 note bytes.
struct SoundCells {
    std::int16_t type;
    std::int16_t pattern;
    std::int16_t melody;
};

// ---- 0..15: band block A, copied whole from the band's register block
inline constexpr Run band_block_low{0, 16};
inline constexpr Run pll_n{5, 3};                       // 24 bits, big-endian
inline constexpr Run pll_r{10, 2};
inline constexpr Cell incd{13};
inline constexpr Cell channel_spacing{14};              // kHz

// ---- 16..63: general settings
inline constexpr Cell default_alert_type{49};           // `cboTone` item data; 36 while user music overrides it
inline constexpr Bits group_source_prompt{50, 0, 1};    // "Group" source prompt (0 = ticked)
inline constexpr Bits rd_key_delete_enable{50, 1, 1};   // (0 = ticked)
inline constexpr Bits time_auto_update{50, 2, 1};       // (0 = ticked)
inline constexpr Bits direct_show_until_key{50, 3, 1};  // (0 = ticked)
inline constexpr Bits prompt_control{50, 4, 2};         // 0 Forward, 1 Backward, 2 Auto Cap., 3 Disable
inline constexpr Bits menu_all_items{50, 6, 1};         // every item in the pager menu, "Zoom In/Out" too
inline constexpr Bits user_music_copy_50{50, 7, 1};     // these copies follow "User's Capcode Music Type"
inline constexpr Bits silent_off_alert_disable{51, 0, 1};  // (0 = ticked)
inline constexpr Bits alert_type_in_menu{51, 1, 1};     // "Set Alert Type" in the pager menu (0: "Set Alert Type Off")
inline constexpr Bits user_capcode_music_type{51, 5, 1};   // (0 = ticked)
inline constexpr SlotFlags capcode_priority{52, 53};    // "Pri" per capcode (0 = ticked: priority alert on)
inline constexpr Bits frequency_modification{54, 0, 1};    // (0 = ticked)
inline constexpr Bits password_required{54, 1, 1};
inline constexpr Bits password_modification{54, 2, 1};
inline constexpr Bits always_vibrate{54, 3, 1};         // (0 = ticked)
inline constexpr Bits direct_show_lamp_on{54, 6, 1};    // (0 = ticked)
inline constexpr Bits push_key_lamp_on_enable{54, 7, 1};   // (0 = ticked)
inline constexpr SlotFlags capcode_mail_drop{56, 55};   // message type: 1 "Mail drop", 0 "Personal" (unless group)
inline constexpr Bits read_time_out{57, 0, 2};          // 8, 14, 20, 30 seconds
inline constexpr Bits duplicate_msg_enable{57, 3, 1};   // (0 = ticked)
inline constexpr Bits counter_out_enable{57, 4, 1};     // (0 = ticked)
inline constexpr Bits lowcell_alert_control{57, 6, 1};
inline constexpr Bits language_copy{58, 0, 4};          // copy of the prompt language code
inline constexpr Bits date_display{59, 3, 1};           // 0 dd-mm-yy, 1 mm-dd-yy
inline constexpr Bits paging_display{59, 4, 1};         // 0 Page Count, 1 Direct
inline constexpr Bits mail_alert{59, 6, 1};             // "Mail Alert" master switch
inline constexpr Bits lockout_time{60, 0, 2};           // sequential lockout: list index - 1
inline constexpr Bits lockout_on{60, 3, 1};
inline constexpr Bits reminder_duration{60, 6, 2};      // the reminder list's Tag bits; 964..965 decide
inline constexpr Bits discard_error_message{61, 0, 1};
inline constexpr Bits display_standard{61, 2, 1};       // 0 Standard, 1 QTX(china)
inline constexpr Bits out_of_service{61, 3, 1};
inline constexpr Bits manual_write_enable{61, 4, 1};    // (0 = ticked)
inline constexpr Bits music_type_select{61, 5, 1};      // 0 Taiwan, 1 World Wild
inline constexpr Bits air_program_enable{61, 6, 1};
inline constexpr Bits all_pairs_long{61, 7, 1};         // set while exactly eight capcode rows show
inline constexpr Bits language{62, 0, 4};               // prompt language code: 2, 5, 6, 7
inline constexpr Bits active_capcodes{62, 4, 4};        // capcodes the pager uses, minus one
inline constexpr Bits logo_font{63, 0, 4};              // 0 Large Font, 2 Small Font

// ---- 64..175: 28 records of 4 bytes (a number byte and three data bytes)
inline constexpr Records settings_records{64, 4, 28};
inline constexpr Cell time_auto_update_marker{71};      // 64 while "Time Auto Update" is ticked, else 0
inline constexpr SlotFlags capcode_enable{115, 114};    // "En" per capcode
inline constexpr Records frame_mask{146, 4, 8};         // the frame mask, high byte then low byte, in eight records
inline constexpr Cell frame_mask_high{146};
inline constexpr Cell frame_mask_low{147};

// ---- 176..239: 16 capcode records of 4 bytes (byte 1: long flag 0x40 and the top five
// bits of the 21-bit address word; bytes 2..3 the rest)
inline constexpr Records capcode_records{176, 4, 16};

// ---- 240..247: band block B
inline constexpr Run band_block_high{240, 8};
inline constexpr Run base_frequency{240, 4};            // units of 100 Hz
inline constexpr Bits band_id{241, 4, 4};               // 1 = 130-180 MHz, 4 = 400-499 MHz, 8 = 929-932 MHz
inline constexpr Run pager_frequency{244, 4};           // units of 100 Hz

// ---- 248..254: the pager menu list, packed towards 254; 32 marks an unused place
inline constexpr Run menu_list{248, 7};

// ---- 256..835: the prompt area, the power-up logo and prompts 1-28
inline constexpr Records prompt_records{256, 20, 29};

// ---- 836..1023: settings block B
inline constexpr Run settings_block_b{836, 188};
inline constexpr Cell lock_unlock_off{856};             // whole byte (0 = ticked)
inline constexpr Cell delete_off{857};                  // whole byte (0 = ticked)
inline constexpr Cell delete_all_off{858};              // whole byte (0 = ticked)
inline constexpr Cell move_to_memo_off{859};            // whole byte (0 = ticked)
inline constexpr Cell history_off{860};                 // whole byte (0 = ticked)
inline constexpr Run display_block{864, 12};            // the factory's screen block, the contrast among it
inline constexpr Cell contrast{873};                    // screen contrast 0..8
inline constexpr Run manual_password{876, 4};           // one digit a byte, 879 the first
inline constexpr Run mail_alert_lengths{884, 15};       // slots 1..15 (capcodes 2..16): 0, 1 or 16
inline constexpr Cell personal_alert{899};              // 0, 2, 8, 16, 32
inline constexpr SlotFlags capcode_individual{900, 901};   // message type: 0 "Group"
inline constexpr SlotFlags mail_alert_enable{902, 903}; // slot s (1..15) at the flag of s - 1
inline constexpr Cell push_key_lamp_marker{944};        // 16 while "Push Key Lamp On Enable" is ticked, else 32
inline constexpr Run battery_levels{946, 3};            // low, med, high
inline constexpr Run rw_password{951, 6};               // the pager's own read/write password
inline constexpr SlotFlags capcode_manual{957, 958};    // "Manual" per capcode
inline constexpr SoundCells reminder_sound{960, 1907, 1909};
inline constexpr Run load_fixed{961, 3};                // set to 8, 255, 255 by every load
inline constexpr Run reminder_interval{964, 2};         // little-endian: 964 low, 965 high
inline constexpr Cell write_marker{992};                // 1 in every table written to a pager

// ---- 1024..1363: the source prompts of capcodes 1-16 and of the group
inline constexpr Records source_prompt_records{1024, 20, 17};

// ---- 1364..1513: settings block C
inline constexpr Run settings_block_c{1364, 150};
inline constexpr Run source_prompt_enables{1364, 16};   // one byte per capcode: 0 or 1
inline constexpr Run capcode_music_types{1380, 16};     // the capcode sounds' type bytes
inline constexpr Records capcode_music_patterns{1396, 2, 16};
inline constexpr Cell menu_and_tone_flags{1429};        // the byte of the bits below
inline constexpr Bits cap_on_in_menu{1429, 0, 1};       // "CAP-ON" in the pager menu (0: "CAP-ON Off")
inline constexpr Bits always_vibrate_copy{1429, 1, 1};  // follows "Always Vibrate" (1 = ticked)
inline constexpr Bits clock_24h{1429, 3, 1};            // "24H o'clock" (0 = ticked)
inline constexpr Bits rd_key_switch_alert{1429, 4, 1};  // (0 = ticked)
inline constexpr Bits load_cleared_1429{1429, 6, 1};    // cleared by every load
inline constexpr Bits reminder_select_tone{1429, 7, 1};    // (0 = ticked)
inline constexpr Cell tone_and_prompt_flags{1430};      // the byte of the bits below
inline constexpr Bits multiple_tone{1430, 2, 1};        // (0 = ticked): melodies are notes
inline constexpr Bits multiple_source_prompt{1430, 3, 1};  // (0 = ticked): no "Forward"
inline constexpr Bits out_of_range_off{1430, 4, 1};     // out-of-range alert disabled
inline constexpr Bits cap_priority_modification{1430, 5, 1};  // (0 = ticked)
inline constexpr Bits vibration_like_beep{1430, 6, 1};  // (0 = ticked)
inline constexpr Run set_capcode_prompt{1432, 20};
inline constexpr Run capcode_set_prompt{1452, 20};
inline constexpr Cell lamp_time{1472};                  // 14, 43, 86, 171
inline constexpr Run out_of_range_prompt{1473, 20};
inline constexpr Cell out_of_range_time{1493};          // 86, 172, 255
inline constexpr Run beep_and_vibrate_prompt{1494, 20};

// ---- 1514..1535: the charging prompt
inline constexpr Run charging_prompt{1514, 20};

// ---- 1536..1791: the melody table, 16 note bytes per capcode
inline constexpr Records melody_table{1536, 16, 16};

// ---- 1792..2127: further prompts, alert and tone settings, the model text
inline constexpr Run flash_only_prompt{1793, 20};
inline constexpr Cell vibrate_flags{1813};              // the byte of the bits below
inline constexpr Bits user_music_copy_1813_1{1813, 1, 1};
inline constexpr Bits vibrate_alert_at_priority{1813, 2, 1};  // (0 = ticked)
inline constexpr Bits user_music_copy_1813_3{1813, 3, 1};
inline constexpr Bits user_music_copy_1813_4{1813, 4, 1};
inline constexpr Bits vibrate_off_in_charger{1813, 7, 1};  // (0 = ticked)
inline constexpr Run discrete_beep_prompt{1814, 20};
inline constexpr Cell modification_flags{1837};         // the byte of the bits below
inline constexpr Bits filter_match_modification{1837, 0, 1};  // (0 = ticked)
inline constexpr Bits reminder_modification{1837, 2, 1};   // (0 = ticked)
inline constexpr Bits alert_length_modification{1837, 3, 1};  // (0 = ticked)
inline constexpr Bits music_manual_write{1837, 4, 1};   // "Manual Write" of the music frame (0 = ticked)
inline constexpr Bits source_manual_write{1837, 5, 1};  // "Manual Write" of the source prompts (0 = ticked)
inline constexpr Bits user_music_copy_1837{1837, 7, 1};
inline constexpr Run beeping_prompt{1838, 20};
inline constexpr Cell filter_word_1_length{1858};
inline constexpr Run filter_word_1{1859, 20};
inline constexpr Bits alert_volume_and_length_off{1879, 0, 1};
inline constexpr Bits keylock_enable{1879, 2, 1};       // (0 = ticked)
inline constexpr Bits filter_for_each_capcode{1879, 5, 1};  // (0 = ticked)
inline constexpr Bits filter_match_as_priority{1879, 6, 1};  // (0 = ticked)
inline constexpr Bits filter_to_maildrop{1879, 7, 1};   // (0 = ticked)
inline constexpr SoundCells filter_sound_1{1900, 1882, 1884};
inline constexpr Cell alert_volume{1901};               // list index 0..4
inline constexpr Run key_lock_prompt{1925, 20};
inline constexpr Run key_unlock_question_prompt{1945, 20};
inline constexpr Run key_lock_question_prompt{1965, 20};
inline constexpr Run completely_silent_prompt{1985, 20};
inline constexpr Bits load_cleared_2005{2005, 4, 2};    // bits 4 and 5, cleared by every load
inline constexpr Bits repeat_out_of_range_alert{2005, 7, 1};  // (0 = ticked)
inline constexpr Run model_text{2016, 12};              // "RT593 V01.09"
inline constexpr Run version_record{2042, 4};           // the firmware record a write keeps
inline constexpr Cell filter_word_2_length{2048};
inline constexpr Cell filter_word_3_length{2049};
inline constexpr Run filter_word_2{2050, 20};
inline constexpr Run filter_word_3{2070, 20};
inline constexpr SoundCells filter_sound_2{2090, 2091, 2093};
inline constexpr SoundCells filter_sound_3{2109, 2110, 2112};

// ---- 4089..4090: the prompt checksum, high byte then low byte
inline constexpr Run prompt_checksum{tbl_sum_at - 1, 2};

// ---- Groups of the fields above

// The copies "User's Capcode Music Type" writes beside its own bit (0 while it is ticked).
inline constexpr std::array<Bits, 5> user_music_copies{
    {user_music_copy_50, user_music_copy_1813_1, user_music_copy_1813_3, user_music_copy_1813_4, user_music_copy_1837}};

// The sound of capcode slot 0..15.
constexpr SoundCells capcode_sound(int slot)
{
    return {static_cast<std::int16_t>(capcode_music_types.at + slot), capcode_music_patterns.record(slot).at,
            melody_table.record(slot).at};
}

// The length byte and the characters of filter match word 0..2.
struct FilterWordCells {
    Cell length;
    Run chars;
};
inline constexpr std::array<FilterWordCells, 3> filter_words{{
    {filter_word_1_length, filter_word_1},
    {filter_word_2_length, filter_word_2},
    {filter_word_3_length, filter_word_3},
}};

}  // namespace rt593::mem
