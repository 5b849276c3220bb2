// rt593-cli: the command-line side of the RT593 programmer. Each command registers
// itself with its options (cli_registry.h); this file reads the command line once
// (cli_options.h) and hands the command its arguments.
#include "cli_common.h"
#include "cli_registry.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace rt593::cli;

// Commands are sorted by name, and every name is padded to the longest one plus two spaces so the
// summaries line up.
void print_command_list(std::ostream& out)
{
    std::vector<const Command*> list;
    for (const auto& c : commands())
        list.push_back(&c);
    std::sort(list.begin(), list.end(), [](const Command* a, const Command* b) { return a->name < b->name; });
    std::size_t width = 0;
    for (const auto* c : list)
        width = std::max(width, c->name.size());
    out << "Usage: rt593-cli COMMAND [ARGS...]\n"
           "Programs and inspects RT593 pagers and their table files (.tbl).\n\n"
           "Commands:\n";
    for (const auto* c : list)
        out << "  " << c->name << std::string(width - c->name.size() + 2, ' ') << c->summary << '\n';
    out << "\nRun 'rt593-cli COMMAND --help' for the details of a command.\n";
}

}  // namespace

int main(int argc, char** argv)
{
    // The arguments after the program name are parsed once against all registered commands.
    const CommandLine line = CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc), commands());
    // With no command name, --help prints the list to stdout and succeeds; anything else prints it
    // to stderr with the usage status.
    if (line.name.empty()) {
        if (line.args.help()) {
            print_command_list(std::cout);
            return exit_ok;
        }
        print_command_list(std::cerr);
        return exit_usage;
    }
    if (!line.command) {
        print_error("unknown command '" + line.name + "'");
        std::cerr << "Run 'rt593-cli --help' for the list of commands.\n";
        return exit_usage;
    }
    const Command& c = *line.command;
    // A command without help text falls through and runs with --help set.
    if (line.args.help() && !c.help.empty()) {
        std::cout << c.help;
        return exit_ok;
    }
    // A parse error is not reported when --help was asked, so the help request reaches the
    // command.
    if (!line.error.empty() && !line.args.help())
        return usage_error(c.name, line.error);
    return c.run(line.args);
}
