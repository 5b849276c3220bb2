/*
 * Builds, decodes, reads and writes the 101-byte password file, and checks the setup window's
 * inputs. A buffer starts as random filler from new_password_file_buffer, and fill_password_file
 * then writes the fields over it. Each field is hidden by adding a key byte taken from that same
 * buffer, so the buffer must be drawn before it is filled and its key bytes must stay untouched.
 * decode_password_file subtracts the same keys again. read_password_file and write_password_file
 * only move the bytes between memory and disk.
 */
#include "files/password_file.h"

#include "files/regular_file.h"

#include <algorithm>
#include <cctype>
#include <random>

namespace rt593 {

namespace fs = std::filesystem;

RandomSource system_random()
{
    // One random_device, made on the first call, serves every source this function returns.
    return [] {
        static std::random_device device;
        return static_cast<std::uint32_t>(device());
    };
}

PasswordFileBytes new_password_file_buffer(const RandomSource& random)
{
    PasswordFileBytes buffer{};
    for (auto& b : buffer)
        b = static_cast<std::uint8_t>(random() % (max_random_byte + 1u));
    return buffer;
}

namespace {

int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool all_of(std::string_view s, int (*test)(int))
{
    return std::all_of(s.begin(), s.end(), [test](char c) { return test(static_cast<unsigned char>(c)) != 0; });
}

std::uint8_t shared_key(std::span<const std::uint8_t, password_file_size> b)
{
    return b[static_cast<std::size_t>(password_key_at[0])];
}

}  // namespace

void fill_password_file(PasswordFileBytes& buffer, const PasswordFileFields& fields)
{
    // Returns a reference, so the same helper both reads key bytes and writes fields.
    auto at = [&](int offset) -> std::uint8_t& { return buffer[static_cast<std::size_t>(offset)]; };
    // This is the byte at offset 5, which is also the key of password digit 1; with 100 there,
    // level 2 is stored as 102.
    const std::uint8_t key = at(password_key_at[0]);
    at(user_level_at) = static_cast<std::uint8_t>(fields.user_level + key);
    at(need_board_at) = static_cast<std::uint8_t>((fields.need_board ? 1 : 0) + key);
    at(read_password_on_at) = static_cast<std::uint8_t>((fields.read_password_on ? 1 : 0) + key);
    // The delay is stored most significant byte first and without a key: 30 becomes 00 00 00 1E at
    // offsets 36..39.
    for (int i = 0; i < 4; ++i)
        at(bit_delay_at + i) = static_cast<std::uint8_t>(fields.bit_delay_us >> (24 - 8 * i));
    // Only the chosen level's password field is written; the other level's field keeps its filler.
    const int first = fields.user_level == 2 ? level2_password_at : level1_password_at;
    for (int i = 0; i < password_digits; ++i) {
        // A character that is not a hex digit is stored as 0; the password must hold at least six
        // characters, since it is indexed without a check.
        const int digit = std::max(0, hex_value(fields.password[static_cast<std::size_t>(i)]));
        // Each digit has its own key: digit A (10) over a key byte of 37 is stored as 47.
        at(first + i) = static_cast<std::uint8_t>(digit + at(password_key_at[static_cast<std::size_t>(i)]));
    }
}

PasswordFileContents decode_password_file(std::span<const std::uint8_t> bytes)
{
    PasswordFileBytes b{};
    // A short input leaves the rest of b at 0, and anything past 101 bytes is dropped.
    std::copy_n(bytes.begin(), std::min(bytes.size(), b.size()), b.begin());
    auto at = [&](int offset) { return b[static_cast<std::size_t>(offset)]; };

    PasswordFileContents out;
    for (int i = 0; i < 4; ++i)
        out.bit_delay_us = out.bit_delay_us << 8 | at(bit_delay_at + i);

    // A field byte below its key byte, or a value no writer produces, can only come from
    // a damaged or foreign file; such a file names no user.
    const int key = shared_key(b);
    // The bytes are unsigned but the difference is an int, so a byte below its key gives a
    // negative value, which the checks below refuse.
    const int level = at(user_level_at) - key;
    const int need_board = at(need_board_at) - key;
    const int read_password_on = at(read_password_on_at) - key;
    if (level != 1 && level != 2)
        return out;
    if (need_board < 0 || need_board > 1 || read_password_on < 0 || read_password_on > 1)
        return out;

    static constexpr char digits[] = "0123456789ABCDEF";
    const int first = level == 2 ? level2_password_at : level1_password_at;
    std::string password;
    for (int i = 0; i < password_digits; ++i) {
        // This reverses the filling: 47 minus a key of 37 gives 10, which is written as 'A', so
        // digits always come out upper-case.
        const int digit = at(first + i) - at(password_key_at[static_cast<std::size_t>(i)]);
        if (digit < 0 || digit > 15)
            return out;
        password.push_back(digits[digit]);
    }
    // valid is set only after the level, both flags and all six digits have passed.
    out.valid = true;
    out.user_level = static_cast<std::uint8_t>(level);
    out.need_board = need_board == 1;
    out.read_password_on = read_password_on == 1;
    out.password = std::move(password);
    return out;
}

PasswordFileRead read_password_file(const fs::path& path)
{
    PasswordFileRead result;
    // At most 101 bytes are read; the surplus of a longer file is ignored, since truncated is not
    // looked at here.
    const FileBytes read = read_regular_file(path, password_file_size);
    if (!read.ok()) {
        // missing tells an absent file apart from one that exists but cannot be read.
        result.missing = read.status == FileBytes::Status::Missing;
        result.error = read.error;
        return result;
    }
    PasswordFileBytes bytes{};
    // read.bytes holds at most 101 bytes, so the copy fits; a shorter file leaves zeros after its
    // end.
    std::copy(read.bytes.begin(), read.bytes.end(), bytes.begin());
    result.bytes = bytes;
    return result;
}

WriteResult write_password_file(const fs::path& path, const PasswordFileBytes& bytes, const FileOps& ops)
{
    return write_file_atomically(path, bytes, guard_file_mode, ops);
}

SetupInputCheck check_setup_inputs(std::string_view password, std::string_view delay)
{
    SetupInputCheck check;
    if (password.size() != static_cast<std::size_t>(password_digits)) {
        check.focus = SetupInputCheck::Focus::Password;
        check.message = password_length_message;
        return check;
    }
    // The length is already known to be six here; "A91234" passes, while "12AB34" fails on its
    // last four.
    if (!all_of(password.substr(0, 2), isxdigit) || !all_of(password.substr(2), isdigit)) {
        check.focus = SetupInputCheck::Focus::Password;
        check.message = password_digits_message;
        return check;
    }
    std::uint64_t value = 0;
    const bool numeric = !delay.empty() && all_of(delay, isdigit);
    if (numeric) {
        // Leading zeros are skipped, so "0000150" gives 150; a string of zeros leaves nothing,
        // gives 0 and is refused as below the minimum.
        const std::size_t first = std::min(delay.find_first_not_of('0'), delay.size());
        const std::string_view significant = delay.substr(first);
        // Anything longer than this is far beyond the range; no need to compute it.
        if (significant.size() > 7)
            value = max_write_delay_us + 1;
        else
            for (char c : significant)
                value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    // The checks run in the window's order (password length, then its digits, then the delay), and
    // only the first failure is reported.
    if (!numeric || value < min_write_delay_us || value > max_write_delay_us) {
        check.focus = SetupInputCheck::Focus::Delay;
        check.message = delay_range_message;
        return check;
    }
    check.password.resize(password.size());
    // Lower-case input such as "a91234" is accepted and kept as "A91234", the form that
    // decode_password_file gives back.
    std::transform(password.begin(), password.end(), check.password.begin(),
                   [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    check.bit_delay_us = static_cast<std::uint32_t>(value);
    return check;
}

}  // namespace rt593
