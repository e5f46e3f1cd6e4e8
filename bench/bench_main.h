#pragma once
// What the benchmark programs share besides the tests' App: a way to measure
// in a fresh process. A benchmark registers a child run under a name, and
// starts its own program again with `--child NAME ARGS...`, which runs that
// function instead of the benchmarks and prints its figures on stdout. A
// fresh process has a fresh heap: the page faults of first-touched memory
// count, as they do for a user who starts the program.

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

}  // namespace tarvello::bench
