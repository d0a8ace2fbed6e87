#include "image_pool.h"

#include <gtest/gtest.h>

#include <vector>

#include "extended.h"
#include "rendering.h"

namespace yabane::study {
namespace {

std::vector<std::uint32_t> pixelsOf(const Image& image) {
  const auto span = image.raster()->rgb32();
  return {span.begin(), span.end()};
}

Parameters withShaft(std::int32_t length) {
  Parameters p;
  p[Parameter::ShaftLength] = length;
  return p;
}

class ImagePoolTest : public ::testing::Test {
 protected:
  void SetUp() override { ensureExtendedMode(); }
};

// Whatever the pool holds, an image taken from it has the pixels of a fresh
// drawing of its own values: the test image and comparisons of one
// condition, and another condition's, never stand in for each other.
TEST_F(ImagePoolTest, TakesTheImageOfItsOwnValues) {
  const std::vector<ImageKey> keys = {
      {withShaft(150), std::nullopt},       {withShaft(150), std::pair{150, 20}},
      {withShaft(150), std::pair{151, 20}}, {withShaft(150), std::pair{150, 21}},
      {withShaft(151), std::nullopt},       {withShaft(151), std::pair{150, 20}},
  };
  ImagePool pool(keys.size());
  for (const ImageKey& key : keys) pool.keep(key, pool.take(key));
  ASSERT_EQ(pool.size(), keys.size());
  // Taken in reverse, each from the pool.
  for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
    const Image image = pool.take(*key);
    const Image fresh = key->comparison
                            ? drawComparisonImage(key->parameters, key->comparison->first, key->comparison->second)
                            : drawTestImage(key->parameters);
    EXPECT_EQ(pixelsOf(image), pixelsOf(fresh)) << "shaft " << key->parameters[Parameter::ShaftLength];
  }
  EXPECT_EQ(pool.size(), 0u);
}

// A full pool lets go of the image kept longest ago, and only that one.
TEST_F(ImagePoolTest, FullPoolDropsTheOldest) {
  ImagePool pool(2);
  const ImageKey a{withShaft(100), std::nullopt}, b{withShaft(110), std::nullopt}, c{withShaft(120), std::nullopt};
  pool.keep(a, pool.take(a));
  pool.keep(b, pool.take(b));
  pool.keep(c, pool.take(c));
  EXPECT_EQ(pool.size(), 2u);
  // b and c come from the pool, a is drawn anew: the pool has one left.
  const Image again = pool.take(b);
  EXPECT_EQ(pool.size(), 1u);
  pool.take(a);
  EXPECT_EQ(pool.size(), 1u);
  EXPECT_EQ(pixelsOf(again), pixelsOf(drawTestImage(b.parameters)));
}

// An image prepared ahead is held once, as the latest: preparing a key the
// pool has keeps it from being the next to go, and a full pool lets go of
// the oldest of the others.
TEST_F(ImagePoolTest, PreparedImagesAreKeptOnceAsTheLatest) {
  ImagePool pool(2);
  const ImageKey a{withShaft(100), std::nullopt}, b{withShaft(110), std::pair{120, 20}}, c{withShaft(120), std::nullopt};
  pool.prepare(a);
  pool.prepare(b);
  pool.prepare(a);
  EXPECT_EQ(pool.size(), 2u);
  pool.prepare(c);  // b goes, not a
  EXPECT_EQ(pool.size(), 2u);
  EXPECT_EQ(pixelsOf(pool.take(a)), pixelsOf(drawTestImage(a.parameters)));
  EXPECT_EQ(pixelsOf(pool.take(c)), pixelsOf(drawTestImage(c.parameters)));
  EXPECT_EQ(pool.size(), 0u);
}

}  // namespace
}  // namespace yabane::study
