// The File menu's table commands (Open, Save, Save As, Export, Import) are MainWindow members; this header
// holds what they share with the rest of the window: the file dialogs, which tests
// replace, the caption rule and the path conversion.
#pragma once

#include <QString>

#include <filesystem>
#include <functional>

class QWidget;

namespace rt593 {

// The dialogs' filter.
QString table_file_dialog_filter();

// Asks for a table file starting in `folder`; an empty result means cancelled. For
// saving, the dialog itself never asks about an existing file: Save As does that.
using FileChooser = std::function<QString(QWidget* parent, bool for_save, const QString& folder)>;
// An empty function restores the Qt file dialogs. Returns the chooser installed before.
FileChooser set_file_chooser(FileChooser chooser);
QString choose_table_file(QWidget* parent, bool for_save, const QString& folder);

// The same for the configuration documents of Export and Import (YAML text).
QString document_file_dialog_filter();
FileChooser set_document_chooser(FileChooser chooser);
QString choose_document_file(QWidget* parent, bool for_save, const QString& folder);

// The caption after a load or save: the part up to and including "[" kept and the path
// put after it, or " - [" path "]" appended when the caption has no "[" yet.
QString caption_with_path(const QString& caption, const QString& path);

// A QString path as the operating system spells it.
std::filesystem::path to_fs_path(const QString& path);

}  // namespace rt593
