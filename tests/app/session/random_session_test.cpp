// A long random session against the program on the scripted platform: keys,
// menu commands, presses, drags and holds in every zone, dialogs answered at
// random, files opened, saved and re-selected. After every event the program's
// standing rules are checked.
//
// TARVELLO_SESSION_SEED=n runs that one seed (the seed of a failure is in its
// message); TARVELLO_SESSION_EVENTS=n sets the events per seed.

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <sstream>

#include "app/app.h"
#include "platform/files.h"
#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

namespace fs = std::filesystem;

// Stands in the line store beyond last_line: a row, a saved file or a report
// that shows it read a line that is not there.
const char OUTSIDE = '\x7F';
const std::string OUTSIDE_LINE(300, OUTSIDE);

// The same numbers on every platform, unlike the standard distributions.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    std::uint64_t next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1Dull;
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool chance(int percent) { return below(100) < percent; }
    template <typename T>
    const T& pick(const std::vector<T>& v) {
        return v[static_cast<std::size_t>(below(static_cast<int>(v.size())))];
    }

private:
    std::uint64_t state_;
};

class SessionPlatform : public ScriptedPlatform {
public:
    App* app = nullptr;
    std::vector<std::string> faults;
    int nested_attempts = 0;

    void draw_text(Surface s, int x, int y, std::string_view bytes, Paint fg, Paint bg, Font font) override {
        if (bytes.find(OUTSIDE) != std::string_view::npos)
            faults.push_back("drew a line from outside the text");
        ScriptedPlatform::draw_text(s, x, y, bytes, fg, bg, font);
    }
    // A message that arrives while a handler runs gets only its default
    // handling: the program's own dispatch must drop it.
    void pump_one_message() override {
        ScriptedPlatform::pump_one_message();
        if (!app) return;
        if (!app->in_handler) faults.push_back("messages pumped outside a handler");
        ++nested_attempts;
        const Event before = app->event;
        dispatch_event(*app, key_down_event(0x51));
        if (app->event != before) faults.push_back("a handler ran inside another");
    }
};

class RandomSession {
public:
    RandomSession(std::uint64_t seed, const TempDir& temp) : rng_(seed), temp_(temp) {
        make_files();
        start();
    }

    // Runs `count` events; returns the first broken rule, or "".
    std::string run(int count) {
        for (int i = 0; i < count; ++i) {
            step();
            std::string broken = check();
            if (!broken.empty()) {
                std::ostringstream out;
                out << "event " << i << ": " << broken << "\nlast events:";
                for (const std::string& e : history_) out << "\n  " << e;
                return out.str();
            }
            tidy_records();
        }
        return {};
    }

private:
    void make_files() {
        const std::string& dir = temp_.path();
        // Listings of many lengths, sizes in columns 13 to 22, a few plain lines and tabs.
        for (int lines : {0, 1, 27, 28, 29, 120, 700, 16300}) {
            std::string text = "  Directory of C:\\LIST" + std::to_string(lines) + "\r\n";
            for (int i = 1; i < lines; ++i) {
                std::string name = "F" + std::to_string(i);
                name.resize(9, ' ');
                if (i % 17 == 0) text += "\tplain line\twith tabs " + std::to_string(i) + "\r\n";
                // A tab before the size moves it when tabs are expanded.
                else if (i % 4 == 2)
                    text += "F" + std::to_string(i) + "\t" + right_aligned(i * 3LL, 8) + "\r\n";
                else
                    text += name + "TXT" + right_aligned((i * 7919) % 100000 + (i % 5 == 0 ? 0 : 1), 10) +
                            "  12-01-96   9:15a" + (i % 13 == 0 ? std::string(230, 'w') : "") + "\r\n";
            }
            masters_.push_back(temp_.write("list" + std::to_string(lines) + ".txt", lines ? text : ""));
        }
        fs::create_directory(dir + "/folder");
        ::mkfifo((dir + "/pipe").c_str(), 0600);
        others_ = {dir + "/folder", dir + "/pipe", dir + "/missing.txt", "/proc/self/mem"};
    }

    void start() {
        platform_ = std::make_unique<SessionPlatform>();
        platform_->working_dir = temp_.path();
        platform_->cache_dir = temp_.path() + "/cache";
        app_ = std::make_unique<App>(*platform_);
        start_up(*app_, "");
        platform_->app = app_.get();
        app_->master.master_path = rng_.pick(masters_);
        load_master_file(*app_);
        view_page_ = std::nullopt;
    }

    // A file name for a dialog: mostly real files, sometimes nothing or a bad one.
    std::optional<std::string> file_answer() {
        const int r = rng_.below(100);
        if (r < 10) return std::nullopt;
        if (r < 45) return rng_.pick(masters_);
        if (r < 80 && !saved_.empty()) return rng_.pick(saved_);
        if (r < 92) {
            saved_.push_back(temp_.path() + "/saved" + std::to_string(saved_.size() % 6) + ".txt");
            return saved_.back();
        }
        return rng_.pick(others_);
    }

