// How long a trial has been on screen, in ms of the steady clock: the time
// between each appearance and the moment it next left the screen, summed,
// so that the time a pause or the instructions hid it is never counted.
#pragma once

#include <cstdint>
#include <optional>

namespace yabane::study {

class TrialTime {
 public:
  // The trial appears; true the first time since start().
  bool show(std::int64_t nowMs) {
    if (shownAt_) return false;
    shownAt_ = nowMs;
    const bool first = !started_;
    started_ = true;
    return first;
  }
  void hide(std::int64_t nowMs) {
    if (!shownAt_) return;
    before_ += nowMs - *shownAt_;
    shownAt_.reset();
  }
  // The time on screen in all.
  std::int64_t ms(std::int64_t nowMs) const { return before_ + (shownAt_ ? nowMs - *shownAt_ : 0); }
  // Whether the trial is on screen and has been for `minMs` since it last appeared.
  bool shownFor(std::int64_t nowMs, std::int64_t minMs) const { return shownAt_ && nowMs - *shownAt_ >= minMs; }
  // The next trial: not yet shown.
  void start() { *this = TrialTime(); }

 private:
  bool started_ = false;
  std::optional<std::int64_t> shownAt_;
  std::int64_t before_ = 0;
};

}  // namespace yabane::study
