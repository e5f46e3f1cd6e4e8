// The real window on the offscreen platform: what the user does to it becomes
// the program's events, one at a time, and what the program draws is shown.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/qt/message_boxes.h"
#include "platform/qt/qt_platform.h"

namespace tarvello {
namespace {

// Takes an event of whatever kind: get_if gives null when it holds no mouse input, and the answer
// is then false.
bool is_mouse(const Event& e, MouseButton button, MouseAction action) {
    const auto* m = std::get_if<MouseInput>(&e);
    return m && m->button == button && m->action == action;
}

// Mouse input sent straight to a widget, so no button stays pressed in
// QTest's own state from one case to the next.
void send_mouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint pos,
                bool post = false) {
    const QPointF local(pos);
    auto* e = new QMouseEvent(type, local, local, w->mapToGlobal(local), button, held, Qt::NoModifier);
    // Ownership differs between the two ways. The queue deletes a posted event after delivery,
    // which may come long after this call; a sent event has been handled when sendEvent returns
    // and still belongs to the caller.
    if (post) {
        QCoreApplication::postEvent(w, e);
    } else {
        QCoreApplication::sendEvent(w, e);
        delete e;
    }
}

// Queues a press and its release without delivering either, so a test can put keys in the queue
// from inside a running handler. Qt does not work out the text from the key code, so the caller
// gives both: Escape, for instance, needs "\x1b" to arrive as a character.
void post_key(QWidget* w, int key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, key, modifiers, text));
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyRelease, key, modifiers, text));
}

// Gives each test a fresh QtPlatform whose handler records the events in order. A test acts on the
// widgets and then calls program_events() or paints(), which let the loop run, pick their kind of
// event and empty the whole record. The on_event hook stands in for the program's handler, for
// tests about what may happen while one runs.
class QtWindow : public ::testing::Test {
protected:
    void SetUp() override {
        platform = std::make_unique<QtPlatform>();
        platform->set_event_handler([this](const Event& e) {
            // Moves that carry no button are left out of the record, so the exact counts in the
            // tests do not depend on pointer movement; the hook still gets them. Recording comes
            // before the hook, so a hook that looks through events finds the current one there.
            if (!is_mouse(e, MouseButton::none, MouseAction::move)) events.push_back(e);
            if (on_event) on_event(e);
        });
    }

    // Lets the loop hand out everything that is queued.
    void settle() {
        // An event may post further ones, such as a key-down followed by its character, so the
        // loop is run repeatedly before the platform's own queue is dispatched.
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
        platform->dispatch_queued();
    }

    // Returns what has arrived since the last call, without the paint requests. These are thrown
    // away too, so a later paints() counts from zero. Many tests call this first and ignore the
    // result, to get rid of what start-up produced.
    std::vector<Event> program_events() {
        settle();
        std::vector<Event> out;
        for (const Event& e : events)
            if (!std::holds_alternative<PaintRequest>(e)) out.push_back(e);
        events.clear();
        return out;
    }

    // The counterpart of program_events(): it counts the paint requests and discards all other
    // events with them. Adding the bool adds 1 for a paint request and 0 for anything else.
    int paints() {
        settle();
        int n = 0;
        for (const Event& e : events) n += std::holds_alternative<PaintRequest>(e);
        events.clear();
        return n;
    }

    ClientWidget& client() { return platform->client_widget(); }

    std::unique_ptr<QtPlatform> platform;
    std::vector<Event> events;
    std::function<void(const Event&)> on_event;
};

// --- the window

TEST_F(QtWindow, ClientAreaIsExactlyTheRetainedPictureBelowAnInWindowMenuBar) {
    MainWindow& w = platform->main_window();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(client().size(), QSize(CLIENT_WIDTH, CLIENT_HEIGHT));
    EXPECT_FALSE(w.menuBar()->isNativeMenuBar());
    // QRect::bottom() is the last row inside the rectangle, so a menu bar standing directly on the
    // client area gives a value one less than the client's top.
    EXPECT_LE(w.menuBar()->geometry().bottom(), client().geometry().top());
    // Equal smallest and largest sizes are what keep the user from resizing the window.
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    // The icon is set after the first picture has been shown, so the loop must run before it can
    // be checked.
    settle();
    EXPECT_FALSE(w.windowIcon().isNull());
    EXPECT_EQ(client().scale_factor(), 1);
}

TEST_F(QtWindow, CaptionCursorAndColours) {
    platform->set_caption("listing.txt");
    EXPECT_EQ(platform->main_window().windowTitle(), QStringLiteral("listing.txt"));
    EXPECT_EQ(platform->caption(), "listing.txt");
    platform->set_cursor(Cursor::hourglass);
    EXPECT_EQ(platform->main_window().cursor().shape(), Qt::WaitCursor);
    platform->set_cursor(Cursor::arrow);
    EXPECT_EQ(platform->main_window().cursor().shape(), Qt::ArrowCursor);

    EXPECT_EQ(platform->display_colours(), 256);
    // Each surface numbers its colours by itself: the same red is 249 in the main picture and 13
    // in the colour panel. An index is therefore good for the surface it was asked for and no
    // other.
    EXPECT_EQ(platform->palette_entry(Surface::main, 249), (Rgb{255, 0, 0}));
    EXPECT_EQ(platform->palette_entry(Surface::colour_panel, 13), (Rgb{255, 0, 0}));
    EXPECT_EQ(platform->nearest_palette_index(Surface::main, Rgb{250, 250, 250}), 255);
    EXPECT_EQ(platform->nearest_palette_index(Surface::colour_panel, Rgb{250, 250, 250}), 19);
    // This colour depends on the desktop's theme, so the expected value is taken from Qt's palette
    // at run time.
    const QColor base = QGuiApplication::palette().color(QPalette::Base);
    EXPECT_EQ(platform->system_window_colour(),
              (Rgb{static_cast<std::uint8_t>(base.red()), static_cast<std::uint8_t>(base.green()),
                   static_cast<std::uint8_t>(base.blue())}));
}

TEST_F(QtWindow, ShowsWhatIsDrawnPixelForPixel) {
    // Both corners of a rectangle belong to it, hence the minus one: the full width runs from 0 to
    // CLIENT_WIDTH - 1. The later strip from 425 to 439 is likewise 15 rows high.
    platform->fill_rect(Surface::main, {0, 0, CLIENT_WIDTH - 1, CLIENT_HEIGHT - 1}, 255);
    platform->draw_text(Surface::main, 3, 2, "Volume in drive D", 0, 255, Font::fixed);
    platform->fill_rect(Surface::main, {0, 425, 639, 439}, 7);
    settle();
    // QImage counts images of different formats as unequal even when they look alike, so both
    // sides are brought to RGB32 before they are compared.
    const QImage shown = client().grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage& picture = platform->surface(Surface::main).image();
    ASSERT_EQ(shown.size(), picture.size());
    EXPECT_EQ(shown, picture.convertToFormat(QImage::Format_RGB32));
}

