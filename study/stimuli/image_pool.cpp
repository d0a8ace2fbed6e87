/*
 * Keeps recently drawn images in a bounded queue keyed by what they were drawn from, so a repeated
 * key skips the drawing. take removes a match or draws anew, keep appends and evicts the oldest,
 * and prepare chains both so the pixels are ready.
 */
#include "image_pool.h"

#include <algorithm>

#include "rendering.h"

namespace yabane::study {

Image ImagePool::take(const ImageKey& key) {
  // A linear search with ImageKey's defaulted equality, over at most capacity_ images.
  const auto kept = std::find_if(kept_.begin(), kept_.end(), [&](const auto& k) { return k.first == key; });
  if (kept != kept_.end()) {
    Image image = std::move(kept->second);
    kept_.erase(kept);
    return image;
  }
  if (!key.comparison) return drawTestImage(key.parameters);
  return drawComparisonImage(key.parameters, key.comparison->first, key.comparison->second);
}

void ImagePool::keep(ImageKey key, Image image) {
  if (capacity_ == 0) return;
  if (kept_.size() == capacity_) kept_.pop_front();
  kept_.emplace_back(std::move(key), std::move(image));
}

void ImagePool::prepare(const ImageKey& key) {
  Image image = take(key);
  if (const Canvas* raster = image.raster()) raster->rgb32();
  keep(key, std::move(image));
}

}  // namespace yabane::study
