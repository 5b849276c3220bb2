/*
 * Picks, loads and saves table files for the main window, and supplies the file choosers and the
 * path helpers that the export and import commands also use. Each chooser first calls a
 * replaceable function kept in a function-local static, and only when that function is empty shows
 * a QFileDialog with the matching filter and default suffix. file_save reuses file_save_as by
 * raising quiet_file_op, which makes it take the stored table_path instead of asking; file_open
 * honours the same flag. After a successful load or save the caption shows the path and mark_kept
 * is called.
 */
#include "ui/file_commands.h"

#include "files/table_file.h"
#include "settings/frequency.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/window_content.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include <utility>

namespace rt593 {

namespace {

// The replacement for the table file dialog; it stays empty until set_file_chooser installs one,
// and an empty one means the Qt dialog.
FileChooser& chooser()
{
    static FileChooser c;
    return c;
}

// Kept apart from the table chooser, so replacing one leaves the other as it is.
FileChooser& document_chooser()
{
    static FileChooser c;
    return c;
}

// An empty result means cancelled to every caller. Overwrite confirmation is switched off for
// saves because the callers ask through ask_yes_no themselves, which keeps the question
// replaceable.
QString qt_dialog(QWidget* parent, bool for_save, const QString& folder, const QString& filter, const QString& suffix)
{
    QFileDialog dialog(parent, QString(), folder, filter);
    dialog.setAcceptMode(for_save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (for_save) {
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        // A name typed without a suffix gets one: "pagers" becomes "pagers.tbl" or "pagers.yaml".
        dialog.setDefaultSuffix(suffix);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

QString from_std(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

QString table_file_dialog_filter()
{
    return QStringLiteral("Table files (*.tbl)");
}

FileChooser set_file_chooser(FileChooser c)
{
    // Returns the chooser installed before, so a caller can put it back afterwards.
    return std::exchange(chooser(), std::move(c));
}

QString choose_table_file(QWidget* parent, bool for_save, const QString& folder)
{
    if (chooser())
        return chooser()(parent, for_save, folder);
    return qt_dialog(parent, for_save, folder, table_file_dialog_filter(), QStringLiteral("tbl"));
}

QString document_file_dialog_filter()
{
    return QStringLiteral("Configuration documents (*.yaml *.yml)");
}

FileChooser set_document_chooser(FileChooser c)
{
    return std::exchange(document_chooser(), std::move(c));
}

QString choose_document_file(QWidget* parent, bool for_save, const QString& folder)
{
    if (document_chooser())
        return document_chooser()(parent, for_save, folder);
    return qt_dialog(parent, for_save, folder, document_file_dialog_filter(), QStringLiteral("yaml"));
}

QString caption_with_path(const QString& caption, const QString& path)
{
    // Everything from the first "[" on is replaced, so repeated saves do not stack paths: "RT593 -
    // [a.tbl]" with "b.tbl" gives "RT593 - [b.tbl]"; a caption without "[" gets " - [b.tbl]"
    // appended.
    const qsizetype p = caption.indexOf(QLatin1Char('['));
    if (p >= 0)
        return caption.left(p + 1) + path + QLatin1Char(']');
    return caption + QStringLiteral(" - [") + path + QLatin1Char(']');
}

std::filesystem::path to_fs_path(const QString& path)
{
    // encodeName gives the path in the local file-name encoding, so std::filesystem opens the same
    // file Qt named.
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

void MainWindow::set_caption_path(const QString& path)
{
    setWindowTitle(caption_with_path(windowTitle(), path));
}

void MainWindow::file_open()
{
    AppState& s = state_;
    QString path;
    // Set only by file_save: the path remembered from the last open or save is used without a
    // dialog.
    if (s.quiet_file_op) {
        path = s.table_path;
    } else {
        path = choose_table_file(this, false, user_folder());
        if (path.isEmpty())
            return;  // cancelled
        // Anything else at the path (a folder, a pipe) is refused by the load itself,
        // with its reason.
        if (!QFileInfo::exists(path)) {
            show_message(this, QString::fromUtf8(file_not_exist_message.data(),
                                                 static_cast<qsizetype>(file_not_exist_message.size())),
                         Icon::None);
            return;
        }
        s.table_path = path;
    }

    // The file is read into s.table; on failure the function returns before the controls, caption
    // and kept mark change.
    const TableLoad load = load_table_file(to_fs_path(path), s.table);
    if (!load.ok()) {
        // A file that is there but cannot be read says why instead of ending in silence.
        show_message(this, from_std(load.message),
                     load.status == TableLoad::Status::ReadError ? Icon::Critical : Icon::None);
        return;
    }

    refill_after_load();
    set_caption_path(path);
    mark_kept();
}

void MainWindow::refill_after_load()
{
    // The band list shows the loaded table's band; no register block is copied meanwhile.
    state_.filling_controls = true;
    // content_ may be null; the flag is still raised and lowered around the call.
    if (content_)
        content_->recognise_band();
    state_.filling_controls = false;
    init_ctl();
    read_CapLen();
}

void MainWindow::file_save_as()
{
    AppState& s = state_;
    QString path;
    if (s.quiet_file_op) {
        path = s.table_path;
    } else {
        path = choose_table_file(this, true, user_folder());
        if (path.isEmpty())
            return;  // cancelled
        // The dialog itself was told not to confirm, so this is the only overwrite question.
        if (QFileInfo::exists(path) &&
            !ask_yes_no(this, from_std(overwrite_question()), Icon::None))
            return;
        s.table_path = path;
    }
    const WriteResult written = save_table_file(to_fs_path(path), s.table);
    if (!written) {
        // A failed save must never look like a saved one.
        show_message(this, from_std(written.error), Icon::Critical);
        return;
    }
    set_caption_path(path);
    mark_kept();
}

void MainWindow::file_save()
{
    // file_save_as returns to here on every path, including a failed write, so the flag is always
    // lowered again.
    state_.quiet_file_op = true;
    file_save_as();
    state_.quiet_file_op = false;
}

}  // namespace rt593
