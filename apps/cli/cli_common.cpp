/*
 * Shared terminal plumbing for the table commands. Errors go to stderr with the program prefix,
 * and table loads and saves print their own failure and return only a bool. CliPrompt answers
 * every question with one fixed Yes or No and keeps the last No for the caller. Secrets come from
 * an environment variable when it is set, otherwise from the terminal with echo off;
 * read_new_secret and master_password_given are built on read_secret. terminal_text decodes UTF-8
 * one sequence at a time and escapes controls and direction marks, while printable escapes every
 * byte outside printable ASCII.
 */
#include "cli_common.h"

#include "files/file_places.h"
#include "files/master_password.h"
#include "files/startup_password.h"
#include "files/table_file.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <termios.h>
#include <utility>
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
    // A missing file gets its path in front of the message; every other status prints the message
    // alone.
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
    // The answer taken is printed beside the question, so stderr shows every decision of the run.
    std::cerr << text << (yes_ ? " -> Yes (--yes)" : " -> No (answer Yes with --yes)") << '\n';
    // Only a No is kept; a later No overwrites an earlier one until take_declined() is called.
    if (!yes_)
        declined_ = std::string(text);
    return yes_;
}

std::optional<std::string> CliPrompt::take_declined()
{
    // A moved-from optional still holds a value, so the reset below is what makes the next call
    // return nullopt.
    auto d = std::move(declined_);
    declined_.reset();
    return d;
}

std::optional<std::string> read_secret(std::string_view prompt, const char* env)
{
    // A set variable wins even when it is empty, and the terminal is then never touched.
    if (const char* v = std::getenv(env))
        return std::string(v);
    // Without a terminal echo cannot be switched off, so nothing is read from stdin at all.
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
    // Only ECHO is cleared; line editing stays on, so getline still ends at Enter.
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    // Echo goes off before the prompt shows: whatever is typed once the prompt is there
    // is neither shown nor discarded by the switch.
    if (::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) != 0) {
        print_error("cannot switch off the terminal's echo");
        return std::nullopt;
    }
    std::cerr << prompt << std::flush;
    std::string line;
    // The saved settings are restored right after, whether or not a line was read, so echo does
    // not stay off after end of input.
    const bool got = static_cast<bool>(std::getline(std::cin, line));
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    // The Enter typed by the user was not echoed, so the line is ended here.
    std::cerr << '\n';
    if (!got)
        return std::nullopt;
    return line;
}

std::optional<std::string> read_new_secret(std::string_view what, const char* env)
{
    // With the variable set, both reads would return the same value, so one read without a prompt
    // is enough.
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
    // A broken setting stops the check before any password is asked for.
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

namespace {

// The code point of the UTF-8 sequence at `at` and its length; nullopt for a byte that
// starts no valid sequence (overlong forms and surrogates included).
std::optional<std::pair<char32_t, std::size_t>> utf8_at(std::string_view s, std::size_t at)
{
    // Reads relative to `at`; bytes past the first are only read after the length check below.
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[at + i]); };
    const unsigned char c = b(0);
    std::size_t n = 0;
    char32_t cp = 0;
    if (c < 0x80)
        return std::pair{char32_t{c}, std::size_t{1}};
    // 0xC0 and 0xC1 are left out because they can only start overlong two-byte forms; leads above
    // 0xF4 would exceed U+10FFFF.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1Fu;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0Fu;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07u;
    } else {
        return std::nullopt;
    }
    if (at + n > s.size())
        return std::nullopt;
    for (std::size_t i = 1; i < n; ++i) {
        if ((b(i) & 0xC0u) != 0x80u)
            return std::nullopt;
        cp = (cp << 6) | (b(i) & 0x3Fu);
    }
    // Smallest code point for each length: E0 80 80 decodes to 0, below 0x800, and is rejected as
    // overlong.
    constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return std::nullopt;
    return std::pair{cp, n};
}

bool terminal_control(char32_t cp)
{
    // C0 controls, DEL and C1, the bidirectional embeddings and overrides (U+202A to U+202E), the
    // isolates (U+2066 to U+2069), and the line and paragraph separators.
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || (cp >= 0x202A && cp <= 0x202E)
        || (cp >= 0x2066 && cp <= 0x2069) || cp == 0x2028 || cp == 0x2029;
}

void append_byte_escape(std::string& s, unsigned char c)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    s += "\\x";
    s.push_back(digits[c >> 4]);
    s.push_back(digits[c & 15]);
}

}  // namespace

std::string terminal_text(std::string_view utf8)
{
    std::string s;
    for (std::size_t at = 0; at < utf8.size();) {
        const auto ch = utf8_at(utf8, at);
        if (!ch) {
            // A bad byte is escaped alone and decoding resumes at the next byte, so valid text
            // after it is still kept.
            append_byte_escape(s, static_cast<unsigned char>(utf8[at]));
            ++at;
            continue;
        }
        const auto [cp, length] = *ch;
        // ASCII controls and the backslash become \xNN: ESC gives \x1B, a backslash \x5C.
        if (cp == '\\' || (cp < 0x80 && terminal_control(cp))) {
            append_byte_escape(s, static_cast<unsigned char>(cp));
        } else if (terminal_control(cp)) {
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "\\u{%04X}", static_cast<unsigned>(cp));
            s += buffer;
        } else {
            s.append(utf8.substr(at, length));
        }
        at += length;
    }
    return s;
}

std::string printable(std::string_view bytes)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string s;
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        // The backslash is escaped as well, so a literal "\x41" in the input prints as \x5Cx41 and
        // cannot be read as an escape.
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
