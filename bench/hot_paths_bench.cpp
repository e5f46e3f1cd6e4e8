// The paths a user waits on, on the largest texts the program takes (32380
// lines): loading, reading a line, drawing the page and one scroll step on the
// real client picture, one right-button drag pass, the ordered list and the
// recount with 16191 marks, writing the saved file, and re-selecting from a
// saved file in order, from one whose lines are all absent, and shuffled.
//
// The window_* benchmarks run the same commands in the window program itself:
// the real Qt platform on the display there is (offscreen only without one),
// its client image, its event pump and its heap, on the 8.45 MB listing and
// on listings of 1,000,000 and 16,000,000 lines loaded whole. Each load is
// measured in a fresh process; each has goals, and the program exits 1 when
// one is missed.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "bench_main.h"
#include "platform/qt/qt_platform.h"
#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

// 259 bytes and CR LF: the longest line of a listing that loads as one line.
constexpr std::size_t WINDOW_LINE_BYTES = 259;

// 260 bytes and a line feed: the longest line that loads as one line.
std::string longest_text() {
    std::mt19937 random(32380);
    const std::string bytes = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .";
    std::string text;
    text.reserve(static_cast<std::size_t>(MAX_MASTER_LINES) * MAX_LINE_CHARS);
    for (int line = 0; line < MAX_MASTER_LINES; ++line) {
        for (int c = 0; c < MAX_LINE_CHARS - 1; ++c) text += bytes[random() % bytes.size()];
        text += '\n';
    }
    return text;
}

// A listing line in the column layout, about 60 bytes.
std::string listing_line(int i) {
    std::string name = "FILE" + std::to_string(i);
    name.resize(8, ' ');
    return name + " DAT" + right_aligned(1000 + i % 5000, 10) + "  12-01-96   9:15a  archive/disk" +
           std::to_string(i / 100) + " shareware";
}

struct Setup {
    ScriptedPlatform platform;
    TempDir temp;
    std::unique_ptr<App> app;

    explicit Setup(const std::string& master) {
        platform.working_dir = temp.path();
        platform.cache_dir = temp.path() + "/cache";
        app = std::make_unique<App>(platform);
        start_up(*app, "");
        app->master.master_path = temp.write("master.txt", master);
        load_master_file(*app);
    }
    bool full() const { return app->master.last_line == MAX_MASTER_LINES - 1; }
    // Every other line and line 1: the most lines the ordered list takes.
    void mark_most() {
        for (int i = 0; i < MAX_MASTER_LINES && selected_count(app->totals) < MAX_LISTED; i += 2) {
            mark_line(*app, i);
        }
        mark_line(*app, 1);
        app->selection.selection_changed = true;
    }
};

std::string listing_master() {
    std::string master;
    for (int i = 0; i < MAX_MASTER_LINES; ++i) master += listing_line(i) + "\n";
    return master;
}

Setup& longest() {
    static Setup s(longest_text());
    return s;
}

void BM_LoadLargestText(benchmark::State& state) {
    Setup& s = longest();
    for (auto _ : state) load_master_file(*s.app);
    if (!s.full()) state.SkipWithError("the text did not load in full");
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(s.app->master.master_size));
}
BENCHMARK(BM_LoadLargestText)->Unit(benchmark::kMillisecond);

void BM_GetLine(benchmark::State& state) {
    Setup& s = longest();
    std::size_t bytes = 0;
    for (auto _ : state)
        for (int n = 0; n < MAX_MASTER_LINES; n += 97) bytes += get_line(s.app->master, n).size();
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * ((MAX_MASTER_LINES + 96) / 97));
}
BENCHMARK(BM_GetLine);

void BM_DrawPage(benchmark::State& state) {
    Setup& s = longest();
    s.app->page.top_line = 1000;
    s.app->page.bottom_line = 1000 + s.app->page.lines_per_page;
    for (auto _ : state) show_changes(*s.app, {.page = true});
}
BENCHMARK(BM_DrawPage)->Unit(benchmark::kMicrosecond);

