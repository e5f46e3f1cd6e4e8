// Qt's message boxes and file dialogs as the program sets them up. They are
// opened without a loop of their own (open()), so a test can answer them.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QTreeView>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "platform/qt/file_dialogs.h"
#include "platform/qt/message_boxes.h"
#include "support/test_files.h"

namespace tarvello {
namespace {

// One row of the filter table: whether a file called `name`, with or without permission to
// execute, is to be listed under `pattern`.
struct PatternCase {
    const char* pattern;
    const char* name;
    bool executable;
    bool shown;
};

TEST(FileFilter, PatternsChooseFiles) {
    // The rows fix three rules. A suffix is compared without regard to case on either side, and it
    // has to end the name, so list.txt.bak fails *.txt. *.* also takes a name without a dot, such
    // as README. *.EXE goes by permission and not by name: run.sh passes when it is executable,
    // while setup.exe without the permission does not.
    const PatternCase cases[] = {
        {"*.*", "README", false, true},       {"*.*", "list.txt", false, true},
        {"*.txt", "list.txt", false, true},   {"*.txt", "LIST.TXT", false, true},
        {"*.txt", "List.Txt", false, true},   {"*.txt", "list.txt.bak", false, false},
        {"*.txt", "notes", false, false},     {"*.EXE", "editor", true, true},
        {"*.EXE", "setup.exe", false, false}, {"*.EXE", "run.sh", true, true},
        {"*.log", "day.LOG", false, true},
    };
    for (const PatternCase& c : cases)
        EXPECT_EQ(file_matches_pattern(c.pattern, QString::fromLatin1(c.name), c.executable), c.shown)
            << c.pattern << " " << c.name;
}

// The request that the other file dialog tests start from. `field` is either a pattern, which
// picks a filter, or a file name, which is offered to the user. The suffix is given in capitals
// here, yet typed names are expected to come back with .txt in small letters. The order of the
// filters matters, since a later test picks them by index.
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
    // The tests find the list, the filter box and the name field as child widgets by their object
    // names. Those children exist only in the dialog Qt draws itself, not in one of the desktop's.
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog->directory().absolutePath(), QStringLiteral("/tmp"));
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
    // A name that does not exist may be given; the program reports it.
    EXPECT_EQ(dialog->fileMode(), QFileDialog::AnyFile);
    EXPECT_EQ(name_filters_of(text_spec("")).size(), 2);
}

TEST(FileDialog, PatternInTheFileFieldPicksTheFilterAndLeavesTheNameEmpty) {
    // The pattern is in capitals and the filter's own is *.txt, so the match has to ignore case.
    auto dialog = make_file_dialog(text_spec("*.TXT"), false, nullptr);
    EXPECT_EQ(dialog->selectedNameFilter(), QStringLiteral("Txt Files (.txt)"));
    // The list of selected files may hold the folder or nothing at all. What counts is that the
    // pattern itself is not offered as a name.
    for (const QString& f : dialog->selectedFiles()) EXPECT_FALSE(f.endsWith(QStringLiteral("*.TXT")));
}

TEST(FileDialog, NameInTheFileFieldIsOffered) {
    // The name ends in .txt, but it is no pattern, so the first filter of the request stays
    // selected.
    auto dialog = make_file_dialog(text_spec("no_name.txt"), true, nullptr);
    ASSERT_FALSE(dialog->selectedFiles().isEmpty());
    EXPECT_EQ(dialog->selectedFiles().first(), QStringLiteral("/tmp/no_name.txt"));
    EXPECT_EQ(dialog->selectedNameFilter(), QStringLiteral("All Files (*.*)"));
}

