/*
 * Runs the open and save dialogs on Qt's own file dialog while keeping file names as the exact
 * bytes on disk. Qt shows names as decoded text, which loses bytes that are not UTF-8, so
 * path_bytes turns the shown text back by looking into the folders. The constructor sets up
 * filters, folder and offered name; accept resolves what was typed, enters folders, adds the
 * extension, asks about replacing and stores the result in chosen_. run_file_dialog reads that
 * result, or Qt's selection if Qt itself accepted.
 */
#include "platform/qt/file_dialogs.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTreeView>

#include <dirent.h>
#include <sys/stat.h>

#include <vector>

#include "platform/qt/cp1252.h"
#include "platform/qt/message_boxes.h"

namespace tarvello {

namespace {

bool is_wildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

// Follows symbolic links, so a link whose target is gone counts as absent.
bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool is_folder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// For display only: bytes that are not UTF-8 come out as replacement characters, and encoding the
// text again does not restore them.
QString shown_path(const std::string& bytes) { return QFile::decodeName(QByteArray::fromStdString(bytes)); }

// The entries of `folder` that the dialog shows as `name`.
std::vector<std::string> entries_shown_as(const std::string& folder, const QString& name) {
    // Two names that differ only in an undecodable byte, such as E8 and E9, look the same here and
    // are both returned. A folder that cannot be opened gives an empty list.
    std::vector<std::string> alike;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (QFile::decodeName(e->d_name) == name) alike.emplace_back(e->d_name);
        ::closedir(d);
    }
    return alike;
}

// The nearest folder at or above `path` that the dialog can show.
std::string shown_folder_above(std::string path) {
    // The last part comes off before the first test. With an undecodable "bad", "/home/bad/sub"
    // becomes "/home/bad", which is refused, and then "/home". A relative path without a slash
    // ends at the root.
    while (!path.empty() && path != "/") {
        const auto slash = path.rfind('/');
        path = slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
        if (qt_holds_path(path) && is_folder(path)) return path;
    }
    return "/";
}

bool is_executable_pattern(const std::string& pattern) {
    return QString::fromStdString(pattern).compare(QStringLiteral("*.exe"), Qt::CaseInsensitive) == 0;
}

// Shows the folders and the files of the chosen filter; the file system model
// itself is given "*" so that the choice is made here alone.
class FilterProxy : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void set_pattern(const std::string& pattern) {
        pattern_ = pattern;
        // Makes the view ask filterAcceptsRow again for the rows it already has.
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        const auto* model = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (model == nullptr) return true;
        const QFileInfo info = model->fileInfo(model->index(row, 0, parent));
        // Folders pass whatever the pattern is, so that the user can still move through them.
        if (info.isDir()) return true;
        return file_matches_pattern(pattern_, info.fileName(), info.isFile() && info.isExecutable());
    }

private:
    std::string pattern_ = "*.*";
};

// The detail view's columns wide enough for what they show: a size, a
// type, a date and time of this locale, each whole; the name takes the rest.
void widen_columns(QFileDialog& dialog) {
    // Found by the names Qt gives the parts of its own dialog. Where one is not found, its layout
    // stays as Qt made it.
    auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (tree == nullptr) return;
    QHeaderView* header = tree->header();
    // Sections 0 to 3 are addressed below.
    if (header->count() < 4) return;
    const QFontMetrics metrics(tree->font());
    const int padding = 2 * metrics.averageCharWidth() + tree->indentation();
    // Measures the 28th of each month just before midnight, so day and hour have two digits, and
    // keeps the widest, since month texts may differ in width.
    int date = 0;
    for (int month = 1; month <= 12; ++month)
        date =
            std::max(date, metrics.horizontalAdvance(QLocale::system().toString(
                               QDateTime(QDate(2000, month, 28), QTime(23, 59, 59)), QLocale::ShortFormat)));
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->resizeSection(1, metrics.horizontalAdvance(QStringLiteral("1,023.9 KiB")) + padding);
    header->resizeSection(2, metrics.horizontalAdvance(QStringLiteral("plain text document")) + padding);
    header->resizeSection(3, date + padding);
    // The places on the left get room for a folder's name.
    if (auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"));
        splitter && splitter->count() == 2)
        splitter->setSizes({FILE_DIALOG_WIDTH / 5, FILE_DIALOG_WIDTH * 4 / 5});
}

}  // namespace

