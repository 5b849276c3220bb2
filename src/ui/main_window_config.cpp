// File > Export and File > Import: the window's table as a configuration document and a
// document applied to it, with the same code as `rt593-cli export` and `import`.
#include "ui/file_commands.h"

#include "config/config_export.h"
#include "config/config_import.h"
#include "config/yaml/config_yaml.h"
#include "files/atomic_file.h"
#include "files/table_file.h"
#include "ui/main_window.h"
#include "ui/message_box.h"

#include <QFileInfo>

#include <fstream>
#include <iterator>

namespace rt593 {

namespace {

// Far beyond any document the program writes (about 20 KB); a larger file is not one.
constexpr std::uintmax_t largest_document = 4u << 20;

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
    const std::filesystem::path file = to_fs_path(path);
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > largest_document) {
        show_message(this, path + (ec ? QStringLiteral(": can not be read") : QStringLiteral(": is not a configuration document")),
                     Icon::Critical);
        return;
    }
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    if (!in && !in.eof()) {
        show_message(this, path + QStringLiteral(": can not be read"), Icon::Critical);
        return;
    }

    const QString refused = QStringLiteral("The document ") + path + QStringLiteral(" is not imported:\n");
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
