// tarvello-headless: the program's own loading, searching and re-selecting,
// without a window, so whole runs can be timed against command-line tools.
//
//   tarvello-headless load MASTER                      the number of lines loaded
//   tarvello-headless search MASTER KEY [--ignore-case]   the number of lines holding KEY
//   tarvello-headless reselect MASTER SAVED [--ignore-case]
//                                                     the lines marked and the lines not found
// With --time, the milliseconds of the load and of the work after it go to
// stderr, so the search step can be timed as the program does it: on a text
// already loaded.

#include <sys/mman.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "frame/app.h"
#include "headless/headless_platform.h"

// The lines of a text are some 32000 small blocks that live until the process
// ends. Taking them from malloc costs a page fault per 4 KB of fresh memory,
// more than reading the file; so they come from one arena mapped and filled in
// at once, sized by the input files, and nothing in it is ever given back.
// Beyond the arena, memory comes from malloc as usual.
namespace arena {

char* base = nullptr;
std::size_t size = 0;
std::size_t used = 0;

// In large pages where the system has them: a few faults instead of thousands.
void reserve(std::size_t bytes) {
    constexpr std::size_t LARGE_PAGE = std::size_t{2} << 20;
    bytes = (bytes + LARGE_PAGE - 1) & ~(LARGE_PAGE - 1);
    void* p = ::mmap(nullptr, bytes + LARGE_PAGE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return;
    const auto aligned = (reinterpret_cast<std::uintptr_t>(p) + LARGE_PAGE - 1) & ~(LARGE_PAGE - 1);
    base = reinterpret_cast<char*>(aligned);
    size = bytes;
    ::madvise(base, size, MADV_HUGEPAGE);
}

void* take(std::size_t bytes) {
    // Never 0 bytes: each block has an address of its own.
    const std::size_t rounded = bytes == 0 ? 16 : (bytes + 15) & ~std::size_t{15};
    if (base && bytes <= size - used && rounded <= size - used) {
        void* p = base + used;
        used += rounded;
        return p;
    }
    if (void* p = std::malloc(bytes ? bytes : 1)) return p;
    throw std::bad_alloc();
}

void give_back(void* p) {
    if (p && !(base && static_cast<char*>(p) >= base && static_cast<char*>(p) < base + size)) std::free(p);
}

// Room for the lines of the files named (each line's block is its bytes and
// a little), the program's tables, and slack.
void reserve_for(const std::vector<std::string>& paths) {
    std::size_t bytes = std::size_t{6} << 20;
    for (const std::string& path : paths) {
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            bytes +=
                std::min<std::size_t>(static_cast<std::size_t>(st.st_size), std::size_t{9} << 20) * 17 / 16;
    }
    reserve(bytes);
}

}  // namespace arena

namespace {

using namespace tarvello;

int usage() {
    std::fputs(
        "usage: tarvello-headless load MASTER\n"
        "       tarvello-headless search MASTER KEY [--ignore-case]\n"
        "       tarvello-headless reselect MASTER SAVED [--ignore-case]\n"
        "       --time: the milliseconds of the load and of the work after it, on stderr\n",
        stderr);
    return 2;
}

using Clock = std::chrono::steady_clock;
bool show_times = false;
Clock::time_point loaded_at;

bool load(App& app, HeadlessPlatform& platform, const std::string& path) {
    const auto start = Clock::now();
    start_up(app, "");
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
        const int m = scan_down(app, pos, app.master.last_line);
        if (s.match_column <= 0) break;
        ++count;
        pos = m + 1;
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
        else operands.push_back(args[i]);
    }
    // Never destroyed: the process ends with _Exit, and the whole text goes
    // back to the system at once; freeing 32380 lines one by one would cost
    // more than reading them.
    arena::reserve_for(operands);
    HeadlessPlatform& platform = *new HeadlessPlatform;
    App& app = *new App(platform);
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
        std::printf("marked %d\nnot found %d\n", selected_count(app), app.files.reselect_not_found);
        return 0;
    }
    return usage();
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    int status = 2;
    try {
        status = run(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarvello-headless: %s\n", e.what());
        status = 3;
    }
    std::fflush(stdout);
    std::_Exit(status);
}

void* operator new(std::size_t bytes) { return arena::take(bytes); }
void* operator new[](std::size_t bytes) { return arena::take(bytes); }
void operator delete(void* p) noexcept { arena::give_back(p); }
void operator delete[](void* p) noexcept { arena::give_back(p); }
void operator delete(void* p, std::size_t) noexcept { arena::give_back(p); }
void operator delete[](void* p, std::size_t) noexcept { arena::give_back(p); }