QSize file_dialog_size(const QRect& screen) {
    return {std::min(FILE_DIALOG_WIDTH, screen.width()), std::min(FILE_DIALOG_HEIGHT, screen.height())};
}

QRect placed_over(const QSize& size, const QRect& over, const QRect& screen) {
    // Centres over the given rectangle, with the top edge no higher than that rectangle's.
    int x = over.center().x() - size.width() / 2;
    int y = std::max(over.center().y() - size.height() / 2, over.top());
    // The screen's left and top win when the dialog is larger than the screen. For a screen 1024
    // wide from 0, a 600 wide dialog wanted at x 600 moves to 424. QRect's right() is the last
    // column inside, hence the + 1.
    x = std::max(std::min(x, screen.right() + 1 - size.width()), screen.left());
    y = std::max(std::min(y, screen.bottom() + 1 - size.height()), screen.top());
    return {QPoint(x, y), size};
}

bool file_matches_pattern(const std::string& pattern, const QString& name, bool executable) {
    // "*.*" has to be caught here: as a wildcard it would refuse names without a dot.
    if (pattern.empty() || pattern == "*.*" || pattern == "*") return true;
    // Programs are told by their execute permission, and the name plays no part.
    if (is_executable_pattern(pattern)) return executable;
    // The whole name must match, in either case: "*.txt" takes "README.TXT" but not "a.txt.bak".
    const QRegularExpression re(
        QRegularExpression::wildcardToRegularExpression(QString::fromStdString(pattern)),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(name).hasMatch();
}

QStringList name_filters_of(const FileDialogSpec& request) {
    QStringList filters;
    // The description is shown as it is; the "(*)" after it only keeps Qt's own
    // filter out of the way (its details are hidden).
    for (const FileFilter& f : request.filters)
        filters << from_cp1252(f.description) + QStringLiteral(" (*)");
    // The list is never empty, and with filters given, entry i belongs to request.filters[i]; the
    // constructor finds the pattern by that index.
    if (filters.isEmpty()) filters << QStringLiteral("(*)");
    return filters;
}

bool qt_holds_path(const std::string& bytes) {
    const QByteArray raw = QByteArray::fromStdString(bytes);
    // A path is held if decoding and encoding give the same bytes back. A lone E9 decodes to the
    // replacement character, which encodes as three other bytes, so it fails.
    return QFile::encodeName(QFile::decodeName(raw)) == raw;
}

std::optional<std::string> path_bytes(
    const QString& shown, const std::function<std::optional<std::string>(const QString&)>& remembered) {
    // Without a replacement character nothing was lost in decoding, and encoding gives the bytes
    // back.
    if (!shown.contains(QChar::ReplacementCharacter)) return QFile::encodeName(shown).toStdString();
    // Otherwise rebuilds the path from the left, so that each doubtful part is looked up in a
    // folder whose real bytes are already known.
    const QStringList parts = shown.split(QLatin1Char('/'));
    std::string out;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        std::string bytes = QFile::encodeName(part).toStdString();
        if (part.contains(QChar::ReplacementCharacter)) {
            const bool last = i + 1 == parts.size();
            // Only the last part can be the remembered file name; it wins over the listing, even
            // where several entries look alike.
            std::optional<std::string> known = last && remembered ? remembered(part) : std::nullopt;
            if (known) {
                bytes = *known;
            } else {
                // For "/a/b" the first part is empty, so at "a" nothing has been built yet and the
                // folder is the root. A relative path starts in the current folder.
                const std::string folder = i == 0 ? "." : out.empty() ? "/" : out;
                const std::vector<std::string> alike = entries_shown_as(folder, part);
                // Several candidates cannot be told apart, so the caller gets no path. With none,
                // the part stays as encoded from the text, as for a file yet to be made.
                if (alike.size() > 1) return std::nullopt;
                if (alike.size() == 1) bytes = alike.front();
            }
        }
        if (i > 0) out += '/';
        out += bytes;
    }
    return out;
}

