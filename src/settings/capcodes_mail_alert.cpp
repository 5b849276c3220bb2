#include "settings/capcodes_mail_alert.h"

namespace rt593 {

namespace {

constexpr std::int16_t master_at = 59;
constexpr std::uint8_t master_bit = 6;

std::int16_t enable_byte(int slot) { return static_cast<std::int16_t>(902 + (slot - 1) / 8); }
std::uint8_t enable_bit(int slot) { return static_cast<std::uint8_t>((slot - 1) % 8); }
int length_at(int slot) { return 883 + slot; }

bool alert_enabled(const PagerTable& t, int slot) { return get_field(t, enable_byte(slot), enable_bit(slot), 1) == 1; }
void set_alert_enabled(PagerTable& t, int slot, bool on)
{
    set_field(t, enable_byte(slot), enable_bit(slot), on ? 1 : 0, 1);
}

bool has_alert(int slot) { return slot >= 1 && slot < capcode_slots; }

}  // namespace

bool mail_alert_on(const PagerTable& t) { return get_field(t, master_at, master_bit, 1) == 1; }

std::optional<int> mail_alert_choice(const PagerTable& t, int slot)
{
    if (!has_alert(slot))
        return std::nullopt;
    if (!alert_enabled(t, slot))
        return 0;
    const int length = t[length_at(slot)];
    for (int i = 0; i < 3; ++i)
        if (mail_alert_lengths[i] == length)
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
        t[length_at(slot)] = static_cast<std::uint8_t>(mail_alert_lengths[choice - 1]);
        set_alert_enabled(t, slot, true);
    }
    mirror_mail_alert(t, st, slot);
}

void mirror_mail_alert(PagerTable& t, const CapcodeState& st, int slot)
{
    if (!has_alert(slot) || !first_of_long(st, slot))
        return;
    const bool on = alert_enabled(t, slot);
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
    set_field(t, master_at, master_bit, on ? 1 : 0, 1);
    return mail_alert_visibility(t);
}

}  // namespace rt593