void BM_ScrollLineDown(benchmark::State& state) {
    Setup& s = longest();
    PageView& pv = s.app->page;
    pv.top_line = 0;
    pv.bottom_line = pv.lines_per_page;
    show_changes(*s.app, {.page = true});
    for (auto _ : state) {
        if (pv.bottom_line >= s.app->master.last_line) {
            state.PauseTiming();
            pv.top_line = 0;
            pv.bottom_line = pv.lines_per_page;
            show_changes(*s.app, {.page = true});
            state.ResumeTiming();
        }
        show_changes(*s.app, scroll_line(*s.app, 1));
        s.platform.pumps = 0;
    }
}
BENCHMARK(BM_ScrollLineDown)->Unit(benchmark::kMicrosecond);

// A search for a key in no line, without All on Page.
void look_for_absent_key(Search& search, bool match_case) {
    search.match_case = match_case;
    search.all_on_page = false;
    search.search_text = "Needle#";  // '#' is in no line
    search.search_key = match_case ? search.search_text : folded(search.search_text);
}

// Search Down with a key in none of the lines, so every line is examined.
void BM_SearchDownKeyAbsent(benchmark::State& state) {
    Setup& s = longest();
    Search& search = s.app->search;
    look_for_absent_key(search, state.range(0) != 0);
    for (auto _ : state) {
        clear_match(search);
        s.app->page.top_line = 0;
        s.app->page.bottom_line = s.app->page.lines_per_page;
        search_down(*s.app);
        s.platform.boxes.clear();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(s.app->master.master_size));
}
BENCHMARK(BM_SearchDownKeyAbsent)->ArgName("match_case")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// One pass of the drag loop: the button over one row (the row flips, is
// drawn, the totals are redrawn), then let go.
void BM_RightDragPass(benchmark::State& state) {
    Setup s(listing_master());
    for (auto _ : state) {
        s.platform.input = {{0, {200, TEXT_TOP + 15 * 5 + 7}}};
        select_by_right_drag(*s.app);
    }
}
BENCHMARK(BM_RightDragPass)->Unit(benchmark::kMicrosecond);

// The button held over every row of the page, top to bottom, then let go.
void BM_RightDragSweep(benchmark::State& state) {
    Setup s(listing_master());
    for (auto _ : state) {
        state.PauseTiming();
        s.platform.input.clear();
        for (int row = 0; row <= s.app->page.lines_per_page; ++row)
            s.platform.input.push_back({BUTTON_RIGHT, {200, TEXT_TOP + 15 * row + 7}});
        s.platform.input.push_back({0, {200, TEXT_TOP + 15 * s.app->page.lines_per_page + 7}});
        state.ResumeTiming();
        select_by_right_drag(*s.app);
    }
}
BENCHMARK(BM_RightDragSweep)->Unit(benchmark::kMicrosecond);

Setup& most_marked() {
    static Setup s(listing_master());
    static const bool marked = (s.mark_most(), true);
    (void)marked;
    return s;
}

void BM_BuildSelectedList(benchmark::State& state) {
    Setup& s = most_marked();
    for (auto _ : state) {
        s.app->selection.selected_list[0] = -1;  // stale: rebuilt in full
        build_selected_list(s.app->selection, s.app->master);
    }
    if (s.app->selection.selected_list_last + 1 != MAX_LISTED) state.SkipWithError("not 16191 lines listed");
}
BENCHMARK(BM_BuildSelectedList)->Unit(benchmark::kMicrosecond);

void BM_RecountTotals(benchmark::State& state) {
    Setup& s = most_marked();
    for (auto _ : state) {
        recount_totals(s.app->totals, s.app->selection, s.app->master);
        show_changes(*s.app, {.totals = true});
    }
}
BENCHMARK(BM_RecountTotals)->Unit(benchmark::kMicrosecond);