// The names the dialog lists in its folder once the folder has been read.
std::set<QString> listed(QFileDialog& dialog, int expected) {
    // `expected` only tells when to stop waiting and checks nothing itself. After ten seconds the
    // names last seen are returned, and the caller's comparison then shows what was missing.
    // Without the view the set is empty, so the caller fails instead of using a null pointer.
    auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
    std::set<QString> names;
    if (view == nullptr) return names;
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        // Qt's file system model reads a folder in a thread of its own and hands over the rows
        // through events. Without this call the list would stay empty however long the loop ran.
        QCoreApplication::processEvents();
        // Rows come and go while the folder is read or a filter is applied, so each round counts
        // afresh.
        names.clear();
        const QAbstractItemModel* model = view->model();
        for (int r = 0; r < model->rowCount(view->rootIndex()); ++r)
            names.insert(model->index(r, 0, view->rootIndex()).data().toString());
        // The number alone ends the wait, not the names. After a change of filter it works only if
        // the new count differs from the old one, as with 2, 1 and 5 in the test below.
        if (static_cast<int>(names.size()) == expected) break;
    }
    return names;
}

TEST(FileDialog, FiltersShowTextFilesInAnyCaseAndProgramsByPermission) {
    QTemporaryDir dir;
    // The path goes to the standard library and the kernel as bytes, so it is encoded the way Qt
    // encodes file names.
    const std::string base = QFile::encodeName(dir.path()).toStdString();
    for (const char* name : {"a.txt", "B.TXT", "c.dat", "run", "d.exe"})
        std::ofstream(base + "/" + name) << "x";
    ::chmod((base + "/run").c_str(), 0755);
    // The pattern selects the filter at index 1, so the first listing already shows just a.txt and
    // B.TXT.
    FileDialogSpec request = text_spec("*.txt");
    request.initial_dir = base;
    // Added behind the two filters of text_spec, so it gets index 2, which pick(2) relies on.
    request.filters.push_back({"EXE Files", "*.EXE"});
    auto dialog = make_file_dialog(request, false, nullptr);
    dialog->open();
    EXPECT_EQ(listed(*dialog, 2), (std::set<QString>{"a.txt", "B.TXT"}));
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    // What the combo box tells when the user picks a filter.
    auto pick = [types](int i) {
        // Setting the index in code does not make a combo box send its activated signals, which Qt
        // keeps for a choice by the user. They are sent by hand, or the dialog would not hear of
        // the new filter.
        types->setCurrentIndex(i);
        emit types->activated(i);
        emit types->textActivated(types->itemText(i));
    };
    pick(2);
    // d.exe was written without execute permission and stays hidden. Only run was given mode 0755.
    EXPECT_EQ(listed(*dialog, 1), (std::set<QString>{"run"}));
    pick(0);
    EXPECT_EQ(listed(*dialog, 5).size(), 5u);
    dialog->reject();
}

TEST(FileDialog, WithoutADefaultExtensionATypedNameStaysAsItIs) {
    // Both the suffix and the filters are replaced, since text_spec would bring in TXT and its own
    // two filters.
    FileDialogSpec request = text_spec("*.EXE");
    request.default_ext.clear();
    request.filters = {{"EXE Files", "*.EXE"}};
    EXPECT_TRUE(make_file_dialog(request, false, nullptr)->defaultSuffix().isEmpty());
}

