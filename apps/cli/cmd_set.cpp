// rt593-cli set FILE.tbl KEY=VALUE ... [--yes]
#include "cli_common.h"
#include "cli_registry.h"
#include "control_keys.h"

#include "settings/loaded_table.h"

#include <algorithm>
#include <iostream>

namespace rt593::cli {
namespace {

// Prints set's own --help, since its Command carries no help text: the general rules, each
// registered family's pattern and help, then the control families, then every bound key with its
// name, slug and values.
void print_help()
{
    std::cout <<
        "Usage: rt593-cli set FILE.tbl KEY=VALUE [KEY=VALUE ...] [--yes]\n"
        "\n"
        "Loads the table file, applies the edits in the order given through the same\n"
        "rules as the programmer's window, and saves the file (atomically) when every\n"
        "edit was accepted. The first refused edit prints the window's message on\n"
        "stderr, exits with status 1 and leaves the file exactly as it was.\n"
        "Questions the window would ask are answered Yes with --yes; without it they\n"
        "are answered No and the edit counts as refused.\n"
        "\n"
        "Keys of the settings sections:\n";
    // Prints a family's help one line at a time with a six-space indent; on the last line find
    // gives npos, substr(0, npos) takes the rest, and help becomes empty so the loop ends, so
    // "a\nb" prints "a" then "b".
    auto print_family = [](std::string_view pattern, std::string_view help) {
        std::cout << "  " << pattern << '\n';
        while (!help.empty()) {
            const auto nl = help.find('\n');
            std::cout << "      " << help.substr(0, nl) << '\n';
            help = nl == std::string_view::npos ? std::string_view() : help.substr(nl + 1);
        }
    };
    for (const auto& f : set_key_families())
        print_family(f.pattern, f.help);
    for (const auto& f : control_key_families())
        print_family(f.pattern, f.help);
    std::cout <<
        "\n"
        "Keys of the check boxes and lists (used when no section above claims the key):\n"
        "  Each control answers to its name, e.g. chkCtl(37), and to a slug of its\n"
        "  caption, e.g. push-key-lamp-on-enable: lower case, every run of other\n"
        "  characters than letters and digits as one '-'. A slug that several controls\n"
        "  share ends in the control's position among them, e.g. en-1 .. en-16 for the\n"
        "  \"En\" boxes of capcodes 1 to 16. Keys are not case-sensitive.\n"
        "  Values: a check box takes on or off (also 1/0, yes/no, true/false,\n"
        "  checked/unchecked, ticked/unticked); a list takes the text of an entry (not\n"
        "  case-sensitive; spaces, '-', '_' and '.' do not count) or, when no entry has\n"
        "  that text, the entry's 0-based index, in digits (a sign is refused).\n"
        "  A box or list whose value changes runs the rules its change runs in the\n"
        "  window (\"Push Key Lamp On Enable\" also sets cell 944, \"Filter to Maildrop\"\n"
        "  sets capcode 2 to Personal, ...); a value it shows already only writes its field.\n"
        "  A control the window disables at the moment is refused with the reason, and so\n"
        "  is every key of the second capcode of a Long pair (the window hides its row and\n"
        "  copies the first capcode's settings onto it): its En, Pri, Manual, type, mail\n"
        "  alert, source prompt switch and text, music type and melody.\n"
        "  A control the window only hides at the moment (the lamp time under \"Page\n"
        "  Count\", \"RD Key Switch Alert\" while \"Push Key Lamp On Enable\" is off, the\n"
        "  reminder's music row while \"Reminder Select Tone\" is unticked) takes the edit:\n"
        "  its value is stored and shows once the control is shown again; `show` marks\n"
        "  it \"(not shown)\".\n"
        "  All edits of one command go through one window: what its controls remember\n"
        "  (the pair lengths chosen, the default alert type chosen last) holds for the\n"
        "  edits after them.\n"
        "\n";
    // A first pass finds the longest key name, so the second can pad each name to width plus two
    // spaces; with width 10, a name of 7 characters gets 5 spaces.
    std::size_t width = 0;
    for (const auto& k : bound_keys())
        width = std::max(width, k.name.size());
    for (const auto& k : bound_keys()) {
        const Control& c = *k.control;
        std::string values;
        if (c.type == ControlType::List) {
            // A list's values are its entry texts joined with '|', while a check box shows on|off.
            for (std::size_t i = 0; i < c.list.size(); ++i)
                values += (i ? "|" : "") + std::string(c.list[i].text);
        } else {
            values = "on|off";
        }
        std::cout << "  " << k.name << std::string(width - k.name.size() + 2, ' ')
                  << (k.slug.empty() ? std::string("-") : k.slug) << "  (" << values << ")\n";
    }
}

int run(const Args& o)
{
    // --help is answered here, before the argument count is checked, so "set --help" works without
    // a file.
    if (o.help()) {
        print_help();
        return exit_ok;
    }
    // The file plus at least one edit: fewer than two positional words is a usage error.
    if (o.positional().size() < 2)
        return usage_error("set", "set takes a table file and at least one KEY=VALUE");

    struct Edit {
        std::string key, value;
    };
    std::vector<Edit> edits;
    for (std::size_t i = 1; i < o.positional().size(); ++i) {
        const std::string& e = o.positional()[i];
        const auto eq = e.find('=');
        // The first '=' splits key from value, so "a=b=c" gives key "a" and value "b=c"; an empty
        // key is refused, while an empty value is passed on.
        if (eq == std::string::npos || eq == 0)
            return usage_error("set", "'" + e + "' is not KEY=VALUE");
        // Every edit is parsed before the table is loaded, so one malformed edit fails the command
        // without reading or touching the file.
        edits.push_back({e.substr(0, eq), e.substr(eq + 1)});
    }

    const std::string& file = o.positional()[0];
    PagerTable table;
    if (!load_table(file, table))
        return exit_failed;
    // The edits start from the table as the window shows it after loading the file.
    settle_loaded_table(table);

    // --yes fixes every answer the prompt gives; declined questions are recorded and read back
    // after each edit.
    CliPrompt prompt(o.has("--yes"));
    // One window for the whole command: what its controls remember from one edit (the
    // alert type chosen last, the capcode boxes) holds for the next, as in the window.
    TableControls controls(table, prompt);
    // Edits run in command-line order, and for each one the registered families are tried in the
    // order they were registered; the first that claims the key decides, and set_control_key is
    // the fallback.
    for (const auto& e : edits) {
        EditResult r;
        for (const auto& f : set_key_families()) {
            r = f.apply(controls, e.key, e.value, prompt);
            if (r.status != EditStatus::NotMine)
                break;
        }
        if (r.status == EditStatus::NotMine)
            r = set_control_key(controls, e.key, e.value, prompt);
        // An unknown key is a usage error; edits before it changed only the table in memory, which
        // is not saved.
        if (r.status == EditStatus::NotMine)
            return usage_error("set", "unknown key '" + e.key + "'");
        // Declines are read before the status check, and a refusal is reported in preference to a
        // declined question.
        const auto declined = prompt.take_declined();
        // The value is never echoed: it may be a password.
        if (r.status == EditStatus::Refused) {
            std::cerr << (r.message.empty() ? e.key + ": refused" : r.message) << '\n';
            print_error(e.key + ": refused; " + file + " is unchanged");
            return exit_failed;
        }
        // An edit that was stored but had a question answered No still fails the whole command.
        if (declined) {
            print_error(e.key + ": needs a Yes (--yes); " + file + " is unchanged");
            return exit_failed;
        }
    }
    // The table is saved only when every edit passed; every earlier return leaves the file as it
    // was loaded.
    return save_table(file, table) ? exit_ok : exit_failed;
}

const RegisterCommand registered({"set", "change settings of a table file", run, {}, {flag({"--yes"})}});

}  // namespace
}  // namespace rt593::cli
