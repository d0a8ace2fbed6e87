// The start-up drawing run again and again, as both benchmark executables
// measure it.
#pragma once

#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include "extended.h"
#include "form_model.h"

namespace yabane::bench {

struct Settings {
  std::vector<std::pair<EditBox, const char*>> texts;
  int kind = 0;
};

// The spin boxes go back to their start texts 100 and 30 (without a redraw)
// before each drawing, so that each runs the comparison drawing three times,
// as the first drawing does; then both rasters are read whole, as a window
// showing them would.
inline void runDrawings(benchmark::State& state, const Settings& settings) {
  ensureExtendedMode();
  FormModel form;
  for (const auto& [box, text] : settings.texts) form.setText(box, text);
  form.setItemIndex(RadioGroup::RadioGroup1, settings.kind);
  for (auto _ : state) {
    form.setSpinText(SpinEdit::SpinEdit1, "100");
    form.setSpinText(SpinEdit::SpinEdit2, "30");
    form.Button1Click();
    benchmark::DoNotOptimize(form.Image1.raster()->rgb32().data());
    benchmark::DoNotOptimize(form.Image2.raster()->rgb32().data());
    benchmark::ClobberMemory();
  }
  const auto drawings = static_cast<double>(form.comparisonDrawings);
  if (drawings != 3.0 * static_cast<double>(state.iterations())) {
    state.SkipWithError("not three comparison drawings per test drawing");
  }
}

}  // namespace yabane::bench
