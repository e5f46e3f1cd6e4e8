// Tarvello: the Qt window, the program, and its one optional argument, the
// listing to open.
#include <fontconfig/fontconfig.h>
#include <QApplication>
#include <QString>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/app.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/screen_fit.h"

namespace {

constexpr const char* USAGE =
    "Usage: tarvello [--layout=NAME] [--whole] [FILE]\n"
    "Browse large text listings page by page, mark files and price them.\n"
    "\n"
    "  FILE           the text file to open, by a relative or absolute path\n"
    "  --layout=NAME  where the lines keep their sizes: auto (chosen from each\n"
    "                 text, the default), dos, ls, size-first, find-ls, tar,\n"
    "                 cloud, windows or field:N (the Nth blank-separated field)\n"
    "  --whole        load files whole, past the 32380 lines kept by default, as\n"
    "                 File > Load Whole Files does\n"
    "  -h, --help     show this text and exit\n"
    "  --version      show the version and exit\n"
    "  --             end of the options: what follows is the file's name\n"
    "\n"
    "The keys, the mouse and the menus are described in tarvello(1).\n";

constexpr const char* NO_SESSION =
    "tarvello: a graphical session is needed (no X11 or Wayland display could be reached)\n";

// What Qt says while it connects to the display, kept until it is known
// whether the connection was made.
struct StartMessages {
    QtMessageHandler previous = nullptr;
    std::vector<std::pair<QtMsgType, QString>> held;
    bool display_failed = false;
};
StartMessages start_messages;

bool no_display_named() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform != nullptr && platform[0] != '\0') return false;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 == nullptr || x11[0] == '\0') && (wayland == nullptr || wayland[0] == '\0');
}

// Qt ends the program with a page of advice when it reaches no display;
// a user without a desktop gets one line instead.
void while_starting(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("could not connect to display")) ||
        message.contains(QLatin1String("Failed to create wl_display")))
        start_messages.display_failed = true;
    if (type == QtFatalMsg) {
        if (start_messages.display_failed || no_display_named()) {
            std::fputs(NO_SESSION, stderr);
            std::_Exit(1);
        }
        for (const auto& [held_type, text] : start_messages.held)
            start_messages.previous(held_type, QMessageLogContext(), text);
        start_messages.previous(type, context, message);
        return;
    }
    start_messages.held.push_back({type, message});
}

// A file named at start-up that cannot be opened gets its box in the
// window, and one line here for whoever started the program from a shell.
void say_if_unopenable(const std::string& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        std::fprintf(stderr, "tarvello: %s: %s\n", file.c_str(), std::strerror(errno));
    else if (S_ISDIR(st.st_mode))
        std::fprintf(stderr, "tarvello: %s: %s\n", file.c_str(), std::strerror(EISDIR));
}

}  // namespace

int main(int argc, char** argv) {
    // Answered before Qt starts, so they work without a display.
    const tarvello::CommandLine line =
        tarvello::read_command_line(std::vector<std::string>(argv + 1, argv + argc));
    switch (line.action) {
        case tarvello::CommandLine::Action::help: std::fputs(USAGE, stdout); return 0;
        case tarvello::CommandLine::Action::version:
            std::fputs("Tarvello " TARVELLO_VERSION "\n", stdout);
            return 0;
        case tarvello::CommandLine::Action::refuse:
            std::fprintf(stderr, "%s\n", line.complaint.c_str());
            return 2;
        case tarvello::CommandLine::Action::run: break;
    }
    if (no_display_named()) {
        std::fputs(NO_SESSION, stderr);
        return 1;
    }
    // Fontconfig reads its configuration while Qt connects to the display:
    // the menu bar's text needs it before the first picture. Nothing of the
    // program's runs on this thread.
    std::thread fonts([] { FcInit(); });
    start_messages.previous = qInstallMessageHandler(while_starting);
    // Qt sees the program's name alone: a file named after "--" such as
    // -reverse is the user's, not an option of Qt's.
    int qt_argc = 1;
    const auto scale_lowered = tarvello::fit_scale_factor_to_screen(qt_argc, argv);
    QApplication application(qt_argc, argv);
    fonts.join();
    qInstallMessageHandler(start_messages.previous);
    for (const auto& [type, text] : start_messages.held)
        start_messages.previous(type, QMessageLogContext(), text);
    start_messages.held.clear();
    QApplication::setApplicationName(QStringLiteral("tarvello"));
    QApplication::setApplicationVersion(QStringLiteral(TARVELLO_VERSION));
    // Lets a Wayland compositor match the window to the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("tarvello"));
    tarvello::QtPlatform platform;
    tarvello::App app(platform);
    // --layout= chooses the layout as View > Listing Layout would.
    if (line.layout) {
        app.totals.layout = *line.layout;
        app.totals.layout_by_hand = true;
    }
    app.master.whole_files = line.whole;
    std::optional<tarvello::StartNotice> notice;
    if (scale_lowered) notice = tarvello::StartNotice{*scale_lowered, "Scale Factor Lowered"};
    if (!line.file.empty()) say_if_unopenable(line.file);
    tarvello::run_program_loop(app, line.file, notice);
    return 0;
}
