/*
 * Keeps a trial's size history as a stack: step pushes the new size, undo pops back to the one
 * before, and both count as changes.
 */
#include "adjustment.h"

#include "wrap32.h"

namespace yabane::study {

void Adjustment::step(std::int32_t dLength, std::int32_t dHeight) {
  const Size last = sizes_.back();
  // Adding through Wrap32 makes a length of 2147483647 plus 1 wrap around instead of overflowing.
  sizes_.push_back({(Wrap32(last.length) + Wrap32(dLength)).v, (Wrap32(last.height) + Wrap32(dHeight)).v});
  ++changes_;
}

bool Adjustment::move(Direction direction, std::int32_t size, bool heightAdjusted) {
  switch (direction) {
    case Direction::Longer: step(size, 0); return true;
    case Direction::Shorter: step(-size, 0); return true;
    case Direction::Taller:
    case Direction::Lower:
      if (!heightAdjusted) return false;
      step(0, direction == Direction::Taller ? size : -size);
      return true;
  }
  return false;
}

bool Adjustment::undo() {
  // The first entry is the trial's start and is never removed.
  if (sizes_.size() == 1) return false;
  sizes_.pop_back();
  ++changes_;
  return true;
}

}  // namespace yabane::study
