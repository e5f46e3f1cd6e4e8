#pragma once
// The one main window: caption, the in-window menu bar and the client area
// below it, fixed in size.

#include <QMainWindow>

#include <map>
#include <vector>

#include "platform/qt/client_widget.h"

class QAction;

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
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void apply_state(QAction* action, MenuItemState state);

    WindowEvents& events_;
    ClientWidget* client_;
    std::map<int, QAction*> actions_;
    std::map<int, MenuItemState> states_;
    bool shown_once_ = false;
    bool closing_allowed_ = false;
};

}  // namespace tarvello
