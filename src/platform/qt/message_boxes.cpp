#include "platform/qt/message_boxes.h"

#include <QAbstractButton>
#include <QKeyEvent>

#include "platform/qt/cp1252.h"

namespace tarvello {

namespace {

// A Yes/No box has no way out but its two buttons.
class NoEscape : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
            return true;
        if (e->type() == QEvent::Close) {
            e->ignore();
            return true;
        }
        return QObject::eventFilter(watched, e);
    }
};

QMessageBox::Icon qt_icon(Icon icon) {
    switch (icon) {
        case Icon::question: return QMessageBox::Question;
        case Icon::exclamation: return QMessageBox::Warning;
        case Icon::information: return QMessageBox::Information;
        case Icon::stop: return QMessageBox::Critical;
        case Icon::none: break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

std::unique_ptr<QMessageBox> make_message_box(const std::string& text, const std::string& caption,
                                              Buttons buttons, Icon icon, QWidget* parent) {
    QString shown = from_program_text(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(from_program_text(caption));
    box->setTextFormat(Qt::PlainText);
    box->setText(shown);
    box->setIcon(qt_icon(icon));
    switch (buttons) {
        case Buttons::ok:
            box->setStandardButtons(QMessageBox::Ok);
            box->setEscapeButton(QMessageBox::Ok);
            break;
        case Buttons::ok_cancel:
            box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box->setDefaultButton(QMessageBox::Ok);
            box->setEscapeButton(QMessageBox::Cancel);
            break;
        case Buttons::yes_no:
            box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box->setDefaultButton(QMessageBox::Yes);
            box->installEventFilter(new NoEscape(box.get()));
            break;
        case Buttons::yes_no_cancel:
            box->setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            box->setDefaultButton(QMessageBox::Yes);
            box->setEscapeButton(QMessageBox::Cancel);
            break;
    }
    return box;
}

Answer answer_of(const QMessageBox& box) {
    switch (box.standardButton(box.clickedButton())) {
        case QMessageBox::Ok: return Answer::ok;
        case QMessageBox::Yes: return Answer::yes;
        case QMessageBox::No: return Answer::no;
        default: return Answer::cancel;
    }
}

}  // namespace tarvello
