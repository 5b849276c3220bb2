// Mail-drop alert of capcodes 2 to 16: the master switch "Mail Alert", and per slot an
// enable bit and an alert length ("Beep", "1 sec", "16 sec"). Capcode 1 has none.
#pragma once

#include "settings/capcodes.h"

#include <array>
#include <optional>
#include <string_view>

namespace rt593 {

// The list is lists::mail_alerts; the lengths its entries after "Disable" store:
inline constexpr int mail_alert_length_values[] = {0, 1, 16};  // of "Beep", "1 sec", "16 sec"

// "Mail Alert" (bit 6 of byte 59).
bool mail_alert_on(const PagerTable& t);

// The selector entry a slot's alert shows: 0 "Disable" .. 3 "16 sec". Nothing for slot 0
// and for a stored length that is none of the three (the selector then stays as it was).
std::optional<int> mail_alert_choice(const PagerTable& t, int slot);
// `read_MailAlert`: the entry of every slot, index 0 unused.
std::array<std::optional<int>, capcode_slots> read_MailAlert(const PagerTable& t);

// The user chooses entry `choice` (0..3) for slot 1..15; slot 0 has no alert and is ignored.
// On the first slot of a Long pair the second slot follows.
void choose_mail_alert(PagerTable& t, const CapcodeState& st, int slot, int choice);
// Copies the first slot's alert onto the second slot of a Long pair, as choosing the
// first slot's entry again would; the length byte is left alone while disabled.
void mirror_mail_alert(PagerTable& t, const CapcodeState& st, int slot);

// Which slots show their "Alert" label and selector: "Mail Alert" on and type "Mail drop".
std::array<bool, capcode_slots> mail_alert_visibility(const PagerTable& t);
// The master switch ticked or unticked; returns the visibility afterwards.
std::array<bool, capcode_slots> set_mail_alert_switch(PagerTable& t, bool on);

}  // namespace rt593
