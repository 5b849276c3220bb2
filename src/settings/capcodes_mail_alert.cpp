/*
 * Reads and writes each capcode slot's mail-drop alert in the pager table, as a per-slot enable
 * field and a length byte, both indexed one below the slot because slot 0 has no alert.
 * mail_alert_choice turns that pair into a selector entry. choose_mail_alert writes an entry, then
 * calls mirror_mail_alert so the second slot of a Long pair copies the first. Visibility is the
 * master "Mail Alert" field together with the slot's type being mail drop.
 */
#include "settings/capcodes_mail_alert.h"

#include "table/memory_map.h"

namespace rt593 {

namespace {

// Slot s (1..15) has the alert flag of s - 1 and the length byte s - 1.
int length_at(int slot) { return mem::mail_alert_lengths.at + slot - 1; }

bool alert_enabled(const PagerTable& t, int slot) { return get_field(t, mem::mail_alert_enable.of(slot - 1)) == 1; }
void set_alert_enabled(PagerTable& t, int slot, bool on) { set_field(t, mem::mail_alert_enable.of(slot - 1), on ? 1 : 0); }

// Only slots 1 to capcode_slots - 1 pass, so slot 0 and any slot out of range read as nothing and
// are never written.
bool has_alert(int slot) { return slot >= 1 && slot < capcode_slots; }

}  // namespace

bool mail_alert_on(const PagerTable& t) { return get_field(t, mem::mail_alert) == 1; }

std::optional<int> mail_alert_choice(const PagerTable& t, int slot)
{
    if (!has_alert(slot))
        return std::nullopt;
    // A disabled slot shows "Disable", whatever its length byte holds.
    if (!alert_enabled(t, slot))
        return 0;
    const int length = t[length_at(slot)];
    // Entry positions sit one above the length table because entry 0 is "Disable": a stored length
    // of 1 matches index 1 and shows entry 2, "1 sec".
    for (int i = 0; i < 3; ++i)
        if (mail_alert_length_values[i] == length)
            return i + 1;
    return std::nullopt;
}

std::array<std::optional<int>, capcode_slots> read_MailAlert(const PagerTable& t)
{
    std::array<std::optional<int>, capcode_slots> choices{};
    for (int s = 1; s < capcode_slots; ++s)
        choices[static_cast<std::size_t>(s)] = mail_alert_choice(t, s);
    return choices;
}

void choose_mail_alert(PagerTable& t, const CapcodeState& st, int slot, int choice)
{
    if (!has_alert(slot) || choice < 0 || choice > 3)
        return;
    if (choice == 0) {
        set_alert_enabled(t, slot, false);
    } else {
        // The length is written before the enable field. Choice 3 stores
        // mail_alert_length_values[2], which is 16.
        t[length_at(slot)] = static_cast<std::uint8_t>(mail_alert_length_values[choice - 1]);
        set_alert_enabled(t, slot, true);
    }
    mirror_mail_alert(t, st, slot);
}

void mirror_mail_alert(PagerTable& t, const CapcodeState& st, int slot)
{
    if (!has_alert(slot) || !first_of_long(st, slot))
        return;
    const bool on = alert_enabled(t, slot);
    // While the first slot is disabled, only the enable field is copied, so the second slot keeps
    // its own length byte.
    if (on)
        t[length_at(slot + 1)] = t[length_at(slot)];
    set_alert_enabled(t, slot + 1, on);
}

std::array<bool, capcode_slots> mail_alert_visibility(const PagerTable& t)
{
    std::array<bool, capcode_slots> shown{};
    const bool on = mail_alert_on(t);
    for (int s = 1; s < capcode_slots; ++s)
        shown[static_cast<std::size_t>(s)] = on && capcode_type(t, s) == CapcodeType::MailDrop;
    return shown;
}

std::array<bool, capcode_slots> set_mail_alert_switch(PagerTable& t, bool on)
{
    set_field(t, mem::mail_alert, on ? 1 : 0);
    return mail_alert_visibility(t);
}

}  // namespace rt593
