// The program itself on the real window: start-up, the first paint, a menu
// command, a right-button drag and the colour dialog, through Qt's widgets.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <cstdlib>

#include "app/app.h"
#include "platform/qt/qt_platform.h"
#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

// Answers every message box the program shows (with its first button) and
// keeps its caption and text.
class BoxAnswerer {
public:
    BoxAnswerer() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                if (box == nullptr || !box->isVisible()) continue;
                seen.push_back({box->windowTitle(), box->text()});
                box->buttons().value(0)->click();
            }
        });
        timer_.start();
    }
    std::vector<std::pair<QString, QString>> seen;

private:
    QTimer timer_;
};

class ProgramWindow : public ::testing::Test {
protected:
    void start(const std::string& command_line) {
        start_up(app, command_line);
        platform.set_event_handler([this](const Event& e) {
            if (before) before(e);
            dispatch_event(app, e);
        });
    }

    void settle() {
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
        platform.dispatch_queued();
    }

    std::string numbered_listing(int lines) {
        std::string text;
        for (int i = 1; i <= lines; ++i) text += "FILE" + std::to_string(i) + "    TXT       1000 01-01-95\n";
        return temp.write("list.txt", text);
    }

    Rgb shown_pixel(int x, int y) {
        const QColor c = platform.client_widget().grab().toImage().pixelColor(x, y);
        return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                static_cast<std::uint8_t>(c.blue())};
    }

    // A 40-line listing loaded, then Edit > Select Colors... chosen from the menu.
    ProgramDialog* open_colour_dialog() {
        start(numbered_listing(40));
        settle();
        platform.menu_action(10)->trigger();
        settle();
        return platform.dialog(COLOUR_DIALOG);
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

// The repaint the window asks for as it is first shown runs before it is
// shown: the first picture already has the strip, and nothing more is drawn.
TEST_F(ProgramWindow, FirstPaintDrawsTheStatusStripOfAnEmptyWindow) {
    start("");
    const Rgb normal_bg = platform.palette_entry(Surface::main, app.colours.normal_bg);
    const Rgb status_bg = platform.palette_entry(Surface::main, app.colours.status_bg);
    ASSERT_FALSE(normal_bg == status_bg);
    EXPECT_EQ(platform.caption(), "Tarvello");
    EXPECT_EQ(platform.main_window().windowTitle(), QStringLiteral("Tarvello"));
    EXPECT_EQ(shown_pixel(636, 432), status_bg);
    EXPECT_EQ(platform.queued_events(), 0u);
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
        const auto* m = std::get_if<MouseInput>(&e);
        if (!m || m->button != MouseButton::right || m->action != MouseAction::press) return;
        // The cursor moves on and the button is let go while the drag runs.
        post_mouse(client, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, {50, TEXT_TOP + 4 * 15 + 5});
        post_mouse(client, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton,
                   {50, TEXT_TOP + 4 * 15 + 5});
    };
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, TEXT_TOP + 2 * 15 + 5),
                      client->mapToGlobal(QPointF(50, TEXT_TOP + 2 * 15 + 5)), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(client, &press);
    settle();
    EXPECT_TRUE(is_marked(app.selection, 4));
    EXPECT_FALSE(is_marked(app.selection, 2));
    EXPECT_EQ(platform.mouse_buttons(), 0);
    const Rgb selected_bg = platform.palette_entry(Surface::main, app.colours.selected_bg);
    EXPECT_EQ(shown_pixel(630, TEXT_TOP + 4 * 15 + 1), selected_bg);
}

