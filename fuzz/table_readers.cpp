/*
 * Calls every settings reader that the show command uses on one table and adds the sizes, flags
 * and values of their results into one count, so the calls are not optimised away. The only check
 * of its own is on list positions: an out-of-range position calls std::abort, which the fuzzer
 * reports as a crash, while every other reader is exercised only for crashes and sanitizer
 * findings.
 */
#include "table_readers.h"

#include "settings/alerts_filters.h"
#include "settings/alerts_menu.h"
#include "settings/alerts_passwords.h"
#include "settings/capcodes.h"
#include "settings/capcodes_mail_alert.h"
#include "settings/catalogue.h"
#include "settings/frequency.h"
#include "settings/music.h"
#include "settings/prompts.h"

#include <cstdlib>

namespace rt593::fuzz {

std::size_t read_as_show_does(const PagerTable& t)
{
    std::size_t n = 0;
    // Every control of the window, as the catalogue shows it from the table.
    const Scene scene = Scene::of(t);
    for (const Control& c : catalogue()) {
        const auto listed = entries(c, t);
        const std::optional<int> position = shown(c, t);
        // A position of -1 passes, as does any index into the listed entries; with three entries,
        // 0 to 2 pass and 3 or -2 abort.
        if (c.type == ControlType::List && position && (*position < -1 || *position >= static_cast<int>(listed.size())))
            std::abort();  // a fill would select an entry the list does not have
        n += shown_text(c, t).size();
        const Availability a = availability(c, t, scene);
        // Each flag adds 0 or 1, and an unset one counts as 0.
        n += a.visible.value_or(false) + a.enabled.value_or(false);
    }
    CapcodeState capcodes;
    read_CapLen(t, capcodes);
    for (const auto& box : capcodes.box)
        n += box.size();
    n += frame_text(t).size();
    n += read_freq(t).size();
    for (const SynthItem& item : synth_items(read_pll(t)))
        n += item.value.size();
    n += recognise_band(t).value_or(0);
    for (const PromptBox& box : prompt_boxes())
        n += prompt_text(t, box.index).size();
    const auto melodies = read_UserMsc(t);
    for (const MusicRow& row : music_rows()) {
        n += read_SingleMsc(t, row.row).size() + read_MultiMsc(t, row.row).size();
        // The user melodies are indexed by the music row's own row number, the same number passed
        // to the single and multi readers.
        n += melodies[static_cast<std::size_t>(row.row)].size();
    }
    n += read_music(t).size();
    n += read_menu_boxes(t).size();
    n += read_pass1(t).text.size();
    for (const auto& word : read_Prio_Word(t))
        n += word.size();
    for (const auto& choice : read_MailAlert(t))
        n += choice.value_or(0);
    return n;
}

}  // namespace rt593::fuzz
