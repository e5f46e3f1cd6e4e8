// The real window as a desktop user meets it: the keys that mark, the
// keyboard back on the page after every box and dialog, and file dialogs
// placed over the page, large enough for their columns.
#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTreeView>

#include <memory>

#include "platform/qt/file_dialogs.h"
#include "platform/qt/qt_platform.h"
#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

// Runs the app on a real QtPlatform with a listing of 100 lines. Events go from Qt through the
// platform's handler into dispatch_event, so the tests can press keys and trigger menu actions,
// then read the state in app.
class DesktopWindow : public ::testing::Test {
protected:
    void SetUp() override {
        std::string text;
        for (int i = 0; i < 100; ++i)
            text += directory_line("FILE" + std::to_string(i), i % 4 ? "TXT" : "ISO", i + 1) + "\n";
        start_up(app, temp.write("list.txt", text));
        platform.set_event_handler([this](const Event& e) { dispatch_event(app, e); });
        ASSERT_TRUE(app.master.file_loaded);
        settle();
    }

    // Handling one event can post others, so Qt's queue is run several times before the platform's
    // own queue is dispatched.
    void settle() {
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
        platform.dispatch_queued();
    }

    void key(int qt_key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
        // As the window system delivers it: to the window that has the keyboard.
        QWidget* to =
            QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &platform.client_widget();
        // Qt offers a key as a ShortcutOverride before it sends the press, and a widget that
        // accepts the offer claims the key for itself.
        QKeyEvent shortcut(QEvent::ShortcutOverride, qt_key, mods, text);
        QApplication::sendEvent(to, &shortcut);
        // The press is left out only when Ctrl is held and the override was accepted. A plain key
        // gets its press either way.
        if (!shortcut.isAccepted() || !(mods & Qt::ControlModifier)) {
            QKeyEvent press(QEvent::KeyPress, qt_key, mods, text);
            QApplication::sendEvent(to, &press);
        }
        // The release goes to the widget that had the keyboard at the start, even if the press
        // moved the focus.
        QKeyEvent release(QEvent::KeyRelease, qt_key, mods, text);
        QApplication::sendEvent(to, &release);
        settle();
    }

    // Runs `look` on the next modal box or dialog once it is up, then closes it.
    void when_shown(const std::function<void(QWidget&)>& look) {
        // A modal box runs its own event loop and holds up the test's code until it closes, so a
        // timer has to look at it and close it. Call when_shown before the action that opens the
        // box.
        auto* timer = new QTimer(&platform.main_window());
        timer->setInterval(10);
        // Shared, because the count must last from one tick to the next. The 100th tick on which
        // the box is visible but not active goes ahead anyway, after about a second.
        auto tries = std::make_shared<int>(0);
        QObject::connect(timer, &QTimer::timeout, [timer, look, tries] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || !modal->isVisible()) return;
            // Up, and given the keyboard (that comes a little later), or long enough.
            if (QApplication::activeWindow() != modal && ++*tries < 100) return;
            // Stopped before `look` runs: `look` may process events itself, and another tick would
            // then enter this code again. The timer is deleted later because its own slot is still
            // running.
            timer->stop();
            timer->deleteLater();
            look(*modal);
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                // Prefers the button that declines, so closing a question does not start what it
                // asks about. Ok is the last choice, for a box that only informs.
                QAbstractButton* out = box->button(QMessageBox::No);
                if (out == nullptr) out = box->button(QMessageBox::Cancel);
                if (out == nullptr) out = box->button(QMessageBox::Ok);
                out->click();
            } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                dialog->reject();
            }
        });
        timer->start();
    }

    // Both are needed: the main window must be active, and within it the focus must be on the page
    // and not on another widget.
    bool keyboard_on_the_page() {
        return QApplication::activeWindow() == &platform.main_window() &&
               QApplication::focusWidget() == &platform.client_widget();
    }

    // The order matters: app is built on platform, so platform must be constructed before it and
    // destroyed after it.
    TempDir temp;
    QtPlatform platform;
    App app{platform};
};