TEST(FileDialog, SaveAsksBeforeReplacingOnlyWhenTold) {
    FileDialogSpec request = text_spec("no_name.txt");
    // The request's flag and Qt's option have opposite senses: true must leave
    // DontConfirmOverwrite unset, and false must set it. The same request is used for both
    // dialogs, so nothing else differs between them.
    request.overwrite_prompt = true;
    auto asking = make_file_dialog(request, true, nullptr);
    EXPECT_EQ(asking->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_FALSE(asking->testOption(QFileDialog::DontConfirmOverwrite));
    request.overwrite_prompt = false;
    EXPECT_TRUE(make_file_dialog(request, true, nullptr)->testOption(QFileDialog::DontConfirmOverwrite));
}

// A folder of the test, named by its bytes; it goes with whatever names it holds.
class Folder {
public:
    const std::string& path() const { return dir_.path(); }
    // Gives back the full path of the new file, which the tests compare with what the dialog
    // returns. Most of them need only the name, hence the default content.
    std::string file(const std::string& name, const std::string& content = "x") const {
        return dir_.write(name, content);
    }

private:
    testing::TempDir dir_;
};

// With the default *.* the field holds a pattern, so the dialog opens with no name and the test
// types its own.
FileDialogSpec dialog_in(const std::string& folder, const std::string& field = "*.*") {
    FileDialogSpec request = text_spec(field);
    request.initial_dir = folder;
    return request;
}

// Types `text` into the file field and presses OK; the path the dialog gives, if it closed.
std::optional<std::string> type_and_accept(ProgramFileDialog& dialog, const QString& text) {
    // open() returns at once, so the steps below act on a dialog that is already showing.
    dialog.open();
    // A null string is not the same as an empty one here: it leaves the field as the request
    // filled it, which is how a test accepts the name that was offered.
    if (!text.isNull()) dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(text);
    dialog.accept();
    QCoreApplication::processEvents();
    // Still being visible means that accept() did not take the name: it led to a folder, the user
    // declined to replace a file, or the bytes were unclear. The dialog is then closed by hand and
    // counts as having chosen nothing.
    if (dialog.isVisible()) {
        dialog.reject();
        return std::nullopt;
    }
    return dialog.chosen();
}

// Answers the next message box that comes up with `button`; its text is kept.
class BoxAnswerer {
public:
    // Has to be made before the call that raises the box, because the test gets no turn while the
    // box waits for an answer. The timer does get one, every 10 ms. It repeats, so each box that
    // shows during this object's life is answered, and the tests check the size of `texts` to know
    // how many there were.
    explicit BoxAnswerer(QMessageBox::StandardButton button) {
        QObject::connect(&timer_, &QTimer::timeout, [this, button] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box != nullptr && box->isVisible()) {
                    // The text is copied before the click, since the click ends the box. `button`
                    // must be one that the box has, as button() gives null for any other.
                    texts.push_back(box->text());
                    box->button(button)->click();
                }
        });
        timer_.start(10);
    }
    std::vector<QString> texts;

private:
    // Declared after `texts` and so destroyed before it: the callback cannot run once the vector
    // is gone.
    QTimer timer_;
};

