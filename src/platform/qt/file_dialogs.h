#pragma once
// The Open and Save dialogs: Qt's own file dialog with the program's title,
// folder, file field and filters. Paths are the program's bytes; the dialog
// turns them into Qt's text and back without losing any, or says it cannot.

#include <QAbstractFileIconProvider>
#include <QFileDialog>
#include <QMimeDatabase>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace tarvello {

// Whether a file of this name shows under a filter pattern: "*.*" every file,
// "*.EXE" the files that may be run, any other pattern by its wildcards in any
// letter case ("*.txt" takes LIST.TXT).
bool file_matches_pattern(const std::string& pattern, const QString& name, bool executable);

// The name filter strings the dialog offers, one per filter, in order.
QStringList name_filters_of(const FileDialogSpec& request);

// Whether Qt's text can hold these path bytes and give them back unchanged.
bool qt_holds_path(const std::string& bytes);

// The bytes of a path the dialog shows as `shown`. A name Qt cannot hold
// (not UTF-8) shows with replacement characters; it is matched back to the
// one entry of its folder that shows so. `remembered` maps a text the dialog
// was given to its bytes. Nothing when two entries show alike.
std::optional<std::string> path_bytes(
    const QString& shown, const std::function<std::optional<std::string>(const QString&)>& remembered);

// The file a typed name stands for, with the default extension added only
// where it is wanted: to a name without a dot when saving, and when opening
// only to a name without a dot that does not exist as typed.
std::string with_default_extension(const std::string& path, const std::string& extension, bool save);

// Icons and types from the name alone: reading a file to guess its type
// blocks for good on a file whose read never returns (/proc/kmsg).
class NameOnlyIconProvider : public QAbstractFileIconProvider {
public:
    QIcon icon(IconType type) const override { return QAbstractFileIconProvider::icon(type); }
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;

private:
    QMimeDatabase mime_types_;
};

class ProgramFileDialog : public QFileDialog {
public:
    ProgramFileDialog(const FileDialogSpec& request, bool save, QWidget* parent);

    // The chosen path as the program's bytes, once accepted.
    const std::optional<std::string>& chosen() const { return chosen_; }
    // The folder asked for when Qt could not show it (the dialog opens in
    // the nearest folder above it that it can show).
    const std::optional<std::string>& unshown_folder() const { return unshown_folder_; }

    // Takes the typed name as typed: quotes are part of it, and no extension
    // is added to a file that exists.
    void accept() override;

private:
    bool confirm_replace(const std::string& path);
    void say(const std::string& text);

    NameOnlyIconProvider icons_;
    bool save_;
    bool confirm_overwrite_;
    std::string extension_;
    std::string field_bytes_;
    std::optional<std::string> chosen_;
    std::optional<std::string> unshown_folder_;
};

std::unique_ptr<ProgramFileDialog> make_file_dialog(const FileDialogSpec& request, bool save,
                                                    QWidget* parent);

// The size a file dialog opens at: large enough for its Name, Size, Type and
// Date columns whole, and no larger than the screen's free area.
inline constexpr int FILE_DIALOG_WIDTH = 800;
inline constexpr int FILE_DIALOG_HEIGHT = 500;
QSize file_dialog_size(const QRect& screen);
// Where a window manager puts a dialog of `size`: centred over `over` (the
// main window's page), not above its top (the menu bar stays in sight)
// where the screen leaves room, and inside the screen's free area.
QRect placed_over(const QSize& size, const QRect& over, const QRect& screen);
// Runs the dialog: the chosen path as the program's bytes, or nothing when cancelled.
std::optional<std::string> run_file_dialog(ProgramFileDialog& dialog);

}  // namespace tarvello
