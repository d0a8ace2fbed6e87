// The twelve settings of a condition: the ten numbers of the window's edit
// boxes that the drawings read, and the two radio groups of figure kind and
// shaft colour, each as the 32-bit integer the drawings use. They are the
// drawing parameters that have a data column, named as the parameter table
// names them (drawing_parameters.h). The comparison's start item is not one
// of them: it changes only the start values of the window's spin boxes, which
// a study sets itself.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "controls.h"
#include "drawing_parameters.h"

namespace yabane::study {

// The settings in the parameter table's order.
enum class Parameter {
  Kind, Colour, ShaftLength, ShaftWidth, FrameThickness, FrameGrey, InteriorGrey,
  FinThickness, FinGrey, FinLength, FinAngle, StackGap,
};

inline constexpr std::size_t parameterCount = static_cast<std::size_t>(
    std::ranges::count_if(drawingParameters, [](const DrawingParameter& p) { return !p.column.empty(); }));
static_assert(parameterCount == static_cast<std::size_t>(Parameter::StackGap) + 1,
              "one Parameter for each drawing parameter that has a data column");

// A setting: its drawing parameter (option, column, control...) and the
// Parameter that names it.
struct ParameterInfo : DrawingParameter {
  Parameter parameter{};
};

// The parameter table's rows that have a data column, in its order.
constexpr std::array<ParameterInfo, parameterCount> settingsOfTheTable() {
  std::array<ParameterInfo, parameterCount> settings{};
  std::size_t n = 0;
  for (const DrawingParameter& p : drawingParameters) {
    if (p.column.empty()) continue;
    settings[n] = {p, static_cast<Parameter>(n)};
    ++n;
  }
  return settings;
}

// Every parameter, in the order of the data files' columns.
inline constexpr std::array<ParameterInfo, parameterCount> parameterInfo = settingsOfTheTable();

constexpr const ParameterInfo& info(Parameter p) { return parameterInfo[static_cast<std::size_t>(p)]; }

// The converted values, one per parameter; the window's start values unless
// set otherwise.
class Parameters {
 public:
  Parameters();

  std::int32_t operator[](Parameter p) const { return values_[static_cast<std::size_t>(p)]; }
  std::int32_t& operator[](Parameter p) { return values_[static_cast<std::size_t>(p)]; }

  friend bool operator==(const Parameters&, const Parameters&) = default;

 private:
  std::array<std::int32_t, parameterCount> values_;
};

}  // namespace yabane::study