TEST(TypedName, GetsTheDefaultExtensionOnlyWhereWanted) {
    Folder dir;
    // The one regular file that exists. Together with the fifo it shows that, when opening, any
    // existing entry is taken as typed, whatever its kind.
    const std::string listing = dir.file("LISTING");
    ::mkfifo((dir.path() + "/fifo1").c_str(), 0600);
    struct Case {
        std::string typed;
        bool save;
        std::string result;
    };
    // When opening, missing does not exist and has no dot, so it becomes missing.txt, while
    // notes.dat keeps its own suffix although it does not exist either. When saving, LISTING
    // becomes LISTING.txt in spite of the file of that name. Qt's own dialog reads quoted text as
    // a list of names, so "a" "b" has to come back as a single name with .txt behind it.
    const std::vector<Case> cases = {
        // Opening: a name that exists is taken as typed.
        {dir.path() + "/LISTING", false, dir.path() + "/LISTING"},
        {"LISTING", false, dir.path() + "/LISTING"},
        {"fifo1", false, dir.path() + "/fifo1"},
        {"missing", false, dir.path() + "/missing.txt"},
        {"notes.dat", false, dir.path() + "/notes.dat"},
        // Saving: a name without a dot gets .txt, whether or not it exists.
        {"order", true, dir.path() + "/order.txt"},
        {"LISTING", true, dir.path() + "/LISTING.txt"},
        {"order.lst", true, dir.path() + "/order.lst"},
        // Quotes are part of the name.
        {"my \"best\" list.txt", true, dir.path() + "/my \"best\" list.txt"},
        {"\"a\" \"b\"", false, dir.path() + "/\"a\" \"b\".txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case gets a new dialog, so no folder, name or choice carries over from the case
        // before.
        auto dialog = make_file_dialog(dialog_in(dir.path()), c.save, nullptr);
        EXPECT_EQ(type_and_accept(*dialog, QFile::decodeName(c.typed.c_str())), c.result);
    }
    // The same rule as a function of the path.
    EXPECT_EQ(with_default_extension(listing, "txt", false), listing);
    // The last argument says that a file is being saved. With it set, the existing LISTING no
    // longer keeps its bare name.
    EXPECT_EQ(with_default_extension(listing, "txt", true), listing + ".txt");
    // The dot that begins a hidden file's name counts as a dot, so .profile gets no suffix.
    EXPECT_EQ(with_default_extension(dir.path() + "/.profile", "txt", true), dir.path() + "/.profile");
    // An empty extension adds nothing, not even the dot.
    EXPECT_EQ(with_default_extension(dir.path() + "/x", "", true), dir.path() + "/x");
}

TEST(TypedName, AFolderIsOpenedNotChosen) {
    Folder dir;
    std::filesystem::create_directory(dir.path() + "/sub");
    // This is a saving dialog, where a name without a dot would get .txt. The folder has to be
    // recognised first, or the result would be sub.txt.
    auto dialog = make_file_dialog(dialog_in(dir.path()), true, nullptr);
    EXPECT_EQ(type_and_accept(*dialog, QStringLiteral("sub")), std::nullopt);
    // The helper has rejected the dialog by now, but the dialog still tells which folder it had
    // moved to.
    EXPECT_EQ(QFile::encodeName(dialog->directory().absolutePath()).toStdString(), dir.path() + "/sub");
}

TEST(TypedName, ReplacingAnExistingFileIsAskedFirst) {
    Folder dir;
    const std::string order = dir.file("order.txt");
    FileDialogSpec request = dialog_in(dir.path());
    request.overwrite_prompt = true;
    // A new answerer and a new dialog for each answer, so that the count of one box below belongs
    // to this round alone.
    for (const auto button : {QMessageBox::No, QMessageBox::Yes}) {
        BoxAnswerer answer(button);
        auto dialog = make_file_dialog(request, true, nullptr);
        const auto chosen = type_and_accept(*dialog, QStringLiteral("order.txt"));
        // Exactly one question: the user must not be asked by both Qt and the program. No keeps
        // the dialog open, which the helper reports as no choice. Yes gives the path of the
        // existing file.
        ASSERT_EQ(answer.texts.size(), 1u);
        EXPECT_EQ(answer.texts[0], QStringLiteral("order.txt already exists.\nDo you want to replace it?"));
        EXPECT_EQ(chosen, button == QMessageBox::Yes ? std::optional(order) : std::nullopt);
    }
}

TEST(PathBytes, NamesThatAreNotUtf8ComeBackAsTheirBytes) {
    Folder dir;
    // In UTF-8 the byte E9 starts a sequence of three bytes, and the dot after it cannot continue
    // one. The name is therefore no valid UTF-8, and a QString cannot carry its bytes.
    const std::string latin = dir.file("caf\xE9.txt");
    dir.file("twin\xE8.txt");
    dir.file("twin\xE9.txt");
    // What Qt makes of a name's bytes. Both twins become the same text, with a replacement
    // character in place of the byte that differs.
    const auto shown = [](const std::string& bytes) { return QFile::decodeName(bytes.c_str()); };
    EXPECT_TRUE(qt_holds_path(dir.path() + "/list.txt"));
    // From here on the bytes have to be found again from the shown text. Just one file in the
    // folder shows as that text for `latin`, so its name is given back. Two files fit the twins'
    // text, and no answer is better than the wrong file.
    EXPECT_FALSE(qt_holds_path(latin));
    // Chosen from the list, the name shows with a replacement character.
    EXPECT_EQ(path_bytes(shown(latin), nullptr), latin);
    // Two names that show alike cannot be told apart.
    EXPECT_EQ(path_bytes(shown(dir.path() + "/twin\xE9.txt"), nullptr), std::nullopt);

    // Through the dialog: the list's name, and a name it was given that does not exist yet.
    auto dialog = make_file_dialog(dialog_in(dir.path()), false, nullptr);
    EXPECT_EQ(type_and_accept(*dialog, shown("caf\xE9.txt")), latin);
    // No file of this name exists, so the folder cannot supply the bytes. They have to come from
    // the request itself. The null text below leaves the field as it was filled.
    auto saving = make_file_dialog(dialog_in(dir.path(), "new\xE9.txt"), true, nullptr);
    EXPECT_EQ(type_and_accept(*saving, QString()), dir.path() + "/new\xE9.txt");
    // Alike names: the dialog says so and stays open; nothing is chosen.
    BoxAnswerer answer(QMessageBox::Ok);
    // Saving, where picking the wrong twin would replace another file's content.
    auto twins = make_file_dialog(dialog_in(dir.path()), true, nullptr);
    EXPECT_EQ(type_and_accept(*twins, shown("twin\xE9.txt")), std::nullopt);
    ASSERT_EQ(answer.texts.size(), 1u);
    EXPECT_TRUE(answer.texts[0].contains(QStringLiteral("cannot tell them apart")))
        << answer.texts[0].toStdString();
}

TEST(PathBytes, AFolderTheDialogCannotShowIsSaidSo) {
    Folder dir;
    const std::string folder = dir.path() + "/caf\xE9";
    // The parent's name can be shown and this one's cannot, so the dialog has one level to go up.
    std::filesystem::create_directory(folder);
    auto dialog = make_file_dialog(dialog_in(folder), true, nullptr);
    EXPECT_EQ(dialog->unshown_folder(), folder);
    // It opens in the folder above, and run_file_dialog tells the user so first.
    EXPECT_EQ(QFile::encodeName(dialog->directory().absolutePath()).toStdString(), dir.path());
    BoxAnswerer answer(QMessageBox::Ok);
    // Closes the dialog, which would otherwise wait for a user. The answerer looks every 10 ms and
    // so has time to dismiss the message first. The dialog is the timer's context, so the call is
    // dropped if the dialog is gone by then.
    QTimer::singleShot(200, dialog.get(), [&dialog] { dialog->reject(); });
    EXPECT_EQ(run_file_dialog(*dialog), std::nullopt);
    ASSERT_EQ(answer.texts.size(), 1u);
    EXPECT_TRUE(answer.texts[0].contains(QStringLiteral("because its name is not UTF-8")));
    // The message also names the folder that is opened instead.
    EXPECT_TRUE(answer.texts[0].contains(QFile::decodeName(dir.path().c_str())))
        << answer.texts[0].toStdString();
}

// Files opened in `folder` while `work` runs, as the kernel reports them.
std::set<std::string> files_opened(const std::string& folder, const std::function<void()>& work) {
    // Without blocking, a read from an empty queue fails at once, and that is what ends the loop
    // below. A blocking one would hang when nothing was opened.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    std::set<std::string> opened;
    // The watch stands before `work` runs, and the kernel queues the events until they are read.
    // If it cannot be set up, `work` is not run and the test fails, so an empty set is not
    // mistaken for a good result.
    if (watch < 0 || ::inotify_add_watch(watch, folder.c_str(), IN_OPEN | IN_ACCESS) < 0) {
        ADD_FAILURE() << "no inotify";
        return opened;
    }
    work();
    // The events are read in place through a cast pointer, so the buffer needs the alignment of
    // the struct.
    alignas(inotify_event) char buffer[8192];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;)
        for (char* p = buffer; p < buffer + n;) {
            // One read can bring several events of different lengths. Each is a fixed header
            // followed by `len` bytes of name, so the next one starts at the header's size plus
            // `len`.
            const auto* e = reinterpret_cast<const inotify_event*>(p);
            // An event about the watched folder itself has no name, and subfolders carry IN_ISDIR.
            // Listing a folder has to open it, so neither counts as a file opened.
            if (e->len > 0 && (e->mask & IN_ISDIR) == 0) opened.insert(e->name);
            p += sizeof(inotify_event) + e->len;
        }
    ::close(watch);
    return opened;
}

