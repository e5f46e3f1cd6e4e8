#include "platform/qt/app_icon.h"

#include <QPainter>
#include <QPolygon>

namespace tarvello {

QImage app_icon_image() {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor black(0, 0, 0), white(255, 255, 255), grey(128, 128, 128), light(192, 192, 192);
    const QColor dark_red(128, 0, 0), navy(0, 0, 128), yellow(255, 255, 0);

    // The sheet with a folded corner.
    const QPolygon sheet({QPoint(5, 1), QPoint(21, 1), QPoint(27, 7), QPoint(27, 30), QPoint(5, 30)});
    p.setPen(Qt::NoPen);
    p.setBrush(grey);
    p.drawPolygon(sheet.translated(2, 1));  // shadow
    p.setBrush(white);
    p.setPen(black);
    p.drawPolygon(sheet);
    p.setBrush(light);
    p.drawPolygon(QPolygon({QPoint(21, 1), QPoint(21, 7), QPoint(27, 7)}));

    // Listing rows: a name column and a size column.
    for (int row = 0; row < 8; ++row) {
        const int y = 10 + row * 2 + (row >= 4 ? 2 : 0);
        if (row == 4) continue;
        p.fillRect(QRect(8, y, 8, 1), navy);
        p.fillRect(QRect(18, y, 6, 1), grey);
    }
    // The marked line, in the selected colours.
    p.fillRect(QRect(7, 17, 19, 3), dark_red);
    p.fillRect(QRect(8, 18, 8, 1), light);
    p.fillRect(QRect(18, 18, 6, 1), light);
    // The status strip.
    p.fillRect(QRect(6, 27, 21, 3), light);
    p.fillRect(QRect(8, 28, 5, 1), dark_red);
    p.fillRect(QRect(17, 28, 8, 1), yellow);
    return image;
}

QIcon app_icon() { return QIcon(QPixmap::fromImage(app_icon_image())); }

}  // namespace tarvello
