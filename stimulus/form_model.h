// The controls without a window: the texts, selections and spin box texts in
// memory, starting at the window's start values. The command-line renderer,
// the tests, the benchmarks and the fuzzers drive the drawings through it.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "canvas.h"
#include "controls.h"

namespace yabane {

class FormModel : public Controls {
 public:
  // Every control at its start value; the spin boxes' change handlers are the
  // comparison drawing into this model's image2.
  FormModel();

  std::string text(EditBox box) const override;
  std::int32_t itemIndex(RadioGroup group) const override;
  std::int32_t value(SpinEdit box) const override;
  void setValue(SpinEdit box, std::int32_t value) override;
  // The comparison drawing into Image2, counted.
  void Button2Click() override;

  // Changes a control as a user would, without running any handler.
  void setText(EditBox box, std::string text);
  void setItemIndex(RadioGroup group, std::int32_t index);
  void setSpinText(SpinEdit box, std::string text);
  const std::string& spinText(SpinEdit box) const;

  // The test drawing into Image1, as the window's button runs it.
  void Button1Click();

  Image Image1;
  Image Image2;
  // How many comparison drawings have started.
  int comparisonDrawings = 0;

 private:
  std::array<std::string, 11> texts_;
  std::array<std::int32_t, 3> items_{};
  std::array<std::string, 2> spinTexts_;
};

// The start values of the window's controls; a drawing parameter's start text
// is the parameter table's (drawing_parameters.h).
std::string defaultText(EditBox box);
std::string defaultSpinText(SpinEdit box);

}  // namespace yabane
