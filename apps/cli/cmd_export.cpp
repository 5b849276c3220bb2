// rt593-cli export FILE.tbl [-o OUT] [--with-passwords]
#include "cli_common.h"
#include "cli_registry.h"

#include "config/config_export.h"
#include "config/yaml/config_yaml.h"
#include "files/atomic_file.h"

#include <iostream>

namespace rt593::cli {
namespace {

constexpr std::string_view help =
    "Usage: rt593-cli export FILE.tbl [-o OUT.yaml] [--with-passwords]\n"
    "\n"
    "Writes the table file's whole configuration as a YAML document: every setting of\n"
    "the window under the key `set` takes, page by page, and the cells no setting\n"
    "shows in hexadecimal, so that `import` gives the same 4096 bytes back. Without -o\n"
    "the document goes to stdout.\n"
    "\n"
    "  -o, --output OUT     write the document to OUT (replaced whole)\n"
    "  --with-passwords     also the manual-write password and the R/W password, in the\n"
    "                       clear (OUT is then readable by its owner only). Without it\n"
    "                       they are left out and an import keeps those of its base table.\n";

int run(const Args& o)
{
    if (o.positional().size() != 1)
        return usage_error("export", "export takes exactly one table file");
    PagerTable table;
    // A failed load ends the command before any document is built or any output is touched.
    if (!load_table(o.positional()[0], table))
        return exit_failed;
    config::ExportOptions options;
    // Without --with-passwords the option stays false, and the document leaves both passwords out,
    // as the help describes.
    options.with_passwords = o.has("--with-passwords");
    const std::string text = config::write_yaml(config::export_document(table, options));

    const auto out = o.value("--output");
    if (!out) {
        std::cout << text;
        // The stream state is checked after writing, so a write error on stdout becomes a failure
        // status.
        return std::cout ? exit_ok : exit_failed;
    }
    // The YAML text is viewed as raw bytes in place, without a copy, so text must stay alive while
    // bytes is used, which it does in this scope.
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::span<const std::uint8_t> bytes(data, text.size());
    using std::filesystem::perms;
    // A document that holds passwords in the clear is written readable and writable by its owner
    // only; without passwords write_file_atomically keeps its own default permissions.
    const WriteResult written = options.with_passwords
                                    ? write_file_atomically(*out, bytes, perms::owner_read | perms::owner_write)
                                    : write_file_atomically(*out, bytes);
    // On a failed write the error is printed and the command fails; where the file stands then is
    // up to write_file_atomically.
    if (!written) {
        print_error(written.error);
        return exit_failed;
    }
    return exit_ok;
}

const RegisterCommand registered({"export", "write a table file's configuration as a YAML document", run, help,
                                  {value({"-o", "--output"}), flag({"--with-passwords"})}});

}  // namespace
}  // namespace rt593::cli
