// The master password opens every function of the program. It is a setting, not a text
// in the program: only a salted PBKDF2-HMAC-SHA256 hash of it is kept, built in for the
// default and replaceable by an administrator through "rt593.conf" in the folder of the
// machine's files (file_places.h; written by `rt593-cli master-password --set`).
#pragma once

#include "files/atomic_file.h"
#include "files/settings_file.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt593 {

inline constexpr std::string_view master_password_key = "master_password";
// New hashes are made with this many rounds (current guidance for PBKDF2-HMAC-SHA256:
// the settings file is readable by everyone, so a copy of it may be attacked offline).
// Stored hashes carry their own count: an older entry with fewer rounds still opens the
// program and is replaced by one with this count when the password is next set.
inline constexpr std::uint32_t master_password_rounds = 600'000;
// The password dialog's box takes at most this many characters.
inline constexpr std::size_t master_password_max_length = 8;

class MasterPassword {
public:
    // The built-in setting: a salted hash of the default master password.
    static MasterPassword builtin();
    // A setting that no entry matches; used when the configured one cannot be read, so
    // that a broken settings file never brings the default back.
    static MasterPassword disabled();
    // Parses "pbkdf2-sha256$ROUNDS$SALT_HEX$HASH_HEX".
    static std::optional<MasterPassword> from_encoded(std::string_view encoded);
    // A new hash of `password` with a fresh random salt.
    static MasterPassword from_password(std::string_view password, std::uint32_t rounds = master_password_rounds);

    bool matches(std::string_view entered) const;
    bool is_disabled() const { return hash_.empty(); }
    std::string encoded() const;

private:
    std::uint32_t rounds_ = 0;
    std::vector<std::uint8_t> salt_;
    std::vector<std::uint8_t> hash_;
};

struct MasterPasswordSetting {
    MasterPassword password = MasterPassword::builtin();
    bool from_file = false;
    // Set when the settings file exists but gives no usable hash; `password` is then
    // disabled, and the caller should show this.
    std::string error;
};

// The setting in force for a program whose "rt593.conf" lies in `folder`.
MasterPasswordSetting load_master_password(const std::filesystem::path& folder);

// Checks a new master password; empty when acceptable, else the reason.
std::string check_new_master_password(std::string_view password);

// Stores a hash of `password` in the settings file, keeping its other lines.
WriteResult save_master_password(const std::filesystem::path& folder, std::string_view password);


}  // namespace rt593
