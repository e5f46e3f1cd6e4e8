/*
 * Lowers QT_SCALE_FACTOR when the window at that factor would not fit the screen. The variable is
 * first taken out of the environment, then a short-lived QApplication measures the primary screen
 * and fitting_scale_factor picks the factor. Both ways out after that set the variable again, to
 * the user's own text or to the lowered whole number.
 */
#include "platform/qt/screen_fit.h"

#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>

#include <cmath>
#include <cstdlib>

#include "platform/platform.h"

namespace tarvello {

double fitting_scale_factor(double asked, QSize window, QSize available) {
    const auto fits = [&](double k) {
        return window.width() * k <= available.width() && window.height() * k <= available.height();
    };
    if (asked <= 1.0 || fits(asked)) return asked;
    // Width 1000 with 2200 available and 2.5 asked gives 2, if the height fits too; 1.5 floors to
    // 1 and skips the loop.
    for (int k = static_cast<int>(std::floor(asked)); k > 1; --k)
        if (fits(k)) return k;
    return 1.0;
}

std::optional<std::string> fit_scale_factor_to_screen(int& argc, char** argv) {
    const char* setting = std::getenv("QT_SCALE_FACTOR");
    if (setting == nullptr) return std::nullopt;
    const std::string asked_text = setting;
    const double asked = std::atof(setting);
    // Text that is no number reads as 0 and leaves here; the negated test also turns away NaN.
    if (!(asked > 1.0)) return std::nullopt;
    // The screen is looked at without the factor, in its own pixels.
    ::unsetenv("QT_SCALE_FACTOR");
    // Stays as asked when there is no primary screen, so the setting is put back unchanged.
    double fitted = asked;
    QSize available;
    {
        QApplication probe(argc, argv);
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            // The window at factor 1: the picture, the menu bar above it and a
            // title bar, whose height only the window manager knows.
            QMenuBar bar;
            bar.addMenu(QStringLiteral("&File"));
            const int above = bar.sizeHint().height() + probe.style()->pixelMetric(QStyle::PM_TitleBarHeight);
            const double ratio = screen->devicePixelRatio();
            // Qt gives this size in device-independent pixels; the ratio turns it, like the
            // window's size below, into device pixels.
            available = screen->availableGeometry().size() * ratio;
            fitted =
                fitting_scale_factor(asked, QSize(CLIENT_WIDTH, CLIENT_HEIGHT + above) * ratio, available);
        }
    }
    if (fitted >= asked) {
        ::setenv("QT_SCALE_FACTOR", asked_text.c_str(), 1);
        return std::nullopt;
    }
    const std::string factor = std::to_string(static_cast<int>(fitted));
    ::setenv("QT_SCALE_FACTOR", factor.c_str(), 1);
    return "QT_SCALE_FACTOR=" + asked_text + " would make the window larger than the screen (" +
           std::to_string(available.width()) + " x " + std::to_string(available.height()) +
           " pixels).\r\n\r\nTarvello is drawn at scale factor " + factor + " instead.";
}

}  // namespace tarvello
