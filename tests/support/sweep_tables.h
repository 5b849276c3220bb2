// The tables the catalogue sweep starts from beside the factory table: one that opens up
// what the factory table holds back, one that closes other things.
#pragma once

#include "settings/capcodes.h"
#include "table/factory.h"
#include "table/memory_map.h"

namespace rt593::test {

// A table that opens up what the factory table holds back: the prompt control at
// "Backward", an out-of-range alert, the reminder tone, the mail alert column with mail
// drop capcodes, the lamp and direct-show boxes, and a Long first pair.
inline PagerTable opened_up()
{
    PagerTable t = build_factory_table();
    CapcodeState st;
    read_CapLen(t, st);
    read_dftaddr(t, st);
    switch_pair_length(t, st, 0, true);
    set_field(t, mem::prompt_control, 1);
    set_field(t, mem::out_of_range_off, 0);
    t[mem::out_of_range_time] = 86;
    set_field(t, mem::reminder_select_tone, 0);
    set_field(t, mem::mail_alert, 1);
    for (int s = 2; s < capcode_slots; ++s)
        set_field(t, mem::capcode_mail_drop.of(s), 1);
    set_field(t, mem::push_key_lamp_on_enable, 0);
    set_field(t, mem::paging_display, 1);
    return t;
}

// One that closes other things: "User's Capcode Music Type" and "Set Alert Type" gone from
// the menu, "Always Vibrate" ticked, eight capcodes in use.
inline PagerTable closed_down()
{
    PagerTable t = build_factory_table();
    set_field(t, mem::user_capcode_music_type, 1);
    set_field(t, mem::alert_type_in_menu, 0);
    set_field(t, mem::always_vibrate, 0);
    set_field(t, mem::active_capcodes, 7);
    return t;
}

}  // namespace rt593::test
