// Every list of the main window's combo boxes, once: the field map shows them and the
// settings rules store from them. A list either stores the chosen entry's position, or
// carries a value per entry (the entry's item data) that is stored instead.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace rt593 {

struct ListEntry {
    std::string_view text;
    int value;
};

// The first entry whose value equals `value`; nothing when none does (a fill then leaves
// the list where it is).
constexpr std::optional<int> select_by_value(std::span<const ListEntry> entries, int value)
{
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].value == value)
            return static_cast<int>(i);
    return std::nullopt;
}

template <std::size_t N>
constexpr std::array<std::string_view, N> texts_of(const std::array<ListEntry, N>& entries)
{
    std::array<std::string_view, N> out{};
    for (std::size_t i = 0; i < N; ++i)
        out[i] = entries[i].text;
    return out;
}

template <std::size_t N>
constexpr std::array<int, N> values_of(const std::array<ListEntry, N>& entries)
{
    std::array<int, N> out{};
    for (std::size_t i = 0; i < N; ++i)
        out[i] = entries[i].value;
    return out;
}

namespace lists {

// ---- Lists that store the entry's position

inline constexpr std::array<std::string_view, 3> capcode_types{"Personal", "Mail drop", "Group"};
inline constexpr std::array<std::string_view, 2> capcode_lengths{"Short", "Long"};
inline constexpr std::array<std::string_view, 4> mail_alerts{"Disable", "Beep", "1 sec", "16 sec"};
// "Forward" is listed only while "Multiple Source Prompt" is unticked.
inline constexpr std::array<std::string_view, 4> prompt_modes{"Forward", "Backward", "Auto Cap.", "Disable"};
inline constexpr std::array<std::string_view, 4> read_time_outs{"8 sec", "14 sec", "20 sec", "30 sec"};
inline constexpr std::array<std::string_view, 2> date_displays{"dd-mm-yy", "mm-dd-yy"};
inline constexpr std::array<std::string_view, 2> paging_displays{"Page Count", "Direct"};
inline constexpr std::array<std::string_view, 2> display_standards{"Standard", "QTX(china)"};
inline constexpr std::array<std::string_view, 2> music_type_selects{"Taiwan Music", "World Wild Music "};
// Added at start-up; the byte holds the position (a byte of 5 or more is shown as "5").
inline constexpr std::array<std::string_view, 5> alert_volumes{"1", "2", "3", "4", "5"};
// Bit 3 of byte 60 on, bits 1..0 the position - 1.
inline constexpr std::array<std::string_view, 5> sequential_lockouts{"disable", "30 seconds", "60 seconds",
                                                                     "120 seconds", "175 seconds"};
// The pager menu's boxes; a ticked box leaves its item out of the menu.
inline constexpr std::array<std::string_view, 8> menu_boxes{"Zoom In/Out Off", "Set Scroll Off", "Set Time Off",
                                                            "Set Alarm Off",   "Auto Sleep Off", "Power Off Off",
                                                            "Set Alert Type Off", "CAP-ON Off"};

// ---- Lists that store a value per entry

// The band's identifier in the high nibble of byte 241.
inline constexpr std::array<ListEntry, 3> bands{{{"130-180MHz", 1}, {"400-499MHz", 4}, {"929-932MHz", 8}}};
// 16 bits at 964 (low) and 965 (high).
inline constexpr std::array<ListEntry, 6> reminder_durations{{
    {"Disable", 0}, {"30 seconds", 43}, {"1 minute", 86}, {"2 minutes", 172}, {"10 minutes", 857}, {"60 minutes", 5143},
}};
inline constexpr std::array<ListEntry, 5> personal_alerts{{
    {"continuous", 0}, {"2 seconds", 2}, {"8 seconds", 8}, {"16 seconds", 16}, {"32 seconds", 32},
}};
// "Disable" sets the off bit; the others store their time.
inline constexpr std::array<ListEntry, 4> out_of_range_alerts{{{"Disable", 0}, {"1 Min", 86}, {"2 Min", 172}, {"3 Min", 255}}};
inline constexpr std::array<ListEntry, 4> lamp_times{{{"10 sec", 14}, {"30 sec", 43}, {"60 sec", 86}, {"120 sec", 171}}};
// The default alert type beside "Set Alert Type Off".
inline constexpr std::array<ListEntry, 14> alert_types{{
    {"Tone 1", 1}, {"Tone 2", 2}, {"Tone 3", 3}, {"Tone 4", 4},
    {"Music 1", 17}, {"Music 2", 18}, {"Music 3", 19}, {"Music 4", 20},
    {"Music 5", 21}, {"Music 6", 22}, {"Music 7", 23}, {"Music 8", 24},
    {"Vibration", 32}, {"Alert & Vibrate", 34},
}};
// The prompt language code; the position is also the order of the default prompt sets.
inline constexpr std::array<ListEntry, 4> languages{{{"English", 2}, {"Spainish", 5}, {"French", 6}, {"Portuguese", 7}}};
inline constexpr std::array<ListEntry, 2> logo_fonts{{{"Large Font", 0}, {"Small Font", 2}}};

}  // namespace lists
}  // namespace rt593
