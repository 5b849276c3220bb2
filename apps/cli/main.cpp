// rt593-cli: the command-line side of the RT593 programmer. Each command registers
// itself (cli_registry.h); this file only finds the command and hands it the arguments.
#include "cli_common.h"
#include "cli_registry.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace rt593::cli;

bool is_global_with_value(const std::string& a)
{
    return std::find(std::begin(global_options_with_value), std::end(global_options_with_value), a)
           != std::end(global_options_with_value);
}

// The first argument that is neither an option nor the value of a global option.
const std::string* command_name(const std::vector<std::string>& args)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--")
            return i + 1 < args.size() ? &args[i + 1] : nullptr;
        if (is_global_with_value(a)) {
            ++i;
            continue;
        }
        if (!a.empty() && a[0] == '-')
            continue;
        return &a;
    }
    return nullptr;
}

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
    const std::vector<std::string> args(argv + 1, argv + argc);
    const std::string* name = command_name(args);
    if (!name) {
        if (wants_help(args)) {
            print_command_list(std::cout);
            return exit_ok;
        }
        print_command_list(std::cerr);
        return exit_usage;
    }
    for (const auto& c : commands()) {
        if (c.name != *name)
            continue;
        if (wants_help(args) && !c.help.empty()) {
            std::cout << c.help;
            return exit_ok;
        }
        return c.run(args);
    }
    print_error("unknown command '" + *name + "'");
    std::cerr << "Run 'rt593-cli --help' for the list of commands.\n";
    return exit_usage;
}
