// The main window's five pages and the frames on them, in the window's order, and where
// each place of the field map stands among them. The window builds its tabs and frames
// with these captions; `rt593-cli show` groups what it prints the same way.
#pragma once

#include "table/field_map.h"

#include <array>
#include <span>
#include <string_view>

namespace rt593 {

// Tab captions, as written for a button ("&&" shows as "&").
inline constexpr std::array<std::string_view, 5> page_captions = {
    "Freq. && Codes", "Alerts && Status", "Prompts Edit", "Source Prompts", "Music &&Tone"};
inline constexpr int page_count = static_cast<int>(page_captions.size());
// Not a page: the hidden controls right of the window's visible area.
inline constexpr int outside_page = -1;

namespace frames {
inline constexpr std::string_view frequency = "Frequency";
inline constexpr std::string_view capcodes = "Capcode Address";
inline constexpr std::string_view auto_increase = "Auto Increase 1 After Write and Read Password";
inline constexpr std::string_view status = "Status";
inline constexpr std::string_view manual_write = "Manual Write";
inline constexpr std::string_view alerts = "Alerts";
inline constexpr std::string_view menu = "Menu Of Pager";
inline constexpr std::string_view prompts = "Prompts";
inline constexpr std::string_view source_prompts = "Source Prompts";
inline constexpr std::string_view music = "Music && Tone";
}  // namespace frames

// A frame of a page; an empty caption stands for the page outside its frames.
struct PageFrame {
    int page;
    std::string_view frame;
};

// Every frame in the window's order: the pages in tab order, on a page the left column
// from top to bottom before the right one, the page's own controls last.
inline constexpr std::array<PageFrame, 14> window_frames = {{
    {0, frames::frequency},
    {0, frames::capcodes},
    {0, frames::auto_increase},
    {0, {}},
    {1, frames::status},
    {1, frames::manual_write},
    {1, frames::alerts},
    {1, frames::menu},
    {1, {}},
    {2, {}},
    {3, frames::prompts},
    {3, frames::source_prompts},
    {4, frames::music},
    {outside_page, {}},
}};

// The frame a place of the field map lies in.
constexpr PageFrame frame_of(Place place)
{
    switch (place) {
    case Place::CapcodeAddress: return {0, frames::capcodes};
    case Place::FreqCodes: return {0, {}};
    case Place::Status: return {1, frames::status};
    case Place::Alerts: return {1, frames::alerts};
    case Place::ManualWrite: return {1, frames::manual_write};
    case Place::MenuOfPager: return {1, frames::menu};
    case Place::AlertsStatusPage: return {1, {}};
    case Place::PromptsEdit: return {2, {}};
    case Place::Prompts: return {3, frames::prompts};
    case Place::SourcePrompts: return {3, frames::source_prompts};
    case Place::MusicTone:
    case Place::ReminderTonePanel: return {4, frames::music};
    case Place::Outside: break;
    }
    return {outside_page, {}};
}

}  // namespace rt593
