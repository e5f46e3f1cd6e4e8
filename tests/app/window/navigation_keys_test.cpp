// Paging keys, Goto and a held button in the real Qt window.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

#include "platform/qt/qt_platform.h"
#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

class RealWindow : public ::testing::Test {
protected:
    void SetUp() override {
        std::string text;
        for (int i = 1; i <= 100; ++i) text += "line " + std::to_string(i) + "\n";
        start_up(app, temp.write("list.txt", text));
        platform.set_event_handler([this](const Event& e) { dispatch_event(app, e); });
        ASSERT_TRUE(app.master.file_loaded);
    }

    void key(QWidget* to, int qt_key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, qt_key, mods, text);
        QApplication::sendEvent(to, &press);
        QKeyEvent release(QEvent::KeyRelease, qt_key, mods, text);
        QApplication::sendEvent(to, &release);
        // Events the platform has queued reach the app here, after both the press and the release
        // were sent.
        platform.dispatch_queued();
    }

    // `at` is in the page's own coordinates and is converted to the widget's. `held` is the
    // buttons down after the event, so none for a release. The queue is not dispatched here, since
    // a release may be sent from inside a running scroll loop.
    void mouse(QEvent::Type type, Point at, Qt::MouseButtons held) {
        ClientWidget& client = platform.client_widget();
        const QPointF local = client.to_widget(at);
        QMouseEvent e(type, local, client.mapToGlobal(local), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(&client, &e);
    }

    // `outlined`: with the marking keys' outline round it.
    bool row_shows(int row, const std::string& line, bool outlined = false) const {
        std::string text = line;
        text.resize(VISIBLE_COLUMNS, ' ');
        const ImageSurface& actual = platform.surface(Surface::main);
        // The expected row is drawn on a blank surface with the same palette, then compared pixel
        // by pixel. Only this row's cells are compared, so the rest of the window does not matter.
        ImageSurface expected(CLIENT_WIDTH, CLIENT_HEIGHT, actual.palette());
        const int y = TEXT_TOP + row * 15;
        expected.draw_text(TEXT_LEFT, y, text, app.colours.normal_fg, app.colours.normal_bg, Font::fixed);
        if (outlined)
            expected.frame_rect(
                {TEXT_LEFT, y, TEXT_LEFT + VISIBLE_COLUMNS * CELL_WIDTH - 1, y + CELL_HEIGHT - 1},
                app.colours.normal_fg, 1);
        for (int yy = y; yy < y + CELL_HEIGHT; ++yy)
            for (int xx = TEXT_LEFT; xx < TEXT_LEFT + VISIBLE_COLUMNS * CELL_WIDTH; ++xx)
                if (!(actual.pixel(xx, yy) == expected.pixel(xx, yy))) return false;
        return true;
    }

    TempDir temp;
    QtPlatform platform;
    App app{platform};
};

TEST_F(RealWindow, PagingKeysGreyAndKeypad) {
    struct Step {
        int key;
        Qt::KeyboardModifiers mods;
        int top;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier, pad = Qt::KeypadModifier;
    // Each step starts where the last one ended. A page has 28 rows and a paging key moves 27, so
    // one line stays in view: 0, 27, 54. End stops at 100 - 28 = 72, and Page Up from there gives
    // 72 - 27 = 45.
    const std::vector<Step> steps = {
        {Qt::Key_PageDown, none, 27}, {Qt::Key_PageDown, none, 54}, {Qt::Key_End, none, 72},
        {Qt::Key_PageUp, none, 45},   {Qt::Key_Home, none, 0},      {Qt::Key_Down, none, 1},
        {Qt::Key_Up, none, 0},        {Qt::Key_PageDown, pad, 27},  {Qt::Key_End, pad, 72},
        {Qt::Key_Home, pad, 0},       {Qt::Key_2, pad, 1},  // Num Lock on: keypad 2 still scrolls
    };
    QWidget* client = &platform.client_widget();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.key);
        key(client, s.key, s.mods, s.key == Qt::Key_2 ? QStringLiteral("2") : QString());
        EXPECT_EQ(app.page.top_line, s.top);
        EXPECT_TRUE(row_shows(0, "line " + std::to_string(s.top + 1)));
        EXPECT_TRUE(row_shows(27, "line " + std::to_string(s.top + 28)));
    }
}

TEST_F(RealWindow, GotoThroughTheNumberDialog) {
    key(&platform.client_widget(), Qt::Key_G, Qt::NoModifier, QStringLiteral("g"));
    ProgramDialog* dialog = platform.dialog(NUMBER_DIALOG);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Goto What Line?"));
    auto* edit = qobject_cast<QLineEdit*>(dialog->control(100));
    ASSERT_NE(edit, nullptr);
    edit->setText(QStringLiteral("50"));
    // Return goes to the edit field, which has to pass it on for the dialog to accept the number
    // and close.
    key(edit, Qt::Key_Return);
    EXPECT_EQ(platform.dialog(NUMBER_DIALOG), nullptr);
    // The user counts lines from 1 and top_line from 0, so 50 becomes 49.
    EXPECT_EQ(app.page.top_line, 49);
    EXPECT_TRUE(row_shows(0, "line 50", true));
}

TEST_F(RealWindow, AHeldButtonScrollsUntilReleased) {
    // The user lets go once three lines have scrolled; the release arrives
    // while the loop runs, as a real one would.
    QTimer release;
    // An interval of 0 fires on each pass of the event loop, so the scroll position is checked as
    // often as events are processed.
    release.setInterval(0);
    QObject::connect(&release, &QTimer::timeout, [&] {
        if (app.page.top_line < 3) return;
        // Stopped first, so that only one release is sent.
        release.stop();
        mouse(QEvent::MouseButtonRelease, {400, 300}, Qt::NoButton);
    });
    // Started before the press, because the scroll loop keeps control until the release arrives.
    release.start();
    mouse(QEvent::MouseButtonPress, {400, 300}, Qt::LeftButton);
    platform.dispatch_queued();
    // An active timer would mean that the loop ended without the release.
    EXPECT_FALSE(release.isActive());
    EXPECT_GE(app.page.top_line, 3);
    // One more line may scroll before the release takes effect, so both 3 and 4 are right.
    EXPECT_LE(app.page.top_line, 4);
    EXPECT_TRUE(row_shows(0, "line " + std::to_string(app.page.top_line + 1)));
    EXPECT_TRUE(row_shows(27, "line " + std::to_string(app.page.top_line + 28)));
}

}  // namespace
}  // namespace tarvello::testing
