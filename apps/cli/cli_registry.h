// Pieces of `rt593-cli show` and `rt593-cli set` register themselves here, so each
// settings area keeps its printing and editing next to each other in a file of its own.
#pragma once

#include "cli_options.h"

#include "table/pager_table.h"
#include "table/user_prompt.h"
#include "table/window_pages.h"

#include <QJsonObject>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt593 {
class TableControls;  // settings/catalogue.h
}

namespace rt593::cli {

// The text form of `show`: lines by the window's page and frame they belong to.
class ShowText {
public:
    void add(PageFrame where, std::string line) { lines_[key(where)].push_back(std::move(line)); }
    std::vector<std::string> lines(PageFrame where) const
    {
        const auto it = lines_.find(key(where));
        return it == lines_.end() ? std::vector<std::string>{} : it->second;
    }

private:
    static std::pair<int, std::string> key(PageFrame where) { return {where.page, std::string(where.frame)}; }
    std::map<std::pair<int, std::string>, std::vector<std::string>> lines_;
};

// One part of `show`: adds its keys to the JSON object and its lines to the text form,
// each under the frame of the window that shows it.
struct ShowSection {
    int order;  // under one frame, sections print in ascending order
    std::string_view name;
    std::function<void(const PagerTable&, QJsonObject& json, ShowText& text)> add;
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
    // Applies the edit through the same rules the window uses, on the controls of the one
    // window that every edit of a `set` command goes through; questions go to `prompt`.
    std::function<EditResult(TableControls&, std::string_view key, std::string_view value, UserPrompt& prompt)> apply;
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
