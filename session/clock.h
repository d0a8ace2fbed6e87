// The session's two clocks: a steady one for the times within a trial, and
// the wall clock in UTC for names and records. Tests give their own.
#pragma once

#include <cstdint>
#include <functional>

#include "session_run.h"

namespace yabane::session {

struct Clock {
  std::function<std::int64_t()> steadyMs;
  std::function<study::UtcTime()> utcNow;

  // Both clocks now.
  study::Moment now() const { return {steadyMs(), utcNow()}; }

  static Clock system();
};

}  // namespace yabane::session
