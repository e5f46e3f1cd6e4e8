// The least a Qt 6 program does to show a window: the application, one
// widget of the size given, shown, and painted white. Timed beside the
// window program by first_paint, as what a window on this display costs.
// With --menu-bar the window also has a menu bar of the program's six titles
// above a white area of the program's 640 x 440: what such a bar costs
// before the first picture (its font and its layout).
//
//   minimal_window WIDTH HEIGHT [--menu-bar]

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QWidget>

#include <cstdlib>
#include <cstring>

namespace {

class Plain final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::white); }
};

}  // namespace

int main(int argc, char** argv) {
    const bool menu_bar = argc > 3 && std::strcmp(argv[3], "--menu-bar") == 0;
    if (menu_bar) QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication application(argc, argv);
    if (menu_bar) {
        QMainWindow window;
        for (const char* title : {"&File ", "&Edit ", "&Search ", "&View ", "&Media ", "&Help "})
            window.menuBar()->addMenu(QString::fromLatin1(title));
        auto* area = new Plain;
        area->setFixedSize(640, 440);
        window.setCentralWidget(area);
        window.show();
        return QApplication::exec();
    }
    Plain window;
    window.setFixedSize(argc > 2 ? std::atoi(argv[1]) : 640, argc > 2 ? std::atoi(argv[2]) : 480);
    window.show();
    return QApplication::exec();
}
