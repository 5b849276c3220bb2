// The start-up password check: the master password opens everything, a password from
// "pager.dat" opens a restricted level. The dialog shows the message and counts tries.
#pragma once

#include "files/master_password.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace rt593 {

// Set once by the start-up password and read-only afterwards.
struct AccessSettings {
    std::uint8_t user_level = 0;  // 0 full use; 1 and 2 restricted
    bool need_board = false;      // end at start-up when no board is found
    bool read_password_on = false;  // ask a restricted user for the pager's own password
    std::uint32_t bit_delay_us = 0;  // parallel-port bus delay
};

inline constexpr std::string_view no_password_table_message = "No password table!Program will be end!";
inline constexpr std::string_view password_table_error_message = "Password Table Error!Program will be end!";
inline constexpr std::string_view password_error_message = "Password Error!";
// The program ends after this many wrong passwords in a row.
inline constexpr int password_tries = 3;

struct StartupPasswordCheck {
    enum class Status { Accepted, NoPasswordTable, PasswordTableError, PasswordError };
    Status status = Status::Accepted;
    AccessSettings access;  // meaningful when Accepted
    std::string message;    // the window's message (warning icon), empty when Accepted
    std::string box_text;   // what the password box shows after the check
    std::string detail;     // why a password table could not be used, for a log or stderr
    // The entry was the master password, though the password file could not be used:
    // the window may offer to make one.
    bool master_entered = false;
    bool file_read = false;  // the password file's bytes were read
    // The password file was missing or could not be read at all (not merely a bad level).
    bool file_unusable() const
    {
        return status == Status::NoPasswordTable || (status == Status::PasswordTableError && !file_read);
    }
    bool accepted() const { return status == Status::Accepted; }
    // True when the program must end after showing `message` (whatever the try count).
    bool ends_program() const
    {
        return status == Status::NoPasswordTable || status == Status::PasswordTableError;
    }
};

// Checks an entry of the password box against the master password and the password
// file, in the dialog's order: the file must exist (even for the master password, which
// takes the write delay from it); the master password is compared exactly; any other
// entry is upper-cased and compared with the file's password of its level.
StartupPasswordCheck check_startup_password(std::string_view entered, const MasterPassword& master,
                                            const std::filesystem::path& password_file);

// The message for a password file that is missing or cannot be read: the window's own
// line first, then which file and what to do about it.
std::string password_file_help(const StartupPasswordCheck& check, const std::filesystem::path& password_file);

}  // namespace rt593
