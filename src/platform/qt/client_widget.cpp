/*
 * Sits between Qt and the program: paints the surface's picture and passes keys, mouse and wheel
 * on to WindowEvents. Painting, sizing and both coordinate conversions rest on one whole scale
 * factor, so they must change together, or clicks land beside what is drawn. Mouse presses,
 * releases, double clicks and moves meet in report_mouse, which updates the button state before it
 * sends the event.
 */
#include "platform/qt/client_widget.h"

#include <utility>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace tarvello {

// Buttons other than these three leave no bit.
int button_bits(Qt::MouseButtons buttons) {
    int bits = 0;
    if (buttons & Qt::LeftButton) bits |= BUTTON_LEFT;
    if (buttons & Qt::RightButton) bits |= BUTTON_RIGHT;
    if (buttons & Qt::MiddleButton) bits |= BUTTON_MIDDLE;
    return bits;
}

std::optional<Event> mouse_button_event(Qt::MouseButton button, QEvent::Type type, Point pos,
                                        WindowHandle window) {
    MouseButton b;
    switch (button) {
        case Qt::LeftButton: b = MouseButton::left; break;
        case Qt::RightButton: b = MouseButton::right; break;
        case Qt::MiddleButton: b = MouseButton::middle; break;
        default: return std::nullopt;
    }
    // A type that is neither press nor release counts as a double click. Qt sends that type in
    // place of the second press.
    const MouseAction action = type == QEvent::MouseButtonPress     ? MouseAction::press
                               : type == QEvent::MouseButtonRelease ? MouseAction::release
                                                                    : MouseAction::double_click;
    return mouse_event(b, action, pos.x, pos.y, window);
}

ClientWidget::ClientWidget(const ImageSurface& surface, WindowEvents& events, QWidget* parent)
    : QWidget(parent), surface_(surface), events_(events) {
    // Mouse tracking brings moves in with no button held. With input methods off, keys arrive
    // directly instead of through text composition.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    fit_to_screen();
}

int ClientWidget::scale_factor() const {
    // Rounds down but is at least 1: a ratio of 1.5 gives 1, and 1.999 still gives 2 thanks to the
    // added 0.01.
    return std::max(1, static_cast<int>(std::floor(devicePixelRatioF() + 0.01)));
}

void ClientWidget::fit_to_screen() {
    const double ratio = devicePixelRatioF();
    const int k = scale_factor();
    // Widget units are device pixels over the ratio: 640 pixels at ratio 1.5 and factor 1 need
    // 426.67 units, so 427. Taking off 0.01 keeps a rounding crumb from adding a unit.
    const int w = static_cast<int>(std::ceil(surface_.image().width() * k / ratio - 0.01));
    const int h = static_cast<int>(std::ceil(surface_.image().height() * k / ratio - 0.01));
    if (size() != QSize(w, h) || minimumSize() != QSize(w, h)) setFixedSize(w, h);
}

Point ClientWidget::to_client(QPointF widget_pos) const {
    // At ratio 1.5 and factor 1, widget x 100 is picture x 150. The result is not clamped; floor
    // keeps a position just left of the widget at -1 instead of 0.
    const double f = devicePixelRatioF() / scale_factor();
    return {static_cast<int>(std::floor(widget_pos.x() * f)),
            static_cast<int>(std::floor(widget_pos.y() * f))};
}

QPoint ClientWidget::to_widget(Point client) const {
    const double f = scale_factor() / devicePixelRatioF();
    return {static_cast<int>(std::lround(client.x * f)), static_cast<int>(std::lround(client.y * f))};
}

bool ClientWidget::event(QEvent* e) {
    // Another screen can have another pixel ratio, which changes the factor and the size in widget
    // units.
    if (e->type() == QEvent::ScreenChangeInternal) fit_to_screen();
    return QWidget::event(e);
}

void ClientWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const double ratio = devicePixelRatioF();
    const int k = scale_factor();
    // Paint in device pixels: each picture pixel becomes k x k of them.
    painter.scale(1.0 / ratio, 1.0 / ratio);
    const QImage& image = surface_.image();
    painter.drawImage(QRect(0, 0, image.width() * k, image.height() * k), image);
    // Emptied before the call, so a repaint it causes cannot run it again.
    if (first_paint_) std::exchange(first_paint_, nullptr)();
}

void ClientWidget::keyPressEvent(QKeyEvent* e) {
    // A key without a translation sends nothing, yet is accepted so that it does not go on to the
    // parent.
    if (auto key = translate_key(e->key(), e->modifiers(), e->text())) events_.key_press(*key);
    e->accept();
}

void ClientWidget::report_mouse(QMouseEvent* e, bool button_changed) {
    const Point p = to_client(e->position());
    // The state goes first, so it is current when the event is handled. A button the program does
    // not know still updates it but sends no event.
    events_.mouse_state(MAIN_WINDOW, e->buttons(), p);
    if (!button_changed)
        events_.input(mouse_event(MouseButton::none, MouseAction::move, p.x, p.y, MAIN_WINDOW));
    else if (auto event = mouse_button_event(e->button(), e->type(), p, MAIN_WINDOW)) events_.input(*event);
    e->accept();
}

void ClientWidget::mousePressEvent(QMouseEvent* e) { report_mouse(e, true); }
void ClientWidget::mouseDoubleClickEvent(QMouseEvent* e) { report_mouse(e, true); }
void ClientWidget::mouseReleaseEvent(QMouseEvent* e) { report_mouse(e, true); }
void ClientWidget::mouseMoveEvent(QMouseEvent* e) { report_mouse(e, false); }

void ClientWidget::wheelEvent(QWheelEvent* e) {
    const QPoint turn = e->angleDelta();
    // Some systems give a wheel turned with Shift as a sideways turn.
    const int delta = turn.y() != 0 ? turn.y() : (e->modifiers() & Qt::ShiftModifier ? turn.x() : 0);
    // A sideways turn without Shift ends here and is left to the parent.
    if (delta == 0) {
        e->ignore();
        return;
    }
    std::uint16_t keys = 0;
    if (e->modifiers() & Qt::ShiftModifier) keys |= MK_SHIFT;
    if (e->modifiers() & Qt::ControlModifier) keys |= MK_CONTROL;
    const Point p = to_client(e->position());
    events_.input(wheel_event(delta, keys, p.x, p.y));
    e->accept();
}

}  // namespace tarvello
