#pragma once
// The Open and Save dialogs: Qt's own file dialog with the program's title,
// folder, file field and filters.

#include <QFileDialog>

#include <memory>
#include <string>

#include "platform/platform.h"

namespace tarvello {

// Whether a file of this name shows under a filter pattern: "*.*" every file,
// "*.EXE" the files that may be run, any other pattern by its wildcards in any
// letter case ("*.txt" takes LIST.TXT).
bool file_matches_pattern(const std::string& pattern, const QString& name, bool executable);

// The name filter strings the dialog offers, one per filter, in order.
QStringList name_filters_of(const FileDialogSpec& request);

std::unique_ptr<QFileDialog> make_file_dialog(const FileDialogSpec& request, bool save, QWidget* parent);
// The chosen path as the program's bytes, or nothing when cancelled.
std::optional<std::string> run_file_dialog(QFileDialog& dialog);

}  // namespace tarvello
