// Resident memory over many File > Open commands, through the real window and
// its Open dialog, on ten listings of different lengths in turn. Prints the
// figure after the first opens and after the last, and exits 1 when it grew
// by more than the limit between them.
//
// Usage: open_soak [OPENS] [LIMIT_MB]   (defaults 500 and 2)

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/qt/file_dialogs.h"
#include "platform/qt/qt_platform.h"
#include "support/app_fixture.h"

namespace {

double resident_mb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Types the next path into the Open dialog whenever it is up, and presses
// OK; any other box means the run went wrong.
void answer_dialogs(const std::string& next_path) {
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, [&next_path] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = dynamic_cast<QMessageBox*>(modal)) {
            std::fprintf(stderr, "unexpected box: %s\n", box->text().toLocal8Bit().constData());
            std::exit(2);
        }
        auto* dialog = dynamic_cast<tarvello::ProgramFileDialog*>(modal);
        if (dialog == nullptr || !dialog->isVisible()) return;
        // As a user picks it: its folder, then its name; the dialog is drawn
        // with it before OK is pressed.
        dialog->selectFile(QString::fromStdString(next_path));
        (void)dialog->grab();
        dialog->accept();
    });
    timer->start();
}

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    const int opens = argc > 1 ? std::atoi(argv[1]) : 500;
    const double limit_mb = argc > 2 ? std::atof(argv[2]) : 2.0;
    const int first = std::min(50, opens);

    tarvello::testing::TempDir folder;
    std::vector<std::string> listings;
    for (int f = 0; f < 10; ++f) {
        std::string text;
        const int lines = 1000 + 3000 * f;
        for (int i = 0; i < lines; ++i)
            text +=
                "FILE" + std::to_string(i) + "    TXT" + std::to_string(1000 + i * (f + 1)) + "  12-01-96\n";
        listings.push_back(folder.write("list" + std::to_string(f) + ".txt", text));
    }

    tarvello::QtPlatform platform;
    tarvello::App app(platform);
    tarvello::start_up(app, "");
    double after_first = 0;
    std::string next_path;
    answer_dialogs(next_path);
    for (int n = 1; n <= opens; ++n) {
        next_path = listings[static_cast<std::size_t>(n) % listings.size()];
        tarvello::dispatch_event(app, tarvello::menu_event(tarvello::Command::open));
        // What the event loop does between two commands.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (n == first) after_first = resident_mb();
    }
    const double after_last = resident_mb();
    std::printf("resident memory after %d opens: %.1f MB, after %d: %.1f MB, growth %.1f MB (limit %.1f)\n",
                first, after_first, opens, after_last, after_last - after_first, limit_mb);
    return after_last - after_first > limit_mb ? 1 : 0;
}