TEST(FileDialog, LabelsFilesWithoutReadingThem) {
    Folder dir;
    // Names that say nothing of their type: guessing it would mean reading them.
    dir.file("notes", "#!/bin/sh\necho hello\n");
    dir.file("data", "%PDF-1.4\n");
    dir.file("list.txt", "a\n");
    const auto opened = files_opened(dir.path(), [&dir] {
        auto dialog = make_file_dialog(dialog_in(dir.path()), false, nullptr);
        // Taken before the change below, so that it can be put back at the end.
        const QFileDialog::ViewMode users_view = dialog->viewMode();
        // The column with the file's type is part of the detailed view.
        dialog->setViewMode(QFileDialog::Detail);
        dialog->open();
        EXPECT_EQ(listed(*dialog, 3).size(), 3u);
        // Ask for every label the dialog shows, as painting it would.
        auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(tree, nullptr);
        const QAbstractItemModel* model = tree->model();
        const QDeadlineTimer deadline(1500);
        QString types;
        // Runs for the whole 1.5 seconds even when the labels are there early. The test is about
        // something that must not happen, and work that Qt puts off or does in a thread needs time
        // to show itself.
        while (!deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            types.clear();
            for (int r = 0; r < model->rowCount(tree->rootIndex()); ++r) {
                (void)model->index(r, 0, tree->rootIndex()).data(Qt::DecorationRole);
                // Column 2 of Qt's file system model is the type. The text is rebuilt each round,
                // so the check sees the last state.
                types += model->index(r, 2, tree->rootIndex()).data().toString() + QLatin1Char(';');
            }
        }
        EXPECT_TRUE(types.contains(QStringLiteral("File"))) << types.toStdString();
        // The dialog keeps its view in the user's settings: leave them as they were.
        dialog->setViewMode(users_view);
        dialog->reject();
    });
    // The name is read only when the check fails, that is, when the set has a first element.
    EXPECT_TRUE(opened.empty()) << *opened.begin();
}

