// The command line of rt593-cli, read by one parser (Qt's QCommandLineParser) for every
// command. A command lists the options it takes where it registers itself (cli_registry.h);
// adding an option is one entry in that list, and the command reads it from `Args`.
#pragma once

#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt593::cli {

// One option as it is spelled on the command line, with every name it answers to.
struct OptionForm {
    enum class Takes { Nothing, Value, OptionalValue };
    std::vector<std::string_view> names;  // "-o", "--output"
    Takes takes = Takes::Nothing;
};

// "--json": present or not.
OptionForm flag(std::initializer_list<std::string_view> names);
// "--level 1" or "--level=1".
OptionForm value(std::initializer_list<std::string_view> names);
// "--simulate" alone, or "--simulate=IMAGE"; a bare one never takes the next argument.
OptionForm optional_value(std::initializer_list<std::string_view> names);

using OptionList = std::vector<OptionForm>;
// `a` followed by `b`.
OptionList operator+(OptionList a, const OptionList& b);

// Options a script may put in front of any command (the board's port, the trace files, the
// password file, the programming log): every command accepts them, and a command that does
// not list them itself ignores them.
const OptionList& options_every_command_accepts();

// The command line of one command, the command's name and the global options removed.
class Args {
public:
    const std::vector<std::string>& positional() const { return positional_; }
    // Whether the option was given, by any of its names ("-o" or "--output").
    bool has(std::string_view option) const;
    // Its value (the last one when it was given more than once), nullopt when it was not given.
    std::optional<std::string> value(std::string_view option) const;
    // Every value given for it, in order.
    std::vector<std::string> values(std::string_view option) const;
    bool help() const { return help_; }

private:
    friend struct CommandLine;
    const std::vector<std::string>* find(std::string_view option) const;

    std::vector<std::string> positional_;
    // By the first name of the option; aliases_ leads every name (without dashes) there.
    std::map<std::string, std::vector<std::string>, std::less<>> values_;
    std::map<std::string, std::string, std::less<>> aliases_;
    bool help_ = false;
};

struct Command;

// What the parser made of argv: the command it names (nullptr when none), its arguments,
// and what does not fit that command ("" when everything does).
struct CommandLine {
    const Command* command = nullptr;
    std::string name;  // the first argument that is no option, "" when there is none
    Args args;
    std::string error;

    static CommandLine parse(const std::vector<std::string>& argv, const std::vector<Command>& commands);
};

}  // namespace rt593::cli
