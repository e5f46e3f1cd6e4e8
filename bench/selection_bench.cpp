// Marking and viewing on a full master (32380 lines): the size parse, the
// recount over every other line marked, entering and leaving the selected
// view, and one right-button press.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

// Names are held to 8 characters to keep the columns in place: FILE7 gains three blanks, FILE12345
// loses its last digit. Sizes run from 1000 to 5999 and repeat every 5000 lines.
std::string listing_line(int i) {
    std::string name = "FILE" + std::to_string(i);
    name.resize(8, ' ');
    return name + " DAT" + right_aligned(1000 + i % 5000, 10) + "  12-01-96   9:15a  archive/disk" +
           std::to_string(i / 100);
}

struct Setup {
    ScriptedPlatform platform;
    TempDir temp;
    // Comes last of the members so that it is destroyed first, while the platform and the folder
    // still exist.
    std::unique_ptr<App> app;

    // Marks every `step`th line.
    explicit Setup(int step = 2) {
        platform.working_dir = temp.path();
        platform.cache_dir = temp.path() + "/cache";
        app = std::make_unique<App>(platform);
        start_up(*app, "");
        std::string master;
        for (int i = 0; i < MAX_MASTER_LINES; ++i) master += listing_line(i) + "\n";
        app->master.master_path = temp.write("master.txt", master);
        load_master_file(*app);
        for (int i = 0; i < MAX_MASTER_LINES; i += step) {
            mark_line(*app, i);
        }
    }
};

void BM_SizeField(benchmark::State& state) {
    // Four shapes of line: a plain size, a directory, a number with an exponent and a line too
    // short to have the field. They are built before the loop so that only the parse is timed.
    const std::vector<std::string> lines = {listing_line(12345), "DOS          <DIR>      12-21-26",
                                            "NAME     EXT     1.5E3", "short"};
    for (auto _ : state)
        for (const auto& line : lines) benchmark::DoNotOptimize(size_field(line));
    // Counts lines, not passes: one pass is four items.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}
BENCHMARK(BM_SizeField);

void BM_RecountFullSelection(benchmark::State& state) {
    Setup s;
    for (auto _ : state) {
        // Neither call marks or unmarks a line, so each pass counts the same 16190 marks; the time
        // includes showing the new totals.
        recount_totals(s.app->totals, s.app->selection, s.app->master);
        show_changes(*s.app, {.totals = true});
    }
}
BENCHMARK(BM_RecountFullSelection)->Unit(benchmark::kMillisecond);

void BM_EnterAndLeaveSelectedView(benchmark::State& state) {
    Setup s;
    for (auto _ : state) {
        // Entering and leaving are timed as a pair, which brings each pass back to the full text
        // before the next one enters.
        view_selected_text(*s.app);
        leave_selected_view(*s.app);
    }
}
BENCHMARK(BM_EnterAndLeaveSelectedView)->Unit(benchmark::kMillisecond);

void BM_RightPressOnOneRow(benchmark::State& state) {
    Setup s(4);  // below the click limit, so every press flips the row
    for (auto _ : state) {
        // Assigned anew instead of appended, so each pass begins with exactly one input entry, at
        // x 200 and y 2 + 75 + 7 = 84. Since the same row flips back and forth, the number of
        // marks stays within one of where it began.
        s.platform.input = {{0, {200, 2 + 5 * 15 + 7}}};
        select_by_right_drag(*s.app);
    }
}
BENCHMARK(BM_RightPressOnOneRow)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarvello::testing
