// Tarvello: the Qt window, the program, and its one optional argument, the
// listing to open.
#include <QApplication>

#include <cstdio>
#include <cstring>

#include "frame/app.h"
#include "platform/qt/qt_platform.h"

namespace {

constexpr const char* USAGE =
    "Usage: tarvello [FILE]\n"
    "Browse large text listings page by page, mark files and price them.\n"
    "\n"
    "  FILE       the text file to open; it is taken only when it contains a \"/\"\n"
    "             (a path such as ./list.txt or /media/cd/files.txt)\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Qt's own options (-platform, -style, ...) are accepted as well.\n"
    "The keys, the mouse and the menus are described in tarvello(1).\n";

}  // namespace

int main(int argc, char** argv) {
    // Answered before Qt starts, so they work without a display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(USAGE, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs("Tarvello " TARVELLO_VERSION "\n", stdout);
            return 0;
        }
    }
    QApplication application(argc, argv);  // takes Qt's own options off the command line
    QApplication::setApplicationName(QStringLiteral("tarvello"));
    QApplication::setApplicationVersion(QStringLiteral(TARVELLO_VERSION));
    tarvello::QtPlatform platform;
    tarvello::App app(platform);
    tarvello::run_program_loop(app, argc > 1 ? argv[1] : "");
    return 0;
}
