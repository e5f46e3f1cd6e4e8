// Re-selecting a full saved file (16190 lines) against a full master
// (32380 lines) it was saved from, and writing that saved file.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

// The name is cut or padded to 8 characters, so 12340 to 12349 all become FILE1234. Such lines
// still differ in size, and size and disk number together make each line of the master unique:
// 12345 gives size 3345 and disk123.
std::string listing_line(int i) {
    std::string name = "FILE" + std::to_string(i);
    name.resize(8, ' ');
    return name + " DAT" + right_aligned(1000 + i % 5000, 10) + "  12-01-96   9:15a  archive/disk" +
           std::to_string(i / 100);
}

// Five lines of a saved file are not listing lines: the header, the total and three empty ones.
// That leaves 16190 - 5 = 16185.
constexpr int SAVED_LINES = RESELECT_MAX_LINES - 5;

struct Setup {
    ScriptedPlatform platform;
    TempDir temp;
    // Declared after the platform it is built on and the folder, so it is destroyed before them.
    std::unique_ptr<App> app;
    std::string saved;

    explicit Setup(bool match_case) {
        platform.working_dir = temp.path();
        platform.cache_dir = temp.path() + "/cache";
        app = std::make_unique<App>(platform);
        start_up(*app, "");
        std::string master;
        for (int i = 0; i < MAX_MASTER_LINES; ++i) master += listing_line(i) + "\n";
        app->master.master_path = temp.write("master.txt", master);
        load_master_file(*app);
        app->search.match_case = match_case;
        // Every other line, so that the saved file with its header, total
        // and empty lines has the most lines re-select reads.
        for (int i = 1, n = 0; n < SAVED_LINES; i += 2, ++n) {
            mark_line(*app, i);
        }
        app->selection.selection_changed = true;
        saved = temp.path() + "/saved.txt";
        save();
    }
    void save() {
        // The answer is queued before the call, one for each save, because the scripted platform
        // has no user to pick a file.
        platform.file_answers.push_back(saved);
        save_selected_lines(*app);
    }
    void reselect() {
        platform.box_answers.push_back(Answer::yes);
        platform.file_answers.push_back(saved);
        reselect_lines(*app);
    }
};

void BM_ReselectSavedFile(benchmark::State& state) {
    Setup s(state.range(0) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass must start with nothing selected, or it would re-select lines that are already
        // marked. This and emptying the platform's records stay outside the timing.
        clear_selection(s.app->selection, s.app->totals);
        s.platform.boxes.clear();
        s.platform.file_dialogs.clear();
        s.platform.cursors.clear();
        state.ResumeTiming();
        s.reselect();
    }
    // The selection is cleared before each pass, so this total checks the last one alone.
    if (s.app->totals.selected_files + s.app->totals.selected_plain != SAVED_LINES)
        state.SkipWithError("not every saved line was re-selected");
}
BENCHMARK(BM_ReselectSavedFile)->Arg(1)->Arg(0)->ArgName("match_case")->Unit(benchmark::kMillisecond);

void BM_SaveSelectedLines(benchmark::State& state) {
    Setup s(true);
    for (auto _ : state) {
        s.platform.file_dialogs.clear();
        s.platform.cursors.clear();
        // The constructor has already saved to this path, and the selection is left as it was, so
        // each pass writes the same lines again.
        s.save();
    }
}
BENCHMARK(BM_SaveSelectedLines)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvello::testing
