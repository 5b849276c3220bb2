// rt593-cli setup-disk [--to DIR] [--level 1|2] [--need-board] [--no-read-password] [--delay US] [--yes]
#include "cli_common.h"
#include "cli_registry.h"

#include "access/setup_disk.h"
#include "files/file_places.h"

#include <cctype>
#include <iostream>
#include <string>
#include <unistd.h>

namespace rt593::cli {
namespace {

namespace fs = std::filesystem;

// The command's help text, handed to the registry below.
constexpr std::string_view help =
    "Usage: rt593-cli setup-disk [--to DIR] [--level 1|2] [--need-board]\n"
    "                            [--no-read-password] [--delay US] [--yes]\n"
    "\n"
    "Makes a setup disk for a restricted user, as File > Create Setup Disks does:\n"
    "writes the new password file \"pager1.dat\", checks that the installer\n"
    "\"csins.dat\" and the destination folder serve, empties the destination, copies\n"
    "the installer into it as \"setup.sh\" and the password file as \"pager.dat\", and\n"
    "last replaces this machine's own \"pager.dat\", which takes effect at the next\n"
    "start. Nothing is deleted before every check has passed.\n"
    "\n"
    "Beside a program in a folder you may write, \"pager1.dat\" and the default\n"
    "destination \"data\" lie in the program folder; for an installed program they lie\n"
    "in your data folder (~/.local/share/rt593), and /etc/rt593/pager.dat is replaced\n"
    "only when you may write it (as root).\n"
    "\n"
    "  --to DIR             make the disk in DIR instead of the default \"data\" folder;\n"
    "                       DIR must be missing, empty or hold an earlier setup disk\n"
    "  --level 1|2          the user level (default 1)\n"
    "  --need-board         the program ends at start-up when no board is found\n"
    "  --no-read-password   the user is never asked for a pager's own password\n"
    "  --delay US           the parallel-port write delay, 10 to 100000 microseconds\n"
    "                       (default 30)\n"
    "  --yes                answers OK to the question before the folder is emptied\n"
    "\n"
    "The new user's password (two hexadecimal digits, then four decimal) comes from\n"
    "RT593_USER_PASSWORD or is asked twice without echo. The master password is\n"
    "asked without echo or taken from RT593_MASTER_PASSWORD. Without --yes the\n"
    "question is asked on the terminal; a failed step offers Retry or Cancel there.\n"
    "Without a terminal the question is answered Cancel, and so is a failure.\n";

// The window's boxes and buttons, at the terminal.
class TerminalSetup final : public SetupOperator {
public:
    // With `yes` set, ask_ok_cancel answers OK without reading the terminal. ask_retry still asks,
    // so --yes never turns a failed step into a retry.
    explicit TerminalSetup(bool yes) : yes_(yes) {}

    // The icon is ignored. Every message goes to standard error, so standard output keeps only the
    // result lines that run prints.
    void message(std::string_view text, Icon) override { std::cerr << text << '\n'; }

    // Echoes the question with its forced answer, so a log still shows what was agreed to.
    bool ask_ok_cancel(std::string_view text) override
    {
        if (yes_) {
            std::cerr << text << " -> OK (--yes)\n";
            return true;
        }
        return choose(text, "OK", "answer OK with --yes");
    }

    // The failure text is printed first with the command prefix, then a fixed Retry/Cancel
    // question. Without a terminal the choice falls to Cancel.
    bool ask_retry(std::string_view description) override
    {
        std::cerr << "rt593-cli: " << description << '\n';
        return choose("Retry the failed step?", "Retry", "nothing more is done");
    }

    // Nothing to draw when the disk starts; the progress lines are enough.
    void disk_started() override {}
    // One line per call, the value printed as given with a percent sign, e.g. "progress 40%".
    void progress(int value) override { std::cerr << "progress " << value << "%\n"; }

private:
    // True for `first` ("OK", "Retry"), false for Cancel; Cancel when no one can answer.
    static bool choose(std::string_view question, std::string_view first, std::string_view cancel_hint)
    {
        // Without a terminal on standard input nobody can answer, so the answer is Cancel at once
        // instead of reading from a pipe or file. The hint says what would have gone differently.
        if (!::isatty(STDIN_FILENO)) {
            std::cerr << question << " -> Cancel (not a terminal; " << cancel_hint << ")\n";
            return false;
        }
        // The first choice in lower case, e.g. "retry", is accepted whole or by its first letter
        // "r".
        const std::string yes = lower(first);
        for (;;) {
            std::cerr << question << " [" << first << "/Cancel] " << std::flush;
            std::string line;
            // End of input counts as Cancel, so the loop cannot repeat forever on a closed stream.
            if (!std::getline(std::cin, line))
                return false;
            line = lower(line);
            // Case is ignored: "OK", "ok" and "o" all answer OK. Any other line, an empty one
            // included, repeats the question.
            if (line == yes || line == yes.substr(0, 1))
                return true;
            if (line == "cancel" || line == "c")
                return false;
        }
    }

