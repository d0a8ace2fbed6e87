#include "parallel.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "extended.h"

namespace yabane::study {

unsigned everyCore() {
  cpu_set_t cores;
  if (::sched_getaffinity(0, sizeof cores, &cores) == 0) return std::max(1, CPU_COUNT(&cores));
  return std::max(1u, std::thread::hardware_concurrency());
}

void forEachInParallel(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work) {
  std::atomic<std::size_t> next = 0;
  std::atomic<bool> failed = false;
  // The failure of the lowest item: items are handed out in ascending order
  // and a taken item is always finished, so every item below a failed one has
  // run, and the failure kept is the one a run in order would meet first.
  std::exception_ptr failure;
  std::size_t failedItem = count;
  std::mutex failureLock;
  const auto worker = [&] {
    ensureExtendedMode();
    while (!failed) {
      const std::size_t i = next++;
      if (i >= count) return;
      try {
        work(i);
      } catch (...) {
        const std::lock_guard lock(failureLock);
        if (i < failedItem) {
          failure = std::current_exception();
          failedItem = i;
        }
        failed = true;
      }
    }
  };
  const std::size_t n = std::min<std::size_t>(threads == 0 ? everyCore() : threads, std::max<std::size_t>(count, 1));
  {
    std::vector<std::jthread> pool;
    for (std::size_t t = 1; t < n; ++t) pool.emplace_back(worker);
    worker();
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace yabane::study
