#include "table_readers.h"

#include "settings/alerts_filters.h"
#include "settings/alerts_menu.h"
#include "settings/alerts_passwords.h"
#include "settings/capcodes.h"
#include "settings/capcodes_mail_alert.h"
#include "settings/frequency.h"
#include "settings/music.h"
#include "settings/prompts.h"
#include "table/field_map.h"
#include "table/shown_value.h"

#include <cstdlib>

namespace rt593::fuzz {

std::size_t read_as_show_does(const PagerTable& t)
{
    std::size_t n = 0;
    for (const BoundControl& c : bound_controls()) {
        const auto entries = shown_entries(t, c);
        const int selected = shown_selection(t, c);
        if (c.kind == FieldKind::cbo && selected >= static_cast<int>(entries.size()))
            std::abort();  // a fill would select an entry the list does not have
        n += shown_value(t, c).size();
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
