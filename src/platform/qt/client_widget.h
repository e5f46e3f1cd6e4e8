#pragma once
// The main window's client area: shows the retained picture pixel for pixel
// and turns keys and mouse input into the program's messages.

#include <QEvent>
#include <QWidget>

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

private:
    void report_mouse(QMouseEvent* e, std::uint16_t message);

    const ImageSurface& surface_;
    WindowEvents& events_;
};

// The mouse message for a button's press, double click or release.
std::uint16_t mouse_message(Qt::MouseButton button, QEvent::Type type);

}  // namespace tarvello
