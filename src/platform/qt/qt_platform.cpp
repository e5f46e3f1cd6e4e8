#include "platform/qt/qt_platform.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPixmapCache>
#include <QScreen>
#include <QSettings>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#ifdef TARVELLO_HAVE_XCB
#include <xcb/xcb.h>
#endif

#include "platform/qt/app_icon.h"
#include "platform/qt/cp1252.h"
#include "platform/qt/file_dialogs.h"
#include "platform/qt/message_boxes.h"

namespace tarvello {

namespace {

// At most about sixty pictures a second reach the screen while a routine runs.
constexpr int PRESENT_INTERVAL_MS = 16;
// A start-up that takes longer than this shows the window as it goes.
constexpr qint64 SHOW_AFTER_MS = 150;
constexpr double MOST_FRAMES_A_SECOND = 60.0;
// A wait for a release looks at the pointer again after this long, event or not.
constexpr int RELEASE_LOOK_MS = 16;
// Notches that came during a turn are handed on in turns of at most this many.
constexpr int MOST_NOTCHES_A_TURN = 100;

Rgb rgb_of(const QColor& c) {
    return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
            static_cast<std::uint8_t>(c.blue())};
}

// Qt's file dialog keeps its history, its last folder and its view in the
// user's settings, but the program writes none: they go to a private folder
// made for the run and removed at its end, in the session's runtime folder
// where there is one (emptied at logout, should the program not end
// itself). Where none can be made, to a place where nothing can be written.
std::unique_ptr<QTemporaryDir> private_settings_folder() {
    const QString runtime = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    const QString base = !runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir()
                             ? runtime
                             : QDir::tempPath();
    auto dir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/tarvello-XXXXXX"));
    const QString path = dir->isValid() ? dir->path() : QStringLiteral("/dev/null/tarvello");
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, path);
    return dir;
}

}  // namespace

QtPlatform::QtPlatform()
    : settings_dir_(private_settings_folder()),
      main_surface_(CLIENT_WIDTH, CLIENT_HEIGHT, window_palette()),
      panel_surface_(PANEL_WIDTH, PANEL_HEIGHT, standard_palette()) {
    const QString name = QGuiApplication::platformName();
    live_from_system_ = name != QLatin1String("offscreen") && name != QLatin1String("minimal");
    WindowEvents& events = *this;
    window_ = std::make_unique<MainWindow>(main_surface_, events);
    window_->client().on_first_paint([this] {
        // After the picture has gone to the screen.
        QTimer::singleShot(0, window_.get(), [this] { after_first_paint(); });
    });
    frame_clock_.start();
}

// The window is shown once start-up has drawn the page, or at the first box,
// dialog or wait; a long start-up load shows it for its progress bar.
void QtPlatform::ensure_shown() {
    if (shown_) return;
    shown_ = true;
    // The repaint the window asks for as it is first shown is the program's
    // now, so its first picture is what that repaint draws, and the window
    // is drawn once.
    const bool repaint_first = handler_ && !in_handler_ && !loop_ended_;
    if (repaint_first) run_handler(paint_event());
    first_repaint_done_ = repaint_first;
    window_->show();
    first_repaint_done_ = false;
    window_->activateWindow();
    if (hourglass_) window_->setCursor(Qt::WaitCursor);
}

void QtPlatform::after_first_paint() {
    const QIcon icon = app_icon();
    QApplication::setWindowIcon(icon);
    window_->setWindowIcon(icon);
}

QtPlatform::~QtPlatform() {
    for (auto& [number, dialog] : dialogs_) delete dialog.data();
    dialogs_.clear();
    if (window_) window_->allow_close();
}

// --- drawing

void QtPlatform::draw_text(Surface s, int x, int y, std::string_view bytes, Paint fg, Paint bg, Font font) {
    target(s).draw_text(x, y, bytes, fg, bg, font);
}

void QtPlatform::draw_cells(Surface s, int x, int y, std::string_view utf8, Paint fg, Paint bg) {
    target(s).draw_cells(x, y, utf8, fg, bg);
}

void QtPlatform::fill_rect(Surface s, Rect r, Paint colour) { target(s).fill_rect(r, colour); }

void QtPlatform::frame_rect(Surface s, Rect r, Paint colour, int pen_width) {
    target(s).frame_rect(r, colour, pen_width);
}