TEST_F(ProgramWindow, ColourDialogShowsItsPanelAndClosesOnEscape) {
    ProgramDialog* d = open_colour_dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_NE(app.open_dialog, 0);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Select the Colors for Text and Background"));
    EXPECT_FALSE(d->control(100)->isEnabled());
    const QImage panel = d->grab().toImage();
    const int off = d->client_offset();
    EXPECT_EQ(panel.pixelColor(off + 11 + 3 * 28 + 12, 141 + 12), QColor(255, 0, 0));  // position 13
    EXPECT_EQ(panel.pixelColor(off + 11 + 12, 109 + 12), QColor(0, 0, 0));             // position 0
    EXPECT_EQ(d->focusWidget(), d->control(101));

    QTest::keyClick(d->focusWidget(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(platform.dialog_exists(COLOUR_DIALOG));
    EXPECT_EQ(app.open_dialog, 0);
}

TEST_F(ProgramWindow, CtrlCPutsTheMarkedLinesOnTheClipboard) {
    start(numbered_listing(40));
    settle();
    mark_line(app, 2);
    mark_line(app, 5);
    QTest::keyClick(&platform.client_widget(), Qt::Key_C, Qt::ControlModifier);
    settle();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("FILE3    TXT       1000 01-01-95\nFILE6    TXT       1000 01-01-95\n"));
}

TEST_F(ProgramWindow, TheWheelScrollsThePageThreeLinesANotch) {
    start(numbered_listing(100));
    settle();
    ClientWidget* client = &platform.client_widget();
    QWheelEvent down(QPointF(300, 200), client->mapToGlobal(QPointF(300, 200)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(client, &down);
    settle();
    EXPECT_EQ(app.page.top_line, 3);
    QWheelEvent page(QPointF(300, 200), client->mapToGlobal(QPointF(300, 200)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::ShiftModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(client, &page);
    settle();
    EXPECT_EQ(app.page.top_line, 30);
    // On screen: the row that came in at the bottom.
    EXPECT_EQ(shown_pixel(630, 407 + 1), platform.palette_entry(Surface::main, app.colours.normal_bg));
}

// 2000 notches at full speed: those that come while a turn scrolls its lines
// add up to the next turn, so the page moves three lines for every one.
TEST_F(ProgramWindow, AWheelTurnedFastMovesThreeLinesForEveryNotch) {
    std::string text;
    for (int i = 1; i <= 8000; ++i) text += "line " + std::to_string(i) + "\n";
    start(temp.write("long.txt", text));
    settle();
    ClientWidget* client = &platform.client_widget();
    auto post_notch = [client] {
        QCoreApplication::postEvent(
            client, new QWheelEvent(QPointF(300, 200), client->mapToGlobal(QPointF(300, 200)), QPoint(),
                                    QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false));
    };
    bool first = true;
    // The rest of the turn arrives while the first notch's lines are scrolled.
    before = [&](const Event& e) {
        if (!std::holds_alternative<WheelTurn>(e) || !first) return;
        first = false;
        for (int i = 1; i < 2000; ++i) post_notch();
    };
    post_notch();
    for (int i = 0; i < 10; ++i) settle();
    EXPECT_EQ(app.page.top_line, 6000);
}

TEST_F(ProgramWindow, AFileDroppedOnTheWindowIsOpened) {
    start(numbered_listing(40));
    settle();
    const std::string other = temp.write("dropped list.txt", "a\nb\nc\n");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(other))});
    // As the file manager's drag arrives: it enters the window, then drops.
    QDragEnterEvent enter(QPoint(300, 200), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&platform.main_window(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(300, 200), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&platform.main_window(), &drop);
    settle();
    EXPECT_EQ(app.master.master_path, other);
    EXPECT_EQ(app.master.last_line, 2);
    EXPECT_EQ(platform.main_window().windowTitle(), QStringLiteral("dropped list.txt"));
}

TEST_F(ProgramWindow, TheColourDialogLeavesItsHelpLinesInView) {
    ProgramDialog* d = open_colour_dialog();
    ASSERT_NE(d, nullptr);
    QTest::mouseClick(d->control(103), Qt::LeftButton);
    settle();
    ASSERT_TRUE(app.colour_dialog.colour_help_shown);
    // The dialog with its frame, in the main window's client coordinates.
    ClientWidget& client = platform.client_widget();
    const QRect frame = d->frameGeometry();
    const QPoint top_left = client.mapFromGlobal(frame.topLeft());
    const QPoint bottom_right = client.mapFromGlobal(frame.bottomRight());
    EXPECT_GE(top_left.y(), 0);
    // The first help line is drawn at y 295, the box around the lines starts at 289.
    EXPECT_LT(bottom_right.y(), 289);
    EXPECT_EQ(top_left.x(), (CLIENT_WIDTH - d->width()) / 2);
    QTest::keyClick(d->focusWidget(), Qt::Key_Escape);
    settle();
}

TEST_F(ProgramWindow, HotKeysAreShownInColumns) {
    start("");
    settle();
    BoxAnswerer boxes;
    platform.menu_action(32)->trigger();
    settle();
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].first, QStringLiteral("Hot Keys - Tarvello"));
    EXPECT_TRUE(boxes.seen[0].second.startsWith(QStringLiteral("<table")));
    EXPECT_TRUE(boxes.seen[0].second.contains(QStringLiteral(">D: Search Down<")));
}

// Through the real starting of programs: with nothing on PATH, the help
// viewer cannot be started and the box says what to install.
TEST_F(ProgramWindow, HelpWithoutTheDesktopsOpenerSaysWhatToInstall) {
    const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", temp.path().c_str(), 1);
    start("");
    app.program_files.help_path = temp.write("TARVELLO.HTML", "<html></html>");
    settle();
    BoxAnswerer boxes;
    QTest::keyClick(&platform.client_widget(), Qt::Key_F1);
    settle();
    ::setenv("PATH", old_path.c_str(), 1);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].first, QStringLiteral("Cannot Start Program!"));
    EXPECT_EQ(boxes.seen[0].second,
              QStringLiteral("\"xdg-open\" could not be found or started.\n\n"
                             "Install xdg-utils to open the help in your desktop's viewer."));
}

}  // namespace
}  // namespace tarvello::testing
