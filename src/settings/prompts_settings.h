// The settings of the two prompt pages around the texts themselves: the prompt language
// with its default texts, the logo font, the prompt control of the source prompts and
// the source prompt switches.
#pragma once

#include "settings/outcome.h"
#include "settings/prompts_pairs.h"
#include "table/control_lists.h"
#include "table/factory.h"
#include "table/pager_table.h"
#include "table/user_prompt.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rt593 {

// ---- Prompt language ("Prompt Language Type"): mem::language, copied into
// mem::language_copy. The entries (lists::languages) are in the order of the prompt sets.

// The user picks entry (0..3): the code goes into both nibbles and the language's default
// texts replace the logo and prompts 1-28 (256..835). Nothing else changes.
void choose_language(PagerTable& t, int entry);
// The entry the stored code selects; empty for any other code (the list keeps its entry).
std::optional<int> read_language(const PagerTable& t);

// ---- Logo font ("Logo Font"): mem::logo_font, entries lists::logo_fonts.
// Characters of the logo box in each font; the first, large, font is bold.
inline constexpr std::array<int, 2> logo_font_widths{15, 20};
void choose_logo_font(PagerTable& t, int entry);
std::optional<int> read_logo_font(const PagerTable& t);
// 20 for "Small Font"; 15 for "Large Font" and for codes the list does not know.
int logo_width(const PagerTable& t);

// ---- Prompt control ("Prompt Control"): mem::prompt_control holds the position in
// lists::prompt_modes. "Forward" is listed only while "Multiple Source Prompt" is unchecked.
inline constexpr std::string_view msg_load_capcodes =
    "The setting will load capcodes as prompts ! \nAre you sure load capcodes ?";

struct PromptControlList {
    std::vector<std::string_view> entries;
    int forward_offset = 0;  // 1 when "Forward" is missing
    int selection = -1;      // list position, -1 for none
    std::string_view selected_text() const
    {
        return selection >= 0 && selection < static_cast<int>(entries.size()) ? entries[static_cast<std::size_t>(selection)]
                                                                               : std::string_view{};
    }
};
PromptControlList read_prompt_control(const PagerTable& t);
bool multiple_source_prompt(const PagerTable& t);

// ---- Source prompt switches: mem::source_prompt_enables for capcodes 1-16 (0 or 1), the
// "Group" switch mem::group_source_prompt (inverted).
inline constexpr int source_box_count = 17;  // boxes 33..49

struct SourcePromptStates {
    // Index 0..15 capcodes 1-16 (boxes 33-48), 16 the group (box 49).
    std::array<bool, source_box_count> checked{};
    std::array<bool, source_box_count> check_enabled{};
    std::array<bool, source_box_count> box_enabled{};
};
SourcePromptStates read_SourcePrompt(const PagerTable& t);

// The check box of capcode slot (0..15) clicked; the second slot of a Long pair follows
// its first.
void set_source_prompt_enable(PagerTable& t, int slot, bool checked, const LongPairs& pairs);
void set_group_prompt_enable(PagerTable& t, bool checked);

// The prompt control after a choice; what the page shows around it is the catalogue's rules.
struct PromptControlResult {
    Outcome outcome;             // Unchanged when the question was answered No
    PromptControlList list;
};

// The user picks list position `position` of the prompt control. Choosing "Auto Cap."
// asks first; Yes makes every capcode's source prompt from its capcode box text
// (`capcode_texts`, 16 texts as the capcode boxes show them).
PromptControlResult choose_prompt_control(PagerTable& t, int position, std::span<const std::string> capcode_texts,
                                          const LongPairs& pairs, UserPrompt& prompt);

// "Multiple Source Prompt" clicked, up to the choice: stores the box and, when "Forward"
// is gone with the mode at 0, moves the mode to "Backward". Returns the list position the
// rebuilt list must choose (which then runs `choose_prompt_control`).
int multiple_source_prompt_changed(PagerTable& t, bool checked);


}  // namespace rt593
