// Tarvello: the Qt window, the program, and its one optional argument, the
// listing to open.
#include <QApplication>

#include "frame/app.h"
#include "platform/qt/qt_platform.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);  // takes Qt's own options off the command line
    QApplication::setApplicationName(QStringLiteral("tarvello"));
    QApplication::setApplicationVersion(QStringLiteral(TARVELLO_VERSION));
    tarvello::QtPlatform platform;
    tarvello::App app(platform);
    tarvello::run_program_loop(app, argc > 1 ? argv[1] : "");
    return 0;
}
