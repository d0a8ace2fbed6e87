/*
 * Builds the real Clock: steadyMs reads steady_clock in whole milliseconds, and utcNow the system
 * clock.
 */
#include "clock.h"

#include <chrono>

namespace yabane::session {

Clock Clock::system() {
  return {[] {
            using namespace std::chrono;
            return std::int64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
          },
          [] { return std::chrono::system_clock::now(); }};
}

}  // namespace yabane::session
