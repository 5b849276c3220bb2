// rt593-cli master-password --set
#include "cli_common.h"
#include "cli_registry.h"

#include "files/file_places.h"
#include "files/master_password.h"

#include <iostream>

namespace rt593::cli {
namespace {

constexpr std::string_view help =
    "Usage: rt593-cli master-password --set\n"
    "\n"
    "Changes the master password, which opens every function of the programmer.\n"
    "The new password is asked twice on the terminal without echo (or taken from\n"
    "the environment variable RT593_NEW_MASTER_PASSWORD) and stored as a salted hash\n"
    "in \"rt593.conf\": beside a program in a folder you may write, else in the\n"
    "system folder /etc/rt593 (written by an administrator). Whoever may write that\n"
    "folder may change it. It must have 1 to 8 characters, as the password box takes no more.\n"
    "Deleting the master_password line of that file restores the default.\n";

int run(const Args& o)
{
    // A stray word and a missing --set are both usage errors, so a bare master-password call
    // changes nothing.
    if (!o.positional().empty() || !o.has("--set"))
        return usage_error("master-password", "master-password needs --set");

    // read_new_secret supplies the new password from the environment variable or the terminal;
    // nullopt means none was obtained, and the command ends with exit_failed.
    const std::optional<std::string> password = read_new_secret("master password", "RT593_NEW_MASTER_PASSWORD");
    if (!password)
        return exit_failed;
    // The hash goes into the system folder from file_places(), and the success message names that
    // folder joined with settings_file_name.
    const std::filesystem::path folder = file_places().system_folder;
    const WriteResult r = save_master_password(folder, *password);
    if (!r) {
        // On failure the message adds that the master password is unchanged, after the error from
        // save_master_password.
        print_error(r.error + "; the master password is unchanged");
        return exit_failed;
    }
    std::cout << "The master password is changed (" << (folder / settings_file_name).string() << ").\n";
    return exit_ok;
}

const RegisterCommand registered({"master-password", "change the master password", run, help, {flag({"--set"})}});

}  // namespace
}  // namespace rt593::cli
