// The scale factor fitted to the screen: the largest whole factor at which
// the window fits, or the one asked for when it fits.
#include <gtest/gtest.h>

#include "platform/qt/screen_fit.h"

namespace tarvello {
namespace {

TEST(ScaleFactor, IsLoweredToTheLargestWholeFactorThatFits) {
    const QSize window(640, 480);  // the picture, the menu bar and a title bar
    struct Case {
        double asked;
        QSize screen;
        double fitted;
    };
    const Case cases[] = {
        {3, {1024, 768}, 1},                          // 1920 wide at 3, 1280 at 2: only 1 fits
        {3, {1920, 1080}, 2},                         // 1440 high at 3
        {3, {2560, 1440}, 3},                         // fits as asked
        {2.5, {1920, 1080}, 2},                       // a whole factor when lowered
        {1.5, {1024, 768}, 1.5}, {4, {600, 400}, 1},  // nothing fits: as small as it gets
        {1, {600, 400}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fitting_scale_factor(c.asked, window, c.screen), c.fitted)
            << c.asked << " on " << c.screen.width() << "x" << c.screen.height();
    }
}

}  // namespace
}  // namespace tarvello
