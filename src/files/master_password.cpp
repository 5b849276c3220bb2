/*
 * Keeps the master password as a salted PBKDF2-SHA256 hash, encoded as scheme$rounds$salt$hash
 * with salt and hash in hex. A value comes from the built-in constant, from an encoded settings
 * line or from a new password, and matches recomputes the hash of what was entered and compares
 * it. load_master_password reads the settings file's key into a setting. save_master_password
 * checks a new password, hashes it and rewrites that key while keeping the file's other lines.
 */
#include "files/master_password.h"

#include "files/password_file.h"
#include "files/password_hash.h"
#include "files/settings_file.h"

#include <charconv>
#include <system_error>

namespace rt593 {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view scheme = "pbkdf2-sha256";
constexpr std::size_t hash_length = 32;
constexpr std::size_t salt_length = 16;
// Rounds above this would only make the program hang at start-up.
constexpr std::uint32_t max_rounds = 5'000'000;

// The hash of the default master password, made once with `from_password`. Its round
// count stays low on purpose: the default is published, so stretching its hash protects
// nothing, and every check against it would make each start-up wait.
constexpr std::string_view builtin_encoded =
    "pbkdf2-sha256$20000$c9135685e703053a85879cbaf4a40b49$"
    "8227d20dc36101c8cc47bd9717e90e76dc731641de31231bfcb82d84664a3cf2";

std::span<const std::uint8_t> as_bytes(std::string_view s)
{
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

}  // namespace

MasterPassword MasterPassword::builtin()
{
    // Parsed once; if the constant failed to parse, the disabled value would be returned instead.
    static const std::optional<MasterPassword> parsed = from_encoded(builtin_encoded);
    return parsed ? *parsed : disabled();
}

MasterPassword MasterPassword::disabled() { return MasterPassword(); }

std::optional<MasterPassword> MasterPassword::from_encoded(std::string_view encoded)
{
    std::string_view parts[4];
    std::string_view rest = trim_blanks(encoded);
    // The first three '$' mark the fields; whatever follows the third, further '$' included,
    // becomes the hash field.
    for (int i = 0; i < 4; ++i) {
        const auto sep = rest.find('$');
        if (i < 3 && sep == std::string_view::npos)
            return std::nullopt;
        parts[i] = i < 3 ? rest.substr(0, sep) : rest;
        if (i < 3)
            rest = rest.substr(sep + 1);
    }
    if (parts[0] != scheme)
        return std::nullopt;
    MasterPassword m;
    // The whole field must be decimal: "20000" gives 20000 rounds, while "20000x", "0" or
    // "6000000" are refused.
    const auto [end, ec] = std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), m.rounds_);
    if (ec != std::errc() || end != parts[1].data() + parts[1].size() || m.rounds_ < 1 || m.rounds_ > max_rounds)
        return std::nullopt;
    // The salt may have any non-empty length, while the hash must be exactly 32 bytes, the length
    // matches computes.
    if (!from_hex(parts[2], m.salt_) || m.salt_.empty())
        return std::nullopt;
    if (!from_hex(parts[3], m.hash_) || m.hash_.size() != hash_length)
        return std::nullopt;
    return m;
}

MasterPassword MasterPassword::from_password(std::string_view password, std::uint32_t rounds)
{
    const RandomSource random = system_random();
    MasterPassword m;
    m.rounds_ = rounds;
    // Each of the 16 salt bytes keeps the low byte of one value from the random source.
    m.salt_.resize(salt_length);
    for (auto& b : m.salt_)
        b = static_cast<std::uint8_t>(random());
    m.hash_ = pbkdf2_sha256(as_bytes(password), m.salt_, rounds, hash_length);
    return m;
}

bool MasterPassword::matches(std::string_view entered) const
{
    if (is_disabled())
        return false;
    const std::vector<std::uint8_t> h = pbkdf2_sha256(as_bytes(entered), salt_, rounds_, hash_length);
    // The comparison takes the same time wherever the first differing byte lies.
    return equal_in_constant_time(h, hash_);
}

std::string MasterPassword::encoded() const
{
    return std::string(scheme) + "$" + std::to_string(rounds_) + "$" + to_hex(salt_) + "$" + to_hex(hash_);
}

MasterPasswordSetting load_master_password(const fs::path& folder)
{
    MasterPasswordSetting setting;
    const fs::path file = folder / settings_file_name;
    const SettingsLines read = read_settings_lines(file);
    if (read.missing)
        return setting;

    auto broken = [&](std::string what) {
        setting.password = MasterPassword::disabled();
        setting.from_file = true;
        setting.error = std::move(what) + "; the master password is disabled";
        return setting;
    };
    // Whatever stands at the path but cannot be read as a settings file (a link that
    // leads nowhere, a pipe, a folder, no rights) is broken: never the built-in default.
    if (!read.error.empty())
        return broken(read.error);
    // When the key appears more than once the last line decides, even if an earlier one was valid.
    std::optional<MasterPassword> found;
    bool seen = false;
    for (const auto& line : read.lines) {
        std::string_view key, value;
        if (!split_setting(line, key, value) || key != master_password_key)
            continue;
        seen = true;
        found = MasterPassword::from_encoded(value);
    }
    if (!seen)
        return setting;  // the file holds other settings only
    // The key is present but its last value does not parse, so the setting is marked as coming
    // from the file yet disabled.
    if (!found)
        return broken(file.string() + ": holds no valid " + std::string(master_password_key));
    setting.password = *found;
    setting.from_file = true;
    return setting;
}

std::string check_new_master_password(std::string_view password)
{
    if (password.empty())
        return "the master password must not be empty";
    if (password.size() > master_password_max_length)
        return "the master password must have at most 8 characters (the password box takes no more)";
    for (char c : password) {
        // Bytes 0 to 31 and 127 are refused; bytes of 128 and above pass because the char is
        // compared as unsigned.
        if (static_cast<unsigned char>(c) < 32 || c == 127)
            return "the master password must not contain control characters";
    }
    return {};
}

WriteResult save_master_password(const fs::path& folder, std::string_view password)
{
    if (std::string problem = check_new_master_password(password); !problem.empty())
        return {false, problem};
    const fs::path file = folder / settings_file_name;

    // A settings file that exists but cannot be read is not replaced: its other lines
    // would be lost.
    SettingsLines read = read_settings_lines(file);
    if (!read.error.empty())
        return {false, read.error};
    std::vector<std::string> lines = std::move(read.lines);
    // When there are no lines yet, these header comments are written first.
    if (lines.empty()) {
        lines.push_back("# RT593 programmer settings.");
        lines.push_back("# The master password is kept as a salted hash only; change it with");
        lines.push_back("#   rt593-cli master-password --set");
    }
    const MasterPassword hashed = MasterPassword::from_password(password);
    if (hashed.is_disabled())
        return {false, "cannot compute the hash of the new master password"};
    const std::string entry = std::string(master_password_key) + " = " + hashed.encoded();
    bool replaced = false;
    // The first key line becomes the new entry and later ones are emptied; since loading takes the
    // last key line, a leftover old one would otherwise override the new password.
    for (auto& line : lines) {
        std::string_view key, value;
        if (split_setting(line, key, value) && key == master_password_key) {
            line = replaced ? std::string() : entry;
            replaced = true;
        }
    }
    if (!replaced)
        lines.push_back(entry);
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    // guard_file_mode gives 0644 whatever the old file or the umask had.
    return write_file_atomically(file, as_bytes(text), guard_file_mode);
}

}  // namespace rt593
