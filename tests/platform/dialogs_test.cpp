// Qt's message boxes and file dialogs as the program sets them up. They are
// opened without a loop of their own (open()), so a test can answer them.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <sys/stat.h>

#include <fstream>
#include <set>

#include "platform/qt/file_dialogs.h"
#include "platform/qt/message_boxes.h"

namespace tarvello {
namespace {

struct PatternCase {
    const char* pattern;
    const char* name;
    bool executable;
    bool shown;
};

TEST(FileFilter, PatternsChooseFiles) {
    const PatternCase cases[] = {
        {"*.*", "README", false, true},
        {"*.*", "list.txt", false, true},
        {"*.txt", "list.txt", false, true},
        {"*.txt", "LIST.TXT", false, true},
        {"*.txt", "List.Txt", false, true},
        {"*.txt", "list.txt.bak", false, false},
        {"*.txt", "notes", false, false},
        {"*.EXE", "editor", true, true},
        {"*.EXE", "setup.exe", false, false},
        {"*.EXE", "run.sh", true, true},
        {"*.log", "day.LOG", false, true},
    };
    for (const PatternCase& c : cases)
        EXPECT_EQ(file_matches_pattern(c.pattern, QString::fromLatin1(c.name), c.executable), c.shown)
            << c.pattern << " " << c.name;
}

FileDialogSpec text_spec(const std::string& field) {
    FileDialogSpec request;
    request.title = "Open Text File";
    request.initial_dir = "/tmp";
    request.default_ext = "TXT";
    request.file_field = field;
    request.filters = {{"All Files (*.*)", "*.*"}, {"Txt Files (.txt)", "*.txt"}};
    return request;
}

TEST(FileDialog, TakesTitleFolderSuffixAndFilters) {
    auto dialog = make_file_dialog(text_spec("*.txt"), false, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Open Text File"));
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog->directory().absolutePath(), QStringLiteral("/tmp"));
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
    // A name that does not exist may be given; the program reports it.
    EXPECT_EQ(dialog->fileMode(), QFileDialog::AnyFile);
    EXPECT_EQ(name_filters_of(text_spec("")).size(), 2);
}

TEST(FileDialog, PatternInTheFileFieldPicksTheFilterAndLeavesTheNameEmpty) {
    auto dialog = make_file_dialog(text_spec("*.TXT"), false, nullptr);
    EXPECT_EQ(dialog->selectedNameFilter(), QStringLiteral("Txt Files (.txt)"));
    for (const QString& f : dialog->selectedFiles()) EXPECT_FALSE(f.endsWith(QStringLiteral("*.TXT")));
}

TEST(FileDialog, NameInTheFileFieldIsOffered) {
    auto dialog = make_file_dialog(text_spec("no_name.txt"), true, nullptr);
    ASSERT_FALSE(dialog->selectedFiles().isEmpty());
    EXPECT_EQ(dialog->selectedFiles().first(), QStringLiteral("/tmp/no_name.txt"));
    EXPECT_EQ(dialog->selectedNameFilter(), QStringLiteral("All Files (*.*)"));
}

// The names the dialog lists in its folder once the folder has been read.
std::set<QString> listed(QFileDialog& dialog, int expected) {
    auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
    std::set<QString> names;
    if (view == nullptr) return names;
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents();
        names.clear();
        const QAbstractItemModel* model = view->model();
        for (int r = 0; r < model->rowCount(view->rootIndex()); ++r)
            names.insert(model->index(r, 0, view->rootIndex()).data().toString());
        if (static_cast<int>(names.size()) == expected) break;
    }
    return names;
}

TEST(FileDialog, FiltersShowTextFilesInAnyCaseAndProgramsByPermission) {
    QTemporaryDir dir;
    const std::string base = QFile::encodeName(dir.path()).toStdString();
    for (const char* name : {"a.txt", "B.TXT", "c.dat", "run", "d.exe"}) std::ofstream(base + "/" + name) << "x";
    ::chmod((base + "/run").c_str(), 0755);
    FileDialogSpec request = text_spec("*.txt");
    request.initial_dir = base;
    request.filters.push_back({"EXE Files", "*.EXE"});
    auto dialog = make_file_dialog(request, false, nullptr);
    dialog->open();
    EXPECT_EQ(listed(*dialog, 2), (std::set<QString>{"a.txt", "B.TXT"}));
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    // What the combo box tells when the user picks a filter.
    auto pick = [types](int i) {
        types->setCurrentIndex(i);
        emit types->activated(i);
        emit types->textActivated(types->itemText(i));
    };
    pick(2);
    EXPECT_EQ(listed(*dialog, 1), (std::set<QString>{"run"}));
    pick(0);
    EXPECT_EQ(listed(*dialog, 5).size(), 5u);
    dialog->reject();
}

TEST(FileDialog, WithoutADefaultExtensionATypedNameStaysAsItIs) {
    FileDialogSpec request = text_spec("*.EXE");
    request.default_ext.clear();
    request.filters = {{"EXE Files", "*.EXE"}};
    EXPECT_TRUE(make_file_dialog(request, false, nullptr)->defaultSuffix().isEmpty());
}

TEST(FileDialog, SaveAsksBeforeReplacingOnlyWhenTold) {
    FileDialogSpec request = text_spec("no_name.txt");
    request.overwrite_prompt = true;
    auto asking = make_file_dialog(request, true, nullptr);
    EXPECT_EQ(asking->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_FALSE(asking->testOption(QFileDialog::DontConfirmOverwrite));
    request.overwrite_prompt = false;
    EXPECT_TRUE(make_file_dialog(request, true, nullptr)->testOption(QFileDialog::DontConfirmOverwrite));
}

struct BoxCase {
    Buttons buttons;
    QMessageBox::StandardButtons shown;
    Answer on_escape;  // cancel also stands for "Esc does nothing" on Yes/No
    bool escape_closes;
};

TEST(MessageBox, ShowsTheProgramsTextCaptionButtonsAndIcon) {
    auto box = make_message_box("Line one\r\nLine two", "Exit Tarvello!", Buttons::yes_no_cancel,
                                Icon::question, nullptr);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Exit Tarvello!"));
    EXPECT_EQ(box->text(), QStringLiteral("Line one\nLine two"));
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);

    const std::pair<Icon, QMessageBox::Icon> icons[] = {{Icon::none, QMessageBox::NoIcon},
                                                        {Icon::exclamation, QMessageBox::Warning},
                                                        {Icon::information, QMessageBox::Information},
                                                        {Icon::stop, QMessageBox::Critical}};
    for (const auto& [icon, qt_icon] : icons)
        EXPECT_EQ(make_message_box("x", "y", Buttons::ok, icon, nullptr)->icon(), qt_icon);
}

TEST(MessageBox, EscapeAnswersAsTheProgramsBoxesDo) {
    const BoxCase cases[] = {
        {Buttons::ok, QMessageBox::Ok, Answer::ok, true},
        {Buttons::ok_cancel, QMessageBox::Ok | QMessageBox::Cancel, Answer::cancel, true},
        {Buttons::yes_no_cancel, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, Answer::cancel,
         true},
        {Buttons::yes_no, QMessageBox::Yes | QMessageBox::No, Answer::cancel, false},
    };
    for (const BoxCase& c : cases) {
        auto box = make_message_box("Question?", "Caption", c.buttons, Icon::none, nullptr);
        EXPECT_EQ(box->standardButtons(), c.shown);
        box->open();
        QTest::keyClick(box.get(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_EQ(box->isVisible(), !c.escape_closes);
        if (c.escape_closes) {
            EXPECT_EQ(answer_of(*box), c.on_escape);
        }
        box->close();
    }
}

TEST(MessageBox, ClickedButtonIsTheAnswer) {
    const std::pair<QMessageBox::StandardButton, Answer> cases[] = {
        {QMessageBox::Yes, Answer::yes}, {QMessageBox::No, Answer::no}, {QMessageBox::Cancel, Answer::cancel}};
    for (const auto& [button, answer] : cases) {
        auto box = make_message_box("Save?", "Caption", Buttons::yes_no_cancel, Icon::none, nullptr);
        box->open();
        box->button(button)->click();
        EXPECT_EQ(answer_of(*box), answer);
    }
}

// A short text under a long caption: Qt alone sizes the box by the text and
// the title bar cuts the caption.
TEST(MessageBox, IsWideEnoughForItsWholeCaption) {
    const std::pair<const char*, const char*> boxes[] = {
        {"Text Not Found!", "Text Not Found!"},
        {"Goto What Line?", "Goto What Line?"},
        {"Sorry, No Lines are Selected!", "Find Selected Lines"},
        {"x", "Running NOTEPAD for Edit and Printing!"},
        {"x", "Insert Page Breaks before Printing?"},
        {"", "Cannot Find Help File!"},
    };
    for (const auto& [text, caption] : boxes) {
        auto box = make_message_box(text, caption, Buttons::ok, Icon::exclamation, nullptr);
        box->show();
        QCoreApplication::processEvents();
        const QString title = QString::fromLatin1(caption);
        // Room for the caption in a bold title-bar font and for the title bar's buttons.
        QFont bold = QApplication::font();
        bold.setBold(true);
        EXPECT_GE(box->width(), QFontMetrics(bold).horizontalAdvance(title) + 100) << caption;
        EXPECT_GE(box->width(), caption_width(title)) << caption;
        EXPECT_EQ(box->windowTitle(), title);
        box->close();
    }
}

// The pieces of a line, as laid out: each cell's text and where it starts.
std::vector<std::vector<std::pair<QString, double>>> laid_out_rows(const QLabel& label) {
    QTextDocument doc;
    doc.setDefaultFont(label.font());
    doc.setHtml(label.text());
    doc.adjustSize();
    std::map<double, std::vector<std::pair<QString, double>>> rows;  // by the row's y
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b.text().isEmpty()) continue;
        const QRectF r = doc.documentLayout()->blockBoundingRect(b);
        rows[std::round(r.y())].push_back({b.text(), r.x()});
    }
    std::vector<std::vector<std::pair<QString, double>>> out;
    for (auto& [y, cells] : rows) out.push_back(cells);
    return out;
}

TEST(MessageBox, ColumnsOfTheHotKeysLineUp) {
    const std::string hot_keys = "F: Find Text    D: Search Down   U: Search Up\r\n"
                                 "G: Goto Line   S: Jump to Next Selected Lines\r\n"
                                 "Space or Enter:  Continue Search Up or Down\r\n"
                                 "Home: PageOne    End: LastPage    Esc: Quit";
    auto box = make_message_box(hot_keys, "Hot Keys - Tarvello", Buttons::ok, Icon::none, nullptr,
                                BoxLayout::columns);
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    const auto rows = laid_out_rows(*label);
    ASSERT_EQ(rows.size(), 4u);
    const std::vector<std::vector<QString>> texts = {
        {"F: Find Text", "D: Search Down", "U: Search Up"},
        {"G: Goto Line", "S: Jump to Next Selected Lines"},
        {"Space or Enter:", "Continue Search Up or Down"},
        {"Home: PageOne", "End: LastPage", "Esc: Quit"}};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        ASSERT_EQ(rows[r].size(), texts[r].size()) << r;
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            EXPECT_EQ(rows[r][c].first, texts[r][c]);
            // Every piece of a column starts where the first line's does.
            EXPECT_NEAR(rows[r][c].second, rows[0][c].second, 0.5) << r << " " << c;
        }
    }
    // The columns stand apart, wider than the longest first piece.
    const QFontMetricsF metrics(label->font());
    EXPECT_GT(rows[0][1].second - rows[0][0].second, metrics.horizontalAdvance(QStringLiteral("Space or Enter:")));
    EXPECT_GT(rows[0][2].second - rows[0][1].second, metrics.horizontalAdvance(QStringLiteral("D: Search Down")));
}

}  // namespace
}  // namespace tarvello
