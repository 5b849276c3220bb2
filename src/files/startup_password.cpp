/*
 * Decides whether the entry in the start-up password box opens the program, and at which access
 * level. check_startup_password reads the password file before comparing anything, so when the
 * file is missing or unreadable even the master password is not Accepted; it only sets
 * master_entered. password_file_help turns such a failed check into the text shown to the user.
 */
#include "files/startup_password.h"

#include "files/password_file.h"

#include <algorithm>
#include <cctype>

namespace rt593 {

StartupPasswordCheck check_startup_password(std::string_view entered, const MasterPassword& master,
                                            const std::filesystem::path& password_file)
{
    StartupPasswordCheck check;
    // The box first shows the entry exactly as typed; only after the master password fails is it
    // replaced by its upper-cased form, and a wrong password clears it.
    check.box_text = entered;

    const PasswordFileRead read = read_password_file(password_file);
    if (read.missing) {
        check.status = StartupPasswordCheck::Status::NoPasswordTable;
        check.message = no_password_table_message;
        check.detail = read.error;
        check.master_entered = master.matches(entered);
        return check;
    }
    if (!read.bytes) {
        // It exists but cannot be read: no password it holds can be checked.
        check.status = StartupPasswordCheck::Status::PasswordTableError;
        check.message = password_table_error_message;
        check.detail = read.error;
        check.master_entered = master.matches(entered);
        return check;
    }
    check.file_read = true;
    const PasswordFileContents contents = decode_password_file(*read.bytes);
    // The delay is copied before any comparison, so an accepted master password keeps it while its
    // other access fields stay at their defaults, user level 0.
    check.access.bit_delay_us = contents.bit_delay_us;

    // A master password match is Accepted even when the file names no valid user, because validity
    // is checked only after this.
    if (master.matches(entered))
        return check;

    // Upper-cases byte by byte, so "abc1" becomes "ABC1", which must then equal the file's
    // password exactly.
    std::string upper(entered);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    check.box_text = upper;
    if (!contents.valid) {
        check.status = StartupPasswordCheck::Status::PasswordTableError;
        check.message = password_table_error_message;
        check.detail = password_file.string() + ": names no level 1 or 2 user";
        return check;
    }
    if (upper != contents.password) {
        check.status = StartupPasswordCheck::Status::PasswordError;
        check.message = password_error_message;
        check.box_text.clear();
        return check;
    }
    check.access.user_level = contents.user_level;
    check.access.need_board = contents.need_board;
    check.access.read_password_on = contents.read_password_on;
    return check;
}

std::string password_file_help(const StartupPasswordCheck& check, const std::filesystem::path& password_file)
{
    std::string text = check.message + "\n\n";
    if (check.status == StartupPasswordCheck::Status::NoPasswordTable)
        text += "The password file " + password_file.string() + " does not exist.";
    else
        text += check.detail.empty() ? password_file.string() + " cannot be read." : check.detail + ".";
    text += "\nStart the program with the master password to make one, or have an administrator make it"
            " (rt593-cli passfile, or the installer of a setup disk).";
    return text;
}

}  // namespace rt593
