#pragma once
// What the benchmark programs share besides the tests' App: a way to measure
// in a fresh process, the goals a benchmark's figures must meet, and the
// long listings made for them.
//
// A benchmark registers a child run under a name, and starts its own
// program again with `--child NAME ARGS...`, which runs that function
// instead of the benchmarks and prints its figures on stdout. A fresh
// process has a fresh heap: the page faults of first-touched memory count,
// as they do for a user who starts the program.
//
// The window_* benchmarks run the real Qt platform on the display there is
// (xcb on an X server; the benchmark script starts one where there is
// none), and on the offscreen platform only when there is no display, which
// the program says as it starts.

#include <string>
#include <vector>

namespace tarvello::bench {

using ChildRun = int (*)(const std::vector<std::string>& args);

// Registers `run` under `name`; returns true, so it can initialise a static.
bool add_child_run(const std::string& name, ChildRun run);

// Runs this program as `--child name args...`, waits for it and gives its
// standard output; ok is false when it could not start or did not exit with 0.
struct ChildResult {
    bool ok = false;
    std::string output;
};
ChildResult run_child(const std::string& name, const std::vector<std::string>& args);

// The number after "`key` " on a line of `output`, or a negative number.
double figure(const std::string& output, const std::string& key);

// A goal: the median of the figures recorded under `name` is at most `most`
// (in `unit`). After the benchmarks the program prints each goal that has
// figures. The benchmarks of a missed goal run once more, and the program
// exits 1 when a goal is missed in that run too.
bool add_goal(const std::string& name, double most, const std::string& unit);
void record(const std::string& name, double value);

// The folder of the long listings (TARVELLO_BENCH_INPUTS, or one made for the
// run and removed after it), and a listing of `lines` lines in it with its
// saved file beside it, made when it is not there yet.
struct LongListing {
    std::string path;
    std::string saved;
};
LongListing long_listing(long lines);

// True when the window benchmarks run on the offscreen platform.
bool offscreen();

}  // namespace tarvello::bench