void QtPlatform::draw_line(Surface s, int x1, int y1, int x2, int y2, Paint colour) {
    target(s).draw_line(x1, y1, x2, y2, colour);
}

void QtPlatform::scroll_rect(Surface s, int dx, int dy, Rect scroll, Rect clip) {
    target(s).scroll_rect(dx, dy, scroll, clip);
}

void QtPlatform::present() {
    // Before the loop the window waits for the page, unless start-up takes long.
    if (!shown_) {
        if (frame_clock_.elapsed() < SHOW_AFTER_MS) return;
        ensure_shown();
    }
    if (since_present_.isValid() && since_present_.elapsed() < PRESENT_INTERVAL_MS) return;
    if (main_surface_.generation() == shown_main_ && panel_surface_.generation() == shown_panel_) return;
    since_present_.start();
    if (main_surface_.generation() != shown_main_) {
        shown_main_ = main_surface_.generation();
        client().repaint();
    }
    if (panel_surface_.generation() != shown_panel_) {
        shown_panel_ = panel_surface_.generation();
        for (auto& [number, dialog] : dialogs_)
            if (dialog) dialog->repaint();
    }
    // Let the window system take the new picture; keys and clicks stay queued.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtPlatform::show_drawing() {
    if (main_surface_.generation() != shown_main_) {
        shown_main_ = main_surface_.generation();
        client().update();
    }
    if (panel_surface_.generation() != shown_panel_) {
        shown_panel_ = panel_surface_.generation();
        for (auto& [number, dialog] : dialogs_)
            if (dialog) dialog->update();
    }
}

// --- palette and display

Rgb QtPlatform::palette_entry(Surface s, int index) const {
    if (s == Surface::colour_panel && (index < 0 || index >= 20)) return {};
    return surface(s).palette()[static_cast<std::size_t>(index & 0xFF)];
}

int QtPlatform::nearest_palette_index(Surface s, Rgb colour) const {
    return nearest_index(surface(s).palette(), colour, s == Surface::main ? 256 : 20);
}

Rgb QtPlatform::system_window_colour() const {
    return rgb_of(QGuiApplication::palette().color(QPalette::Active, QPalette::Base));
}

// --- main window

void QtPlatform::set_caption(const std::string& text) {
    caption_ = text;
    window_->setWindowTitle(from_program_text(text));
}

