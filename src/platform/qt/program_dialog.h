#pragma once
// One of the program's own dialogs: modal for the user, but shown without a
// loop of its own, so that its buttons, Enter and Esc reach the program
// through the ordinary dispatch.

#include <QDialog>

#include <map>
#include <string>

#include "platform/qt/image_surface.h"
#include "platform/qt/window_events.h"

namespace tarvello {

class ProgramDialog : public QDialog {
public:
    // `panel`, when given, is painted as the dialog's client area under the controls.
    ProgramDialog(const DialogSpec& request, const ImageSurface* panel, WindowEvents& events, QWidget* owner);

    int number() const { return number_; }
    WindowHandle handle() const { return dialog_window(number_); }
    QWidget* control(int id) const;
    std::string control_text(int id) const;
    void set_control_text(int id, const std::string& text);
    bool control_checked(int id) const;
    void set_control_checked(int id, bool checked);
    void enable_control(int id, bool enabled);
    void focus_control(int id);
    void select_control_text(int id, int from, int to);
    // Where a client position of the dialog is on the screen.
    QPoint client_to_global(Point p) const { return mapToGlobal(QPoint(p.x + offset_, p.y)); }
    // Where the program's client area starts in the window: a dialog is
    // widened for its whole caption, and its own area is centred in it.
    int client_offset() const { return offset_; }

    // Enter and Esc are the program's commands, never the dialog's own accept and reject.
    void accept() override {}
    void reject() override {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    bool command_key(QKeyEvent* e);
    // A control's text from the program's bytes and back, in the dialog's encoding.
    QString text_of(const std::string& bytes) const;
    std::string bytes_of(const QString& text) const;
    void report_mouse(QMouseEvent* e, bool message);

    int number_;
    const ImageSurface* panel_;
    WindowEvents& events_;
    std::map<int, QWidget*> controls_;
    QColor background_;
    int offset_ = 0;
    bool utf8_ = false;
};

}  // namespace tarvello
