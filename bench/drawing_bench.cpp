// What one test drawing costs: at the start values, at the most expensive
// parameters found, and the floor: the least work that gives the two final
// images, two plain fills of a 400 x 400 raster of 4-byte pixels, cache-hot,
// with the widest stores that every amd64 processor has (16 bytes, SSE2).
// Beside it the four fills that the start-up drawing would make if each
// image were written every time it is cleared (one test image, three
// comparison images).
//
// Targets, checked at the end of the run: the default drawing within 2x the
// floor; no extreme drawing above 3x the default drawing. The extreme cases
// come from a seeded random search over all parameters, which
// `yabane-bench --search-worst=N [--seed=S]` runs again.
#include <benchmark/benchmark.h>
#include <emmintrin.h>

#include <time.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
// The worst two of 300 by the search after the fills were made four times
// faster (seed 7): stacked figures with frames and fins some hundred pixels
// wide, the fins reaching out of the raster.
BENCHMARK_CAPTURE(BM_ExtremeDrawing, StackedFarFins,
                  withGreys({{Edit1, "190"}, {Edit7, "242"}, {Edit8, "142"}, {Edit10, "-2147483647"}}, 2));
BENCHMARK_CAPTURE(BM_ExtremeDrawing, StackedSteepFins,
                  withGreys({{Edit2, "1089"},
                             {Edit7, "-1209146926"},
                             {Edit8, "77"},
                             {Edit10, "-2097152"},
                             {Edit11, "-8388608"},
                             {Edit12, "86"}},
                            2));
// The worst three of 2000 each by the search with seeds 1 to 3 after the
// canvas wrote each pixel once: fins and frames a hundred to four hundred
// pixels wide, slanted across the raster, in the kinds with the most strokes.
BENCHMARK_CAPTURE(BM_ExtremeDrawing, StackedLongSlantedFins,
                  withGreys({{Edit1, "399"}, {Edit2, "123"}, {Edit8, "126"}, {Edit10, "-134217728"}, {Edit11, "407"}},
                            2));
BENCHMARK_CAPTURE(BM_ExtremeDrawing, BrentanoFarSlantedFins,
                  withGreys({{Edit1, "384"}, {Edit2, "129"}, {Edit8, "304"}, {Edit11, "-2147483646"}, {Edit12, "16"}},
                            3));
BENCHMARK_CAPTURE(BM_ExtremeDrawing, BrentanoRasterWideStrokes,
                  withGreys({{Edit7, "416"}, {Edit8, "407"}, {Edit10, "397"}}, 3));
// Seeds 5 and 6 of 3000: stacked figures whose fins, 28 pixels wide or one
// pixel, reach 2^31 pixels out steeply across the raster.
BENCHMARK_CAPTURE(BM_ExtremeDrawing, StackedFarNarrowFins,
                  withGreys({{Edit1, "267"},
                             {Edit2, "387"},
                             {Edit7, "22"},
                             {Edit8, "28"},
                             {Edit10, "-2147483646"},
                             {Edit11, "801"}},
                            2));
BENCHMARK_CAPTURE(BM_ExtremeDrawing, StackedFarThinFins,
                  withGreys({{Edit1, "14"}, {Edit2, "413"}, {Edit7, "2"}, {Edit10, "-2147483646"}, {Edit11, "103"}}, 2));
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

// The search for the costliest parameters: seeded random settings, each
// drawn as the benchmarks draw, timed as the least CPU time of a few runs;
// the slowest are printed as benchmark cases, with their time beside the
// default drawing's. Run by hand:
//   yabane-bench --search-worst=2000 [--seed=N]
std::string randomText(std::mt19937_64& rng) {
  auto below = [&](std::uint64_t n) { return static_cast<std::int64_t>(rng() % n); };
  switch (below(8)) {
    case 0: return std::to_string(below(300) - 20);
    case 1: return std::to_string(380 + below(40));
    case 2: return std::to_string(100 + below(1000));
    case 3: return std::to_string(below(2) ? 2147483647 - below(3) : -2147483647 - 1 + below(3));
    case 4: return std::to_string((std::int64_t{1} << (20 + below(11))) * (below(2) ? 1 : -1));
    case 5: return std::to_string(static_cast<std::int32_t>(rng()));
    default: return std::to_string(below(100));
  }
}

double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The least time of a few runs of the start-up drawing.
double drawingTime(const Settings& settings) {
  FormModel form;
  for (const auto& [box, text] : settings.texts) form.setText(box, text);
  form.setItemIndex(RadioGroup::RadioGroup1, settings.kind);
  double best = 1e9;
  for (int run = 0; run < 7; ++run) {
    form.setSpinText(SpinEdit::SpinEdit1, "100");
    form.setSpinText(SpinEdit::SpinEdit2, "30");
    const double start = cpuSeconds();
    try {
      form.Button1Click();
    } catch (const std::exception&) {
    }
    if (form.Image1.raster()) benchmark::DoNotOptimize(form.Image1.raster()->rgb32().data());
    if (form.Image2.raster()) benchmark::DoNotOptimize(form.Image2.raster()->rgb32().data());
    best = std::min(best, cpuSeconds() - start);
  }
  return best;
}

const char* editName(EditBox box) {
  constexpr const char* names[] = {"Edit1", "Edit2", "Edit3", "Edit5",  "Edit6", "Edit7",
                                   "Edit8", "Edit9", "Edit10", "Edit11", "Edit12"};
  return names[static_cast<int>(box)];
}

int searchWorst(int count, std::uint64_t seed) {
  ensureExtendedMode();
  std::mt19937_64 rng(seed);
  constexpr EditBox numeric[] = {Edit1, Edit2, Edit7, Edit8, Edit10, Edit11, Edit12};
  struct Found {
    double seconds;
    int kind;
    std::vector<std::pair<EditBox, std::string>> texts;
  };
  std::vector<Found> found;
  for (int i = 0; i < count; ++i) {
    Found f{0, static_cast<int>(rng() % 4), {{Edit5, "128"}, {Edit6, "128"}, {Edit9, "64"}}};
    for (const EditBox box : numeric)
      if (rng() % 3 != 0) f.texts.emplace_back(box, randomText(rng));  // the rest at their start value
    Settings settings{{}, f.kind};
    for (const auto& [box, text] : f.texts) settings.texts.emplace_back(box, text.c_str());
    f.seconds = drawingTime(settings);
    found.push_back(std::move(f));
  }
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.seconds > b.seconds; });
  const double base = drawingTime({});
  std::printf("default drawing: %.1f us; the slowest of %d, seed %llu:\n", base * 1e6, count,
              static_cast<unsigned long long>(seed));
  for (std::size_t i = 0; i < std::min<std::size_t>(found.size(), 8); ++i) {
    std::printf("%7.1f us %5.2fx  kind %d:", found[i].seconds * 1e6, found[i].seconds / base, found[i].kind);
    for (const auto& [box, text] : found[i].texts) std::printf(" {%s, \"%s\"}", editName(box), text.c_str());
    std::printf("\n");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t seed = 1;
  int search = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with("--search-worst=")) search = std::atoi(argv[i] + 15);
    if (arg.starts_with("--seed=")) seed = std::strtoull(argv[i] + 7, nullptr, 10);
  }
  if (search > 0) return searchWorst(search, seed);
  return yabane::bench::runWithTargets(
      argc, argv,
      {{"BM_DefaultDrawing", "BM_Floor", 2.0, "default drawing / floor"},
       {"BM_ExtremeDrawing/*", "BM_DefaultDrawing", 3.0, "slowest extreme drawing / default"}});
}
