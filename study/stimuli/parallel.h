// Work spread over threads: each takes the next item until none is left.
#pragma once

#include <cstddef>
#include <functional>

namespace yabane::study {

// The number of threads "every core" means here: the cores this process may
// run on, at least 1.
unsigned everyCore();

// Runs work(i) for every i in [0, count) on up to `threads` threads (0: every
// core), each in the floating-point mode that the drawings need. An exception
// that work throws stops the handing out of items; once every thread has
// ended, the exception of the lowest item that threw is rethrown here, the
// one a run in order would have met first, whatever the threads' timing.
void forEachInParallel(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work);

}  // namespace yabane::study
