/*
 * Builds a dialog from a request and reports what the user does in it through events_; what a
 * click or key means is left to the receiver. The constructor makes the controls and files them by
 * id in controls_, where the methods that read or change a control find it. Text passes through
 * text_of and bytes_of, which follow the encoding chosen at construction. When the caption needs a
 * wider window, offset_ shifts the controls and the picture to the right, and report_mouse takes
 * it off again.
 */
#include "platform/qt/program_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QValidator>

#include <algorithm>

#include "platform/qt/client_widget.h"
#include "platform/qt/cp1252.h"
#include "platform/qt/message_boxes.h"

namespace tarvello {

namespace {

// An edit box takes only characters the program's texts can hold: those of
// Windows-1252, or any but a control character in a UTF-8 dialog.
class TextValidator : public QValidator {
public:
    TextValidator(bool utf8, QObject* parent) : QValidator(parent), utf8_(utf8) {}
    // Answers Invalid, not Intermediate, so the edit box refuses a bad character as it is typed.
    // Empty text passes. Reading UTF-32 tests a character beyond 16 bits as one.
    State validate(QString& input, int&) const override {
        for (char32_t ch : input.toUcs4())
            if (ch < 0x20 || ch == 0x7F || (!utf8_ && !cp1252_byte(ch))) return Invalid;
        return Acceptable;
    }

private:
    bool utf8_;
};

// Qt has separate codes for the main Enter key and the keypad's; both count.
bool is_command_key(const QKeyEvent* e) {
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape;
}

}  // namespace

// The panel is kept by pointer and read at each paint, so it must outlive the dialog's painting. A
// null panel makes a plain dialog with a filled background.
ProgramDialog::ProgramDialog(const DialogSpec& request, const ImageSurface* panel, WindowEvents& events,
                             QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      number_(request.number),
      panel_(panel),
      events_(events),
      utf8_(request.utf8) {
    setWindowTitle(from_program_text(request.caption));
    setWindowModality(Qt::ApplicationModal);
    // A title bar narrower than its caption would show it cut.
    offset_ = std::max(0, (caption_width(windowTitle()) - request.width + 1) / 2);
    // The margin is the same on both sides and rounded up: a caption needing 301 over a request of
    // 200 gives an offset of 51 and a window 302 wide. A caption that fits gives 0.
    setFixedSize(request.width + 2 * offset_, request.height);
    setSizeGripEnabled(false);
    QPalette pal = palette();
    background_ = QColor(request.background.r, request.background.g, request.background.b);
    pal.setColor(QPalette::Window, background_);
    setPalette(pal);
    // With a panel, paintEvent covers the whole window itself.
    setAutoFillBackground(panel_ == nullptr);

    // Created in the given order, which is also the tab order.
    for (const ControlSpec& c : request.controls) {
        // Each kind must set w in the switch, as the lines after it use w without a test.
        QWidget* w = nullptr;
        const int id = c.id;
        switch (c.kind) {
            case ControlKind::edit:
            case ControlKind::edit_hscroll: {
                auto* edit = new QLineEdit(text_of(c.text), this);
                edit->setValidator(new TextValidator(utf8_, edit));
                w = edit;
                break;
            }
            case ControlKind::label: {
                auto* label = new QLabel(text_of(c.text), this);
                label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
                w = label;
                break;
            }
            case ControlKind::check_box: {
                auto* box = new QCheckBox(text_of(c.text), this);
                // clicked is not sent by setChecked, so set_control_checked does not come back as
                // an event.
                connect(box, &QCheckBox::clicked, this,
                        [this, id] { events_.input(control_event(number_, id)); });
                w = box;
                break;
            }
            case ControlKind::push_button:
            case ControlKind::default_push_button: {
                auto* button = new QPushButton(text_of(c.text), this);
                // Otherwise Qt would let any button with the focus take over the default look.
                button->setAutoDefault(false);
                // The default button's look only: Enter is the program's command 1.
                button->setDefault(c.kind == ControlKind::default_push_button);
                connect(button, &QPushButton::clicked, this,
                        [this, id] { events_.input(control_event(number_, id)); });
                w = button;
                break;
            }
        }
        w->setGeometry(c.x + offset_, c.y, c.width, c.height);
        // Lets eventFilter see Enter and Escape before the control that has the focus.
        w->installEventFilter(this);
        // Ids should differ: with a repeated one, only the last control made can be reached.
        controls_[id] = w;
    }
}

// Null for an unknown id. The methods below rely on it: qobject_cast passes null through, so they
// then do nothing or return an empty value.
QWidget* ProgramDialog::control(int id) const {
    auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

QString ProgramDialog::text_of(const std::string& bytes) const {
    return utf8_ ? QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())) : from_cp1252(bytes);
}

std::string ProgramDialog::bytes_of(const QString& text) const {
    return utf8_ ? text.toUtf8().toStdString() : to_cp1252(text);
}

// An empty result may mean an empty text, an unknown id or a control of another kind. The
// QAbstractButton branch serves check boxes and push buttons alike.
std::string ProgramDialog::control_text(int id) const {
    QWidget* w = control(id);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return bytes_of(edit->text());
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return bytes_of(button->text());
    if (auto* label = qobject_cast<QLabel*>(w)) return bytes_of(label->text());
    return {};
}

void ProgramDialog::set_control_text(int id, const std::string& text) {
    QWidget* w = control(id);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setText(text_of(text));
    else if (auto* button = qobject_cast<QAbstractButton*>(w)) button->setText(text_of(text));
    else if (auto* label = qobject_cast<QLabel*>(w)) label->setText(text_of(text));
}

bool ProgramDialog::control_checked(int id) const {
    auto* box = qobject_cast<QCheckBox*>(control(id));
    return box != nullptr && box->isChecked();
}

void ProgramDialog::set_control_checked(int id, bool checked) {
    if (auto* box = qobject_cast<QCheckBox*>(control(id))) box->setChecked(checked);
}

void ProgramDialog::enable_control(int id, bool enabled) {
    if (QWidget* w = control(id)) w->setEnabled(enabled);
}

void ProgramDialog::focus_control(int id) {
    if (QWidget* w = control(id)) w->setFocus(Qt::OtherFocusReason);
}

// Selects from `from` up to but not including `to`. Both are clamped: in a text of 5, 3 to 99
// selects the last two characters, and a `to` before `from` selects nothing.
void ProgramDialog::select_control_text(int id, int from, int to) {
    auto* edit = qobject_cast<QLineEdit*>(control(id));
    if (edit == nullptr) return;
    const int length = static_cast<int>(edit->text().size());
    from = std::clamp(from, 0, length);
    to = std::clamp(to, from, length);
    edit->setSelection(from, to - from);
}

// True means the key is used up and must not reach Qt, whose dialog would close on Escape and
// click the default button on Enter.
bool ProgramDialog::command_key(QKeyEvent* e) {
    if (!is_command_key(e)) return false;
    events_.input(
        menu_event(e->key() == Qt::Key_Escape ? DIALOG_ESCAPE_ITEM : DIALOG_DEFAULT_ITEM, handle()));
    e->accept();
    return true;
}

// Takes keys pressed in a control; keyPressEvent takes those that reach the dialog itself. A key
// stopped here goes no further, so one press is reported once.
bool ProgramDialog::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress && command_key(static_cast<QKeyEvent*>(e))) return true;
    return QDialog::eventFilter(watched, e);
}

