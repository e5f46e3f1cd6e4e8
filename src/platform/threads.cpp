/*
 * Runs one piece of work on the calling thread and up to count - 1 helpers, holding back
 * exceptions until all have finished.
 */
#include "platform/threads.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace tarvello {

unsigned threads_at_most(unsigned most) { return std::clamp(std::thread::hardware_concurrency(), 1u, most); }

void run_on_threads(unsigned count, const std::function<void(unsigned)>& work) {
    // Each call writes only its own slot, so no lock is needed; count 0 still runs work(0) and
    // needs one.
    std::vector<std::exception_ptr> failures(std::max(count, 1u));
    const auto run = [&](unsigned n) {
        try {
            work(n);
        } catch (...) {
            failures[n] = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    try {
        for (unsigned n = 1; n < count; ++n) helpers.emplace_back(run, n);
    } catch (const std::system_error&) {
        // Fewer threads do all of it: the parts are taken from a counter.
    }
    run(0);
    // Joined before any rethrow, as destroying a joinable std::thread ends the program.
    for (std::thread& h : helpers) h.join();
    for (const std::exception_ptr& f : failures)
        if (f) std::rethrow_exception(f);
}

}  // namespace tarvello