TEST_F(DesktopWindow, InsertAndCtrlSpaceMarkFromTheKeyboard) {
    key(Qt::Key_Insert);
    key(Qt::Key_Space, Qt::ControlModifier, QStringLiteral(" "));
    key(Qt::Key_Insert, Qt::KeypadModifier);
    EXPECT_EQ(selected_count(app.totals), 3);
    for (int line = 0; line < 3; ++line) EXPECT_TRUE(is_marked(app.selection, line)) << line;
    EXPECT_EQ(app.totals.selected_bytes, 1 + 2 + 3);
    // Ctrl+Space did not search again as Space does: no Find dialog, no box.
    EXPECT_EQ(platform.dialog(FIND_DIALOG), nullptr);
    // Each of the three keys moved the current line down by one as it marked.
    EXPECT_EQ(current_line(app), 3);
}

TEST_F(DesktopWindow, CtrlMMarksTheMatchingLinesAndCtrlShiftMUnmarksThem) {
    // Set directly, so that no Find dialog is needed before the marking keys have something to
    // match.
    app.search.search_text = app.search.search_key = "ISO";
    // Ctrl+M carries a carriage return as its text, the same character as Enter, so the key has to
    // be told apart by its code and modifier.
    key(Qt::Key_M, Qt::ControlModifier, QStringLiteral("\r"));
    EXPECT_EQ(selected_count(app.totals), 25);
    EXPECT_TRUE(is_marked(app.selection, 0));
    EXPECT_TRUE(is_marked(app.selection, 96));
    key(Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier, QStringLiteral("\r"));
    EXPECT_EQ(selected_count(app.totals), 0);
    // Ctrl+M typed no Enter: nothing was searched.
    EXPECT_FALSE(match_line(app.search).has_value());
}

TEST_F(DesktopWindow, CtrlPPrintsAsTheKeyPDoes) {
    QString caption;
    when_shown([&caption](QWidget& box) { caption = box.windowTitle(); });
    key(Qt::Key_P, Qt::ControlModifier, QStringLiteral("\x10"));
    // Either the routine's first question, or, without lp here, the box that says so.
    EXPECT_TRUE(caption == QStringLiteral("Temporary DOS Printing Routine") ||
                caption == QStringLiteral("Cannot Start Program!"))
        << caption.toStdString();
}

TEST_F(DesktopWindow, TheKeyboardComesBackToThePageWhenABoxOrDialogCloses) {
    bool box_had_it = false;
    // Read while the box is still up, since when_shown closes it as soon as this returns.
    when_shown([&box_had_it](QWidget& box) { box_had_it = QApplication::activeWindow() == &box; });
    platform.menu_action(command_id(Command::hot_keys))->trigger();
    settle();
    EXPECT_TRUE(box_had_it);
    EXPECT_TRUE(keyboard_on_the_page());

    when_shown([](QWidget&) {});
    platform.menu_action(command_id(Command::open))->trigger();
    settle();
    EXPECT_TRUE(keyboard_on_the_page());

    // A program dialog gives it back as it closes.
    key(Qt::Key_G, Qt::NoModifier, QStringLiteral("g"));
    ASSERT_NE(platform.dialog(NUMBER_DIALOG), nullptr);
    platform.menu_action(command_id(Command::open));
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    // Sent straight to the dialog, without when_shown: opening the number dialog has already
    // returned control to the test.
    QApplication::sendEvent(platform.dialog(NUMBER_DIALOG), &esc);
    settle();
    EXPECT_EQ(platform.dialog(NUMBER_DIALOG), nullptr);
    EXPECT_TRUE(keyboard_on_the_page());
}

