// The least a Qt 6 program does to show a window: the application, one
// widget of the size given, shown, and painted white. Timed beside the
// window program by first_paint, as what a window on this display costs.
//
//   minimal_window WIDTH HEIGHT

#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <cstdlib>

namespace {

class Plain final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::white); }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    Plain window;
    window.setFixedSize(argc > 2 ? std::atoi(argv[1]) : 640, argc > 2 ? std::atoi(argv[2]) : 480);
    window.show();
    return QApplication::exec();
}
