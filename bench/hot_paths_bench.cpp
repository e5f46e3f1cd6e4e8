// The paths a user waits on, on the largest texts the program takes (32380
// lines): loading, reading a line, drawing the page and one scroll step on the
// real client picture, one right-button drag pass, the ordered list and the
// recount with 16191 marks, writing the saved file, and re-selecting from a
// saved file in order, from one whose lines are all absent, and shuffled.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <random>

#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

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
        for (int i = 0; i < MAX_MASTER_LINES && selected_count(*app) < MAX_LISTED; i += 2) {
            set_mark(*app, i, true);
            update_totals_for_line(*app, i);
        }
        set_mark(*app, 1, true);
        update_totals_for_line(*app, 1);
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
        for (int n = 0; n < MAX_MASTER_LINES; n += 97) bytes += get_line(*s.app, n).size();
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * ((MAX_MASTER_LINES + 96) / 97));
}
BENCHMARK(BM_GetLine);

void BM_DrawPage(benchmark::State& state) {
    Setup& s = longest();
    s.app->page.top_line = 1000;
    s.app->page.bottom_line = 1000 + s.app->page.lines_per_page;
    for (auto _ : state) draw_page(*s.app);
}
BENCHMARK(BM_DrawPage)->Unit(benchmark::kMicrosecond);

void BM_ScrollLineDown(benchmark::State& state) {
    Setup& s = longest();
    PageView& pv = s.app->page;
    pv.top_line = 0;
    pv.bottom_line = pv.lines_per_page;
    draw_page(*s.app);
    for (auto _ : state) {
        if (pv.bottom_line >= s.app->master.last_line) {
            state.PauseTiming();
            pv.top_line = 0;
            pv.bottom_line = pv.lines_per_page;
            draw_page(*s.app);
            state.ResumeTiming();
        }
        scroll_line_down(*s.app);
        s.platform.pumps = 0;
    }
}
BENCHMARK(BM_ScrollLineDown)->Unit(benchmark::kMicrosecond);

// Search Down with a key in none of the lines, so every line is examined.
void BM_SearchDownKeyAbsent(benchmark::State& state) {
    Setup& s = longest();
    Search& search = s.app->search;
    search.match_case = state.range(0) != 0;
    search.all_on_page = false;
    search.search_text = "Needle#";  // '#' is in no line
    search.search_key = search.match_case ? search.search_text : folded(search.search_text);
    for (auto _ : state) {
        search.match_line = 0;
        search.has_match = false;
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
        build_selected_list(*s.app);
    }
    if (s.app->selection.selected_list_last + 1 != MAX_LISTED) state.SkipWithError("not 16191 lines listed");
}
BENCHMARK(BM_BuildSelectedList)->Unit(benchmark::kMicrosecond);

void BM_RecountTotals(benchmark::State& state) {
    Setup& s = most_marked();
    for (auto _ : state) recount_totals(*s.app);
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
        clear_selection(*s.app);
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

}  // namespace
}  // namespace tarvello::testing
