/*
 * Reads and writes the prompt-page settings of a PagerTable through get_field and set_field: the
 * language, the logo font and its box width, the prompt-control mode and the source prompt
 * enables. The stored mode is an index into lists::prompt_modes, but the shown list drops its
 * first entry while multiple source prompt is checked, so reads subtract forward_offset and
 * choices add it back. Choosing a language also copies that language's default prompt set.
 * multiple_source_prompt_changed must run before the rebuilt list's choice reaches
 * choose_prompt_control, because it first pulls a stored mode of 0 up to 1.
 */
#include "settings/prompts_settings.h"

#include "settings/prompts.h"
#include "table/memory_map.h"

namespace rt593 {
namespace {

int prompt_mode(const PagerTable& t) { return get_field(t, mem::prompt_control); }

void store_mode(PagerTable& t, int mode) { set_field(t, mem::prompt_control, static_cast<std::uint8_t>(mode)); }

}  // namespace

void choose_language(PagerTable& t, int entry)
{
    if (entry < 0 || entry >= static_cast<int>(lists::languages.size()))
        return;
    // The entry's value is the stored code, while the entry index picks the prompt set, so
    // lists::languages must stay in Language order.
    const auto code = static_cast<std::uint8_t>(lists::languages[static_cast<std::size_t>(entry)].value);
    set_field(t, mem::language, code);
    set_field(t, mem::language_copy, code);
    copy_prompt_set(t, prompt_set(static_cast<Language>(entry)));
}

std::optional<int> read_language(const PagerTable& t)
{
    return select_by_value(lists::languages, get_field(t, mem::language));
}

void choose_logo_font(PagerTable& t, int entry)
{
    if (entry < 0 || entry >= static_cast<int>(lists::logo_fonts.size()))
        return;
    set_field(t, mem::logo_font, static_cast<std::uint8_t>(lists::logo_fonts[static_cast<std::size_t>(entry)].value));
}

std::optional<int> read_logo_font(const PagerTable& t)
{
    return select_by_value(lists::logo_fonts, get_field(t, mem::logo_font));
}

int logo_width(const PagerTable& t)
{
    const auto entry = read_logo_font(t);
    // An unknown stored code falls back to entry 0, giving logo_font_widths[0], 15.
    return logo_font_widths[static_cast<std::size_t>(entry.value_or(0))];
}

// Inverted: a stored 0 means the box is checked.
bool multiple_source_prompt(const PagerTable& t) { return get_field(t, mem::multiple_source_prompt) == 0; }

PromptControlList read_prompt_control(const PagerTable& t)
{
    PromptControlList list;
    list.forward_offset = multiple_source_prompt(t) ? 1 : 0;
    for (std::size_t i = static_cast<std::size_t>(list.forward_offset); i < lists::prompt_modes.size(); ++i)
        list.entries.push_back(lists::prompt_modes[i]);
    // Example: stored mode 2 with offset 1 is list position 1; stored mode 0 with offset 1 gives
    // -1, no selection.
    const int sel = prompt_mode(t) - list.forward_offset;
    list.selection = sel >= 0 ? sel : -1;
    return list;
}

SourcePromptStates read_SourcePrompt(const PagerTable& t)
{
    SourcePromptStates s;
    for (int k = 0; k < 16; ++k)
        s.checked[static_cast<std::size_t>(k)] = t[mem::source_prompt_enables.at + k] != 0;
    s.checked[16] = get_field(t, mem::group_source_prompt) == 0;
    // Mode 3 greys out every check box and every text box, checked or not.
    const bool disabled = prompt_mode(t) == 3;
    for (std::size_t i = 0; i < s.checked.size(); ++i) {
        s.check_enabled[i] = !disabled;
        s.box_enabled[i] = !disabled && s.checked[i];
    }
    return s;
}

void set_source_prompt_enable(PagerTable& t, int slot, bool checked, const LongPairs& pairs)
{
    if (slot < 0 || slot > 15)
        return;
    const std::uint8_t v = checked ? 1 : 0;
    t[mem::source_prompt_enables.at + slot] = v;
    // Only a click on the first slot carries its pair's second slot along; a click on the second
    // slot changes that slot alone.
    if (first_of_long_pair(pairs, slot))
        t[mem::source_prompt_enables.at + slot + 1] = v;
}

void set_group_prompt_enable(PagerTable& t, bool checked)
{
    set_field(t, mem::group_source_prompt, checked ? 0 : 1);
}

PromptControlResult choose_prompt_control(PagerTable& t, int position, std::span<const std::string> capcode_texts,
                                          const LongPairs& pairs, UserPrompt& prompt)
{
    PromptControlResult r;
    const int old_mode = prompt_mode(t);
    const int m = multiple_source_prompt(t) ? 1 : 0;
    // Example: with multiple source prompt checked, list position 1 becomes mode 2; a position
    // past the list gives a mode above 3 and is refused.
    const int mode = position + m;
    if (position < 0 || mode > 3) {
        r.outcome = Outcome::refused("There is no such prompt control entry.");
        r.list = read_prompt_control(t);
        return r;
    }
    // Stored before the question; a No puts old_mode back.
    store_mode(t, mode);
    if (mode == 2) {
        if (!prompt.ask_yes_no(msg_load_capcodes, Icon::None)) {
            store_mode(t, old_mode);
            r.outcome = Outcome::unchanged();
            r.list = read_prompt_control(t);
            return r;
        }
        for (int slot = 0; slot < 16; ++slot) {
            // The second slot of a Long pair has no capcode of its own; it keeps the
            // prompt copied from the first slot.
            if (slot % 2 == 1 && first_of_long_pair(pairs, slot - 1))
                continue;
            // Slots past the end of capcode_texts get an empty text.
            const std::string text = slot < static_cast<int>(capcode_texts.size())
                                         ? capcode_texts[static_cast<std::size_t>(slot)]
                                         : std::string();
            // Capcode texts are digits, so the prompt always fits.
            (void)store_capcode_prompt(t, slot, text, pairs);
        }
    }
    r.outcome = Outcome::stored();
    r.list = read_prompt_control(t);
    // Goes by the text shown, so the check holds whichever position "Disable" has in the rebuilt
    // list.
    if (r.list.selected_text() == "Disable")
        set_field(t, mem::source_manual_write, 1);
    return r;
}

int multiple_source_prompt_changed(PagerTable& t, bool checked)
{
    set_field(t, mem::multiple_source_prompt, checked ? 0 : 1);
    const PromptControlList list = read_prompt_control(t);
    // Only a stored mode below the offset, mode 0 with "Forward" gone, is moved.
    if (prompt_mode(t) - list.forward_offset < 0)
        store_mode(t, 1);
    return prompt_mode(t) - list.forward_offset;
}

}  // namespace rt593