void BM_SaveSelectedLines(benchmark::State& state) {
    Setup& s = most_marked();
    const std::string path = s.temp.path() + "/saved.txt";
    for (auto _ : state) {
        s.platform.file_answers.push_back(path);
        save_selected_lines(*s.app);
        s.platform.file_dialogs.clear();
        s.platform.cursors.clear();
    }
}
BENCHMARK(BM_SaveSelectedLines)->Unit(benchmark::kMillisecond);

// Saved files of 16190 lines: header, empty line, 16185 lines, empty line,
// total, empty line.
std::vector<std::string> saved_lines(int kind) {
    std::vector<std::string> body;
    for (int i = 1; body.size() < RESELECT_MAX_LINES - 5; i += 2)
        body.push_back(kind == 1 ? "NOFILE" + std::to_string(i) + " absent from the master"
                                 : listing_line(i));
    std::vector<std::string> lines = {"Selections from: MASTER.TXT  Date: 12-21-2026", ""};
    lines.insert(lines.end(), body.begin(), body.end());
    lines.insert(lines.end(), {"", "     Total:   1234567  Cost: $ 30.00  Files: 9999", ""});
    if (kind == 2) std::shuffle(lines.begin(), lines.end(), std::mt19937(16190));
    return lines;
}

void BM_Reselect(benchmark::State& state) {
    static Setup s(listing_master());
    const std::string path =
        s.temp.write("reselect.txt", join_lines(saved_lines(static_cast<int>(state.range(0)))));
    s.app->search.match_case = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        clear_selection(s.app->selection, s.app->totals);
        s.platform.boxes.clear();
        s.platform.file_dialogs.clear();
        s.platform.cursors.clear();
        s.platform.box_answers.push_back(Answer::yes);
        s.platform.file_answers.push_back(path);
        state.ResumeTiming();
        reselect_lines(*s.app);
    }
}
BENCHMARK(BM_Reselect)
    ->ArgNames({"file", "match_case"})
    ->ArgsProduct({{0, 1, 2}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

// --- the window program

using Clock = std::chrono::steady_clock;

double ms_between(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// The real window, with the boxes and the file dialogs answered at once: the
// time a user takes to read and answer them is not the program's. The
// moment the last box was asked for is kept: a search that finds nothing
// ends there for the user.
class AnsweredWindow final : public QtPlatform {
public:
    std::optional<std::string> chosen_file;
    std::vector<std::string> captions_shown;
    Clock::time_point box_asked;
    Answer to_questions = Answer::yes;

    Answer message_box(const std::string&, const std::string& caption, Buttons buttons, Icon) override {
        box_asked = Clock::now();
        captions_shown.push_back(caption);
        return buttons == Buttons::yes_no || buttons == Buttons::yes_no_cancel ? to_questions : Answer::ok;
    }
    std::optional<std::string> open_file_dialog(const FileDialogSpec&) override { return chosen_file; }
    std::optional<std::string> save_file_dialog(const FileDialogSpec&) override { return chosen_file; }
};

// What the event loop does between two commands: the picture reaches the
// screen, deferred deletes run.
void between_commands() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The window shown and on the screen, as the user has it before a command:
// its first picture painted, and what waits for that picture (the icon) done.
void show_window(AnsweredWindow& platform) {
    QWidget& window = platform.main_window();
    const auto until = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < until &&
           (window.windowIcon().isNull() || !window.windowHandle() || !window.windowHandle()->isExposed()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    for (int i = 0; i < 5; ++i) between_commands();
}

// A listing of 32380 lines of 259 bytes and CR LF (8.45 MB): name,
// extension, the size in columns 13 to 22, date and time, and words.
std::string window_listing_line(std::mt19937& random, int i) {
    static const char* const exts[] = {"TXT", "EXE", "COM", "ZIP", "DOC", "GIF", "WAV", "DAT"};
    static const char* const words[] = {"shareware", "version", "update", "for",     "windows", "dos",
                                        "demo",      "full",    "game",   "utility", "driver",  "sound",
                                        "card",      "the",     "new",    "best",    "of",      "disk"};
    char name[16];
    std::snprintf(name, sizeof name, "F%07d", i % 10'000'000);
    std::string line =
        directory_line(name, exts[random() % 8], 100 + static_cast<long>(random() % 2'000'000));
    line += "  12-01-96   9:15a  ";
    while (line.size() < WINDOW_LINE_BYTES) line += std::string(words[random() % 18]) + " ";
    line.resize(WINDOW_LINE_BYTES);
    return line;
}

std::vector<std::string> window_listing_lines() {
    std::mt19937 random(32380);
    std::vector<std::string> lines;
    lines.reserve(MAX_MASTER_LINES);
    for (int i = 0; i < MAX_MASTER_LINES; ++i) lines.push_back(window_listing_line(random, i));
    return lines;
}

std::string crlf_joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// The listing and three saved files of 16190 lines (header, empty line,
// 16185 lines, empty line, total, empty line): every other line of the
// listing in order, lines absent from it, and the first file shuffled.
struct WindowFiles {
    TempDir temp;
    std::string listing, same, none, shuffled;

    WindowFiles() {
        const std::vector<std::string> lines = window_listing_lines();
        listing = temp.write("listing.txt", crlf_joined(lines));
        const std::vector<std::string> head = {"Selections from: LISTING.TXT  Date: 12-21-2026", ""};
        const std::vector<std::string> tail = {"", "     Total:   1234567  Cost: $ 30.00  Files: 9999", ""};
        std::vector<std::string> in_order = head, absent = head;
        std::mt19937 random(16190);
        for (std::size_t i = 1; in_order.size() < head.size() + RESELECT_MAX_LINES - 5; i += 2) {
            in_order.push_back(lines[i]);
            // Names the listing does not have, so no key of 69 bytes is found.
            absent.push_back(window_listing_line(random, 900'000 + static_cast<int>(i)).substr(0, 251) +
                             " #absent");
        }
        in_order.insert(in_order.end(), tail.begin(), tail.end());
        absent.insert(absent.end(), tail.begin(), tail.end());
        std::vector<std::string> mixed = in_order;
        std::shuffle(mixed.begin(), mixed.end(), std::mt19937(16190));
        same = temp.write("same.txt", crlf_joined(in_order));
        none = temp.write("none.txt", crlf_joined(absent));
        shuffled = temp.write("shuffled.txt", crlf_joined(mixed));
    }
};

const WindowFiles& window_files() {
    static const WindowFiles files;
    return files;
}

constexpr long MILLION = 1'000'000;
constexpr long SIXTEEN_MILLION = 16'000'000;

long status_kb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
    return -1;
}

// In a fresh process: the window program started without a file and shown,
// then one File > Open of the file named, whole with --whole, timed from the
// file chosen to the full page and LINES on the screen. With --cut the file
// is longer than the described limit, and the offer to load it whole is
// declined. Prints the time, the lines, how far the peak resident memory
// rose above the empty start and how far the memory held once the load was
// done, and the bytes of text the load kept.
int window_load_child(const std::vector<std::string>& args) {
    if (args.empty()) return 2;
    AnsweredWindow platform;
    App app(platform);
    start_up(app, "");
    const std::string mode = args.size() > 1 ? args[1] : "";
    app.master.whole_files = mode == "--whole";
    platform.to_questions = Answer::no;
    show_window(platform);
    const long empty_kb = status_kb("VmRSS:");
    // The peak from here on (the kernel resets it to the present figure).
    std::ofstream("/proc/self/clear_refs") << "5";
    app.master.master_path = args[0];
    const auto start = Clock::now();
    load_master_file(app);
    between_commands();
    const auto done = Clock::now();
    const std::vector<std::string> told =
        mode == "--cut" ? std::vector<std::string>{"File Not Loaded Whole!"} : std::vector<std::string>{};
    if (!app.master.file_loaded || platform.captions_shown != told) return 1;
    std::printf("load_ms %.4f\n", ms_between(start, done));
    std::printf("lines %d\n", app.master.last_line + 1);
    std::printf("above_empty_kb %ld\n", status_kb("VmHWM:") - empty_kb);
    std::printf("held_kb %ld\n", status_kb("VmRSS:") - empty_kb);
    std::printf("kept_kb %.1f\n", static_cast<double>(app.master.text.used()) / 1024.0);
    return 0;
}
const bool window_load_registered = bench::add_child_run("window-load", window_load_child);

struct LoadCase {
    const char* time_goal;    // the time to the full page, ms
    const char* memory_goal;  // the peak above the empty start, as a multiple of the file or of the text kept
    bool whole;
    bool cut;  // longer than the described limit, and kept so: the multiple is of the text kept
};

// File > Open of a listing as the window program does it, each in a fresh
// process, with its goals.
void window_load_case(benchmark::State& state, const std::string& path, long lines, const LoadCase& c) {
    const double file_kb = static_cast<double>(std::filesystem::file_size(path)) / 1024.0;
    std::vector<std::string> args = {path};
    if (c.whole) args.push_back("--whole");
    if (c.cut) args.push_back("--cut");
    for (auto _ : state) {
        const bench::ChildResult run = bench::run_child("window-load", args);
        const double ms = bench::figure(run.output, "load_ms");
        if (!run.ok || ms < 0 || bench::figure(run.output, "lines") != static_cast<double>(lines)) {
            state.SkipWithError("the window program did not load the listing as it should");
            break;
        }
        state.SetIterationTime(ms / 1000.0);
        // A whole load by its peak; a load cut at the described limit by what it
        // holds once done (its peak has the file's pages the kernel mapped in
        // whole folios around the text kept, which are the page cache's, not the
        // program's).
        const double above = bench::figure(run.output, c.cut ? "held_kb" : "above_empty_kb");
        const double times = above / (c.cut ? bench::figure(run.output, "kept_kb") : file_kb);
        state.counters["peak_above_empty_x"] = times;
        if (c.time_goal) bench::record(c.time_goal, ms);
        if (c.memory_goal) bench::record(c.memory_goal, times);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file_kb * 1024.0));
}

const bool load_goals = bench::add_goal("8.45 MB window load", 5, "ms") &&
                        bench::add_goal("1M lines whole: file to full page", 40, "ms") &&
                        bench::add_goal("1.07 GB whole: file to full page", 500, "ms") &&
                        bench::add_goal("memory, 1M lines whole", 1.1, "x file") &&
                        bench::add_goal("memory, 1.07 GB whole", 1.1, "x file") &&
                        bench::add_goal("memory, 1M lines past the limit", 1.1, "x kept");

void window_load(benchmark::State& state) {
    window_load_case(state, window_files().listing, MAX_MASTER_LINES,
                     {"8.45 MB window load", nullptr, false, false});
    state.SetLabel("goal: at most 5 ms");
}
BENCHMARK(window_load)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(21)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void window_load_1m_whole(benchmark::State& state) {
    window_load_case(state, bench::long_listing(MILLION).path, MILLION,
                     {"1M lines whole: file to full page", "memory, 1M lines whole", true, false});
    state.SetLabel("goals: at most 40 ms; peak at most 1.1 x the file");
}
BENCHMARK(window_load_1m_whole)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void window_load_1m_past_the_limit(benchmark::State& state) {
    window_load_case(state, bench::long_listing(MILLION).path, MAX_MASTER_LINES,
                     {nullptr, "memory, 1M lines past the limit", false, true});
    state.SetLabel("goal: memory held at most 1.1 x the text kept");
}
BENCHMARK(window_load_1m_past_the_limit)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void window_load_1gb_whole(benchmark::State& state) {
    window_load_case(state, bench::long_listing(SIXTEEN_MILLION).path, SIXTEEN_MILLION,
                     {"1.07 GB whole: file to full page", "memory, 1.07 GB whole", true, false});
    state.SetLabel("goals: at most 500 ms; peak at most 1.1 x the file");
}
BENCHMARK(window_load_1gb_whole)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// One window program with a listing loaded, kept for the whole run. It is
// never destroyed: its windows may not outlive the application object, which
// goes first, at the end of main().
struct Window {
    AnsweredWindow platform;
    App app{platform};

    Window(const std::string& path, bool whole) {
        start_up(app, "");
        app.master.whole_files = whole;
        show_window(platform);
        app.master.master_path = path;
        load_master_file(app);
        between_commands();
    }
};

Window& window() {
    static Window& w = *new Window(window_files().listing, false);
    return w;
}

Window& whole_window() {
    static Window& w = *new Window(bench::long_listing(SIXTEEN_MILLION).path, true);
    return w;
}

bool full(const Window& w, int lines) { return w.app.master.last_line == lines - 1; }

// What a load adds for today's listings: the layout the first lines call
// for, and whether the text is UTF-8 (every byte looked at), on the listing
// the window has loaded. Part of window_load; here by itself.
const bool choices_goal = bench::add_goal("layout and UTF-8 checks, 8.45 MB", 0.5, "ms");
void window_load_choices(benchmark::State& state) {
    Window& w = window();
    const MasterText& m = w.app.master;
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(detect_layout(m.text, m.last_line + 1));
        benchmark::DoNotOptimize(encoding_of(std::string_view(m.text.data(), m.text.used())));
        bench::record("layout and UTF-8 checks, 8.45 MB", ms_between(start, Clock::now()));
    }
    if (!full(w, MAX_MASTER_LINES) || w.app.totals.layout != ListingLayout{} ||
        m.encoding != TextEncoding::windows_1252)
        state.SkipWithError("the listing was not read as the described layout in Windows-1252");
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(m.master_size));
    state.SetLabel("goal: at most a tenth of window_load's 5 ms");
}
BENCHMARK(window_load_choices)->Unit(benchmark::kMicrosecond);

// Enter with a key in no line: every line is examined, timed to the moment
// the "Text Not Found!" box is asked for (answered at once).
void window_search_absent(benchmark::State& state, Window& w, int lines, const char* goal) {
    Search& search = w.app.search;
    look_for_absent_key(search, true);
    for (auto _ : state) {
        clear_match(search);
        w.app.page.top_line = 0;
        w.app.page.bottom_line = w.app.page.lines_per_page;
        w.platform.captions_shown.clear();
        const auto start = Clock::now();
        search_again(w.app);
        const double ms = ms_between(start, w.platform.box_asked);
        state.SetIterationTime(ms / 1000.0);
        bench::record(goal, ms);
        if (w.platform.captions_shown.size() != 1 || w.platform.captions_shown[0] != "Text Not Found!") {
            state.SkipWithError("the search did not run over the whole listing");
            break;
        }
        between_commands();
    }
    if (!full(w, lines)) state.SkipWithError("the listing was not loaded whole");
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(w.app.master.master_size));
}

