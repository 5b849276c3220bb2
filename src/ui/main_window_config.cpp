// File > Export and File > Import: the window's table as a configuration document and a
// document applied to it, with the same code as `rt593-cli export` and `import`.
#include "ui/file_commands.h"

#include "config/config_export.h"
#include "config/config_import.h"
#include "config/yaml/config_yaml.h"
#include "files/atomic_file.h"
#include "files/regular_file.h"
#include "files/table_file.h"
#include "ui/main_window.h"
#include "ui/message_box.h"

#include <QFileInfo>

namespace rt593 {

namespace {

QString from_std(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

void MainWindow::file_export()
{
    const QString path = choose_document_file(this, true, user_folder());
    if (path.isEmpty())
        return;  // cancelled
    if (QFileInfo::exists(path) && !ask_yes_no(this, from_std(overwrite_question()), Icon::None))
        return;
    // The passwords stay out of a document meant to be kept and compared; an import keeps
    // the passwords of the table it is applied to.
    const std::string text = config::write_yaml(config::export_document(state_.table));
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const WriteResult written = write_file_atomically(to_fs_path(path), {bytes, text.size()});
    if (!written)
        show_message(this, from_std(written.error), Icon::Critical);
}

void MainWindow::file_import()
{
    const QString path = choose_document_file(this, false, user_folder());
    if (path.isEmpty())
        return;  // cancelled
    const FileBytes read = read_outside_file(to_fs_path(path), config::largest_document, "a configuration document");
    if (!read.ok()) {
        show_message(this, from_std(read.error), Icon::Critical);
        return;
    }
    const std::string text(read.bytes.begin(), read.bytes.end());

    const QString refused = QStringLiteral("The document ") + path + QStringLiteral(" is not imported:\n");
    // A whole document only: one cut short would leave the settings it lost as the window's
    // table has them without a word. The refusal names what it lacks and how a partial
    // document is imported on purpose (rt593-cli import --partial).
    const config::ParsedDocument parsed = config::read_yaml(text);
    if (!parsed.doc) {
        show_message(this, refused + from_std(config::describe(parsed.error)), Icon::Exclamation);
        return;
    }
    // Applied to the window's table, so that a document without passwords keeps the ones
    // the table has; what the document says replaces the rest.
    const config::ImportResult r = config::import_document(*parsed.doc, state_.table);
    if (!r.ok()) {
        show_message(this, refused + from_std(config::describe(*r.refusal)), Icon::Exclamation);
        return;
    }
    state_.table = r.table;
    refill_after_load();
}

}  // namespace rt593