std::string with_default_extension(const std::string& path, const std::string& extension, bool save) {
    if (extension.empty()) return path;
    const auto slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Any dot in the name counts as an extension, so ".notes" stays as it is, like a path that
    // ends in a slash.
    if (name.empty() || name.find('.') != std::string::npos) return path;
    // When opening, an existing "notes" is taken as named; when saving, "notes" becomes
    // "notes.txt" for the extension "txt" even if "notes" exists.
    if (!save && exists(path)) return path;
    return path + "." + extension;
}

QIcon NameOnlyIconProvider::icon(const QFileInfo& info) const { return icon(info.isDir() ? Folder : File); }

QString NameOnlyIconProvider::type(const QFileInfo& info) const {
    if (info.isDir()) return QStringLiteral("Folder");
    // Goes by the name's extension alone, so listing a folder does not open its files.
    const QMimeType mime = mime_types_.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    if (mime.isDefault() || mime.comment().isEmpty()) return QStringLiteral("File");
    return mime.comment();
}

ProgramFileDialog::ProgramFileDialog(const FileDialogSpec& request, bool save, QWidget* parent)
    : QFileDialog(parent, from_program_text(request.title)),
      save_(save),
      confirm_overwrite_(save && request.overwrite_prompt),
      extension_(QString::fromStdString(request.default_ext).toLower().toStdString()) {
    // The layout code and accept look for child widgets of Qt's own dialog, which a native one
    // would not offer.
    setOption(QFileDialog::DontUseNativeDialog, true);
    // Before any folder is listed: the types are asked for as the listing comes in.
    setIconProvider(&icons_);
    setOption(QFileDialog::HideNameFilterDetails, true);
    setOption(QFileDialog::DontConfirmOverwrite, !confirm_overwrite_);
    setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Open names a file that need not exist; the program reports a missing one itself.
    setFileMode(QFileDialog::AnyFile);
    if (!request.initial_dir.empty()) {
        std::string folder = request.initial_dir;
        if (!qt_holds_path(folder)) {
            // Kept so that run_file_dialog can tell the user why the dialog opens elsewhere.
            unshown_folder_ = folder;
            folder = shown_folder_above(folder);
        }
        setDirectory(shown_path(folder));
    }

    auto* proxy = new FilterProxy(this);
    setProxyModel(proxy);
    const QStringList filters = name_filters_of(request);
    setNameFilters(filters);
    std::vector<std::string> patterns;
    for (const FileFilter& f : request.filters) patterns.push_back(f.pattern);
    // The dialog names a filter by its whole string or, with the details
    // hidden, by the description alone.
    QStringList descriptions;
    for (const FileFilter& f : request.filters) descriptions << from_cp1252(f.description);
    // Holds copies, since it is called after the constructor's lists are gone.
    auto choose = [proxy, filters, descriptions, patterns](const QString& filter) {
        auto i = filters.indexOf(filter);
        if (i < 0) i = descriptions.indexOf(filter);
        proxy->set_pattern(i >= 0 && i < static_cast<qsizetype>(patterns.size()) ? patterns[i] : "*.*");
    };
    QObject::connect(this, &QFileDialog::filterSelected, proxy, choose);

    // A pattern in the file field picks the filter; a name is offered as the file.
    qsizetype chosen = 0;
    if (is_wildcard(request.file_field)) {
        for (qsizetype i = 0; i < static_cast<qsizetype>(patterns.size()); ++i)
            if (QString::fromStdString(patterns[i])
                    .compare(QString::fromStdString(request.file_field), Qt::CaseInsensitive) == 0) {
                chosen = i;
                break;
            }
    } else if (!request.file_field.empty()) {
        // The exact bytes stay beside the shown name, so accept can return them if the user leaves
        // the field as offered.
        field_bytes_ = request.file_field;
        selectFile(shown_path(request.file_field));
    }
    selectNameFilter(filters.value(chosen));
    // Called directly so that the first listing has its pattern without waiting for the signal.
    choose(filters.value(chosen));

    // Resizable as ever, but opened large enough to show its columns whole.
    const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) resize(file_dialog_size(screen->availableGeometry()));
    widen_columns(*this);
}

