// Re-select in the real Qt window: the run looks at the keyboard through the
// window's own event pump once a frame, and an Esc typed meanwhile ends it.
#include <QApplication>
#include <QKeyEvent>

#include "platform/qt/qt_platform.h"
#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

// The real window with its question and its file dialog answered, and a
// clock that moves on a frame at each reading, so the run looks at the
// keyboard whenever it reads the clock, whatever the machine's speed. At its
// first look the user has typed "x" and Esc.
class TypingWindow final : public QtPlatform {
public:
    std::string chosen;
    std::int64_t clock = 0;
    int takes = 0;

    Answer message_box(const std::string&, const std::string&, Buttons, Icon) override { return Answer::yes; }
    std::optional<std::string> open_file_dialog(const FileDialogSpec&) override { return chosen; }
    std::int64_t now_us() override { return clock += 16'000; }
    std::optional<unsigned char> take_key_press() override {
        if (takes++ == 0) {
            for (const auto& [key, text] : {std::pair{Qt::Key_X, QStringLiteral("x")},
                                            std::pair{Qt::Key_Escape, QStringLiteral("\x1b")}}) {
                QWidget* to = &client_widget();
                QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
                QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
            }
        }
        return QtPlatform::take_key_press();
    }
};

TEST(ReselectWindow, EscTypedDuringTheRunEndsItAtTheNextFrame) {
    TempDir temp;
    std::string master, saved;
    for (int i = 1; i <= 400; ++i) {
        const std::string line = directory_line("FILE" + std::to_string(i), "DAT", i);
        master += line + "\n";
        saved += line + "\n";
    }
    TypingWindow platform;
    App app(platform);
    start_up(app, temp.write("list.txt", master));
    ASSERT_TRUE(app.master.file_loaded);
    platform.set_event_handler([&app](const Event& e) { dispatch_event(app, e); });
    platform.chosen = temp.write("saved.txt", saved);

    platform.menu_action(3)->trigger();  // File > Re-Select Lines...
    platform.dispatch_queued();

    // The Esc was seen at the first look, a few lines in; the marks made
    // until then stay, and the x and the Esc reached no handler.
    EXPECT_EQ(platform.takes, 2);  // the x and the Esc, both at the first look
    const int marked = selected_count(app.totals);
    EXPECT_GE(marked, 1);
    EXPECT_LE(marked, 100);
    for (int line = 0; line < marked; ++line) EXPECT_TRUE(is_marked(app.selection, line)) << line;
    EXPECT_EQ(app.totals.selected_files, marked);
    EXPECT_FALSE(app.ended);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    platform.dispatch_queued();
    EXPECT_FALSE(app.ended);
    EXPECT_EQ(selected_count(app.totals), marked);
}

}  // namespace
}  // namespace tarvello::testing