    // Lower-cases byte by byte. The cast to unsigned char keeps std::tolower defined for bytes
    // above 127.
    static std::string lower(std::string_view text)
    {
        std::string s(text);
        for (char& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }

    // Set from --yes and read only by ask_ok_cancel.
    bool yes_;
};

// Checks every argument and both passwords before any file is touched. Then it builds the request,
// lets SetupDisk pick the destination and turns the outcome into an exit code.
int run(const Args& o)
{
    // setup-disk takes options only; the usage error names the first stray word.
    if (!o.positional().empty())
        return usage_error("setup-disk", "unexpected argument '" + o.positional()[0] + "'");
    // --level is compared as text, so "01" or "2 " is rejected rather than read as a number.
    const std::string level = o.value("--level").value_or("1");
    if (level != "1" && level != "2")
        return usage_error("setup-disk", "--level must be 1 or 2");
    const std::optional<std::string> to = o.value("--to");
    // An empty --to is refused here instead of falling back to the default folder.
    if (to && to->empty())
        return usage_error("setup-disk", "--to needs a folder");

    if (!master_password_given())
        return exit_failed;
    // A missing or refused password ends the command with exit_failed before any request is built.
    const std::optional<std::string> password = read_new_secret("user's password", "RT593_USER_PASSWORD");
    if (!password)
        return exit_failed;

    SetupRequest request;
    request.password = *password;
    // The text is passed on as given; without --delay the default that SetupRequest already holds
    // stays.
    request.delay = o.value("--delay").value_or(request.delay);
    // level is already "1" or "2" here, so anything but "2" means 1.
    request.user_level = level == "2" ? 2 : 1;
    request.need_board = o.has("--need-board");
    // Inverted: the flag turns the password question off, while the field says whether it is on.
    request.read_password_on = !o.has("--no-read-password");

    TerminalSetup terminal(o.has("--yes"));
    // An installed program keeps "pager1.dat" and the default disk folder in the user's
    // data folder, which a first run has yet to make.
    if (file_places().installed()) {
        // A non-empty string is the problem to report; an empty one means the folder is ready.
        if (const std::string problem = prepare_user_folder(file_places()); !problem.empty()) {
            print_error(problem);
            return exit_failed;
        }
    }
    SetupDisk disk(file_places());
    // With --to the folder is taken as given; otherwise the default destination is made ready.
    if (to) {
        disk.choose_destination(*to);
    } else {
        disk.prepare_destination();
    }
    using Result = SetupOutcome::Result;
    // Both are read before create runs, so the closing message reports the choice that was in
    // force when the disk was made.
    const fs::path machine_file = disk.places().password_file();
    const bool replaces = disk.replaces_machine_file();
    // Done prints where the disk went and whether the machine's password file was replaced. Every
    // other result exits with exit_failed.
    switch (disk.create(request, terminal).result) {
    case Result::Done: {
        std::cout << "Setup disk made in " << disk.destination_text() << " (" << installer_disk_name << ", "
                  << password_file_name << ")\n";
        std::cout << (replaces ? "This machine's " + machine_file.string() + " is replaced by the new one.\n"
                               : "This machine's " + machine_file.string() + " is left as it is.\n");
        return exit_ok;
    }
    // Both results print the same message, that nothing was deleted or copied.
    case Result::Declined:
    case Result::Unready:
        print_error("nothing was deleted or copied; this machine's pager.dat is unchanged");
        return exit_failed;
    // Stopped keeps the steps already done and says so.
    case Result::Stopped:
        print_error("stopped; what was done so far stays");
        return exit_failed;
    // These print nothing here and reach the failure exit below.
    case Result::Refused:
    case Result::NotWritten:
        break;
    }
    return exit_failed;
}

// Registered at static initialisation. The option list says which switches take a value and which
// are flags.
const RegisterCommand registered({"setup-disk", "make a setup disk for a restricted user", run, help,
                                  {value({"--to"}), value({"--level"}), value({"--delay"}), flag({"--need-board"}),
                                   flag({"--no-read-password"}), flag({"--yes"})}});

}  // namespace
}  // namespace rt593::cli
