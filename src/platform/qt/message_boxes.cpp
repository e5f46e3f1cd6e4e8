#include "platform/qt/message_boxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QSpacerItem>

#include "platform/qt/cp1252.h"

namespace tarvello {

namespace {

// A Yes/No box has no way out but its two buttons.
class NoEscape : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) return true;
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

// Beside the caption a title bar holds the window's icon and its buttons.
constexpr int TITLE_BAR_BUTTONS = 150;
// Space between two columns of a box.
constexpr int COLUMN_GAP = 18;

// A word wider than this (a long path has no blanks to wrap at) is broken
// into lines, so no box grows wider than the screen: the width Qt itself
// wraps a box's text at.
int widest_word(const QWidget* parent) {
    const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    const int available = screen != nullptr ? screen->availableGeometry().width() : 1024;
    return std::max(200, std::min(available / 2, 500));
}

// Each word wider than `widest` becomes lines of at most that width, broken
// after a "/" where one falls in the line, else where the width is reached.
QString wrapped_words(const QString& text, const QFontMetrics& metrics, int widest) {
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        QStringList words;
        for (const QString& word : line.split(QLatin1Char(' '))) {
            QString rest = word;
            QString pieces;
            while (metrics.horizontalAdvance(rest) > widest) {
                qsizetype fits = 1;
                while (fits < rest.size() && metrics.horizontalAdvance(rest.left(fits + 1)) <= widest) ++fits;
                const qsizetype slash = rest.lastIndexOf(QLatin1Char('/'), fits - 1);
                const qsizetype cut = slash > 0 ? slash + 1 : fits;
                pieces += rest.left(cut) + QLatin1Char('\n');
                rest = rest.mid(cut);
            }
            words.push_back(pieces + rest);
        }
        lines.push_back(words.join(QLatin1Char(' ')));
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

int caption_width(const QString& caption) {
    // The title bar's font is the window manager's: allow for one a quarter
    // larger than ours, in bold.
    QFont font = QApplication::font();
    font.setBold(true);
    const int ours = QFontMetrics(font).horizontalAdvance(caption);
    const int qts = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(caption);
    return std::max(ours, qts) * 5 / 4 + TITLE_BAR_BUTTONS;
}

QString columns_html(const QString& text) {
    static const QRegularExpression gap(QStringLiteral(" {2,}"));
    std::vector<QStringList> rows;
    qsizetype most = 1;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        rows.push_back(line.split(gap));
        most = std::max(most, rows.back().size());
    }
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\">");
    for (const QStringList& cells : rows) {
        html += QStringLiteral("<tr>");
        for (qsizetype i = 0; i < cells.size(); ++i) {
            // The last piece takes the columns left over, so a long one does
            // not push the columns of the other lines apart.
            const qsizetype span = i + 1 == cells.size() ? most - i : 1;
            html += QStringLiteral("<td colspan=\"%1\" style=\"white-space:pre; padding-right:%2px\">%3</td>")
                        .arg(span)
                        .arg(i + 1 == cells.size() ? 0 : COLUMN_GAP)
                        .arg(cells[i].toHtmlEscaped());
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

std::unique_ptr<QMessageBox> make_message_box(const std::string& text, const std::string& caption,
                                              Buttons buttons, Icon icon, QWidget* parent, BoxLayout layout) {
    QString shown = from_program_text(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(from_program_text(caption));
    if (layout == BoxLayout::columns) {
        box->setTextFormat(Qt::RichText);
        box->setText(columns_html(shown));
    } else {
        box->setTextFormat(Qt::PlainText);
        box->setText(wrapped_words(shown, QFontMetrics(box->font()), widest_word(parent)));
    }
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
    // Qt sizes a box by its text; a short text under a long caption would
    // have the caption cut in the title bar.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(
            new QSpacerItem(caption_width(box->windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
            grid->rowCount(), 0, 1, grid->columnCount());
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
