// Pieces every table command of rt593-cli shares: messages, loading
// and saving tables, questions and secrets at the terminal.
#pragma once

#include "table/pager_table.h"
#include "table/user_prompt.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt593::cli {

// Exit codes of the table commands.
inline constexpr int exit_ok = 0;
inline constexpr int exit_failed = 1;  // refused edit, failed load or save, tables differ
inline constexpr int exit_usage = 2;   // bad command line

// "rt593-cli: text" on stderr.
void print_error(std::string_view text);
// Prints the error and the hint to see --help; returns exit_usage.
int usage_error(std::string_view command, std::string_view text);

// Loads a table file, reporting why it could not be used on stderr.
bool load_table(const std::filesystem::path& path, PagerTable& table);
// Saves atomically, reporting a failure on stderr.
bool save_table(const std::filesystem::path& path, const PagerTable& table);

// Answers questions of the rules at the terminal: Yes with --yes, otherwise No. Every
// message and question goes to stderr, so that stdout carries results only.
class CliPrompt final : public UserPrompt {
public:
    explicit CliPrompt(bool answer_yes) : yes_(answer_yes) {}
    void message(std::string_view text, Icon icon) override;
    bool ask_yes_no(std::string_view text, Icon icon) override;
    // The last question answered No since the last call of take_declined(), if any.
    std::optional<std::string> take_declined();

private:
    bool yes_;
    std::optional<std::string> declined_;
};

// Reads a secret: from the environment variable `env` when it is set, otherwise from
// the terminal without echo. nullopt when neither is available (the reason is printed).
std::optional<std::string> read_secret(std::string_view prompt, const char* env);

// A new secret (`what`, e.g. "master password"): from `env` when it is set, otherwise
// asked twice on the terminal without echo. nullopt when it could not be read or the
// two entries differ (the reason is printed).
std::optional<std::string> read_new_secret(std::string_view what, const char* env);

// The master password in force for the program folder, asked on the terminal without
// echo or taken from RT593_MASTER_PASSWORD. False, with the reason printed, unless the
// right one was given.
bool master_password_given();

// Text for people: printable ASCII kept, other bytes as \xNN.
std::string printable(std::string_view bytes);

// UTF-8 text from outside (a file name, a message in a log) made safe for a terminal:
// printable characters of any language kept; control characters (C0, DEL, C1, which
// would move the cursor, clear the screen or set the title), bidirectional overrides
// and bytes that are not UTF-8 written as \xNN or \u{NNNN}, and a backslash as \x5C,
// so that nothing printed can be mistaken for another text.
std::string terminal_text(std::string_view utf8);

}  // namespace rt593::cli
