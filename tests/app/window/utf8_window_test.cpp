// A UTF-8 listing in the real Qt window: accented, CJK and emoji names are
// drawn as characters in their cells, a search's highlight sits on the
// cells of its match, and the saved file and the clipboard keep the bytes.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include "platform/qt/qt_platform.h"
#include "platform/unicode.h"
#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

// The real window with its Save dialog answered at once.
class SavingWindow final : public QtPlatform {
public:
    std::string chosen;
    std::optional<std::string> save_file_dialog(const FileDialogSpec&) override { return chosen; }
};

const std::string CAFE = "caf\xC3\xA9";
const std::string NIHONGO = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";  // 日本語
const std::string NOTE = "\xF0\x9F\x8E\xB5";                         // a musical note
const std::string MOSKVA = "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0";

// ls -l lines: the name from column 48.
std::string ls_line(int size, const std::string& name) {
    std::string s = std::to_string(size);
    return "-rw-r--r-- 1 root root " + std::string(10 - s.size(), ' ') + s + " Jan  5 10:20 " + name;
}

class Utf8Window : public ::testing::Test {
protected:
    void SetUp() override {
        lines = {"total 12", ls_line(1200, CAFE + ".txt"), ls_line(4096, NIHONGO + ".txt"),
                 ls_line(333, "song " + NOTE + ".ogg"), ls_line(77, MOSKVA + ".doc")};
        std::string text;
        for (const std::string& l : lines) text += l + "\n";
        start_up(app, temp.write("names.txt", text));
        platform.set_event_handler([this](const Event& e) { dispatch_event(app, e); });
        settle();
    }
    void settle() {
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
        platform.dispatch_queued();
    }
    QImage shown() { return platform.client_widget().grab().toImage(); }
    // How many pixels of one cell (8 x 15 from x, y) are in colour `c`.
    static int pixels_of(const QImage& image, int x, int y, Rgb c) {
        int n = 0;
        for (int yy = y; yy < y + 15; ++yy)
            for (int xx = x; xx < x + 8; ++xx) n += image.pixelColor(xx, yy) == QColor(c.r, c.g, c.b);
        return n;
    }
    Rgb colour(std::uint8_t index) { return platform.palette_entry(Surface::main, index); }

    TempDir temp;
    SavingWindow platform;
    App app{platform};
    std::vector<std::string> lines;
};

constexpr int NAME_X = 3 + 8 * 47;
int row_y(int row) { return 2 + 15 * row; }

TEST_F(Utf8Window, NamesAreDrawnAsCharactersInTheirCells) {
    ASSERT_EQ(app.master.encoding, TextEncoding::utf8);
    const QImage image = shown();
    // The window shows each row as its characters in cells.
    ImageSurface expected(CLIENT_WIDTH, CLIENT_HEIGHT, window_palette());
    for (int row = 1; row <= 4; ++row) {
        const std::string text = row_text(app.page, app.master, row);
        expected.draw_cells(3, row_y(row), text, app.colours.normal_fg, app.colours.normal_bg);
        for (int x = 3; x < 3 + 8 * VISIBLE_COLUMNS; ++x)
            for (int y = row_y(row); y < row_y(row) + 15; ++y)
                ASSERT_EQ(image.pixelColor(x, y), expected.image().pixelColor(x, y))
                    << row << " " << x << "," << y;
    }
    const Rgb ink = colour(app.colours.normal_fg);
    // 日, 本 and 語 take two cells each, with ink in both; ".txt" follows in
    // the seventh cell, where the bytes as Windows-1252 would still be letters.
    for (int cell = 0; cell < 6; ++cell)
        EXPECT_GT(pixels_of(image, NAME_X + 8 * cell, row_y(2), ink), 3) << cell;
    ImageSurface latin(CLIENT_WIDTH, CLIENT_HEIGHT, window_palette());
    latin.draw_text(3, 0, ".", app.colours.normal_fg, app.colours.normal_bg, Font::fixed);
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(image.pixelColor(NAME_X + 48 + x, row_y(2) + y), latin.image().pixelColor(3 + x, y));
    // The note is drawn in two cells from the fallback font; é and Москва in one each.
    EXPECT_GT(
        pixels_of(image, NAME_X + 8 * 5, row_y(3), ink) + pixels_of(image, NAME_X + 8 * 6, row_y(3), ink), 6);
}

TEST_F(Utf8Window, TheSearchHighlightSitsOnTheCellsOfTheMatch) {
    app.search.match_case = false;
    app.search.all_on_page = false;
    platform.menu_action(command_id(Command::find_text))->trigger();
    settle();
    ProgramDialog* d = platform.dialog(FIND_DIALOG);
    ASSERT_NE(d, nullptr);
    auto* edit = qobject_cast<QLineEdit*>(d->control(FIND_EDIT_ID));
    ASSERT_NE(edit, nullptr);
    // The box takes characters Windows-1252 lacks, for a UTF-8 text.
    // Typed as a key press with its text, as a keyboard layout gives it.
    QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("\xE6\x9C\xAC\xE8\xAA\x9E.TXT"));
    QCoreApplication::sendEvent(edit, &typed);
    EXPECT_EQ(edit->text(), QString::fromUtf8("\xE6\x9C\xAC\xE8\xAA\x9E.TXT"));
    QTest::keyClick(edit, Qt::Key_Return);
    settle();
    ASSERT_EQ(match_line(app.search), 2);
    const QImage image = shown();
    const Rgb match_bg = colour(app.colours.match_bg), normal_bg = colour(app.colours.normal_bg);
    // 日 keeps the page's colours; 本語 and .txt, cells 2 to 9 of the name, are painted.
    EXPECT_EQ(pixels_of(image, NAME_X, row_y(2), match_bg), 0);
    EXPECT_EQ(pixels_of(image, NAME_X + 8, row_y(2), match_bg), 0);
    for (int cell = 2; cell < 10; ++cell)
        EXPECT_GT(pixels_of(image, NAME_X + 8 * cell, row_y(2), match_bg), 20) << cell;
    EXPECT_EQ(pixels_of(image, NAME_X + 8 * 10, row_y(2), match_bg), 0);
    EXPECT_GT(pixels_of(image, NAME_X + 8 * 10, row_y(2), normal_bg), 0);
}

TEST_F(Utf8Window, TheSavedFileAndTheClipboardKeepTheBytes) {
    for (int n = 1; n <= 4; ++n) mark_line(app, n);
    platform.chosen = temp.path() + "/saved.txt";
    platform.menu_action(command_id(Command::save_selected))->trigger();
    settle();
    const std::string saved = read_file(platform.chosen);
    for (int n = 1; n <= 4; ++n)
        EXPECT_NE(saved.find("\r\n" + lines[static_cast<std::size_t>(n)] + "\r\n"), std::string::npos);
    QTest::keyClick(&platform.client_widget(), Qt::Key_C, Qt::ControlModifier);
    settle();
    QString expected;
    for (int n = 1; n <= 4; ++n)
        expected += QString::fromUtf8(lines[static_cast<std::size_t>(n)].c_str()) + "\n";
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
}

TEST(ClipboardText, EachLineIsDecodedByItself) {
    QtPlatform platform;
    platform.set_clipboard_text("M\xC3\xBCller caf\xC3\xA9\n\xFF\xFE odd\nplain\n");
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QString::fromUtf8("M\xC3\xBCller caf\xC3\xA9\n\xC3\xBF\xC3\xBE odd\nplain\n"));
}

}  // namespace
}  // namespace tarvello::testing
