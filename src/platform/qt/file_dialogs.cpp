#include "platform/qt/file_dialogs.h"

#include <QFile>
#include <QFileSystemModel>
#include <QRegularExpression>
#include <QSortFilterProxyModel>

#include "platform/qt/cp1252.h"

namespace tarvello {

namespace {

bool is_wildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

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
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        const auto* model = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (model == nullptr) return true;
        const QFileInfo info = model->fileInfo(model->index(row, 0, parent));
        if (info.isDir()) return true;
        return file_matches_pattern(pattern_, info.fileName(), info.isFile() && info.isExecutable());
    }

private:
    std::string pattern_ = "*.*";
};

}  // namespace

bool file_matches_pattern(const std::string& pattern, const QString& name, bool executable) {
    if (pattern.empty() || pattern == "*.*" || pattern == "*") return true;
    if (is_executable_pattern(pattern)) return executable;
    const QRegularExpression re(
        QRegularExpression::wildcardToRegularExpression(QString::fromStdString(pattern)),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(name).hasMatch();
}

QStringList name_filters_of(const FileDialogSpec& request) {
    QStringList filters;
    // The description is shown as it is; the "(*)" after it only keeps Qt's own
    // filter out of the way (its details are hidden).
    for (const FileFilter& f : request.filters) filters << from_cp1252(f.description) + QStringLiteral(" (*)");
    if (filters.isEmpty()) filters << QStringLiteral("(*)");
    return filters;
}

std::unique_ptr<QFileDialog> make_file_dialog(const FileDialogSpec& request, bool save, QWidget* parent) {
    auto dialog = std::make_unique<QFileDialog>(parent, from_program_text(request.title));
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setOption(QFileDialog::HideNameFilterDetails, true);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, !(save && request.overwrite_prompt));
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Open names a file that need not exist; the program reports a missing one itself.
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDefaultSuffix(QString::fromStdString(request.default_ext).toLower());
    if (!request.initial_dir.empty()) dialog->setDirectory(QFile::decodeName(request.initial_dir.c_str()));

    auto* proxy = new FilterProxy(dialog.get());
    dialog->setProxyModel(proxy);
    const QStringList filters = name_filters_of(request);
    dialog->setNameFilters(filters);
    std::vector<std::string> patterns;
    for (const FileFilter& f : request.filters) patterns.push_back(f.pattern);
    // The dialog names a filter by its whole string or, with the details
    // hidden, by the description alone.
    QStringList shown;
    for (const FileFilter& f : request.filters) shown << from_cp1252(f.description);
    auto choose = [proxy, filters, shown, patterns](const QString& filter) {
        auto i = filters.indexOf(filter);
        if (i < 0) i = shown.indexOf(filter);
        proxy->set_pattern(i >= 0 && i < static_cast<qsizetype>(patterns.size()) ? patterns[i] : "*.*");
    };
    QObject::connect(dialog.get(), &QFileDialog::filterSelected, proxy, choose);

    // A pattern in the file field picks the filter; a name is offered as the file.
    qsizetype chosen = 0;
    if (is_wildcard(request.file_field)) {
        for (qsizetype i = 0; i < static_cast<qsizetype>(patterns.size()); ++i)
            if (QString::fromStdString(patterns[i]).compare(QString::fromStdString(request.file_field),
                                                            Qt::CaseInsensitive) == 0) {
                chosen = i;
                break;
            }
    } else if (!request.file_field.empty()) {
        dialog->selectFile(QFile::decodeName(request.file_field.c_str()));
    }
    dialog->selectNameFilter(filters.value(chosen));
    choose(filters.value(chosen));
    return dialog;
}

std::optional<std::string> run_file_dialog(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return std::nullopt;
    return QFile::encodeName(files.first()).toStdString();
}

}  // namespace tarvello