TEST_F(DesktopWindow, FileDialogsOpenOverThePageWithTheirColumnsWhole) {
    // With list.txt from SetUp and the folder below, the directory has three entries, the number
    // of rows waited for later.
    temp.write("a rather long name for a listing of the first disc.txt", std::string(123456, 'x'));
    ::mkdir((temp.path() + "/folder").c_str(), 0700);
    app.master.browse_dir = temp.path();
    // Filled in while the dialog is up and checked after it has closed, when its widgets can no
    // longer be asked.
    QRect placed, page;
    QSize minimum, maximum;
    std::vector<std::pair<int, int>> cut;  // (row, column) whose text is wider than its column
    int rows = 0;
    when_shown([&](QWidget& w) {
        auto* dialog = qobject_cast<QFileDialog*>(&w);
        ASSERT_NE(dialog, nullptr);
        placed = QRect(dialog->pos(), dialog->size());
        minimum = dialog->minimumSize();
        maximum = dialog->maximumSize();
        ClientWidget& client = platform.client_widget();
        page = QRect(client.mapToGlobal(QPoint(0, 0)), client.size());
        auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(tree, nullptr);
        dialog->setViewMode(QFileDialog::Detail);
        const QAbstractItemModel* model = tree->model();
        // Qt's file model reads the directory in the background, so events must run until the rows
        // arrive. The wait is bounded, and the row count is checked at the end.
        for (int wait = 0; wait < 100 && model->rowCount(tree->rootIndex()) < 3; ++wait) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        const QFontMetrics metrics(tree->font());
        rows = model->rowCount(tree->rootIndex());
        // Column 0, the name, is left out: a long name may be cut, but the columns after it must
        // be whole.
        for (int r = 0; r < rows; ++r)
            for (int c = 1; c <= 3; ++c) {
                const QString text = model->index(r, c, tree->rootIndex()).data().toString();
                // Two average characters are added as room for the cell's margins.
                if (metrics.horizontalAdvance(text) + 2 * metrics.averageCharWidth() >
                    tree->header()->sectionSize(c))
                    cut.emplace_back(r, c);
            }
    });
    platform.menu_action(command_id(Command::open))->trigger();
    settle();
    const QRect screen = platform.main_window().screen()->availableGeometry();
    EXPECT_EQ(placed.size(), file_dialog_size(screen));
    // Resizable still.
    EXPECT_LT(minimum.width(), placed.width());
    EXPECT_GT(maximum.width(), placed.width());
    EXPECT_EQ(placed.topLeft(), placed_over(placed.size(), page, screen).topLeft());
    EXPECT_GE(rows, 3);
    // The message is built only when the check fails, so cut[0] is not read while the list is
    // empty.
    EXPECT_TRUE(cut.empty()) << cut.size() << " cut, the first in row " << cut[0].first << " column "
                             << cut[0].second;
}

// The dialog is centred on the page, then moved down to the page's top if it would start above it,
// then kept on the screen. The screen comes last, so it can move the dialog above the page's top
// again.
TEST(DialogPlace, CentredOverThePageBelowItsTopAndOnTheScreen) {
    struct Case {
        const char* what;
        QSize size;
        QRect page;
        QRect screen;
        QPoint at;
    };
    const QRect screen(0, 0, 1024, 768);
    // QRect's centre rounds down: a page 640 wide from 0 has its centre at 319, and 319 - 100
    // gives 219. In the fourth case the centre gives 519 across, but the screen allows only 1024 -
    // 800 = 224, and 768 - 500 = 268 down.
    const std::vector<Case> cases = {
        {"a box in the middle of the page", {200, 100}, {0, 19, 640, 440}, screen, {219, 188}},
        {"a file dialog larger than the page", {800, 500}, {0, 19, 640, 440}, screen, {0, 19}},
        {"the page elsewhere on the screen", {800, 500}, {300, 200, 640, 440}, screen, {219, 200}},
        {"near the right and bottom edges", {800, 500}, {600, 500, 640, 440}, screen, {224, 268}},
        {"a screen just the dialog's size", {800, 500}, {0, 19, 640, 440}, {0, 0, 800, 500}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QRect got = placed_over(c.size, c.page, c.screen);
        EXPECT_EQ(got.size(), c.size);
        EXPECT_EQ(got.topLeft(), c.at);
    }
    EXPECT_EQ(file_dialog_size(screen), QSize(800, 500));
    // A screen smaller than 800 by 500 limits both sides.
    EXPECT_EQ(file_dialog_size(QRect(0, 0, 640, 480)), QSize(640, 480));
}

}  // namespace
}  // namespace tarvello::testing
