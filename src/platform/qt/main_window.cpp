#include "platform/qt/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QProxyStyle>
#include <QUrl>
#include <QWindowStateChangeEvent>

#include <vector>

#include "platform/qt/cp1252.h"

namespace tarvello {

namespace {

// The menu bar makes a button for menus that do not fit, with the style's
// icon, which is read through the image plugins. The program's menus always
// fit, so the first picture does not wait for those plugins: the button's
// icon is drawn here.
class MenuBarStyle final : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap pixmap, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (pixmap != SP_ToolBarHorizontalExtensionButton)
            return QProxyStyle::standardIcon(pixmap, option, widget);
        QImage arrow(8, 8, QImage::Format_ARGB32);
        arrow.fill(Qt::transparent);
        QPainter painter(&arrow);
        painter.setPen(Qt::black);
        for (int x = 0; x < 4; ++x) {
            painter.drawLine(x, x, x, 7 - x);
            painter.drawLine(x + 4, x, x + 4, 7 - x);
        }
        painter.end();
        return QIcon(QPixmap::fromImage(arrow));
    }
};

}  // namespace

MainWindow::MainWindow(const ImageSurface& surface, WindowEvents& events)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                               Qt::WindowCloseButtonHint),
      events_(events) {
    // Always in the window, never a desktop-wide menu bar.
    if (!dynamic_cast<MenuBarStyle*>(QApplication::style())) QApplication::setStyle(new MenuBarStyle);
    // Said before the bar is made, so it asks no desktop service for a menu bar of its own.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    menuBar()->setNativeMenuBar(false);
    // The window looks the same with the keyboard or without: taking it
    // (just after the window is first shown) draws nothing again.
    QPalette same = QApplication::palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = static_cast<QPalette::ColorRole>(role);
        same.setBrush(QPalette::Inactive, r, same.brush(QPalette::Active, r));
    }
    QApplication::setPalette(same);
    client_ = new ClientWidget(surface, events, this);
    setCentralWidget(client_);
    // The window takes the size of the menu bar and the client area, and keeps it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setContextMenuPolicy(Qt::PreventContextMenu);
    // A file dropped from the file manager is opened.
    setAcceptDrops(true);
    client_->setFocus();
}

namespace {

// An address of a list of addresses, by the rule above; nothing when it is
// not a file: address. Read from its own bytes: a name that is not UTF-8
// would not survive QUrl's decoding.
std::optional<DroppedFile> file_address(const QByteArray& address) {
    if (!address.toLower().startsWith("file:")) return std::nullopt;
    const std::string as_dropped = address.toStdString();
    QByteArray rest = address.mid(5);
    QByteArray host;
    if (rest.startsWith("//")) {
        rest = rest.mid(2);
        const qsizetype slash = rest.indexOf('/');
        host = slash < 0 ? rest : rest.left(slash);
        rest = slash < 0 ? QByteArray() : rest.mid(slash);
    }
    if (!host.isEmpty() && host.toLower() != "localhost")
        return DroppedFile{as_dropped, "This file is on another computer (" + host.toStdString() +
                                           "); only files of this one can be opened."};
    const QByteArray path = QByteArray::fromPercentEncoding(rest);
    if (!path.startsWith('/')) return DroppedFile{as_dropped, "This address names no file."};
    if (path.contains('\0'))
        return DroppedFile{as_dropped, "The name holds a NUL byte, which no file name can."};
    return DroppedFile{path.toStdString(), {}};
}

}  // namespace

std::optional<DroppedFile> dropped_file(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) return std::nullopt;
    std::vector<QByteArray> addresses;
    for (const QByteArray& line : data->data(QStringLiteral("text/uri-list")).split('\n'))
        if (!line.trimmed().isEmpty() && !line.trimmed().startsWith('#')) addresses.push_back(line.trimmed());
    // Where the list's bytes are not given, Qt's own reading of it, by the same rule.
    if (addresses.empty())
        for (const QUrl& url : data->urls()) addresses.push_back(url.toEncoded());
    std::optional<DroppedFile> refused;
    for (const QByteArray& address : addresses) {
        auto file = file_address(address);
        if (!file) continue;
        if (file->refusal.empty()) return file;
        if (!refused) refused = file;
    }
    return refused;
}

void MainWindow::set_menus(const std::vector<Menu>& menus) {
    QMenuBar* bar = menuBar();
    bar->clear();
    actions_.clear();
    states_.clear();
    for (const Menu& m : menus) add_items(bar->addMenu(from_cp1252(m.title)), m.items);
}

void MainWindow::add_items(QMenu* menu, const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
        if (!item.submenu.empty()) {
            add_items(menu->addMenu(from_cp1252(item.text)), item.submenu);
            continue;
        }
        // The text after a tab is only shown, right-aligned; no shortcut is bound to it.
        QAction* action = menu->addAction(from_cp1252(item.text));
        const int id = item.id;
        // The label after the tab shows the key; the menu does not show it twice.
        if (!item.shortcut.empty()) {
            action->setShortcut(
                QKeySequence::fromString(QString::fromStdString(item.shortcut), QKeySequence::PortableText));
            action->setShortcutContext(Qt::WindowShortcut);
        }
        actions_[id] = action;
        apply_state(action, item.state);
        states_[id] = item.state;
        connect(action, &QAction::triggered, this, [this, id, action] {
            // Qt flips a checkable item itself; only the program changes marks.
            apply_state(action, states_[id]);
            events_.input(menu_event(id, MAIN_WINDOW));
        });
    }
}

void MainWindow::apply_state(QAction* action, MenuItemState state) {
    action->setSeparator(state == MenuItemState::separator);
    // Only a checked item shows a mark; an unchecked one looks like any other item.
    action->setCheckable(state == MenuItemState::checked);
    action->setChecked(state == MenuItemState::checked);
    action->setEnabled(state != MenuItemState::greyed);
}

void MainWindow::modify_item(int id, MenuItemState state, const std::string& text) {
    auto found = actions_.find(id);
    if (found == actions_.end()) return;
    QAction* action = found->second;
    if (state != MenuItemState::separator) action->setText(from_cp1252(text));
    states_[id] = state;
    apply_state(action, state);
}

QAction* MainWindow::action(int id) const {
    auto found = actions_.find(id);
    return found == actions_.end() ? nullptr : found->second;
}

void MainWindow::closeEvent(QCloseEvent* e) {
    if (closing_allowed_) {
        e->accept();
        return;
    }
    // The close box asks the program; the window stays unless the program ends.
    e->ignore();
    events_.input(close_event());
}

void MainWindow::dragEnterEvent(QDragEnterEvent* e) {
    if (dropped_file(e->mimeData())) e->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* e) {
    if (dropped_file(e->mimeData())) e->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* e) {
    const auto file = dropped_file(e->mimeData());
    if (!file) return;
    e->acceptProposedAction();
    events_.input(file->refusal.empty() ? drop_event(file->path)
                                        : refused_drop_event(file->path, file->refusal));
}

void MainWindow::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    client_->fit_to_screen();
    if (!shown_once_) {
        shown_once_ = true;
        events_.paint_requested();
    }
}

void MainWindow::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange) return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(e);
    if ((change->oldState() & Qt::WindowMinimized) && !(windowState() & Qt::WindowMinimized))
        events_.paint_requested();
}

}  // namespace tarvello
