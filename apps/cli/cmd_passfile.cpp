// rt593-cli passfile [-o FILE] --level 1|2 --delay US [--need-board] [--read-password]
#include "cli_common.h"
#include "cli_registry.h"

#include "files/file_places.h"
#include "files/password_file.h"

#include <iostream>

namespace rt593::cli {
namespace {

constexpr std::string_view help =
    "Usage: rt593-cli passfile [-o FILE] --level 1|2 --delay US\n"
    "                          [--need-board] [--read-password]\n"
    "\n"
    "Writes a password file (the \"pager.dat\" of a restricted installation) for a\n"
    "user of level 1 or 2.\n"
    "\n"
    "  -o, --output FILE   the file to write (replaced atomically); without it, the\n"
    "                      pager.dat the programs read: beside a program in a\n"
    "                      folder you may write, else /etc/rt593/pager.dat\n"
    "  --level 1|2         the user level\n"
    "  --delay US          the parallel-port write delay, 10 to 100000 microseconds\n"
    "  --need-board        the program ends at start-up when no board is found\n"
    "  --read-password     the user is asked for a pager's own password\n"
    "  --password XXXXXX   the user's password on the command line; avoid it: other\n"
    "                      users of the computer can read command lines in the\n"
    "                      process list\n"
    "\n"
    "The user's password has six characters: two hexadecimal digits, then four\n"
    "decimal. It is taken from the environment variable RT593_USER_PASSWORD, or\n"
    "asked twice on the terminal without echo.\n"
    "\n"
    "Needs the master password: asked on the terminal without echo, or taken from\n"
    "the environment variable RT593_MASTER_PASSWORD.\n"
    "\n"
    "Exit status: 0 written, 1 refused (a password or delay the window refuses, the\n"
    "master password, the file), 2 on a bad command line (-o, --level or --delay missing).\n";

// The restricted user's password: kept out of the process list unless the caller insists.
std::optional<std::string> user_password(const Args& o)
{
    // --password comes before the environment and the terminal; read_new_secret runs only when it
    // is absent.
    if (auto given = o.value("--password"))
        return given;
    return read_new_secret("password of the restricted user", "RT593_USER_PASSWORD");
}

int run(const Args& o)
{
    if (!o.positional().empty())
        return usage_error("passfile", "unexpected argument '" + o.positional()[0] + "'");
    // Without -o the file goes where the programs read it.
    const std::string output = o.value("--output").value_or(file_places().password_file().string());
    if (output.empty())
        return usage_error("passfile", "the output file (-o FILE) is empty");
    const auto level = o.value("--level");
    // The level is compared as exact text, so "01" or " 2" is refused; after this check it is "1"
    // or "2".
    if (!level || (*level != "1" && *level != "2"))
        return usage_error("passfile", "--level must be 1 or 2");
    const auto delay = o.value("--delay");
    // Here --delay is checked only for presence; its value is checked by check_setup_inputs
    // together with the password.
    if (!delay)
        return usage_error("passfile", "the parallel-port write delay (--delay US) is missing");

    const auto password = user_password(o);
    if (!password)
        return exit_failed;
    // The window's own checks and messages, in its order.
    const SetupInputCheck check = check_setup_inputs(*password, *delay);
    if (!check.ok()) {
        std::cerr << check.message << '\n';
        return exit_failed;
    }

    if (!master_password_given())
        return exit_failed;

    PasswordFileBytes bytes = new_password_file_buffer();
    // The file gets the checked values, check.bit_delay_us and check.password, not the raw --delay
    // text; level "2" maps to 2 and "1" to 1.
    fill_password_file(bytes, {*level == "2" ? 2 : 1, o.has("--need-board"), o.has("--read-password"),
                               check.bit_delay_us, check.password});
    // The file is written only after every input check and the master password have passed.
    const WriteResult written = write_password_file(output, bytes);
    if (!written) {
        print_error(written.error);
        return exit_failed;
    }
    std::cout << "Password file written: " << output << '\n';
    return exit_ok;
}

const RegisterCommand registered({"passfile", "write a password file for a restricted user", run, help,
                                  {value({"-o", "--output"}), value({"--level"}), value({"--password"}),
                                   value({"--delay"}), flag({"--need-board"}), flag({"--read-password"})}});

}  // namespace
}  // namespace rt593::cli