    Answer box_answer() {
        static const std::vector<Answer> answers = {Answer::ok, Answer::cancel, Answer::yes, Answer::no};
        return rng_.pick(answers);
    }

    std::string random_text() {
        static const std::vector<std::string> words = {
            "", "TXT", "f1", "plain", "12", "-3", "99999", "0", "1e3", "  7", "W", "with tabs", "\xE9"};
        std::string t = rng_.pick(words);
        if (rng_.chance(20)) t += std::to_string(rng_.between(0, 20000));
        return t;
    }

    // Button samples: held for a while, the cursor moving about.
    void queue_hold(int buttons, int x, int y) {
        const int samples = rng_.chance(40) ? 0 : rng_.between(1, 40);
        for (int k = 0; k < samples; ++k) {
            if (rng_.chance(50)) y += rng_.between(-40, 40);
            if (rng_.chance(10)) x = rng_.between(-20, 660);
            platform_->input.push_back({buttons, {x, y}});
        }
        platform_->input.push_back({0, {x, y}});
    }

    Event main_window_event(std::string& what) {
        static const std::vector<int> scan_codes = {0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x47, 0x48,
                                                    0x49, 0x4B, 0x4D, 0x4F, 0x50, 0x51, 0x1C, 0x01, 0x52};
        static const std::vector<unsigned char> chars = {13,  32,  27,  'F', 'f', 'D', 'd',
                                                         'U', 'u', 'G', 'g', 'S', 's', 'B',
                                                         'b', 'P', 'p', 'x', '1', 0,   255};
        const int r = rng_.below(100);
        if (r < 22) {
            const int scan = rng_.pick(scan_codes);
            what = "key scan " + std::to_string(scan);
            return key_down_event(scan);
        }
        if (r < 40) {
            unsigned char c = rng_.pick(chars);
            // Esc asks to end the program; seldom, so the session gets somewhere.
            if (c == 27 && !rng_.chance(10)) c = ' ';
            what = "char " + std::to_string(c);
            return char_event(c);
        }
        if (r < 60) {
            int id = rng_.between(0, command_id(Command::print));
            if ((id == 7) && !rng_.chance(10)) id = 24;
            // The listing layouts and the user's medium, after the definition.
            if (rng_.chance(15))
                id = rng_.between(command_id(Command::layout_auto), command_id(Command::medium_other));
            if (rng_.chance(3)) id = command_id(Command::load_whole_files);
            what = "menu " + std::to_string(id);
            return menu_event(id);
        }
        if (r < 75) {
            const int x = rng_.between(0, 639), y = rng_.between(0, 439);
            queue_hold(BUTTON_LEFT, x, y);
            what = "left press " + std::to_string(x) + "," + std::to_string(y);
            return mouse_event(MouseButton::left,
                               rng_.chance(10) ? MouseAction::double_click : MouseAction::press, x, y);
        }
        if (r < 93) {
            const int x = rng_.between(0, 639), y = rng_.between(0, 439);
            queue_hold(BUTTON_RIGHT, x, y);
            what = "right press " + std::to_string(x) + "," + std::to_string(y);
            return mouse_event(MouseButton::right, MouseAction::press, x, y);
        }
        if (r < 95) {
            what = "paint";
            return paint_event();
        }
        if (r < 96) {
            const int delta = rng_.pick(std::vector<int>{-360, -120, -40, 15, 120, 240});
            const std::uint16_t keys = rng_.chance(20) ? MK_SHIFT : rng_.chance(10) ? MK_CONTROL : 0;
            what = "wheel " + std::to_string(delta) + " keys " + std::to_string(keys);
            return wheel_event(delta, keys, rng_.between(0, 639), rng_.between(0, 439));
        }
        if (r < 97) {
            const std::string path = file_answer().value_or(temp_.path() + "/gone.txt");
            what = "drop " + path;
            return drop_event(path);
        }
        if (r < 98) {
            what = "close box";
            return close_event();
        }
        what = "mouse move";
        return mouse_event(MouseButton::none, MouseAction::move, rng_.between(0, 639), rng_.between(0, 439));
    }

