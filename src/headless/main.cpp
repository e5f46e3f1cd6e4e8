// tarvello-headless: the program's own loading, searching and re-selecting,
// without a window, so whole runs can be timed against command-line tools.
//
//   tarvello-headless load MASTER                      the number of lines loaded
//   tarvello-headless search MASTER KEY [--ignore-case]   the number of lines holding KEY
//   tarvello-headless reselect MASTER SAVED [--ignore-case]
//                                                     the lines marked and the lines not found
// With --whole, files are loaded whole, as File > Load Whole Files does.
// With --time, the milliseconds of the load and of the work after it go to
// stderr, so the search step can be timed as the program does it: on a text
// already loaded.

#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/app.h"
#include "headless/headless_platform.h"

namespace {

using namespace tarvello;

int usage() {
    std::fputs(
        "usage: tarvello-headless load MASTER\n"
        "       tarvello-headless search MASTER KEY [--ignore-case]\n"
        "       tarvello-headless reselect MASTER SAVED [--ignore-case]\n"
        "       --whole: files are loaded whole, as File > Load Whole Files does\n"
        "       --time: the milliseconds of the load and of the work after it, on stderr\n",
        stderr);
    return 2;
}

using Clock = std::chrono::steady_clock;
bool show_times = false;
bool whole = false;
Clock::time_point loaded_at;

bool load(App& app, HeadlessPlatform& platform, const std::string& path) {
    const auto start = Clock::now();
    start_up(app, "");
    app.master.whole_files = whole;
    app.master.master_path = path;
    load_master_file(app);
    loaded_at = Clock::now();
    if (show_times)
        std::fprintf(stderr, "load_ms %.3f\n",
                     std::chrono::duration<double, std::milli>(loaded_at - start).count());
    return app.master.file_loaded && !platform.warned;
}

void work_done() {
    if (show_times)
        std::fprintf(stderr, "work_ms %.3f\n",
                     std::chrono::duration<double, std::milli>(Clock::now() - loaded_at).count());
}

// Search Down repeated from the line after each match, as Space would go on.
int count_matching_lines(App& app, const std::string& key, bool ignore_case) {
    Search& s = app.search;
    s.match_case = !ignore_case;
    s.search_text = key.substr(0, 99);
    s.search_key = s.match_case ? s.search_text : folded(s.search_text);
    if (s.search_key.empty()) return app.master.last_line + 1;
    int count = 0;
    for (int pos = 0; pos <= app.master.last_line;) {
        const TextStop stop = scan_down(s, app.master, pos, app.master.last_line);
        if (stop.column <= 0) break;
        ++count;
        pos = stop.line + 1;
    }
    return count;
}

int run(const std::vector<std::string>& args) {
    if (args.size() < 2) return usage();
    const std::string& command = args[0];
    bool ignore_case = false;
    std::vector<std::string> operands;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--ignore-case" || args[i] == "-i") ignore_case = true;
        else if (args[i] == "--time") show_times = true;
        else if (args[i] == "--whole") whole = true;
        else operands.push_back(args[i]);
    }
    HeadlessPlatform platform;
    App app(platform);
    if (command == "load" && operands.size() == 1) {
        if (!load(app, platform, operands[0])) return 1;
        std::printf("%d\n", app.master.last_line + 1);
        return 0;
    }
    if (command == "search" && operands.size() == 2) {
        if (!load(app, platform, operands[0])) return 1;
        const int count = count_matching_lines(app, operands[1], ignore_case);
        work_done();
        std::printf("%d\n", count);
        return count > 0 ? 0 : 1;
    }
    if (command == "reselect" && operands.size() == 2) {
        if (!load(app, platform, operands[0])) return 1;
        app.search.match_case = !ignore_case;
        platform.chosen_file = operands[1];
        reselect_lines(app);
        work_done();
        if (platform.warned) return 1;
        std::printf("marked %d\nnot found %d\n", selected_count(app.totals), app.files.reselect_not_found);
        return 0;
    }
    return usage();
}

}  // namespace

// Built and linked as the window program is (the system allocator, shared
// libraries), and like it gives its memory back as it ends.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        return run(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarvello-headless: %s\n", e.what());
        return 3;
    }
}
