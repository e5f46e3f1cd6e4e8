#pragma once
// The scale factor the window is drawn at, fitted to the screen before the
// application starts.

#include <QSize>

#include <optional>
#include <string>

namespace tarvello {

// The largest whole scale factor, at most `asked`, at which a window of
// `window` pixels at factor 1 fits in `available` device pixels (1 when
// none does); `asked` itself when it fits.
double fitting_scale_factor(double asked, QSize window, QSize available);

// Called before the QApplication is made. A QT_SCALE_FACTOR that would put
// the window past the screen's available area is lowered to the largest
// whole factor that fits; gives what to tell the user when it was lowered.
// A look at the screen needs an application of its own, made and gone here.
std::optional<std::string> fit_scale_factor_to_screen(int& argc, char** argv);

}  // namespace tarvello
