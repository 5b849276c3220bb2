// rt593-cli import TEXT -o OUT.tbl [--base FILE.tbl]
#include "cli_common.h"
#include "cli_registry.h"

#include "config/config_import.h"
#include "config/yaml/config_yaml.h"

#include "files/regular_file.h"

#include <iostream>

namespace rt593::cli {
namespace {

constexpr std::string_view help =
    "Usage: rt593-cli import DOCUMENT.yaml -o OUT.tbl [--base FILE.tbl [--partial]]\n"
    "\n"
    "Builds a table file from a configuration document (as `export` writes it). It\n"
    "starts from the factory table, or from FILE.tbl with --base, and applies every\n"
    "setting whose value differs from what that table shows, through the same rules as\n"
    "the programmer's window: the band before the frequency, the pair lengths before\n"
    "the capcodes, the language before the prompt texts, a switch and the lists it\n"
    "enables in the order that makes both possible. A setting the document leaves as\n"
    "the starting table shows it is left to those rules (a changed language brings its\n"
    "own prompt texts). Questions a rule asks are answered Yes: the document says what\n"
    "is wanted. Then the cells no setting shows, where the document differs from the\n"
    "starting table, and last the exact bits.\n"
    "\n"
    "The first refused setting stops the import with the window's message, the key and\n"
    "its line; OUT is then not written (an existing file stays as it was).\n"
    "\n"
    "A document ends with the line \"end: rt593-configuration\" that export writes last; a\n"
    "copy cut short lacks it and is refused, naming what it lacks. A document that holds\n"
    "only some settings on purpose is imported with --partial, onto the table --base names:\n"
    "every setting it leaves out stays as that table has it.\n"
    "\n"
    "  -o, --output OUT.tbl   the table file to write (required)\n"
    "  --base FILE.tbl        the table to start from instead of the factory table\n"
    "  --partial              the document may lack settings and its closing line (needs\n"
    "                         --base)\n";

// Reads the whole document with config::largest_document as the size limit; on failure it prints
// the error and returns nullopt, so run only checks for a value.
std::optional<std::string> read_text(const std::string& path)
{
    const FileBytes read = read_outside_file(path, config::largest_document, "a configuration document");
    if (!read.ok()) {
        print_error(read.error);
        return std::nullopt;
    }
    return std::string(read.bytes.begin(), read.bytes.end());
}

int run(const Args& o)
{
    if (o.positional().size() != 1)
        return usage_error("import", "import takes exactly one document");
    // -o is required, so it is checked before any file is opened.
    const auto out = o.value("--output");
    if (!out)
        return usage_error("import", "import needs -o OUT.tbl");
    const std::string& path = o.positional()[0];
    const bool partial = o.has("--partial");
    // --partial without --base is refused, because a partial document needs a named table to
    // supply every setting it leaves out.
    if (partial && !o.value("--base"))
        return usage_error("import", "--partial needs --base FILE.tbl: the table the document's settings change");

    // The start is config::default_base(); a --base file replaces it, and a failed load ends the
    // command before the document is read.
    PagerTable base = config::default_base();
    if (const auto file = o.value("--base"); file && !load_table(*file, base))
        return exit_failed;
    const auto text = read_text(path);
    if (!text)
        return exit_failed;

    // Whole expects the complete document with its closing line, and Partial, chosen only with
    // --partial, accepts less.
    const config::ParsedDocument parsed = config::read_yaml(*text, partial ? config::Completeness::Partial : config::Completeness::Whole);
    // A parse error names the document and says OUT is not written; nothing has been saved at this
    // point.
    if (!parsed.doc) {
        print_error(path + ": " + config::describe(parsed.error) + "; " + *out + " is not written");
        return exit_failed;
    }
    const config::ImportResult r = config::import_document(*parsed.doc, base);
    // Notes go to stderr even when the import is then refused, so they come before the refusal
    // message.
    for (const std::string& note : r.notes)
        std::cerr << note << '\n';
    // A refusal ends the command here, before save_table, so an existing OUT keeps its contents.
    if (!r.ok()) {
        print_error(path + ": " + config::describe(*r.refusal) + "; " + *out + " is not written");
        return exit_failed;
    }
    // Only a successful import reaches save_table, and its result decides between exit_ok and
    // exit_failed.
    return save_table(*out, r.table) ? exit_ok : exit_failed;
}

const RegisterCommand registered({"import", "build a table file from a YAML configuration document", run, help,
                                  {value({"-o", "--output"}), value({"--base"}), flag({"--partial"})}});

}  // namespace
}  // namespace rt593::cli
