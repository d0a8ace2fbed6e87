// What one test drawing costs: at the start values, at the most expensive
// parameters found, and the floor: the least work that gives the two final
// images, two plain fills of a 400 x 400 raster of 4-byte pixels, cache-hot,
// with the widest stores that every amd64 processor has (16 bytes, SSE2).
// Beside it the four fills that the start-up drawing would make if each
// image were written every time it is cleared (one test image, three
// comparison images).
//
// Targets, checked at the end of the run: the default drawing within 2x the
// floor; no extreme drawing above 3x the default drawing.
#include <benchmark/benchmark.h>
#include <emmintrin.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>

#include "drawings.h"
#include "targets.h"

namespace {

using namespace yabane;

using bench::runDrawings;
using bench::Settings;

void BM_DefaultDrawing(benchmark::State& state) { runDrawings(state, {}); }
BENCHMARK(BM_DefaultDrawing);

void BM_ExtremeDrawing(benchmark::State& state, Settings settings) { runDrawings(state, settings); }

constexpr const char* max32 = "2147483647";
constexpr const char* min32 = "-2147483648";
using enum EditBox;

// One parameter at its limit each.
BENCHMARK_CAPTURE(BM_ExtremeDrawing, ShaftLengthMax, Settings{{{Edit1, max32}}});
BENCHMARK_CAPTURE(BM_ExtremeDrawing, ShaftWidthMax, Settings{{{Edit2, max32}}});
BENCHMARK_CAPTURE(BM_ExtremeDrawing, FinLengthMin, Settings{{{Edit10, min32}}});
BENCHMARK_CAPTURE(BM_ExtremeDrawing, FinThicknessMax, Settings{{{Edit8, max32}}});
BENCHMARK_CAPTURE(BM_ExtremeDrawing, FrameThicknessMax, Settings{{{Edit7, max32}}});
BENCHMARK_CAPTURE(BM_ExtremeDrawing, StackedGapMax, Settings{{{Edit12, max32}}, 2});

// The slowest found by a search over kinds, widths, lengths and greys: strokes
// of about the raster's size, which cover most of it without covering all of
// it, in the kinds with the most strokes. Greys that differ from each other
// and from white keep every stroke from repainting a colour already there.
constexpr std::pair<EditBox, const char*> distinctGreys[] = {
    {Edit5, "128"}, {Edit6, "128"}, {Edit9, "64"}};

Settings withGreys(std::initializer_list<std::pair<EditBox, const char*>> texts, int kind) {
  Settings s{texts, kind};
  s.texts.insert(s.texts.end(), std::begin(distinctGreys), std::end(distinctGreys));
  return s;
}

BENCHMARK_CAPTURE(BM_ExtremeDrawing, BrentanoWideStrokes,
                  withGreys({{Edit7, "400"}, {Edit8, "400"}}, 3));
BENCHMARK_CAPTURE(BM_ExtremeDrawing, StackedWideStrokes,
                  withGreys({{Edit7, "400"}, {Edit8, "600"}}, 2));
// Shaft and strokes near 2^31: each frame edge lies about 2^30 pixels away
// and its stroke's edge cuts through the raster.
// The worst of a random search over all parameters: thick frame and fins,
// the fins reaching 2^31 pixels out at a shallow angle.
BENCHMARK_CAPTURE(BM_ExtremeDrawing, InwardLongWideFins,
                  withGreys({{Edit1, "20"},
                             {Edit2, "49"},
                             {Edit7, "400"},
                             {Edit8, "300"},
                             {Edit10, max32},
                             {Edit11, "10"},
                             {Edit12, max32}},
                            0));
BENCHMARK_CAPTURE(BM_ExtremeDrawing, StackedStrokesCutAcross,
                  withGreys({{Edit1, max32}, {Edit2, max32}, {Edit7, max32}, {Edit8, max32}}, 2));

// One raster of 400 x 400 pixels filled with 16-byte aligned stores.
struct alignas(64) Raster {
  std::array<std::uint32_t, 400 * 400> pixels;
  void fill(std::uint32_t rgb) {
    const __m128i four = _mm_set1_epi32(static_cast<int>(rgb));
    for (std::size_t i = 0; i < pixels.size(); i += 4)
      _mm_store_si128(reinterpret_cast<__m128i*>(&pixels[i]), four);
    benchmark::DoNotOptimize(pixels.data());
  }
};

void fills(benchmark::State& state, int count) {
  const auto rasters = std::make_unique<std::array<Raster, 4>>();
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) (*rasters)[i].fill(0xFFFFFFFFu);
    benchmark::ClobberMemory();
  }
}

void BM_Floor(benchmark::State& state) { fills(state, 2); }
BENCHMARK(BM_Floor);

void BM_FourFills(benchmark::State& state) { fills(state, 4); }
BENCHMARK(BM_FourFills);

}  // namespace

int main(int argc, char** argv) {
  return yabane::bench::runWithTargets(
      argc, argv,
      {{"BM_DefaultDrawing", "BM_Floor", 2.0, "default drawing / floor"},
       {"BM_ExtremeDrawing/*", "BM_DefaultDrawing", 3.0, "slowest extreme drawing / default"}});
}
