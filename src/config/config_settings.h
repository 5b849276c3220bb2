// Every setting a configuration document holds: its key (the key `rt593-cli set` takes),
// the page it belongs to, how the table shows it and how a value is applied through the
// window's rules. The order of the list is the order of the document; `phase` is the order
// an import applies them in, causes before what they change (the band before the
// frequency, pair lengths before capcodes, the language before the prompt texts).
#pragma once

#include "table/pager_table.h"
#include "table/user_prompt.h"

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace rt593 {
struct Control;
}

namespace rt593::config {

// The document's sections, in the order of the window's pages.
inline constexpr std::string_view section_freq_codes = "frequency-and-codes";
inline constexpr std::string_view section_alerts = "alerts-and-status";
inline constexpr std::string_view section_prompts = "prompts-edit";
inline constexpr std::string_view section_sources = "source-prompts";
inline constexpr std::string_view section_music = "music-and-tone";
inline constexpr std::string_view section_outside = "outside-the-window";
inline constexpr std::string_view section_passwords = "passwords";
inline constexpr std::array<std::string_view, 7> section_names{section_freq_codes, section_alerts, section_prompts,
                                                               section_sources,    section_music,  section_outside,
                                                               section_passwords};

// What applying a value did. HeldBack: the window would not let the user make this change
// now (the control is hidden or disabled); another setting may still make it possible.
struct Applied {
    enum class Status { Stored, HeldBack, Refused };
    Status status = Status::Stored;
    std::string message;
};

struct Setting {
    std::string key;
    std::string_view section;
    int phase = 0;
    bool secret = false;
    // What the table shows, as a document writes it; nothing when the control shows nothing.
    std::function<std::optional<std::string>(const PagerTable&)> shown;
    // Whether the table shows the value `text` names already (however it is spelled).
    std::function<bool(const PagerTable&, std::string_view text)> shows;
    // The change the window makes for this value; questions go to `prompt`.
    std::function<Applied(PagerTable&, std::string_view text, UserPrompt& prompt)> apply;
};

std::span<const Setting> settings();
// The key of a catalogue control's setting ("enable.3", "reminder", "push-key-lamp-on-enable").
std::string control_key(const Control& c);
const Setting* find_setting(std::string_view key);

}  // namespace rt593::config
