#include "cli_common.h"

#include "files/file_places.h"
#include "files/master_password.h"
#include "files/startup_password.h"
#include "files/table_file.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <termios.h>
#include <unistd.h>


namespace rt593::cli {

void print_error(std::string_view text)
{
    std::cerr << "rt593-cli: " << text << '\n';
}

int usage_error(std::string_view command, std::string_view text)
{
    print_error(text);
    std::cerr << "See 'rt593-cli " << command << " --help'.\n";
    return exit_usage;
}

bool load_table(const std::filesystem::path& path, PagerTable& table)
{
    const TableLoad r = load_table_file(path, table);
    if (r.ok())
        return true;
    if (r.status == TableLoad::Status::NotFound)
        print_error(path.string() + ": " + r.message);
    else
        print_error(r.message);
    return false;
}

bool save_table(const std::filesystem::path& path, const PagerTable& table)
{
    const WriteResult r = save_table_file(path, table);
    if (!r)
        print_error(r.error);
    return r.ok;
}

void CliPrompt::message(std::string_view text, Icon)
{
    std::cerr << text << '\n';
}

bool CliPrompt::ask_yes_no(std::string_view text, Icon)
{
    std::cerr << text << (yes_ ? " -> Yes (--yes)" : " -> No (answer Yes with --yes)") << '\n';
    if (!yes_)
        declined_ = std::string(text);
    return yes_;
}

std::optional<std::string> CliPrompt::take_declined()
{
    auto d = std::move(declined_);
    declined_.reset();
    return d;
}

std::optional<std::string> read_secret(std::string_view prompt, const char* env)
{
    if (const char* v = std::getenv(env))
        return std::string(v);
    if (!::isatty(STDIN_FILENO)) {
        print_error(std::string("no terminal to ask for the password; set ") + env);
        return std::nullopt;
    }
    termios saved{};
    if (::tcgetattr(STDIN_FILENO, &saved) != 0) {
        print_error("cannot switch off the terminal's echo");
        return std::nullopt;
    }
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    // Echo goes off before the prompt shows: whatever is typed once the prompt is there
    // is neither shown nor discarded by the switch.
    if (::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) != 0) {
        print_error("cannot switch off the terminal's echo");
        return std::nullopt;
    }
    std::cerr << prompt << std::flush;
    std::string line;
    const bool got = static_cast<bool>(std::getline(std::cin, line));
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::cerr << '\n';
    if (!got)
        return std::nullopt;
    return line;
}

std::optional<std::string> read_new_secret(std::string_view what, const char* env)
{
    if (std::getenv(env))
        return read_secret("", env);
    const std::string name(what);
    auto password = read_secret("New " + name + ": ", env);
    if (!password)
        return std::nullopt;
    const auto again = read_secret("Repeat the new " + name + ": ", env);
    if (!again)
        return std::nullopt;
    if (*again != *password) {
        print_error("the two entries of the new " + name + " differ");
        return std::nullopt;
    }
    return password;
}

bool master_password_given()
{
    const MasterPasswordSetting master = load_master_password(file_places().system_folder);
    if (!master.error.empty()) {
        print_error(master.error);
        return false;
    }
    const auto entered = read_secret("Master password: ", "RT593_MASTER_PASSWORD");
    if (!entered)
        return false;
    if (!master.password.matches(*entered)) {
        std::cerr << password_error_message << '\n';
        return false;
    }
    return true;
}

std::string printable(std::string_view bytes)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string s;
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 32 && c < 127 && c != '\\') {
            s.push_back(ch);
        } else {
            s += "\\x";
            s.push_back(digits[c >> 4]);
            s.push_back(digits[c & 15]);
        }
    }
    return s;
}

}  // namespace rt593::cli
