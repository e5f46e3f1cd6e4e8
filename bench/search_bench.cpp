// Search Down over the largest text the program takes: 32380 lines of 261
// bytes, with a key that is in none of them, so every line is examined.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>

#include "app/app.h"
#include "support/app_fixture.h"
#include "support/scripted_platform.h"

namespace tarvello {
namespace {

using testing::ScriptedPlatform;
using testing::TempDir;

// A listing-like text of mixed-case letters, digits and blanks, without line
// feeds: the reader cuts it into lines of exactly 261 bytes (261 bytes and a
// line feed would read as a line and an empty one).
std::string largest_text() {
    std::mt19937 random(32380);
    const std::string bytes = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .";
    std::string text;
    text.reserve(static_cast<std::size_t>(MAX_MASTER_LINES) * MAX_LINE_CHARS);
    for (int line = 0; line < MAX_MASTER_LINES; ++line)
        for (int c = 0; c < MAX_LINE_CHARS; ++c) text += bytes[random() % bytes.size()];
    return text;
}

struct LoadedText {
    TempDir dir;
    ScriptedPlatform platform;
    App app{platform};

    LoadedText() {
        start_up(app, "");
        app.master.master_path = dir.write("largest.txt", largest_text());
        load_master_file(app);
    }
};

LoadedText& loaded() {
    static LoadedText text;
    return text;
}

void search_down_key_absent(benchmark::State& state) {
    LoadedText& t = loaded();
    App& app = t.app;
    if (app.master.last_line != MAX_MASTER_LINES - 1) {
        state.SkipWithError("the text did not load in full");
        return;
    }
    Search& s = app.search;
    s.match_case = state.range(0) != 0;
    s.all_on_page = state.range(1) != 0;
    // '#' is not in the text, so the key is never found.
    s.search_text = "Needle#";
    s.search_key = s.match_case ? s.search_text : folded(s.search_text);
    for (auto _ : state) {
        clear_match(s);
        search_down(app);
        t.platform.boxes.clear();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t{MAX_MASTER_LINES} * MAX_LINE_CHARS);
}

BENCHMARK(search_down_key_absent)
    ->ArgNames({"match_case", "all_on_page"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvello
