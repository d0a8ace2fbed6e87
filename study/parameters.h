// The twelve settings of a condition: the ten numbers of the window's edit
// boxes that the drawings read, and the two radio groups of figure kind and
// shaft colour, each as the 32-bit integer the drawings use. The comparison's
// start item is not one of them: it changes only the start values of the
// window's spin boxes, which a study sets itself.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <variant>

#include "controls.h"

namespace yabane::study {

enum class Parameter {
  Kind, Colour, ShaftLength, ShaftWidth, FrameThickness, FrameGrey, InteriorGrey,
  FinThickness, FinGrey, FinLength, FinAngle, StackGap,
};

inline constexpr std::size_t parameterCount = 12;

struct ParameterInfo {
  Parameter parameter;
  std::string_view option;  // the renderer's option and a conditions file's column
  std::string_view column;  // a plan's, manifest's and data file's column
  std::variant<EditBox, RadioGroup> control;
};

// Every parameter, in the order of the data files' columns.
inline constexpr std::array<ParameterInfo, parameterCount> parameterInfo = {{
    {Parameter::Kind, "kind", "kind", RadioGroup::RadioGroup1},
    {Parameter::Colour, "colour", "colour", RadioGroup::RadioGroup2},
    {Parameter::ShaftLength, "shaft-length", "shaft_length", EditBox::Edit1},
    {Parameter::ShaftWidth, "shaft-width", "shaft_width", EditBox::Edit2},
    {Parameter::FrameThickness, "frame-thickness", "frame_thickness", EditBox::Edit7},
    {Parameter::FrameGrey, "frame-grey", "frame_grey", EditBox::Edit5},
    {Parameter::InteriorGrey, "interior-grey", "interior_grey", EditBox::Edit6},
    {Parameter::FinThickness, "fin-thickness", "fin_thickness", EditBox::Edit8},
    {Parameter::FinGrey, "fin-grey", "fin_grey", EditBox::Edit9},
    {Parameter::FinLength, "fin-length", "fin_length", EditBox::Edit10},
    {Parameter::FinAngle, "fin-angle", "fin_angle", EditBox::Edit11},
    {Parameter::StackGap, "stack-gap", "stack_gap", EditBox::Edit12},
}};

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
