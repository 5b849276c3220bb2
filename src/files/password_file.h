// The password file "pager.dat": 101 bytes that carry a restricted user's level, two
// flags, the parallel-port write delay and a six-digit password. Every byte that is not
// a field is random, and the flags, level and password digits are each hidden by adding
// a random key byte; the delay is stored plain.
#pragma once

#include "files/atomic_file.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace rt593 {

inline constexpr std::string_view password_file_name = "pager.dat";
// Written first by "Create Setup Disks" and then copied over "pager.dat".
inline constexpr std::string_view new_password_file_name = "pager1.dat";

inline constexpr std::size_t password_file_size = 101;
using PasswordFileBytes = std::array<std::uint8_t, password_file_size>;

inline constexpr int need_board_at = 22;
inline constexpr int read_password_on_at = 23;
inline constexpr int user_level_at = 31;
inline constexpr int bit_delay_at = 36;  // 36..39, most significant byte first, no key
inline constexpr int level2_password_at = 51;  // digit i (1..6) at 50 + i
inline constexpr int level1_password_at = 71;  // digit i (1..6) at 70 + i
inline constexpr int password_digits = 6;

// Where the key bytes of password digits 1..6 sit. They avoid every field above; the
// key of digit 1 also hides the two flags and the level. Changing these makes every
// file written before unreadable, so they stay as they are.
inline constexpr std::array<int, password_digits> password_key_at = {5, 13, 44, 62, 83, 97};

// Key and filler bytes are drawn from 0..240, so that a field value (at most 15) plus
// its key never passes 255.
inline constexpr std::uint8_t max_random_byte = 240;

// Source of random numbers for filler and key bytes; any 32-bit values will do.
using RandomSource = std::function<std::uint32_t()>;
RandomSource system_random();

// A buffer of 101 random bytes in 0..max_random_byte. The "Create Setup Disks" window
// draws one when it opens and keeps it, so every file made in one opening shares its
// filler and key bytes.
PasswordFileBytes new_password_file_buffer(const RandomSource& random = system_random());

struct PasswordFileFields {
    int user_level = 1;  // 1 or 2
    bool need_board = false;
    bool read_password_on = false;
    std::uint32_t bit_delay_us = 30;
    std::string password;  // six hexadecimal digits
};

// Puts the fields into the buffer. The other level's password field keeps its filler.
// The fields must have passed `check_setup_inputs` (level 1 or 2, six hex digits).
void fill_password_file(PasswordFileBytes& buffer, const PasswordFileFields& fields);

// What a password file holds. `bit_delay_us` is read in every case; the rest is valid
// only when `valid` is set, i.e. the file names a level 1 or 2 user whose bytes decode
// cleanly. A damaged, short or foreign file gives `valid` false, never a crash.
struct PasswordFileContents {
    std::uint32_t bit_delay_us = 0;
    bool valid = false;
    std::uint8_t user_level = 0;
    bool need_board = false;
    bool read_password_on = false;
    std::string password;  // six upper-case hexadecimal digits
};

// Bytes past the end of a short file count as 0; bytes past offset 100 are ignored.
PasswordFileContents decode_password_file(std::span<const std::uint8_t> bytes);

// Reads up to 101 bytes. nullopt when the file cannot be opened or read; `error` then
// names the file and the reason and `missing` tells whether it simply does not exist.
struct PasswordFileRead {
    std::optional<PasswordFileBytes> bytes;  // zero-padded
    bool missing = false;
    std::string error;
};
PasswordFileRead read_password_file(const std::filesystem::path& path);

WriteResult write_password_file(const std::filesystem::path& path, const PasswordFileBytes& bytes,
                                const FileOps& ops = system_file_ops());

// The input checks of "Create Setup Disks", in the window's order, with its messages.
inline constexpr std::string_view password_length_message = "Password must 6 digits only!";
inline constexpr std::string_view password_digits_message = "First two digits Must Hex and last four digits must Dec!";
inline constexpr std::string_view delay_range_message = "Delay Time is numeric between 10 and 100000.";
inline constexpr std::uint32_t min_write_delay_us = 10;
inline constexpr std::uint32_t max_write_delay_us = 100000;

struct SetupInputCheck {
    enum class Focus { None, Password, Delay };  // the box that gets the focus on a refusal
    Focus focus = Focus::None;
    std::string message;         // empty when accepted
    std::string password;        // upper-cased, when accepted
    std::uint32_t bit_delay_us = 0;
    bool ok() const { return focus == Focus::None; }
};

// Only plain digits count as numbers: no sign, spaces, decimal point or exponent.
SetupInputCheck check_setup_inputs(std::string_view password, std::string_view delay);

}  // namespace rt593