const bool search_goals = bench::add_goal("8.45 MB: absent key, Enter to the box", 0.5, "ms") &&
                          bench::add_goal("1.07 GB: absent key, Enter to the box", 100, "ms");

void window_search_absent_8mb(benchmark::State& state) {
    window_search_absent(state, window(), MAX_MASTER_LINES, "8.45 MB: absent key, Enter to the box");
    state.SetLabel("goal: at most 0.5 ms");
}
BENCHMARK(window_search_absent_8mb)
    ->UseManualTime()
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void window_search_absent_1gb(benchmark::State& state) {
    window_search_absent(state, whole_window(), static_cast<int>(SIXTEEN_MILLION),
                         "1.07 GB: absent key, Enter to the box");
    state.SetLabel("goal: at most 100 ms");
}
BENCHMARK(window_search_absent_1gb)
    ->UseManualTime()
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// File > Re-Select Lines... from a saved file of 16190 lines, with the
// selection cleared and the page drawn before each, as the menu command
// does, timed to the report on the screen.
void window_reselect(benchmark::State& state, Window& w, const std::string& file, int lines,
                     const char* goal) {
    w.platform.chosen_file = file;
    for (auto _ : state) {
        clear_selection(w.app.selection, w.app.totals);
        show_changes(w.app, {.page = true});
        between_commands();
        w.platform.captions_shown.clear();
        const auto start = Clock::now();
        reselect_lines(w.app);
        between_commands();
        const double ms = ms_between(start, Clock::now());
        state.SetIterationTime(ms / 1000.0);
        bench::record(goal, ms);
    }
    // Only the question before the run was shown.
    if (!full(w, lines) || w.platform.captions_shown.size() != 1)
        state.SkipWithError("the re-select did not run");
    state.counters["marked"] = selected_count(w.app.totals);
}