void QtPlatform::set_cursor(Cursor c) {
    // A window not shown yet has no cursor to show: the shape waits for it.
    if (!shown_) {
        hourglass_ = c == Cursor::hourglass;
        return;
    }
    window_->setCursor(c == Cursor::hourglass ? Qt::WaitCursor : Qt::ArrowCursor);
    // The hourglass is for the long routine about to run: show it now, and
    // leave keys and clicks queued.
    if (c == Cursor::hourglass) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtPlatform::set_menu_bar(const std::vector<Menu>& menus) { window_->set_menus(menus); }

void QtPlatform::modify_menu_item(int id, MenuItemState state, const std::string& text) {
    window_->modify_item(id, state, text);
}

// --- message boxes and file dialogs

QWidget* QtPlatform::box_parent() const {
    for (const auto& [number, dialog] : dialogs_)
        if (dialog && dialog->isVisible()) return dialog.data();
    return window_.get();
}

void QtPlatform::after_modal() {
    // Buttons let go while the box was up never reached our windows.
    if (!live_from_system_) tracked_buttons_ = 0;
    since_present_.invalidate();
    // Without a window manager nobody gives the keyboard back when a box
    // closes, and the desktop's keys (Ctrl+O, the Alt menus) would reach
    // no window: the window the box belonged to takes it back.
    QWidget* back = box_parent();
    back->activateWindow();
    if (back == window_.get()) client_widget().setFocus(Qt::OtherFocusReason);
}

Answer QtPlatform::run_box(QMessageBox& box) {
    ensure_shown();
    box.exec();
    const Answer answer = answer_of(box);
    after_modal();
    return answer;
}

Answer QtPlatform::message_box(const std::string& text, const std::string& caption, Buttons buttons,
                               Icon icon) {
    show_drawing();
    return run_box(*make_message_box(text, caption, buttons, icon, box_parent()));
}

Answer QtPlatform::message_box_in_columns(const std::string& text, const std::string& caption,
                                          Buttons buttons, Icon icon) {
    show_drawing();
    return run_box(*make_message_box(text, caption, buttons, icon, box_parent(), BoxLayout::columns));
}

std::optional<std::string> QtPlatform::file_dialog(const FileDialogSpec& request, bool save) {
    ensure_shown();
    show_drawing();
    auto dialog = make_file_dialog(request, save, box_parent());
    // Over the page, as a window manager would place it; without one Qt
    // leaves it in the corner of the screen.
    ClientWidget& client = client_widget();
    const QRect page(client.mapToGlobal(QPoint(0, 0)), client.size());
    if (const QScreen* screen = window_->screen())
        dialog->move(placed_over(dialog->size(), page, screen->availableGeometry()).topLeft());
    auto chosen = run_file_dialog(*dialog);
    dialog.reset();
    // Every dialog draws icons of its own, and Qt keeps their pictures in its
    // pixmap cache long after the dialog is gone: hundreds of dialogs fill it
    // to its limit. The cache holds nothing the window needs.
    QPixmapCache::clear();
    after_modal();
    return chosen;
}

void QtPlatform::show_wait_box(const std::string& text, const std::string& caption) {
    close_wait_box();
    wait_cancelled_ = false;
    ensure_shown();
    show_drawing();
    // Shown beside a routine that goes on running: no loop of its own, and the
    // window behind it keeps being drawn.
    QMessageBox* box =
        make_message_box(text, caption, Buttons::ok, Icon::information, box_parent()).release();
    box->setStandardButtons(QMessageBox::Cancel);
    box->setEscapeButton(QMessageBox::Cancel);
    box->setWindowModality(Qt::NonModal);
    QObject::connect(box, &QMessageBox::finished, box, [this] { wait_cancelled_ = true; });
    wait_box_ = box;
    box->show();
    box->activateWindow();
    since_present_.invalidate();
    process_pending();
}

void QtPlatform::close_wait_box() {
    if (!wait_box_) return;
    QMessageBox* box = wait_box_.data();
    wait_box_.clear();
    QObject::disconnect(box, &QMessageBox::finished, box, nullptr);
    box->hide();
    box->deleteLater();
    // The keys belong to the page again.
    window_->activateWindow();
    client_widget().setFocus(Qt::OtherFocusReason);
}

std::optional<std::string> QtPlatform::open_file_dialog(const FileDialogSpec& request) {
    return file_dialog(request, false);
}

std::optional<std::string> QtPlatform::save_file_dialog(const FileDialogSpec& request) {
    return file_dialog(request, true);
}

// --- the program's dialogs

ProgramDialog* QtPlatform::dialog(int number) const {
    auto found = dialogs_.find(number);
    return found == dialogs_.end() ? nullptr : found->second.data();
}

void QtPlatform::create_dialog(const DialogSpec& request) {
    if (dialog_exists(request.number)) destroy_dialog(request.number);
    ensure_shown();
    auto* d = new ProgramDialog(request, request.panel ? &panel_surface_ : nullptr, *this, window_.get());
    ClientWidget& client = client_widget();
    // A dialog widened for its caption stays centred where it was asked for.
    d->move(client.mapToGlobal(client.to_widget({request.x - d->client_offset(), request.y})));
    dialogs_[request.number] = d;
    d->show();
    d->activateWindow();
}

bool QtPlatform::dialog_exists(int number) const { return dialog(number) != nullptr; }

void QtPlatform::destroy_dialog(int number) {
    auto found = dialogs_.find(number);
    if (found == dialogs_.end()) return;
    QPointer<ProgramDialog> d = found->second;
    dialogs_.erase(found);
    tracked_dialog_pos_.erase(dialog_window(number));
    if (!d) return;
    d->hide();
    d->deleteLater();
    // The keys belong to the page again.
    window_->activateWindow();
    client_widget().setFocus(Qt::OtherFocusReason);
}

std::string QtPlatform::control_text(int number, int id) const {
    ProgramDialog* d = dialog(number);
    return d ? d->control_text(id) : std::string();
}

void QtPlatform::set_control_text(int number, int id, const std::string& text) {
    if (ProgramDialog* d = dialog(number)) d->set_control_text(id, text);
}

bool QtPlatform::control_checked(int number, int id) const {
    ProgramDialog* d = dialog(number);
    return d && d->control_checked(id);
}

void QtPlatform::set_control_checked(int number, int id, bool checked) {
    if (ProgramDialog* d = dialog(number)) d->set_control_checked(id, checked);
}

void QtPlatform::enable_control(int number, int id, bool enabled) {
    if (ProgramDialog* d = dialog(number)) d->enable_control(id, enabled);
}

void QtPlatform::focus_control(int number, int id) {
    if (ProgramDialog* d = dialog(number)) d->focus_control(id);
}

void QtPlatform::select_control_text(int number, int id, int from, int to) {
    if (ProgramDialog* d = dialog(number)) d->select_control_text(id, from, to);
}

Point QtPlatform::dialog_cursor_pos(int number) const {
    ProgramDialog* d = dialog(number);
    if (d == nullptr) return {};
    if (live_from_system_) {
        const QPointF local = d->mapFromGlobal(QCursor::pos().toPointF());
        return {static_cast<int>(std::floor(local.x())) - d->client_offset(),
                static_cast<int>(std::floor(local.y()))};
    }
    auto found = tracked_dialog_pos_.find(dialog_window(number));
    return found == tracked_dialog_pos_.end() ? Point{} : found->second;
}

// --- live input

void QtPlatform::process_pending() {
    ensure_shown();
    present();
    // Inside a handler the GLib dispatcher can miss that the window system
    // has news (a button let go stays unseen until the next input); a
    // wake-up makes this pass look.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) dispatcher->wakeUp();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

int QtPlatform::pointer_buttons() const {
#ifdef TARVELLO_HAVE_XCB
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        xcb_connection_t* connection = x11->connection();
        const auto cookie = xcb_query_pointer(connection, static_cast<xcb_window_t>(window_->winId()));
        if (xcb_query_pointer_reply_t* reply = xcb_query_pointer_reply(connection, cookie, nullptr)) {
            const unsigned mask = reply->mask;
            std::free(reply);
            int bits = 0;
            if (mask & XCB_KEY_BUT_MASK_BUTTON_1) bits |= BUTTON_LEFT;
            if (mask & XCB_KEY_BUT_MASK_BUTTON_2) bits |= BUTTON_MIDDLE;
            if (mask & XCB_KEY_BUT_MASK_BUTTON_3) bits |= BUTTON_RIGHT;
            return bits;
        }
    }
#endif
    return button_bits(QGuiApplication::mouseButtons());
}

int QtPlatform::mouse_buttons() {
    process_pending();
    return live_from_system_ ? pointer_buttons() : tracked_buttons_;
}

void QtPlatform::wait_for_release() {
    while (held_buttons() != 0) {
        // A button event ends the wait at once; the timer looks again for a
        // release told to another window, or a focus lost meanwhile.
        QEventLoop wait;
        input_wait_ = &wait;
        QTimer::singleShot(RELEASE_LOOK_MS, &wait, &QEventLoop::quit);
        wait.exec();
        input_wait_ = nullptr;
    }
}

void QtPlatform::wait_for_input(int timeout_ms) {
    present();
    // Input already queued ends the wait in its first pass; the wake-up makes
    // that pass look, as in process_pending.
    QEventLoop wait;
    input_wait_ = &wait;
    QTimer::singleShot(std::max(timeout_ms, 0), &wait, &QEventLoop::quit);
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) dispatcher->wakeUp();
    wait.exec();
    input_wait_ = nullptr;
    // A picture held back for the pace of presents is shown now, not at the next look.
    present();
}