void ProgramFileDialog::say(const std::string& text) {
    make_message_box(text, windowTitle().toStdString(), Buttons::ok, Icon::exclamation, this)->exec();
    // Without a window manager the keyboard would stay with the closed box.
    activateWindow();
}

bool ProgramFileDialog::confirm_replace(const std::string& path) {
    const auto slash = path.rfind('/');
    const QString name = shown_path(slash == std::string::npos ? path : path.substr(slash + 1));
    // Closing the box or pressing Esc counts as No, as does Enter on the default button.
    const bool replace =
        QMessageBox::warning(this, windowTitle(),
                             QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(name),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
    activateWindow();
    return replace;
}

void ProgramFileDialog::accept() {
    auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QString typed = edit != nullptr ? edit->text() : QString();
    // Nothing typed, or "..": Qt's own moving about.
    if (typed.isEmpty() || typed == QStringLiteral("..")) {
        // chosen_ stays unset on this path, so run_file_dialog takes the result from Qt's
        // selection.
        QFileDialog::accept();
        return;
    }
    QString shown;
    if (typed.startsWith(QLatin1Char('/'))) {
        shown = typed;
    } else if (typed == QStringLiteral("~") || typed.startsWith(QStringLiteral("~/"))) {
        // mid(1) drops only the tilde: "~/a" becomes the home folder followed by "/a".
        shown = QDir::homePath() + typed.mid(1);
    } else {
        const QString folder = directory().absolutePath();
        // The root already ends in a slash; a second one is not added.
        shown = folder.endsWith(QLatin1Char('/')) ? folder + typed : folder + QLatin1Char('/') + typed;
    }
    const QString field = shown_path(field_bytes_);
    const auto bytes = path_bytes(shown, [this, &field](const QString& name) -> std::optional<std::string> {
        // Compared as shown text, because that is all the field can give back.
        if (!field_bytes_.empty() && name == field) return field_bytes_;
        return std::nullopt;
    });
    if (!bytes) {
        say("More than one name in this folder shows as\r\n" + shown.toStdString() +
            "\r\nin the file dialog, which cannot tell them apart. Nothing was chosen.");
        // Returning without accepting keeps the dialog open for another try.
        return;
    }
    // Tested before the extension is added, so typing the name of the folder "notes" enters it
    // instead of choosing "notes.txt".
    if (is_folder(*bytes)) {
        if (!qt_holds_path(*bytes)) {
            say("The file dialog cannot show the folder\r\n" + shown.toStdString() +
                "\r\nbecause its name is not UTF-8.");
            return;
        }
        setDirectory(shown_path(*bytes));
        if (edit != nullptr) edit->clear();
        return;
    }
    const std::string file = with_default_extension(*bytes, extension_, save_);
    // Asks about the final name, extension included, as that is the file to be written. A No
    // leaves the dialog open with nothing chosen.
    if (confirm_overwrite_ && exists(file) && !confirm_replace(file)) return;
    chosen_ = file;
    // The name is checked here by the program's rules; QFileDialog's accept
    // would check it again by its own, and ask about replacing a second time.
    QDialog::accept();  // NOLINT(bugprone-parent-virtual-call)
}

std::unique_ptr<ProgramFileDialog> make_file_dialog(const FileDialogSpec& request, bool save,
                                                    QWidget* parent) {
    return std::make_unique<ProgramFileDialog>(request, save, parent);
}

std::optional<std::string> run_file_dialog(ProgramFileDialog& dialog) {
    if (const auto& folder = dialog.unshown_folder())
        make_message_box("The file dialog cannot show the folder\r\n" + shown_path(*folder).toStdString() +
                             "\r\nbecause its name is not UTF-8. It opens in\r\n" +
                             dialog.directory().absolutePath().toStdString() + "\r\ninstead.",
                         dialog.windowTitle().toStdString(), Buttons::ok, Icon::exclamation,
                         dialog.parentWidget())
            ->exec();
    // An empty result means that the user cancelled or that no single path could be found.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    if (dialog.chosen()) return dialog.chosen();
    // Accepted by Qt's own handling of an empty field.
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return std::nullopt;
    // No name is remembered here, so a doubtful part is settled by the folder listing alone.
    return path_bytes(files.first(), nullptr);
}

}  // namespace tarvello