    // The program's dialogs are modal for the user: while one is open only
    // it gets input.
    Event dialog_event(int number, std::string& what) {
        const int r = rng_.below(100);
        if (number == MEDIUM_DIALOG) {
            static const std::vector<std::string> capacities = {"25G", "700M", "0", "x", "", "18 TB", "1"};
            static const std::vector<std::string> prices = {"12.50", "$1,200", "-1", "", "0.004", "99999999"};
            if (rng_.chance(60))
                platform_->set_control_text(number, MEDIUM_CAPACITY_ID, rng_.pick(capacities));
            if (rng_.chance(60)) platform_->set_control_text(number, MEDIUM_PRICE_ID, rng_.pick(prices));
        } else if (number != COLOUR_DIALOG && rng_.chance(60)) {
            platform_->set_control_text(number, 100, random_text());
        }
        // The main window is still repainted behind the dialog.
        if (r < 5) {
            what = "paint behind dialog " + std::to_string(number);
            return paint_event();
        }
        if (r < 30) {
            what = "dialog " + std::to_string(number) + " Enter";
            return menu_event(DIALOG_DEFAULT_ITEM, dialog_window(number));
        }
        if (r < 50) {
            what = "dialog " + std::to_string(number) + " Esc";
            return menu_event(DIALOG_ESCAPE_ITEM, dialog_window(number));
        }
        if (number == MEDIUM_DIALOG) {
            const int id = rng_.between(MEDIUM_OK_ID, MEDIUM_CANCEL_ID);
            what = "dialog 4 control " + std::to_string(id);
            return control_event(number, id);
        }
        if (r < 80 || number != COLOUR_DIALOG) {
            const int id = rng_.between(100, 105);
            if (id == 101 || id == 104) platform_->set_control_checked(number, id, rng_.chance(50));
            what = "dialog " + std::to_string(number) + " control " + std::to_string(id);
            return control_event(number, id);
        }
        const int x = rng_.between(0, PANEL_WIDTH - 1), y = rng_.between(0, PANEL_HEIGHT - 1);
        what = "colour panel click " + std::to_string(x) + "," + std::to_string(y);
        return mouse_event(rng_.chance(50) ? MouseButton::left : MouseButton::right, MouseAction::press, x, y,
                           dialog_window(COLOUR_DIALOG));
    }

    void step() {
        SessionPlatform& p = *platform_;
        // Answers for whatever the event asks.
        p.box_answers.clear();
        for (int k = 0; k < 4; ++k) p.box_answers.push_back(box_answer());
        p.file_answers.clear();
        for (int k = 0; k < 2; ++k) p.file_answers.push_back(file_answer());
        p.key_script.clear();
        if (rng_.chance(20)) p.key_script.push_back(27);
        p.input.clear();

        std::string what;
        const Event e =
            p.dialogs.empty() ? main_window_event(what) : dialog_event(p.dialogs.begin()->first, what);
        // Re-select mostly goes ahead, so many lines get marked at once.
        const auto* menu = std::get_if<MenuCommand>(&e);
        if (menu && command_of(*menu) == Command::reselect && rng_.chance(70))
            p.box_answers.push_front(Answer::yes);
        history_.push_back(what);
        if (history_.size() > 12) history_.pop_front();

        saved_now_.clear();
        const bool was_viewing = app_->view.viewing_selected;
        const PageView before = app_->page;
        const std::size_t loads_before = loads();
        dispatch_event(*app_, e);
        left_view_by_command_ =
            was_viewing && !app_->view.viewing_selected &&
            ((menu && menu->window == MAIN_WINDOW && command_of(*menu) != Command::find_selected) ||
             std::holds_alternative<FileDrop>(e)) &&
            loads() == loads_before;
        if (!was_viewing && app_->view.viewing_selected) view_page_ = before;
        for (const ShownFileDialog& d : p.file_dialogs)
            if (d.save) saved_now_ = saved_;
        if (app_->ended) {
            ended_ = true;
            return;
        }
        ended_ = false;
        poison_outside_lines();
    }

    // Loads begun so far by the records kept (each shows "OPENING: " first).
    std::size_t loads() const {
        std::size_t n = 0;
        for (const std::string& c : platform_->captions) n += c.rfind("OPENING: ", 0) == 0;
        return n;
    }

    // Lines just past the text hold the marker, so a read of them shows (a
    // read before line 0 gives an empty line by itself).
    void poison_outside_lines() {
        MasterText& m = app_->master;
        if (app_->view.viewing_selected || !m.file_loaded) return;
        if (m.text.size() != m.last_line + 1) return;  // already there
        for (int k = 0; k <= PAGE_ROWS + 2 && m.text.size() < MAX_MASTER_LINES; ++k)
            m.text.push_back(OUTSIDE_LINE);
    }

