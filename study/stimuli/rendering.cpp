#include "rendering.h"

#include <string>

#include "drawing.h"
#include "form_model.h"

namespace yabane::study {
namespace {

// A form whose controls hold the values: an edit box the decimal text of its
// value, which the conversion reads back as the same value.
FormModel formWith(const Parameters& parameters) {
  FormModel form;
  for (const ParameterInfo& p : parameterInfo) {
    const std::int32_t value = parameters[p.parameter];
    if (const auto* box = std::get_if<EditBox>(&p.control)) {
      form.setText(*box, std::to_string(value));
    } else {
      form.setItemIndex(std::get<RadioGroup>(p.control), value);
    }
  }
  return form;
}

}  // namespace

Image drawTestImage(const Parameters& parameters) {
  FormModel form = formWith(parameters);
  form.Button1Click();
  return std::move(form.Image1);
}

Image drawComparisonImage(const Parameters& parameters, std::int32_t length, std::int32_t height) {
  FormModel form = formWith(parameters);
  form.setSpinText(SpinEdit::SpinEdit1, std::to_string(length));
  form.setSpinText(SpinEdit::SpinEdit2, std::to_string(height));
  Image image;
  Button2Click(form, image);
  return image;
}

}  // namespace yabane::study
