#pragma once
// The main window's client area: shows the retained picture pixel for pixel
// and turns keys and mouse input into the program's messages.

#include <QEvent>
#include <QWidget>

#include <functional>
#include <optional>

#include "platform/qt/image_surface.h"
#include "platform/qt/window_events.h"

namespace tarvello {

class ClientWidget : public QWidget {
public:
    ClientWidget(const ImageSurface& surface, WindowEvents& events, QWidget* parent);

    // Picture pixels per device pixel: a whole factor, so pixels stay square and sharp.
    int scale_factor() const;
    Point to_client(QPointF widget_pos) const;
    QPoint to_widget(Point client) const;
    void fit_to_screen();
    // Called once, after the first picture has been painted.
    void on_first_paint(std::function<void()> call) { first_paint_ = std::move(call); }

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    bool focusNextPrevChild(bool) override { return false; }  // Tab is a key like any other
    // The picture does not show the keyboard focus: taking it draws nothing.
    void focusInEvent(QFocusEvent*) override {}
    void focusOutEvent(QFocusEvent*) override {}

private:
    void report_mouse(QMouseEvent* e, bool button_changed);

    const ImageSurface& surface_;
    WindowEvents& events_;
    std::function<void()> first_paint_;
};

// The event of a button's press, double click or release; none for a button
// the program does not know.
std::optional<Event> mouse_button_event(Qt::MouseButton button, QEvent::Type type, Point pos,
                                        WindowHandle window);

}  // namespace tarvello