TEST_F(QtWindow, AsksForOnePaintWhenFirstShownAndOneWhenRestored) {
    EXPECT_EQ(paints(), 1);
    MainWindow& w = platform->main_window();
    w.setWindowState(Qt::WindowMinimized);
    settle();
    w.setWindowState(Qt::WindowNoState);
    // The first paints() emptied the record, so this count covers the minimising as well as the
    // restoring. One in total means that minimising asks for no paint of its own.
    EXPECT_EQ(paints(), 1);
}

TEST_F(QtWindow, CloseBoxAsksTheProgramAndTheWindowStays) {
    program_events();
    // Qt would normally hide the window here. The request must reach the program as an event
    // instead, with the window left up, because closing is the program's decision.
    platform->main_window().close();
    const auto got = program_events();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<CloseRequest>(got[0]));
    EXPECT_TRUE(platform->main_window().isVisible());
}

// --- the menu bar

std::vector<Menu> two_menus() {
    using S = MenuItemState;
    // The text after the tab is a label for the eye; the fourth field alone makes the shortcut.
    // Item 16 shows the difference: its label names F2 and Ctrl+F, its shortcut field just Ctrl+F.
    // Item 27 has a price as its label and no shortcut at all.
    return {{"&File ",
             {{1, "&Open... \tCtrl+O", S::unchecked, "Ctrl+O", {}},
              {6, " ", S::unchecked, "", {}},
              {7, "E&xit\tCtrl+Q", S::unchecked, "Ctrl+Q", {}}}},
            {"&Search ",
             {{16, "&Find Text...\tF2  Ctrl+F", S::unchecked, "Ctrl+F", {}},
              {27, "&Tape QIC 80\t$10", S::unchecked, "", {}},
              {13, "&Display Tabs", S::unchecked, "", {}}}}};
}

TEST_F(QtWindow, MenuBarKeepsTextsMnemonicsAndLabels) {
    platform->set_menu_bar(two_menus());
    const auto menus = platform->main_window().menuBar()->actions();
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(menus[0]->text(), QStringLiteral("&File "));
    EXPECT_EQ(menus[1]->text(), QStringLiteral("&Search "));
    EXPECT_EQ(platform->menu_action(1)->text(), QStringLiteral("&Open... \tCtrl+O"));
    QAction* find = platform->menu_action(16);
    EXPECT_EQ(find->text(), QStringLiteral("&Find Text...\tF2  Ctrl+F"));
    // The F-key label is text only: F2 is a key for the program.
    EXPECT_EQ(find->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    EXPECT_TRUE(platform->menu_action(27)->shortcut().isEmpty());
    program_events();
    QTest::keyClick(&client(), Qt::Key_F2);
    const auto got = program_events();
    // F2 carries no text, so there is a key-down without a character after it, and the release
    // adds no event either.
    ASSERT_EQ(got.size(), 1u);
    ASSERT_TRUE(std::holds_alternative<KeyDown>(got[0]));
    EXPECT_EQ(std::get<KeyDown>(got[0]).scan_code, ScanCode::f2);
}

TEST_F(QtWindow, ControlKeysChooseTheirItemsAsMenuCommands) {
    platform->set_menu_bar(two_menus());
    program_events();
    // Apart from the Ctrl key's own key-down, which the program ignores.
    auto without_ctrl = [](std::vector<Event> got) {
        std::erase_if(got, [](const Event& e) { return e == key_down_event(0x1D); });
        return got;
    };
    for (const auto& [key, id] :
         {std::pair{Qt::Key_O, 1}, std::pair{Qt::Key_Q, 7}, std::pair{Qt::Key_F, 16}}) {
        QTest::keyClick(&client(), key, Qt::ControlModifier);
        const auto got = without_ctrl(program_events());
        ASSERT_EQ(got.size(), 1u) << id;
        // The whole press becomes one menu command: neither a key-down for the letter nor a
        // control character may come with it, or the program would act twice.
        EXPECT_EQ(got[0], menu_event(id, MAIN_WINDOW));
    }
    // A control key no item has stays a key.
    QTest::keyClick(&client(), Qt::Key_G, Qt::ControlModifier);
    const auto got = without_ctrl(program_events());
    ASSERT_FALSE(got.empty());
    // The first event alone is compared, as a character may follow the key-down.
    EXPECT_EQ(got[0], key_down_event(0x22));
}

// Sends a plain mouse wheel's event: no pixel distance, no scroll phase, just the angle in turn,
// where 120 is one notch and a negative y turns towards the user.
void send_wheel(QWidget* w, QPoint pos, QPoint turn, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPointF local(pos);
    QWheelEvent e(local, w->mapToGlobal(local), QPoint(), turn, Qt::NoButton, modifiers, Qt::NoScrollPhase,
                  false);
    QCoreApplication::sendEvent(w, &e);
}

TEST_F(QtWindow, TheWheelGivesItsTurnKeysAndPosition) {
    program_events();
    QWidget* c = &client();
    send_wheel(c, {300, 200}, {0, -120});
    send_wheel(c, {10, 20}, {0, 40}, Qt::ShiftModifier);
    send_wheel(c, {10, 20}, {0, -240}, Qt::ControlModifier);
    // Some systems make a wheel turned with Shift a sideways turn.
    send_wheel(c, {10, 20}, {-120, 0}, Qt::ShiftModifier);
    // A sideways turn alone means nothing here.
    send_wheel(c, {10, 20}, {120, 0});
    // Five turns are sent and four expected. The small turn of 40, a third of a notch, is passed
    // on as it is and not rounded. The sideways -120 with Shift arrives as an ordinary delta of
    // -120, while the sideways 120 without Shift leaves no event.
    const std::vector<std::tuple<int, std::uint16_t, int, int>> expected = {
        {-120, 0, 300, 200}, {40, MK_SHIFT, 10, 20}, {-240, MK_CONTROL, 10, 20}, {-120, MK_SHIFT, 10, 20}};
    const auto got = program_events();
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        const auto* turn = std::get_if<WheelTurn>(&got[i]);
        ASSERT_NE(turn, nullptr);
        EXPECT_EQ(turn->window, MAIN_WINDOW);
        EXPECT_EQ(turn->delta, std::get<0>(expected[i]));
        EXPECT_EQ(turn->keys, std::get<1>(expected[i]));
        EXPECT_EQ(turn->pos.x, std::get<2>(expected[i]));
        EXPECT_EQ(turn->pos.y, std::get<3>(expected[i]));
    }
}

// The drag and drop events keep a bare pointer to this data, so the caller must hold the returned
// owner until both have been delivered.
std::unique_ptr<QMimeData> files_dragged(const QList<QUrl>& urls) {
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    return data;
}