// One row for the Escape test: the buttons asked for, those Qt should show, and what the key does.
// `on_escape` is compared only where `escape_closes` is true.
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
    // Left to itself, Qt guesses whether a text is HTML. As plain text, a file name with angle
    // brackets shows as it is.
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);

    // The question icon was checked on the box above; these are the others.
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
        // Qt would by itself take No as the Escape button of a Yes/No box, being the only one with
        // that role. The last row holds that such a box stays open instead.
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
    const std::pair<QMessageBox::StandardButton, Answer> cases[] = {{QMessageBox::Yes, Answer::yes},
                                                                    {QMessageBox::No, Answer::no},
                                                                    {QMessageBox::Cancel, Answer::cancel}};
    for (const auto& [button, answer] : cases) {
        auto box = make_message_box("Save?", "Caption", Buttons::yes_no_cancel, Icon::none, nullptr);
        box->open();
        // click() finishes the box before it returns, so the answer can be read without running
        // events.
        box->button(button)->click();
        EXPECT_EQ(answer_of(*box), answer);
    }
}

// A short text under a long caption: Qt alone sizes the box by the text and
// the title bar cuts the caption.
TEST(MessageBox, IsWideEnoughForItsWholeCaption) {
    // In several rows the caption is much longer than the text, and in the last the text is empty,
    // so the width has to come from the caption alone.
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
        // The window manager draws the caption in a font that Qt does not know. Bold, plus 100
        // pixels, is an estimate made apart from caption_width(), so the test does not rest on
        // that function alone.
        bold.setBold(true);
        EXPECT_GE(box->width(), QFontMetrics(bold).horizontalAdvance(title) + 100) << caption;
        EXPECT_GE(box->width(), caption_width(title)) << caption;
        // The width must not be won by padding the caption.
        EXPECT_EQ(box->windowTitle(), title);
        box->close();
    }
}