void ProgramDialog::keyPressEvent(QKeyEvent* e) {
    if (!command_key(e)) QDialog::keyPressEvent(e);
}

// QDialog's own handler would reject the dialog; ignoring the request keeps it open.
void ProgramDialog::closeEvent(QCloseEvent* e) { e->ignore(); }

void ProgramDialog::paintEvent(QPaintEvent* e) {
    if (panel_ == nullptr) {
        QDialog::paintEvent(e);
        return;
    }
    QPainter painter(this);
    // Where the screen is scaled, the picture's pixels keep hard edges.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The picture leaves the side margins bare, and with a panel nothing else fills them.
    if (offset_ > 0) painter.fillRect(rect(), background_);
    painter.drawImage(QPoint(offset_, 0), panel_->image());
}

// Gives positions in the panel's coordinates: with an offset of 51, window x 60 becomes 9, and a
// point in the left margin comes out negative.
void ProgramDialog::report_mouse(QMouseEvent* e, bool message) {
    const QPointF pos = e->position();
    const Point p{static_cast<int>(pos.x()) - offset_, static_cast<int>(pos.y())};
    // Sent before the message, so the buttons and position are already current when the message is
    // handled.
    events_.mouse_state(handle(), e->buttons(), p);
    if (message) {
        if (auto event = mouse_button_event(e->button(), e->type(), p, handle())) events_.input(*event);
    }
    e->accept();
}

void ProgramDialog::mousePressEvent(QMouseEvent* e) { report_mouse(e, true); }
void ProgramDialog::mouseDoubleClickEvent(QMouseEvent* e) { report_mouse(e, true); }
void ProgramDialog::mouseReleaseEvent(QMouseEvent* e) { report_mouse(e, true); }
// A move only updates the mouse state; no input event is sent for it.
void ProgramDialog::mouseMoveEvent(QMouseEvent* e) { report_mouse(e, false); }

}  // namespace tarvello