TEST_F(QtWindow, AFileDroppedOnTheWindowIsOpenedByItsPath) {
    MainWindow& w = platform->main_window();
    EXPECT_TRUE(w.acceptDrops());
    program_events();
    const QString path = QStringLiteral("/home/u/my lists/disc 1.txt");
    // Offered for a local file, and for a file of another computer, which the
    // program refuses with a word; a web address is not taken.
    for (const auto& [urls, accepted] :
         {std::pair{QList<QUrl>{QUrl::fromLocalFile(path)}, true},
          std::pair{QList<QUrl>{QUrl(QStringLiteral("https://example.org/a.txt"))}, false},
          std::pair{QList<QUrl>{QUrl(QStringLiteral("https://example.org/a.txt")), QUrl::fromLocalFile(path)},
                    true},
          std::pair{QList<QUrl>{QUrl(QStringLiteral("file://evilhost/a.txt"))}, true}}) {
        const auto data = files_dragged(urls);
        QDragEnterEvent enter(QPoint(300, 200), Qt::CopyAction, data.get(), Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &enter);
        EXPECT_EQ(enter.isAccepted(), accepted);
        // The drop is sent even where the drag was turned down, so the drop handler has to refuse
        // the web address by itself. Four lists thus give three events: the single local file, the
        // local file found behind a web address, and the refusal.
        QDropEvent drop(QPointF(300, 200), Qt::CopyAction, data.get(), Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &drop);
    }
    const auto got = program_events();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], drop_event("/home/u/my lists/disc 1.txt"));
    EXPECT_EQ(got[1], drop_event("/home/u/my lists/disc 1.txt"));
    EXPECT_EQ(got[2], refused_drop_event("file://evilhost/a.txt",
                                         "This file is on another computer (evilhost); only files of this "
                                         "one can be opened."));
}

TEST_F(QtWindow, CopiedTextReachesTheClipboard) {
    platform->set_clipboard_text("COMMAND  COM\nREADME   TXT\n");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("COMMAND  COM\nREADME   TXT\n"));
    // Lines of a UTF-8 file paste as that text; other bytes as the screen shows them.
    platform->set_clipboard_text("caf\xC3\xA9\n");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("caf\u00E9\n"));
    // A lone E9 followed by a space is not valid UTF-8, so the whole text is read byte by byte as
    // Windows Latin: E9 becomes e with an acute accent and 80 the euro sign.
    platform->set_clipboard_text("caf\xE9 \x80\n");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("caf\u00E9 \u20AC\n"));
}

// --- one handler at a time

TEST_F(QtWindow, InputWhileAHandlerRunsIsDropped) {
    program_events();
    on_event = [this](const Event& e) {
        // The hook acts on the character alone. The key-down that comes before it passes through
        // untouched, which is why exactly two events are expected at the end.
        if (!std::holds_alternative<KeyChar>(e)) return;
        // Typed, clicked and chosen while the handler still runs.
        QTest::keyClick(&client(), Qt::Key_Y);
        send_mouse(&client(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {10, 10});
        send_mouse(&client(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {10, 10});
        platform->main_window().close();
        // The earlier input is delivered straight away, whereas this key waits in Qt's queue until
        // pump_one_message() fetches it. Both ways in must drop what they get while the handler is
        // busy.
        post_key(&client(), Qt::Key_Z, "z");
        send_wheel(&client(), {10, 10}, {0, -120});
        platform->pump_one_message();
    };
    QTest::keyClick(&client(), Qt::Key_X);
    const auto got = program_events();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<KeyDown>(got[0]));
    EXPECT_EQ(got[1], char_event('x'));
}

// A wheel turned fast: the notches that come while a turn's steps run are
// added to the next turn, not lost; keys and clicks still are.
TEST_F(QtWindow, WheelNotchesDuringAWheelStepAddUpToTheNextTurn) {
    program_events();
    int handled = 0;
    on_event = [&](const Event& e) {
        const auto* turn = std::get_if<WheelTurn>(&e);
        // The counter goes up for wheel turns only, because the null test comes first. It lets the
        // first turn alone send more; otherwise the added-up turns would send new ones in their
        // own steps and the test would not come to an end.
        if (turn == nullptr || handled++ > 0) return;
        for (int i = 0; i < 5; ++i) send_wheel(&client(), {30, 40}, {0, -120});
        send_wheel(&client(), {30, 40}, {0, -120}, Qt::ShiftModifier);
        send_wheel(&client(), {30, 40}, {0, -120}, Qt::ShiftModifier);
        QTest::keyClick(&client(), Qt::Key_Y);
        platform->pump_one_message();
    };
    send_wheel(&client(), {10, 10}, {0, -120});
    const auto got = program_events();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], wheel_event(-120, 0, 10, 10));
    // Five notches of -120 without a key add up to -600, at the place where they were turned. The
    // two with Shift make a separate turn of -240, since turns with different keys are not added
    // together. The Y typed in between is gone.
    EXPECT_EQ(got[1], wheel_event(-600, 0, 30, 40));
    EXPECT_EQ(got[2], wheel_event(-240, MK_SHIFT, 30, 40));
    // Outside a wheel's own steps the rule for input during a handler holds.
    on_event = [&](const Event& e) {
        if (std::holds_alternative<KeyChar>(e)) send_wheel(&client(), {10, 10}, {0, -120});
    };
    QTest::keyClick(&client(), Qt::Key_X);
    // These two are the key-down and the character of X; the wheel turned during the character's
    // handler is dropped, not saved.
    EXPECT_EQ(program_events().size(), 2u);
}

TEST_F(QtWindow, QueuedEventsWaitForTheRunningHandler) {
    program_events();
    int depth = 0, deepest = 0;
    on_event = [&](const Event&) {
        // Counts how many handlers are active at once. A handler started from inside another would
        // raise depth to 2 before the outer one finished, and deepest would keep that value.
        ++depth;
        deepest = std::max(deepest, depth);
        // The character of the same press is queued; it must not run in here.
        platform->pump_one_message();
        // Reading the buttons and pausing also give Qt a chance to process input, so they are
        // tried as well as the pump: none of them may start the next handler.
        platform->mouse_buttons();
        platform->pause_ms(1);
        --depth;
    };
    QTest::keyClick(&client(), Qt::Key_A);
    EXPECT_EQ(program_events().size(), 2u);
    EXPECT_EQ(deepest, 1);
}

TEST_F(QtWindow, RepaintAskedForDuringAHandlerComesAfterItUnlessValidated) {
    for (const bool validate : {false, true}) {
        // Empties the record, so the count of paint requests taken inside the handler starts from
        // zero in both rounds.
        paints();
        on_event = [&](const Event& e) {
            // Paint requests must pass by here. If the hook minimised and restored the window for
            // those too, each repaint would ask for another one.
            if (!std::holds_alternative<KeyDown>(e) && !std::holds_alternative<KeyChar>(e)) return;
            MainWindow& w = platform->main_window();
            w.setWindowState(Qt::WindowMinimized);
            platform->pump_one_message();
            w.setWindowState(Qt::WindowNoState);
            platform->pump_one_message();
            EXPECT_EQ(std::count_if(events.begin(), events.end(),
                                    [](const Event& x) { return std::holds_alternative<PaintRequest>(x); }),
                      0);
            // Validating tells the platform that the picture is up to date, which cancels the
            // repaint the restoring asked for: one request follows without it, none with it.
            if (validate) platform->validate_client();
        };
        QTest::keyClick(&client(), Qt::Key_PageDown);
        EXPECT_EQ(paints(), validate ? 0 : 1) << validate;
        // The hook refers to variables of this round, and the paints() that opens the next round
        // would still call it, so it is taken off first.
        on_event = nullptr;
    }
}