bool QtPlatform::window_active() {
    const QWindow* handle = window_->windowHandle();
    return window_->isVisible() && !window_->isMinimized() && handle != nullptr && handle->isExposed() &&
           window_->isActiveWindow();
}

Point QtPlatform::cursor_pos() {
    process_pending();
    if (!live_from_system_) return tracked_pos_;
    ClientWidget& client = client_widget();
    return client.to_client(client.mapFromGlobal(QCursor::pos().toPointF()));
}

// Qt has no "one message": a pass over what is pending is the closest, and
// every input it delivers gets its default handling only.
void QtPlatform::pump_one_message() { process_pending(); }

void QtPlatform::pause_ms(int ms) {
    present();
    if (ms <= 0) return;
    QEventLoop wait;
    QTimer::singleShot(ms, Qt::PreciseTimer, &wait, &QEventLoop::quit);
    wait.exec();
}

qint64 QtPlatform::frame_interval_ns() const {
    const QScreen* screen = window_->screen();
    const double rate = screen != nullptr ? screen->refreshRate() : 0.0;
    const double frames = rate > 1.0 && rate < MOST_FRAMES_A_SECOND ? rate : MOST_FRAMES_A_SECOND;
    return static_cast<qint64>(1e9 / frames);
}

void QtPlatform::wait_frame() {
    ensure_shown();
    // The step just drawn goes to the screen now, not at the next chance.
    since_present_.invalidate();
    present();
    const qint64 interval = frame_interval_ns();
    const qint64 now = frame_clock_.nsecsElapsed();
    // A loop that just began waits a whole frame; one that fell behind goes on at once.
    qint64 next = last_frame_ns_ + interval;
    if (now - last_frame_ns_ > 2 * interval) next = now + interval;
    if (next > now) {
        QEventLoop wait;
        const int ms = static_cast<int>((next - now + 999'999) / 1'000'000);
        QTimer::singleShot(ms, Qt::PreciseTimer, &wait, &QEventLoop::quit);
        wait.exec();
    }
    last_frame_ns_ = std::max(next, now);
}

void QtPlatform::discard_key_presses() {
    process_pending();
    typeahead_.clear();
}

std::optional<unsigned char> QtPlatform::take_key_press() {
    collecting_keys_ = true;
    process_pending();
    collecting_keys_ = false;
    if (typeahead_.empty()) return std::nullopt;
    const unsigned char c = typeahead_.front();
    typeahead_.pop_front();
    return c;
}

// --- what the windows report

void QtPlatform::input(const Event& event) {
    if (loop_ended_) return;
    // No handler runs inside another: input while one runs is lost, but for
    // wheel notches that come while the wheel's own steps run, which add up
    // to the next turn, so a fast wheel moves as far as it was turned.
    if (in_handler_) {
        const auto* turn = std::get_if<WheelTurn>(&event);
        if (turn == nullptr || !wheel_running_) return;
        if (!held_turns_.empty() && held_turns_.back().keys == turn->keys &&
            std::abs(held_turns_.back().delta + turn->delta) <= MOST_NOTCHES_A_TURN * WHEEL_DELTA) {
            held_turns_.back().delta += turn->delta;
            held_turns_.back().pos = turn->pos;
        } else {
            held_turns_.push_back(*turn);
        }
        return;
    }
    enqueue(event);
}

void QtPlatform::key_press(const KeyStroke& key) {
    if (input_wait_ != nullptr) input_wait_->quit();
    // Esc in the window stops what the wait box waits for, as Esc in the box does.
    if (wait_box_ && key.character == ESCAPE_CHAR) {
        wait_cancelled_ = true;
        return;
    }
    if (collecting_keys_) {
        if (key.character) typeahead_.push_back(*key.character);
        return;
    }
    if (in_handler_ || loop_ended_) return;
    enqueue(key_down_event(key.scan_code));
    if (key.character) enqueue(char_event(*key.character));
}

void QtPlatform::mouse_state(WindowHandle window, Qt::MouseButtons buttons, Point pos) {
    tracked_buttons_ = button_bits(buttons);
    if (input_wait_ != nullptr) input_wait_->quit();
    if (window == MAIN_WINDOW) tracked_pos_ = pos;
    else tracked_dialog_pos_[window] = pos;
}

void QtPlatform::paint_requested() {
    if (loop_ended_ || first_repaint_done_) return;
    // A repaint waits for the running handler.
    if (in_handler_) {
        paint_pending_ = true;
        return;
    }
    for (const Event& e : queue_)
        if (std::holds_alternative<PaintRequest>(e)) return;
    enqueue(paint_event());
}

// --- the event loop

void QtPlatform::enqueue(const Event& event) {
    queue_.push_back(event);
    schedule_dispatch();
}

void QtPlatform::schedule_dispatch() {
    if (dispatch_scheduled_ || !handler_ || loop_ended_) return;
    dispatch_scheduled_ = true;
    // One event per pass of the Qt loop, so the screen and the window system
    // are served between them.
    QTimer::singleShot(0, window_.get(), [this] {
        dispatch_scheduled_ = false;
        if (in_handler_ || !handler_ || loop_ended_ || queue_.empty()) return;
        const Event e = queue_.front();
        queue_.pop_front();
        run_handler(e);
    });
}

void QtPlatform::dispatch_queued() {
    while (!in_handler_ && handler_ && !loop_ended_ && !queue_.empty()) {
        const Event e = queue_.front();
        queue_.pop_front();
        run_handler(e);
    }
}

void QtPlatform::run_handler(const Event& event) {
    struct Running {
        explicit Running(bool& f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
        bool& flag;
    };
    wheel_running_ = std::holds_alternative<WheelTurn>(event);
    {
        Running running(in_handler_);
        handler_(event);
    }
    wheel_running_ = false;
    if (!loop_ended_)
        for (const WheelTurn& turn : held_turns_) queue_.push_back(turn);
    held_turns_.clear();
    if (paint_pending_) {
        paint_pending_ = false;
        paint_requested();
    }
    // After a handler the picture is on screen.
    show_drawing();
    if (!queue_.empty()) schedule_dispatch();
}

void QtPlatform::set_event_handler(std::function<void(const Event&)> handler) {
    handler_ = std::move(handler);
    // Events are about to be taken: the window and what start-up drew are shown.
    ensure_shown();
    if (!queue_.empty()) schedule_dispatch();
}

void QtPlatform::run_event_loop(const std::function<void(const Event&)>& handler) {
    set_event_handler(handler);
    if (!loop_ended_) {
        loop_running_ = true;
        QApplication::exec();
        loop_running_ = false;
    }
    for (auto& [number, dialog] : dialogs_)
        if (dialog) dialog->hide();
    window_->allow_close();
    window_->close();
}

void QtPlatform::end_loop() {
    loop_ended_ = true;
    queue_.clear();
    // Only a running loop is told: a quit with none running would end the
    // next modal loop at once.
    if (loop_running_) QCoreApplication::exit(0);
}

// --- system

namespace {

// How long a program started to open a file is watched: xdg-open hands the
// file on and ends at once, unless it runs the program it found itself.
constexpr int WATCH_MS = 10'000;

// Reads how a watched program ended from its descriptor, once, then closes it.
class ProgramWatch : public QObject {
public:
    ProgramWatch(int fd, std::function<void(int status)> ended, QObject* parent)
        : QObject(parent), fd_(fd), ended_(std::move(ended)), notifier_(fd, QSocketNotifier::Read, this) {
        connect(&notifier_, &QSocketNotifier::activated, this, [this] {
            int status = 0;
            ssize_t got;
            do got = ::read(fd_, &status, sizeof status);
            while (got < 0 && errno == EINTR);
            if (got == static_cast<ssize_t>(sizeof status)) ended_(status);
            finish();
        });
        QTimer::singleShot(WATCH_MS, this, [this] { finish(); });
    }
    ~ProgramWatch() override { ::close(fd_); }

private:
    void finish() {
        notifier_.setEnabled(false);
        deleteLater();
    }

    int fd_;
    std::function<void(int)> ended_;
    QSocketNotifier notifier_;
};

}  // namespace

bool QtPlatform::start_watched_program(const std::string& program,
                                       const std::optional<std::string>& argument) {
    int watch = -1;
    if (!local_system::start_program(program, argument, &watch)) return false;
    new ProgramWatch(
        watch,
        [this, program, argument](int status) {
            // Said after the handler that started it, whatever runs now.
            if (status != 0 && !loop_ended_) enqueue(ProgramFailed{program, argument.value_or(""), status});
        },
        window_.get());
    return true;
}

void QtPlatform::set_clipboard_text(const std::string& bytes) {
    // Each line by itself: lines copied from a UTF-8 file paste as that text,
    // and one line that is not UTF-8 leaves the others as they are.
    QString text;
    std::size_t from = 0;
    while (from < bytes.size()) {
        std::size_t end = bytes.find('\n', from);
        if (end == std::string::npos) end = bytes.size();
        text += from_program_text(std::string_view(bytes).substr(from, end - from));
        if (end < bytes.size()) text += QLatin1Char('\n');
        from = end + 1;
    }
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

}  // namespace tarvello