const bool reselect_goals = bench::add_goal("8.45 MB: re-select in order", 15, "ms") &&
                            bench::add_goal("8.45 MB: re-select of absent lines", 15, "ms") &&
                            bench::add_goal("8.45 MB: re-select shuffled", 15, "ms") &&
                            bench::add_goal("1.07 GB: re-select of 16190 saved lines", 500, "ms");

void window_reselect_same(benchmark::State& state) {
    window_reselect(state, window(), window_files().same, MAX_MASTER_LINES, "8.45 MB: re-select in order");
    state.SetLabel("goal: at most 15 ms");
}
void window_reselect_none(benchmark::State& state) {
    window_reselect(state, window(), window_files().none, MAX_MASTER_LINES,
                    "8.45 MB: re-select of absent lines");
    state.SetLabel("goal: at most 15 ms");
}
void window_reselect_shuffled(benchmark::State& state) {
    window_reselect(state, window(), window_files().shuffled, MAX_MASTER_LINES,
                    "8.45 MB: re-select shuffled");
    state.SetLabel("goal: at most 15 ms");
}
void window_reselect_1gb(benchmark::State& state) {
    window_reselect(state, whole_window(), bench::long_listing(SIXTEEN_MILLION).saved,
                    static_cast<int>(SIXTEEN_MILLION), "1.07 GB: re-select of 16190 saved lines");
    state.SetLabel("goal: at most 500 ms");
}
BENCHMARK(window_reselect_same)
    ->UseManualTime()
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(window_reselect_none)
    ->UseManualTime()
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(window_reselect_shuffled)
    ->UseManualTime()
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(window_reselect_1gb)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// In a fresh process, for bench/compare's rounds against glogg: the window
// shown with a listing loaded whole, then Enter with a key in no line,
// timed to the box. Prints search_ms.
int window_search_child(const std::vector<std::string>& args) {
    if (args.size() != 2) return 2;
    AnsweredWindow platform;
    App app(platform);
    start_up(app, "");
    app.master.whole_files = true;
    show_window(platform);
    app.master.master_path = args[0];
    load_master_file(app);
    between_commands();
    Search& search = app.search;
    search.match_case = true;
    search.all_on_page = false;
    search.search_text = search.search_key = args[1];
    platform.captions_shown.clear();
    const auto start = Clock::now();
    search_again(app);
    if (platform.captions_shown != std::vector<std::string>{"Text Not Found!"}) return 1;
    std::printf("search_ms %.4f\n", ms_between(start, platform.box_asked));
    return 0;
}
const bool window_search_registered = bench::add_child_run("window-search", window_search_child);

}  // namespace
}  // namespace tarvello::testing
