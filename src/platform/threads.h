#pragma once

#include <functional>

namespace tarvello {

// The threads a long scan of a text may take: the processors, at most `most`.
unsigned threads_at_most(unsigned most);

// Runs work(0) .. work(count - 1) at once, work(0) on the calling thread,
// and returns when all are done, rethrowing what the first of them threw.
// Where a thread cannot be started its work is not run, so the work must
// take its parts from a shared counter, never a share fixed by its number.
void run_on_threads(unsigned count, const std::function<void(unsigned)>& work);

}  // namespace tarvello
