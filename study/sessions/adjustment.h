// The comparison's size during one trial: the observer's steps, each of
// which can be undone back to the trial's start. Sizes wrap as 32-bit values,
// as the window's spin boxes do, and may go to 0 or below.
#pragma once

#include <cstdint>
#include <vector>

namespace yabane::study {

// A step's direction: the comparison's length or its height.
enum class Direction { Longer, Shorter, Taller, Lower };

class Adjustment {
 public:
  Adjustment(std::int32_t length, std::int32_t height) : sizes_{{length, height}} {}

  std::int32_t length() const { return sizes_.back().length; }
  std::int32_t height() const { return sizes_.back().height; }

  // Adds the changes to the size, wrapping.
  void step(std::int32_t dLength, std::int32_t dHeight);
  // A step of `size` pixels in the direction; false, and nothing changed,
  // for the height when it is not adjusted.
  bool move(Direction direction, std::int32_t size, bool heightAdjusted);
  // Goes back to the size before the last step not yet undone; false, and
  // nothing changed, at the trial's start.
  bool undo();

  // The changes of the size so far, steps and undos alike.
  std::int64_t changes() const { return changes_; }

 private:
  struct Size {
    std::int32_t length, height;
  };
  std::vector<Size> sizes_;  // the start, then after each step not undone
  std::int64_t changes_ = 0;
};

}  // namespace yabane::study
