// The threads a long scan runs on: every part is run once, and what a
// helper thread throws reaches the caller rather than ending the program.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

#include "platform/threads.h"

namespace tarvello::testing {
namespace {

TEST(RunOnThreads, EachPartRunsOnceAndAHelpersFailureReachesTheCaller) {
    std::atomic<int> next{0};
    std::vector<std::atomic<int>> runs(1000);
    run_on_threads(threads_at_most(8), [&](unsigned) {
        for (int i = next++; i < 1000; i = next++) ++runs[static_cast<std::size_t>(i)];
    });
    for (const std::atomic<int>& r : runs) EXPECT_EQ(r.load(), 1);

    std::atomic<int> done{0};
    EXPECT_THROW(run_on_threads(4,
                                [&](unsigned n) {
                                    if (n == 3) throw std::runtime_error("a helper failed");
                                    ++done;
                                }),
                 std::runtime_error);
    EXPECT_EQ(done.load(), 3);
    EXPECT_GE(threads_at_most(8), 1u);
    EXPECT_LE(threads_at_most(8), 8u);
}

}  // namespace
}  // namespace tarvello::testing
