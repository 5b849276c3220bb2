// Pieces of `rt593-cli show` and `rt593-cli set` register themselves here, so each
// settings area keeps its printing and editing next to each other in a file of its own.
#pragma once

#include "cli_options.h"

#include "table/pager_table.h"
#include "table/user_prompt.h"

#include <QJsonObject>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rt593::cli {

// One part of `show`: adds its keys to the JSON object and its lines to the text form.
struct ShowSection {
    int order;  // sections print in ascending order
    std::string_view name;
    std::function<void(const PagerTable&, QJsonObject& json, std::vector<std::string>& text)> add;
};

enum class EditStatus { Stored, Refused, NotMine };

struct EditResult {
    EditStatus status = EditStatus::NotMine;
    std::string message;  // the system's message on a refusal
};

// One family of `set` keys, e.g. "capcode.N".
struct SetKeyFamily {
    std::string_view pattern;  // as documented in `set --help`, e.g. "capcode.N"
    std::string_view help;
    // Applies the edit through the same rules the window uses; questions go to `prompt`.
    std::function<EditResult(PagerTable&, std::string_view key, std::string_view value, UserPrompt& prompt)> apply;
};

// A top-level command, e.g. `show` or `read`.
struct Command {
    std::string_view name;
    std::string_view summary;  // one line for the command list
    // Gets the command's positional arguments and options, already checked against
    // `options`: a command line that does not fit never reaches it.
    std::function<int(const Args& args)> run;
    // Printed by `rt593-cli NAME --help`; when empty, `run` answers --help itself.
    std::string_view help = {};
    // The options the command takes (see cli_options.h); the options every command
    // accepts come on top.
    OptionList options = {};
};

std::vector<Command>& commands();
struct RegisterCommand {
    explicit RegisterCommand(Command c) { commands().push_back(std::move(c)); }
};

std::vector<ShowSection>& show_sections();
std::vector<SetKeyFamily>& set_key_families();

struct RegisterShow {
    explicit RegisterShow(ShowSection s) { show_sections().push_back(std::move(s)); }
};
struct RegisterSetKeys {
    explicit RegisterSetKeys(SetKeyFamily f) { set_key_families().push_back(std::move(f)); }
};

}  // namespace rt593::cli
