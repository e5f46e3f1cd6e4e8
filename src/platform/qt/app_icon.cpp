#include "platform/qt/app_icon.h"

#include <QString>

namespace tarvello {

QIcon app_icon() {
    // Each size is drawn for itself; Qt picks the nearest for a title bar or a
    // task bar. The sizes a window manager asks of a window: the larger ones
    // of an application grid come from the icon theme.
    static const int sizes[] = {16, 22, 24, 32, 48, 64, 128};
    QIcon icon;
    for (const int size : sizes)
        icon.addFile(QStringLiteral(":/icons/hicolor/%1x%1/apps/tarvello.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace tarvello
