// Drawn images kept for reuse. A drawing is a pure function of its values
// (rendering.h): an image drawn earlier for the same values is the same
// image, pixel for pixel, so a session that shows it again takes it from
// the pool instead of drawing it anew. The pool keeps the few images used
// most recently.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>

#include "canvas.h"
#include "parameters.h"

namespace yabane::study {

// What an image is drawn from: a test image from the condition's values, a
// comparison image from them and its length and height.
struct ImageKey {
  Parameters parameters;
  std::optional<std::pair<std::int32_t, std::int32_t>> comparison;  // length, height

  friend bool operator==(const ImageKey&, const ImageKey&) = default;
};

class ImagePool {
 public:
  explicit ImagePool(std::size_t capacity) : capacity_(capacity) {}

  // The image of `key`: the pool's, which leaves the pool, or else a fresh
  // drawing.
  Image take(const ImageKey& key);
  // Keeps `image`, drawn for `key`, for a later take(); when the pool is
  // full, the image kept longest ago goes.
  void keep(ImageKey key, Image image);
  // Makes sure the pool holds the image of `key`, its pixels worked out, as
  // the one kept latest: a take() soon after costs next to nothing.
  void prepare(const ImageKey& key);

  std::size_t size() const { return kept_.size(); }

 private:
  std::size_t capacity_;
  std::deque<std::pair<ImageKey, Image>> kept_;  // the latest last
};

}  // namespace yabane::study