// --- live input

TEST_F(QtWindow, ButtonsAndCursorAreReadLive) {
    QWidget* c = &client();
    EXPECT_EQ(platform->mouse_buttons(), 0);
    send_mouse(c, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {200, 120});
    // There is no settle() between the input and the reading: the platform must know the buttons
    // and the cursor as soon as the event is delivered, not when the program gets to handle it.
    EXPECT_EQ(platform->mouse_buttons(), BUTTON_LEFT);
    EXPECT_EQ(platform->cursor_pos().x, 200);
    EXPECT_EQ(platform->cursor_pos().y, 120);
    send_mouse(c, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {210, 400});
    EXPECT_EQ(platform->cursor_pos().y, 400);
    send_mouse(c, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {210, 400});
    EXPECT_EQ(platform->mouse_buttons(), 0);
}

TEST_F(QtWindow, HoldLoopEndsWhenTheButtonIsLetGo) {
    bool held_at_first = false;
    on_event = [&](const Event& e) {
        if (!is_mouse(e, MouseButton::left, MouseAction::press)) return;
        // Read before the release is queued, because reading the buttons fetches waiting input and
        // would otherwise already find the button up.
        held_at_first = platform->mouse_buttons() == BUTTON_LEFT;
        // Let go while the loop is looking.
        send_mouse(&client(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {5, 5}, true);
        // The release lies in Qt's queue and nothing else runs the loop here, so mouse_buttons()
        // has to fetch it. If it just returned a stored value, this loop would spin for ever.
        while (platform->mouse_buttons() & BUTTON_LEFT) {
        }
    };
    send_mouse(&client(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {5, 5});
    settle();
    EXPECT_TRUE(held_at_first);
    EXPECT_EQ(platform->mouse_buttons(), 0);
}

// A button let go while the window is minimised or without the focus never
// comes as an event: the held buttons read none from then on.
TEST_F(QtWindow, HeldButtonsReadNoneOnceTheWindowIsHiddenOrLosesTheFocus) {
    MainWindow& w = platform->main_window();
    settle();
    // The rest of the test is about losing the focus, so it makes no sense unless the window has
    // it to begin with.
    ASSERT_TRUE(platform->window_active());
    send_mouse(&client(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {400, 300});
    EXPECT_EQ(platform->held_buttons(), BUTTON_LEFT);
    w.setWindowState(Qt::WindowMinimized);
    settle();
    EXPECT_FALSE(platform->window_active());
    // No release was sent, so the button is cleared by the minimising itself. Otherwise a drag or
    // hold loop would go on after the window had gone.
    EXPECT_EQ(platform->held_buttons(), 0);
    w.setWindowState(Qt::WindowNoState);
    // Restoring a window does not by itself promise the focus, so it is asked for explicitly.
    w.activateWindow();
    settle();
    EXPECT_TRUE(platform->window_active());
    // Another window of the desktop takes the focus.
    QWidget other;
    other.show();
    other.activateWindow();
    settle();
    EXPECT_FALSE(platform->window_active());
    EXPECT_EQ(platform->held_buttons(), 0);
    // The late release of the button pressed at the start; it ends that press on Qt's side before
    // the window is made active again.
    send_mouse(&client(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {400, 300});
    other.hide();
    w.activateWindow();
    settle();
    EXPECT_TRUE(platform->window_active());
}

TEST_F(QtWindow, KeyPressesAreTakenOrDiscardedWithoutWaiting) {
    std::vector<std::optional<unsigned char>> taken;
    on_event = [&](const Event& e) {
        if (!std::holds_alternative<KeyChar>(e)) return;
        // Queued while the handler runs, where input is normally dropped. take_key_press() is the
        // way for a running handler to get at such keys: one character a call, in the order typed,
        // and an empty result when none is left. The releases in the queue do not count as
        // presses.
        post_key(&client(), Qt::Key_A, "a");
        post_key(&client(), Qt::Key_Escape, "\x1b");
        taken.push_back(platform->take_key_press());
        taken.push_back(platform->take_key_press());
        taken.push_back(platform->take_key_press());
        post_key(&client(), Qt::Key_B, "b");
        // B is thrown away unread, so the call that follows finds nothing, just as if it had not
        // been typed.
        platform->discard_key_presses();
        taken.push_back(platform->take_key_press());
    };
    QTest::keyClick(&client(), Qt::Key_R);
    const auto got = program_events();
    EXPECT_EQ(got.size(), 2u);  // the keys taken inside are not the program's events
    ASSERT_EQ(taken.size(), 4u);
    EXPECT_EQ(taken[0], static_cast<unsigned char>('a'));
    EXPECT_EQ(taken[1], static_cast<unsigned char>(27));
    EXPECT_FALSE(taken[2].has_value());
    EXPECT_FALSE(taken[3].has_value());
}

// A write that waits on a slow reader shows the box while the program runs
// on: Esc in the window, Esc in the box and its Cancel button each ask to stop.
TEST_F(QtWindow, TheWaitBoxIsShownWithoutWaitingAndEscOrCancelStopsTheWait) {
    for (const char* how : {"Esc in the window", "Esc in the box", "Cancel"}) {
        SCOPED_TRACE(how);
        on_event = [&](const Event& e) {
            if (!std::holds_alternative<KeyChar>(e)) return;
            platform->show_wait_box("Saving the selected lines to\r\n/tmp/p.txt", "Waiting for the Reader");
            QMessageBox* box = platform->wait_box();
            // A failed ASSERT here leaves the hook alone, not the whole test; it keeps the lines
            // below from using a null box.
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->isVisible());
            EXPECT_FALSE(box->isModal());
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Waiting for the Reader"));
            EXPECT_TRUE(box->text().contains(QStringLiteral("/tmp/p.txt")));
            // Running the loop with the box open must not cancel the wait by itself. Without this
            // check, a box that reported a cancel from the start would pass.
            platform->pump_one_message();
            EXPECT_FALSE(platform->wait_box_cancelled());
            // The name is made a std::string because comparing two char pointers would compare
            // addresses. The key for the window is queued and read by the pump below, while the
            // box gets its key or click directly.
            if (std::string(how) == "Esc in the window") post_key(&client(), Qt::Key_Escape, "\x1b");
            else if (std::string(how) == "Esc in the box") QTest::keyClick(box, Qt::Key_Escape);
            else box->button(QMessageBox::Cancel)->click();
            platform->pump_one_message();
            EXPECT_TRUE(platform->wait_box_cancelled());
            platform->close_wait_box();
            EXPECT_EQ(platform->wait_box(), nullptr);
        };
        QTest::keyClick(&client(), Qt::Key_R);
        // The Esc was the wait's: it never reached the program.
        const auto got = program_events();
        // The key-down and the character of R, and nothing else: neither the Esc nor the click on
        // Cancel is passed on as an event.
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[1], char_event('r'));
        on_event = nullptr;
    }
}

// --- the program's dialogs

DialogSpec find_like_dialog() {
    // Stands for a search dialog with one of each common control. The place is relative to the
    // client area, and each control lists its id, kind, text, x, y, width and height. Id 104 is
    // listed before 102 on purpose for the tests: the order of the list, not of the ids, decides
    // how Tab moves.
    DialogSpec request;
    request.number = 1;
    request.caption = "Search for What Text?";
    request.x = 163;
    request.y = 147;
    request.width = 313;
    request.height = 118;
    request.controls = {{100, ControlKind::edit_hscroll, "old", 10, 10, 290, 25},
                        {101, ControlKind::check_box, "&Match Case", 12, 38, 130, 30},
                        {104, ControlKind::check_box, "All on &Page", 12, 64, 130, 30},
                        {102, ControlKind::default_push_button, "OK", 148, 50, 70, 30},
                        {103, ControlKind::push_button, "Cancel", 228, 50, 70, 30}};
    return request;
}

TEST_F(QtWindow, DialogStandsAtItsPlaceWithItsControlsInOrder) {
    platform->create_dialog(find_like_dialog());
    ASSERT_TRUE(platform->dialog_exists(1));
    ProgramDialog* d = platform->dialog(1);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Search for What Text?"));
    EXPECT_EQ(d->windowModality(), Qt::ApplicationModal);
    // With neither a system menu nor a close button, the user's ways out are the dialog's own
    // buttons and keys, which all go through the program.
    EXPECT_FALSE(d->windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(d->windowFlags() & Qt::WindowCloseButtonHint);
    // Widened, where need be, for its whole caption, and still centred on its place.
    const int off = d->client_offset();
    EXPECT_EQ(d->size(), QSize(313 + 2 * off, 118));
    EXPECT_EQ(d->minimumSize(), d->maximumSize());
    // The dialog grows by off on both sides, so its left edge moves left by the same amount. With
    // an off of 20 it would be 353 wide and start at 143, and its own area would still begin at
    // 163.
    EXPECT_EQ(d->pos(), client().mapToGlobal(QPoint(163 - off, 147)));
    EXPECT_EQ(d->control(104)->geometry(), QRect(off + 12, 64, 130, 30));
    EXPECT_TRUE(qobject_cast<QPushButton*>(d->control(102))->isDefault());
    EXPECT_FALSE(qobject_cast<QPushButton*>(d->control(103))->isDefault());
    // Tab goes through the controls in their creation order.
    EXPECT_EQ(d->control(100)->nextInFocusChain(), d->control(101));
    EXPECT_EQ(d->control(104)->nextInFocusChain(), d->control(102));
    platform->destroy_dialog(1);
    EXPECT_FALSE(platform->dialog_exists(1));
}

TEST_F(QtWindow, ControlTextsAreWindowsLatinBytes) {
    platform->create_dialog(find_like_dialog());
    platform->set_control_text(1, 100, "caf\xE9 \x80");
    auto* edit = qobject_cast<QLineEdit*>(platform->dialog(1)->control(100));
    EXPECT_EQ(edit->text(), QString::fromUtf8("caf\u00E9 \u20AC"));
    EXPECT_EQ(platform->control_text(1, 100), "caf\xE9 \x80");
    edit->clear();
    // Types the text one character at a time, as a keyboard would. The last one is a Cyrillic
    // letter with no place in Windows Latin, so the field must not take it and four characters
    // remain.
    for (const QChar ch : QString::fromUtf8("\u00FCber\u0416")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(edit, &press);
    }
    // The expected text is written in two pieces because a hex escape takes in all hex digits that
    // follow: the b and e of "ber" would become part of the number.
    EXPECT_EQ(platform->control_text(1, 100),
              "\xFC"
              "ber");
    EXPECT_EQ(platform->control_text(1, 103), "Cancel");
    // The end of 80 lies far beyond the four characters in the field; the selection stops at the
    // end of the text.
    platform->select_control_text(1, 100, 0, 80);
    EXPECT_EQ(edit->selectedText(), edit->text());
    platform->focus_control(1, 100);
    EXPECT_EQ(platform->dialog(1)->focusWidget(), edit);
}

TEST_F(QtWindow, EnterAndEscapeInADialogAreCommandsOneAndTwo) {
    platform->create_dialog(find_like_dialog());
    ProgramDialog* d = platform->dialog(1);
    program_events();
    QTest::keyClick(d->control(100), Qt::Key_Return);
    // The focus is on the Cancel button, yet Enter still gives command 1 and not that button's id
    // 103: the dialog takes the key before the button can.
    QTest::keyClick(d->control(103), Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(d->control(101), Qt::Key_Escape);
    QTest::keyClick(d, Qt::Key_Escape);
    const auto got = program_events();
    const std::uint16_t expected[] = {1, 1, 2, 2};
    ASSERT_EQ(got.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        // The window in the event tells the program which dialog the command belongs to; the
        // numbers 1 and 2 are the same for all dialogs.
        EXPECT_EQ(got[i], menu_event(expected[i], dialog_window(1)));
    }
    // The dialog closes only when the program closes it.
    EXPECT_TRUE(d->isVisible());
}

TEST_F(QtWindow, ButtonsAndCheckBoxesReportTheirIds) {
    platform->create_dialog(find_like_dialog());
    ProgramDialog* d = platform->dialog(1);
    // Both states are set by the program before the record is emptied, so the events counted below
    // come from the clicks alone.
    platform->set_control_checked(1, 101, true);
    platform->enable_control(1, 103, false);
    program_events();
    QTest::mouseClick(d->control(101), Qt::LeftButton);
    // The click turns off the box that was set above. The widget has already changed when the
    // event comes, so the program reads the new state and need not flip it itself.
    EXPECT_FALSE(platform->control_checked(1, 101));
    QTest::mouseClick(d->control(104), Qt::LeftButton);
    EXPECT_TRUE(platform->control_checked(1, 104));
    QTest::mouseClick(d->control(102), Qt::LeftButton);
    QTest::mouseClick(d->control(103), Qt::LeftButton);  // greyed: nothing
    const auto got = program_events();
    const int ids[] = {101, 104, 102};
    ASSERT_EQ(got.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(got[i], control_event(1, ids[i]));
    }
}

TEST_F(QtWindow, ColourPanelIsTheDialogsClientAreaAndReportsItsClicks) {
    DialogSpec request;
    request.number = 3;
    request.caption = "Select the Colors for Text and Background";
    request.x = 129;
    request.y = 120;
    request.width = PANEL_WIDTH;
    request.height = PANEL_HEIGHT;
    request.panel = true;
    request.controls = {{101, ControlKind::push_button, "&Use", 300, 47, 70, 28}};
    platform->create_dialog(request);
    platform->fill_rect(Surface::colour_panel, {0, 0, PANEL_WIDTH - 1, PANEL_HEIGHT - 1}, 7);
    // A rectangle from 11 to 35 across and 109 to 133 down is filled in colour 13, which gives one
    // known red area inside the grey panel for the pixel check and the clicks.
    platform->fill_rect(Surface::colour_panel, {11, 109, 35, 133}, 13);
    settle();
    ProgramDialog* d = platform->dialog(3);
    // The panel stands centred in a dialog widened for its caption.
    const int off = d->client_offset();
    const QImage shown = d->grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(off + 20, 120)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(shown.pixel(5, 5)), QColor(192, 192, 192));

    program_events();
    // The click is given in the dialog's own coordinates, off + 20. The program must get 20,
    // because it knows nothing of the widening and reckons from the panel's corner.
    send_mouse(d, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, {off + 20, 120});
    send_mouse(d, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, {off + 20, 120});
    EXPECT_EQ(platform->dialog_cursor_pos(3).x, 20);
    EXPECT_EQ(platform->dialog_cursor_pos(3).y, 120);
    // Qt sends a double click in place of the second press, followed by its release. The loop
    // below picks out the right press and the double click and leaves the releases aside.
    send_mouse(d, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, {off + 40, 150});
    send_mouse(d, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {off + 40, 150});
    std::vector<MouseInput> presses;
    for (const Event& e : program_events())
        if (is_mouse(e, MouseButton::right, MouseAction::press) ||
            is_mouse(e, MouseButton::left, MouseAction::double_click))
            presses.push_back(std::get<MouseInput>(e));
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_EQ(presses[0].button, MouseButton::right);
    EXPECT_EQ(presses[0].action, MouseAction::press);
    EXPECT_EQ(presses[0].window, dialog_window(3));
    EXPECT_EQ(presses[0].pos.x, 20);
    EXPECT_EQ(presses[0].pos.y, 120);
    EXPECT_EQ(presses[1].action, MouseAction::double_click);
    EXPECT_EQ(presses[1].pos.x, 40);
}

// A fixed-size dialog narrower than its caption would have it cut in the
// title bar: it is widened, with its own area and controls centred.
TEST_F(QtWindow, ProgramDialogsAreWideEnoughForTheirWholeCaption) {
    const std::pair<const char*, int> dialogs[] = {{"Goto What Line?", 182},
                                                   {"Lines Per Page?", 182},
                                                   {"Select the Colors for Text and Background", 382}};
    for (const auto& [caption, width] : dialogs) {
        DialogSpec request;
        request.number = 2;
        request.caption = caption;
        request.width = width;
        request.height = 66;
        request.controls = {{101, ControlKind::default_push_button, "OK", 10, 20, 40, 24}};
        platform->create_dialog(request);
        settle();
        ProgramDialog* d = platform->dialog(2);
        ASSERT_NE(d, nullptr);
        const QString title = QString::fromLatin1(caption);
        EXPECT_EQ(d->windowTitle(), title);
        EXPECT_GE(d->width(), caption_width(title)) << caption;
        // Half of the added width goes to each side. If a dialog of 182 came out 240 wide, the
        // offset would be 29 and the button, placed at 10, would stand at 39.
        EXPECT_EQ(d->client_offset(), (d->width() - width) / 2) << caption;
        EXPECT_EQ(d->control(101)->x(), d->client_offset() + 10) << caption;
        // All rounds use number 2, so the dialog is removed to free the number for the next one.
        platform->destroy_dialog(2);
    }
}

// Start-up draws the page before the window is shown, so its first picture
// is the page; the cursor asked for meanwhile waits for it, and what can
// wait (the icon) comes after that picture. A start-up that takes long shows
// the window for its progress.
TEST(QtStart, TheFirstPictureIsThePageAndTheIconFollowsIt) {
    // This test makes its own platform because the fixture sets an event handler in SetUp, and
    // setting the handler is what shows the window.
    QtPlatform platform;
    platform.set_cursor(Cursor::hourglass);
    platform.fill_rect(Surface::main, {0, 0, CLIENT_WIDTH - 1, CLIENT_HEIGHT - 1}, 255);
    platform.draw_text(Surface::main, 3, 2, "Volume in drive D", 0, 255, Font::fixed);
    platform.present();  // a quick start-up: nothing shown yet
    // Running the loop must not bring the window up either: until the handler is set, it stays
    // hidden and has no icon.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    QWidget* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (dynamic_cast<MainWindow*>(w)) window = w;
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window->windowIcon().isNull());
    platform.set_event_handler([](const Event&) {});
    EXPECT_TRUE(window->isVisible());
    // The hourglass was asked for while the window was hidden. It is kept and applied once the
    // window appears, and a later change takes effect at once.
    EXPECT_EQ(window->cursor().shape(), Qt::WaitCursor);
    platform.set_cursor(Cursor::arrow);
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
    // The icon comes some passes after the first picture. The loop ends as soon as it is there and
    // gives up after twenty passes, so a missing icon fails the check and does not hang the test.
    for (int i = 0; i < 20 && window->windowIcon().isNull(); ++i) QCoreApplication::processEvents();
    EXPECT_FALSE(window->windowIcon().isNull());
    const QImage shown = platform.client_widget().grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, platform.surface(Surface::main).image().convertToFormat(QImage::Format_RGB32));
}

TEST(QtStart, ALongStartUpShowsTheWindowForItsProgress) {
    QtPlatform platform;
    // The wait puts the start-up past the time after which present() shows the window; the same
    // call right after construction leaves it hidden. No handler is set here, so present() alone
    // is responsible.
    QThread::msleep(200);
    platform.present();
    bool shown = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (dynamic_cast<MainWindow*>(w)) shown = w->isVisible();
    EXPECT_TRUE(shown);
}

// The window carries every size of the installed icon a window manager asks
// for, not one scaled; it is set once the first picture is on the screen.
TEST_F(QtWindow, TheWindowIconHasEverySizeOfTheThemeIcon) {
    settle();
    const QIcon icon = platform->main_window().windowIcon();
    const QList<QSize> sizes = icon.availableSizes();
    EXPECT_FALSE(sizes.contains(QSize(256, 256)));
    for (const int size : {16, 22, 24, 32, 48, 64, 128}) {
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
        // QIcon may return a smaller picture than asked for, so listing the size is not enough:
        // the picture itself is measured too.
        EXPECT_EQ(icon.pixmap(QSize(size, size)).size(), QSize(size, size)) << size;
    }
}

// --- the system

TEST_F(QtWindow, SystemFacts) {
    EXPECT_TRUE(platform->directory_exists("/"));
    // A folder does not count as a file, and below it is not executable either, although its
    // permission bits usually include execute, which for a folder means the right to enter it.
    EXPECT_FALSE(platform->file_exists("/"));
    EXPECT_TRUE(platform->file_exists(platform->program_file_path()));
    EXPECT_TRUE(platform->is_executable(platform->program_file_path()));
    EXPECT_FALSE(platform->is_executable("/"));
    // A variable that is not set gives an empty optional, which differs from one set to an empty
    // text.
    EXPECT_EQ(platform->environment("TARVELLO_SURELY_UNSET_NAME"), std::nullopt);
    ::setenv("TARVELLO_TEST_VALUE", "a b", 1);
    EXPECT_EQ(platform->environment("TARVELLO_TEST_VALUE"), "a b");
    const QDate now = QDate::currentDate();
    const Date d = platform->today();
    EXPECT_EQ(d.year, now.year());
    EXPECT_EQ(d.month, now.month());
}

// The argument is one word, never read by a shell, and keeps bytes that are not UTF-8.
TEST_F(QtWindow, StartsAProgramWithItsArgumentAsOneWordAndNoShell) {
    QTemporaryDir dir;
    for (const char* leaf : {"/two words; echo $HOME", "/caf\xE9 \xFF.txt"}) {
        // A shell would split the first name at its blank and semicolon and put a value in place
        // of $HOME. The second holds bytes that are not valid UTF-8, which a detour through
        // QString could change. Either way touch would create a file of another name.
        const std::string name = QFile::encodeName(dir.path()).toStdString() + leaf;
        EXPECT_TRUE(platform->start_program("touch", name));
        // start_program returns without waiting for touch, so the file is looked for until it
        // appears, for 20 seconds at most.
        const QDeadlineTimer deadline(20000);
        while (!platform->file_exists(name) && !deadline.hasExpired()) QThread::msleep(5);
        EXPECT_TRUE(platform->file_exists(name)) << leaf;
    }
}

// What a file manager's drag holds, as the bytes of its list of addresses:
// one rule for all of them, whichever way Qt hands them over.
TEST_F(QtWindow, ADroppedAddressGivesTheFilesOwnBytesOrIsRefused) {
    // A DroppedFile holds a name and a reason. An empty reason means that the file can be opened;
    // otherwise the name is the address as it was given and the reason is the message for the
    // user.
    const DroppedFile on_another = {
        "file://home/u/big.txt",
        "This file is on another computer (home); only files of this one can be opened."};
    const DroppedFile with_nul = {"file:///home/u/m2k.txt%00.png",
                                  "The name holds a NUL byte, which no file name can."};
    // The first local file in a list wins, even behind one that would be refused: with elsewhere
    // first and b.txt second, b.txt is the answer. A refusal is given when no line can be opened
    // but one is a file address, and no value when there is none. %E9 becomes the single byte E9.
    const std::pair<QByteArray, std::optional<DroppedFile>> cases[] = {
        {"file:///tmp/caf%E9%20list.txt\r\n", DroppedFile{"/tmp/caf\xE9 list.txt", {}}},
        {"# a comment\r\nfile://localhost/tmp/a.txt\r\n", DroppedFile{"/tmp/a.txt", {}}},
        {"FILE://LocalHost/tmp/a.txt\r\n", DroppedFile{"/tmp/a.txt", {}}},
        {"file:/tmp/a.txt\r\n", DroppedFile{"/tmp/a.txt", {}}},
        {"file://elsewhere/tmp/a.txt\r\nfile:///tmp/b.txt\r\n", DroppedFile{"/tmp/b.txt", {}}},
        {"https://example.org/a.txt\r\n", std::nullopt},
        // Refused, not opened as something else: no host taken for a folder,
        // no name cut at its NUL.
        {"file://home/u/big.txt\r\n", on_another},
        {"file:///home/u/m2k.txt%00.png\r\n", with_nul},
        {"https://example.org/a.txt\r\nfile://evilhost/etc/passwd\r\n",
         DroppedFile{"file://evilhost/etc/passwd",
                     "This file is on another computer (evilhost); only files of this one can be opened."}},
        {"file:relative.txt\r\n", DroppedFile{"file:relative.txt", "This address names no file."}},
    };
    for (const auto& [list, file] : cases) {
        QMimeData data;
        data.setData(QStringLiteral("text/uri-list"), list);
        EXPECT_EQ(dropped_file(&data), file) << list.toStdString();
    }
    // The same outcomes when the data is set as QUrl objects and not as raw bytes.
    const std::pair<QUrl, std::optional<DroppedFile>> urls[] = {
        {QUrl::fromLocalFile(QStringLiteral("/tmp/two words.txt")), DroppedFile{"/tmp/two words.txt", {}}},
        {QUrl(QStringLiteral("file://home/u/big.txt")), on_another},
        {QUrl(QStringLiteral("file:///home/u/m2k.txt%00.png")), with_nul},
    };
    for (const auto& [url, file] : urls) {
        QMimeData data;
        data.setUrls({url});
        EXPECT_EQ(dropped_file(&data), file) << url.toString().toStdString();
    }
}

// Real processes: what cannot be found or started is reported, so the
// program can say so.
TEST_F(QtWindow, AProgramThatCannotBeFoundOrStartedIsReported) {
    QTemporaryDir dir;
    const std::string base = QFile::encodeName(dir.path()).toStdString();
    // Writes a small file with the given permissions and returns its path, so the table of cases
    // below can create its files as it is built.
    auto script = [&](const std::string& name, const std::string& text, mode_t mode) {
        const std::string path = base + "/" + name;
        QFile f(QFile::decodeName(path.c_str()));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.c_str());
        // Closed before it is used: Linux refuses to run a file that is still open for writing.
        f.close();
        ::chmod(path.c_str(), mode);
        return path;
    };
    struct Case {
        const char* what;
        std::string program;
        bool started;
    };
    // The orphan script exists and may be executed, so checks made beforehand let it through. It
    // fails only when the system tries to run it, and that late failure must come back through
    // start_program as well.
    const std::vector<Case> cases = {
        {"a name found nowhere on PATH", "tarvello-no-such-program", false},
        {"a path that names nothing", base + "/missing", false},
        {"a file without the execute permission", script("plain", "#!/bin/sh\nexit 0\n", 0644), false},
        {"a script whose interpreter is missing", script("orphan", "#!/nonexistent/sh\nexit 0\n", 0755),
         false},
        {"a folder", base, false},
        {"an empty name", "", false},
        {"a program", script("good", "#!/bin/sh\nexit 0\n", 0755), true},
        {"a program found on PATH", "true", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform->start_program(c.program, std::nullopt), c.started) << c.what;
}

// A program that hands a file on (xdg-open) ends at once; one that ends
// with a failure is told as an event, after the handler that started it and
// without it being waited for. One still running after a moment is left alone.
TEST_F(QtWindow, AWatchedProgramThatFailsIsToldAsAnEvent) {
    QTemporaryDir dir;
    const std::string base = QFile::encodeName(dir.path()).toStdString();
    auto script = [&](const std::string& name, const std::string& text) {
        const std::string path = base + "/" + name;
        std::FILE* f = std::fopen(path.c_str(), "w");
        std::fputs(text.c_str(), f);
        std::fclose(f);
        ::chmod(path.c_str(), 0755);
        return path;
    };
    const std::string fails = script("fails", "#!/bin/sh\nexit 3\n");
    const std::string works = script("works", "#!/bin/sh\nexit 0\n");
    // The script writes its process number next to itself, and exec then turns the same process
    // into sleep. The number therefore stays right, and the signal at the end stops sleep itself
    // and not just a shell around it.
    const std::string stays = script("stays", "#!/bin/sh\necho $$ >\"$0.pid\"\nexec sleep 30\n");
    QElapsedTimer took;
    took.start();
    EXPECT_TRUE(platform->start_watched_program(stays, std::string("a.txt")));
    EXPECT_TRUE(platform->start_watched_program(works, std::string("b.txt")));
    EXPECT_TRUE(platform->start_watched_program(fails, std::string("/help/TARVELLO.HTML")));
    // The first program sleeps for 30 seconds, so three starts within 3 seconds show that none of
    // them waits for its program to end.
    EXPECT_LT(took.elapsed(), 3000);
    // A program that cannot be started is told by the return value; the event is for one that
    // started and then failed.
    EXPECT_FALSE(platform->start_watched_program(base + "/missing", std::nullopt));
    std::vector<Event> failed;
    const QDeadlineTimer deadline(5000);
    while (failed.empty() && !deadline.hasExpired()) {
        QThread::msleep(10);
        for (const Event& e : program_events())
            if (std::holds_alternative<ProgramFailed>(e)) failed.push_back(e);
    }
    // Goes on listening for about 300 milliseconds after the first failure, so that a second
    // report, or a wrong one for the program that ended well, would be caught by the count below.
    for (int i = 0; i < 30; ++i) {
        QThread::msleep(10);
        for (const Event& e : program_events())
            if (std::holds_alternative<ProgramFailed>(e)) failed.push_back(e);
    }
    ASSERT_EQ(failed.size(), 1u);
    // The event carries the program, its argument and its exit status, here 3, so the program can
    // name what failed without remembering what it started.
    EXPECT_EQ(std::get<ProgramFailed>(failed[0]), (ProgramFailed{fails, "/help/TARVELLO.HTML", 3}));
    // The one still running is ours to stop.
    if (std::FILE* f = std::fopen((stays + ".pid").c_str(), "r")) {
        int pid = 0;
        // The number must be above zero: kill with 0 or a negative number would signal a whole
        // group of processes, this test among them.
        if (std::fscanf(f, "%d", &pid) == 1 && pid > 0) ::kill(pid, SIGTERM);
        std::fclose(f);
    }
}

TEST_F(QtWindow, FindsProgramsByNameOnPathOnly) {
    EXPECT_FALSE(platform->find_program("sh").empty());
    EXPECT_EQ(platform->find_program("sh").front(), '/');
    EXPECT_EQ(platform->find_program("tarvello-no-such-program"), "");
    // A path is no name to look for.
    EXPECT_EQ(platform->find_program("/bin/sh"), "");
    EXPECT_EQ(platform->find_program(""), "");

    // Only absolute entries of PATH are searched, never the working folder,
    // and a name that is not UTF-8 is found as its bytes.
    QTemporaryDir dir;
    const std::string base = QFile::encodeName(dir.path()).toStdString();
    // A lone E9 byte at the end is not valid UTF-8, so a search that went through QString could
    // miss this file.
    const std::string name = "tarvello-probe-\xE9";
    const std::string program = base + "/" + name;
    {
        std::FILE* f = std::fopen(program.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("#!/bin/sh\n", f);
        std::fclose(f);
        ::chmod(program.c_str(), 0755);
    }
    // Copied into a string at once, because the pointer from getenv may no longer hold once the
    // variable is set anew.
    const std::string saved_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    const std::string saved_dir = platform->current_directory();
    // The working folder becomes the one that holds the program. PATH then gets an empty entry, a
    // dot and a relative name; shells take the first two for the working folder, so a search that
    // used them would find the file.
    ASSERT_EQ(::chdir(base.c_str()), 0);
    ::setenv("PATH", ":.:relative", 1);
    EXPECT_EQ(platform->find_program(name), "");
    ::setenv("PATH", ("/nonexistent:" + base + "/").c_str(), 1);
    // The missing folder is passed over, and the slash at the end of the second entry is not
    // doubled in the result.
    EXPECT_EQ(platform->find_program(name), program);
    ::setenv("PATH", saved_path.c_str(), 1);
    // PATH and the working folder belong to the whole process, so both are put back for the tests
    // that follow, and the temporary folder is left before it is deleted.
    ASSERT_EQ(::chdir(saved_dir.c_str()), 0);
}

TEST_F(QtWindow, CacheFolderFollowsTheXdgRule) {
    struct Saved {
        const char* name;
        // Empty when the variable was not set at all, so that the end of the test can unset it
        // again and not leave it as an empty text.
        std::optional<std::string> value;
    };
    std::vector<Saved> saved;
    for (const char* name : {"XDG_CACHE_HOME", "HOME", "XDG_RUNTIME_DIR"}) {
        const char* value = std::getenv(name);
        saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
    }
    ::setenv("XDG_CACHE_HOME", "/var/tmp/cache", 1);
    // An absolute XDG_CACHE_HOME is used as it stands, with the program's folder added. The checks
    // below take away one source after another: a relative value falls through to .cache under
    // HOME, and a relative HOME to XDG_RUNTIME_DIR.
    EXPECT_EQ(platform->cache_directory(), "/var/tmp/cache/tarvello");
    ::setenv("XDG_CACHE_HOME", "relative/cache", 1);
    ::setenv("HOME", "/home/u", 1);
    EXPECT_EQ(platform->cache_directory(), "/home/u/.cache/tarvello");
    // A relative HOME is ignored too, never taken from the working folder.
    ::setenv("HOME", "./relhome", 1);
    ::setenv("XDG_RUNTIME_DIR", "/run/user/1000", 1);
    EXPECT_EQ(platform->cache_directory(), "/run/user/1000/tarvello");
    ::setenv("XDG_RUNTIME_DIR", "run", 1);
    // Now all three are relative. The exact fallback is left open, but it must still be an
    // absolute path with nothing of the relative HOME in it.
    EXPECT_EQ(platform->cache_directory().front(), '/');
    EXPECT_EQ(platform->cache_directory().find("relhome"), std::string::npos);
    for (const Saved& s : saved) {
        if (s.value) ::setenv(s.name, s.value->c_str(), 1);
        else ::unsetenv(s.name);
    }
}

}  // namespace
}  // namespace tarvello