// A long path has no blanks to break at: the box wraps it, so no box is
// wider than the screen.
TEST(MessageBox, LongPathsAreWrappedToTheScreensWidth) {
    // Folder and file name make a path of 258 characters. It is only shown, so nothing of it has
    // to exist on disk.
    const std::string folder = "/home/u/" + std::string(120, 'd') + "/" + std::string(120, 'e');
    const std::string path = folder + "/list.txt";
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const std::string& text :
         {path, path + "\r\n\r\nNo such file or directory",
          "Please Write Down Error for Programmer!\r\nNo space (error 28) writing " + path}) {
        auto box = make_message_box(text, "Cannot Open File!", Buttons::ok, Icon::exclamation, nullptr);
        box->show();
        QCoreApplication::processEvents();
        // Room to spare for any window frame.
        EXPECT_LE(box->frameGeometry().width(), screen.width() * 3 / 4)
            << box->width() << " " << screen.width();
        // Every byte is still there, in order.
        QString shown = box->text();
        // Wrapping may add line breaks and nothing else. With all breaks taken out of both sides,
        // any lost, doubled or moved character shows as a difference.
        shown.remove(QLatin1Char('\n'));
        QString wanted = QString::fromStdString(text);
        wanted.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        EXPECT_EQ(shown, wanted);
        box->close();
    }
}

// The pieces of a line, as laid out: each cell's text and where it starts.
std::vector<std::vector<std::pair<QString, double>>> laid_out_rows(const QLabel& label) {
    // Lays the label's HTML out a second time in a document of its own, because QLabel does not
    // tell where its pieces stand. The font has to be the label's, or the positions would not be
    // those on the screen.
    QTextDocument doc;
    doc.setDefaultFont(label.font());
    doc.setHtml(label.text());
    doc.adjustSize();
    // Cells of one row share a y, which is rounded so that a tiny fraction does not split the row.
    // The map sorts the rows from top to bottom, and within a row the cells keep the document's
    // order, from left to right.
    std::map<double, std::vector<std::pair<QString, double>>> rows;  // by the row's y
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        // Empty blocks, such as the one Qt keeps around a table, are no pieces of text.
        if (b.text().isEmpty()) continue;
        const QRectF r = doc.documentLayout()->blockBoundingRect(b);
        rows[std::round(r.y())].push_back({b.text(), r.x()});
    }
    std::vector<std::vector<std::pair<QString, double>>> out;
    for (auto& [y, cells] : rows) out.push_back(cells);
    return out;
}

TEST(MessageBox, ColumnsOfTheHotKeysLineUp) {
    // The pieces are set apart by two, three or four blanks, and a single blank belongs to the
    // piece: "Space or Enter:  Continue" splits once, after the colon.
    const std::string hot_keys =
        "F: Find Text    D: Search Down   U: Search Up\r\n"
        "G: Goto Line   S: Jump to Next Selected Lines\r\n"
        "Space or Enter:  Continue Search Up or Down\r\n"
        "Home: PageOne    End: LastPage    Esc: Quit";
    auto box = make_message_box(hot_keys, "Hot Keys - Tarvello", Buttons::ok, Icon::none, nullptr,
                                BoxLayout::columns);
    // The name Qt gives to the label that holds a message box's text.
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    const auto rows = laid_out_rows(*label);
    ASSERT_EQ(rows.size(), 4u);
    const std::vector<std::vector<QString>> texts = {{"F: Find Text", "D: Search Down", "U: Search Up"},
                                                     {"G: Goto Line", "S: Jump to Next Selected Lines"},
                                                     {"Space or Enter:", "Continue Search Up or Down"},
                                                     {"Home: PageOne", "End: LastPage", "Esc: Quit"}};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Stops before the loop could index past either list. The first row has three pieces and
        // no row has more, so rows[0][c] exists for each c.
        ASSERT_EQ(rows[r].size(), texts[r].size()) << r;
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            EXPECT_EQ(rows[r][c].first, texts[r][c]);
            // Every piece of a column starts where the first line's does.
            EXPECT_NEAR(rows[r][c].second, rows[0][c].second, 0.5) << r << " " << c;
        }
    }
    // The columns stand apart, wider than the longest first piece.
    const QFontMetricsF metrics(label->font());
    EXPECT_GT(rows[0][1].second - rows[0][0].second,
              metrics.horizontalAdvance(QStringLiteral("Space or Enter:")));
    // Only the first row's piece has to fit before the third column. The longer "S: Jump to Next
    // Selected Lines" ends its line and may run on below it.
    EXPECT_GT(rows[0][2].second - rows[0][1].second,
              metrics.horizontalAdvance(QStringLiteral("D: Search Down")));
}

}  // namespace
}  // namespace tarvello
