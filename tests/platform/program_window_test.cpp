// The program itself on the real window: start-up, the first paint, a menu
// command, a right-button drag and the colour dialog, through Qt's widgets.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

#include "frame/app.h"
#include "platform/qt/qt_platform.h"
#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

// Runs the whole program against a QtPlatform with real widgets. A test calls start() and
// settle(), acts through Qt or a menu action, settles again, and reads the result from the app's
// state or the grabbed picture. The platform is declared ahead of the app because the app is built
// from it, so it also outlives the app.
class ProgramWindow : public ::testing::Test {
protected:
    // The handler is set after start_up has returned, so dispatch_event gets nothing while the app
    // is still being filled. The before hook runs ahead of the dispatch, which lets a test queue
    // input that the program then finds while it handles the event.
    void start(const std::string& command_line) {
        start_up(app, command_line);
        platform.set_event_handler([this](const Event& e) {
            if (before) before(e);
            dispatch_event(app, e);
        });
    }

    void settle() {
        // Handling one event may post more, so a single pass could leave some of them waiting.
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
        platform.dispatch_queued();
    }

    std::string numbered_listing(int lines) {
        std::string text;
        for (int i = 1; i <= lines; ++i) text += "FILE" + std::to_string(i) + "    TXT       1000 01-01-95\n";
        return temp.write("list.txt", text);
    }

    Rgb shown_pixel(int x, int y) {
        // Grabbing renders the widget at once without handing the program a paint request, so a
        // pixel can be read before settle() as well as after it.
        const QColor c = platform.client_widget().grab().toImage().pixelColor(x, y);
        return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                static_cast<std::uint8_t>(c.blue())};
    }

    void post_mouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, Point at) {
        const QPointF local(at.x, at.y);
        QCoreApplication::postEvent(
            w, new QMouseEvent(type, local, local, w->mapToGlobal(local), button, held, Qt::NoModifier));
    }

    TempDir temp;
    QtPlatform platform;
    App app{platform};
    std::function<void(const Event&)> before;
};

TEST_F(ProgramWindow, FirstPaintDrawsTheStatusStripOfAnEmptyWindow) {
    start("");
    const Rgb normal_bg = platform.palette_entry(Surface::main, app.colours.normal_bg);
    const Rgb status_bg = platform.palette_entry(Surface::main, app.colours.status_bg);
    // With equal colours, the readings of the same point before and after the paint could not be
    // told apart.
    ASSERT_FALSE(normal_bg == status_bg);
    EXPECT_EQ(platform.caption(), "Tarvello");
    EXPECT_EQ(platform.main_window().windowTitle(), QStringLiteral("Tarvello"));
    EXPECT_EQ(shown_pixel(636, 432), normal_bg);
    settle();
    EXPECT_EQ(shown_pixel(636, 432), status_bg);
    EXPECT_EQ(shown_pixel(300, 200), normal_bg);
}

TEST_F(ProgramWindow, MediaItemMovesTheCheckAndTheCost) {
    start(numbered_listing(40));
    settle();
    EXPECT_TRUE(platform.menu_action(27)->isChecked());
    platform.menu_action(28)->trigger();
    settle();
    EXPECT_EQ(app.totals.medium, 2);
    EXPECT_TRUE(platform.menu_action(28)->isChecked());
    EXPECT_FALSE(platform.menu_action(27)->isChecked());
    EXPECT_EQ(platform.menu_action(28)->text(), QStringLiteral("&ZIP Disk\t$18"));
}

TEST_F(ProgramWindow, RightDragMarksTheLineUnderTheLiveCursor) {
    start(numbered_listing(40));
    settle();
    ClientWidget* client = &platform.client_widget();
    before = [&](const Event& e) {
        // The input is queued before dispatch_event sees the press, so the release is already
        // waiting when the drag starts. Rows are 15 pixels high: the press at offset 35 is in row
        // 2, the later cursor at offset 65 in row 4, and the mark must follow the cursor.
        if (e.message != WM_RBUTTONDOWN) return;
        // The cursor moves on and the button is let go while the drag runs.
        post_mouse(client, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, {50, TEXT_TOP + 4 * 15 + 5});
        post_mouse(client, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, {50, TEXT_TOP + 4 * 15 + 5});
    };
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, TEXT_TOP + 2 * 15 + 5),
                      client->mapToGlobal(QPointF(50, TEXT_TOP + 2 * 15 + 5)), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(client, &press);
    settle();
    EXPECT_TRUE(is_marked(app, 4));
    EXPECT_FALSE(is_marked(app, 2));
    EXPECT_EQ(platform.mouse_buttons(), 0);
    const Rgb selected_bg = platform.palette_entry(Surface::main, app.colours.selected_bg);
    EXPECT_EQ(shown_pixel(630, TEXT_TOP + 4 * 15 + 1), selected_bg);
}

TEST_F(ProgramWindow, ColourDialogShowsItsPanelAndClosesOnEscape) {
    start(numbered_listing(40));
    settle();
    platform.menu_action(10)->trigger();
    settle();
    ProgramDialog* d = platform.dialog(COLOUR_DIALOG);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(app.search.dialog_open);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Select the Colors for Text and Background"));
    EXPECT_FALSE(d->control(100)->isEnabled());
    const QImage panel = d->grab().toImage();
    // Places are 28 pixels apart across and 32 down, ten to a row, so position 13 is column 3 of
    // the second row. Adding 12 reaches the middle of the place: x is 11 + 84 + 12 = 107.
    EXPECT_EQ(panel.pixelColor(11 + 3 * 28 + 12, 141 + 12), QColor(255, 0, 0));  // position 13
    EXPECT_EQ(panel.pixelColor(11 + 12, 109 + 12), QColor(0, 0, 0));            // position 0
    EXPECT_EQ(d->focusWidget(), d->control(101));

    QTest::keyClick(d->focusWidget(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(platform.dialog_exists(COLOUR_DIALOG));
    EXPECT_FALSE(app.search.dialog_open);
}

}  // namespace
}  // namespace tarvello::testing
