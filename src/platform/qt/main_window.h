#pragma once
// The one main window: caption, the in-window menu bar and the client area
// below it, fixed in size.

#include <QMainWindow>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/client_widget.h"

class QAction;
class QMimeData;

namespace tarvello {

class MainWindow : public QMainWindow {
public:
    MainWindow(const ImageSurface& surface, WindowEvents& events);

    ClientWidget& client() { return *client_; }
    void set_menus(const std::vector<Menu>& menus);
    void modify_item(int id, MenuItemState state, const std::string& text);
    QAction* action(int id) const;
    // Lets the window really close (at the end of the program).
    void allow_close() { closing_allowed_ = true; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void apply_state(QAction* action, MenuItemState state);
    void add_items(QMenu* menu, const std::vector<MenuItem>& items);

    WindowEvents& events_;
    ClientWidget* client_;
    std::map<int, QAction*> actions_;
    std::map<int, MenuItemState> states_;
    bool shown_once_ = false;
    bool closing_allowed_ = false;
};

// What a drag offers to open. One rule for every address it carries: a
// file: address whose host is empty or localhost names the file its decoded
// path gives, unless that holds a NUL; any other file: address names no file
// here and is refused, and other addresses are no files at all.
struct DroppedFile {
    std::string path;     // the local file, or the refused address as dropped
    std::string refusal;  // why it is refused; empty when `path` is the file
    friend bool operator==(const DroppedFile&, const DroppedFile&) = default;
};
// The first local file a drag carries; without one, its first refused file
// address; nothing when it carries no file: address.
std::optional<DroppedFile> dropped_file(const QMimeData* data);

}  // namespace tarvello