    std::string check() {
        SessionPlatform& p = *platform_;
        if (!p.faults.empty()) return p.faults.front();
        // No event may reach the error trap, nor the save's report of an
        // unexpected error (a file system error is expected there).
        for (const ShownBox& b : p.boxes) {
            const bool unexpected =
                b.text.find("(error " + std::to_string(ERROR_UNEXPECTED) + ")") != std::string::npos ||
                b.text.find("(error " + std::to_string(ERROR_RANGE) + ")") != std::string::npos;
            if (b.caption == "Program Error!" || (b.caption == "Whoops! Sorry! Error!" && unexpected))
                return "an error box: " + b.caption + " " + b.text;
        }
        if (ended_) {
            if (!p.dialogs.empty()) return "the program ended with a dialog open";
            start();
            return {};
        }
        const App& a = *app_;
        if (a.in_handler) return "a handler is still running";
        // At most one program dialog, the one the flag names.
        if (p.dialogs.size() > 1) return "more than one program dialog";
        if ((a.open_dialog != 0) != !p.dialogs.empty()) return "open_dialog does not match the dialogs shown";
        if (a.open_dialog != 0 && !p.dialogs.count(a.open_dialog)) return "open_dialog is not the one shown";
        // The page position.
        const PageView& pv = a.page;
        const int last = a.master.last_line;
        if (pv.bottom_line != pv.top_line + pv.lines_per_page)
            return "bottom_line != top_line + lines_per_page";
        if (pv.lines_per_page > 27) return "more than 28 rows";
        if (a.master.file_loaded && last >= 0) {
            if (pv.top_line < 0 || pv.bottom_line > last) return "the page lies outside the text";
            if (pv.first_column < 1 || pv.first_column > MAX_FIRST_COLUMN) return "first_column out of range";
            if (a.selection.key_line && (*a.selection.key_line < 0 || *a.selection.key_line > last))
                return "the marking keys' line lies outside the text";
        }
        // The totals follow the marks.
        if (!a.view.viewing_selected && a.master.file_loaded) {
            int files = 0, plain = 0;
            std::int64_t bytes = 0;
            for (int n = 0; n <= last; ++n) {
                if (!is_marked(a.selection, n)) continue;
                if (const auto size = file_size(get_line(a.master, n), a.totals.layout)) {
                    ++files;
                    bytes += *size;
                } else {
                    ++plain;
                }
            }
            for (int n = std::max(last + 1, 0); n < a.selection.mark_bits; ++n)
                if (is_marked(a.selection, n)) return "a mark past the last line: " + std::to_string(n);
            if (files + plain <= listed_limit(a.master) &&
                (files != a.totals.selected_files || plain != a.totals.selected_plain ||
                 bytes != a.totals.selected_bytes))
                return "the totals differ from a recount: files " + std::to_string(a.totals.selected_files) +
                       "/" + std::to_string(files) + " plain " + std::to_string(a.totals.selected_plain) +
                       "/" + std::to_string(plain) + " bytes " + std::to_string(a.totals.selected_bytes) +
                       "/" + std::to_string(bytes);
        }
        // Leaving the selected view brings back the master page as it was
        // (Find Selected leaves it to go to a marked line).
        if (left_view_by_command_ && view_page_) {
            if (pv.top_line != view_page_->top_line || pv.lines_per_page != view_page_->lines_per_page ||
                pv.bottom_line != view_page_->bottom_line)
                return "leaving the selected view did not restore the master page";
        }
        // What was saved is the program's own lines.
        for (const std::string& path : saved_now_) {
            struct stat st {};
            if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                read_file(path).find(OUTSIDE) != std::string::npos)
                return "a saved file holds a line from outside the text";
        }
        return {};
    }

    // The records grow with every event; only the last caption matters.
    void tidy_records() {
        SessionPlatform& p = *platform_;
        if (!p.captions.empty()) p.captions.erase(p.captions.begin(), p.captions.end() - 1);
        p.boxes.clear();
        p.file_dialogs.clear();
        p.cursors.clear();
        p.pauses.clear();
        p.started.clear();
        p.destroyed_dialogs.clear();
    }

    Random rng_;
    const TempDir& temp_;
    std::vector<std::string> masters_, saved_, others_, saved_now_;
    std::unique_ptr<SessionPlatform> platform_;
    std::unique_ptr<App> app_;
    std::deque<std::string> history_;
    std::optional<PageView> view_page_;
    bool left_view_by_command_ = false;
    bool ended_ = false;
};

int env_number(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

TEST(RandomSession, EveryEventKeepsTheProgramsRules) {
    const int events = env_number("TARVELLO_SESSION_EVENTS", 2500);
    std::vector<std::uint64_t> seeds = {1, 2, 3, 4};
    if (const char* s = std::getenv("TARVELLO_SESSION_SEED"); s && *s)
        seeds = {std::strtoull(s, nullptr, 10)};
    for (std::uint64_t seed : seeds) {
        TempDir temp;
        RandomSession session(seed, temp);
        const std::string broken = session.run(events);
        EXPECT_EQ(broken, "") << "TARVELLO_SESSION_SEED=" << seed;
    }
}

}  // namespace
}  // namespace tarvello::testing
