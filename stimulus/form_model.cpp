/*
 * Keeps the window's controls as plain arrays, each enum value used directly as an index into the
 * array for its kind, so every value must stay below that array's size (11 edit boxes, 3 radio
 * groups, 2 spin boxes). Edit texts start at the parameter table's start texts, and spin values
 * are parsed afresh from their texts on each read. The two button handlers draw into Image1 and
 * Image2, and a spin change made through setValue runs the second.
 */
#include "form_model.h"

#include <utility>

#include "drawing.h"
#include "drawing_parameters.h"
#include "int_text.h"

namespace yabane {
namespace {

std::size_t slot(EditBox box) { return static_cast<std::size_t>(box); }
std::size_t slot(RadioGroup group) { return static_cast<std::size_t>(group); }
std::size_t slot(SpinEdit box) { return static_cast<std::size_t>(box); }

}  // namespace

// A spin text that the integer rule rejects reads as 0.
std::int32_t spinValue(const std::string& text) { return parseInt(text).value_or(0); }

std::string defaultText(EditBox box) {
  if (const DrawingParameter* p = findDrawingParameter(box)) return std::string(p->startText);
  return "c:\\stimulus.bmp";  // the save path, the one edit box the drawings do not read
}

// SpinEdit1 starts at 100; every other spin box starts at 30.
std::string defaultSpinText(SpinEdit box) { return box == SpinEdit::SpinEdit1 ? "100" : "30"; }

FormModel::FormModel() {
  for (std::size_t i = 0; i < texts_.size(); ++i) texts_[i] = defaultText(static_cast<EditBox>(i));
  for (std::size_t i = 0; i < spinTexts_.size(); ++i)
    spinTexts_[i] = defaultSpinText(static_cast<SpinEdit>(i));
}

std::string FormModel::text(EditBox box) const { return texts_[slot(box)]; }
std::int32_t FormModel::itemIndex(RadioGroup group) const { return items_[slot(group)]; }
std::int32_t FormModel::value(SpinEdit box) const { return spinValue(spinTexts_[slot(box)]); }

void FormModel::setValue(SpinEdit box, std::int32_t value) {
  std::string text = std::to_string(value);
  // The comparison is on text, so "030" set to 30 still stores "30" and redraws, while setting 30
  // over "30" runs nothing.
  if (text == spinTexts_[slot(box)]) return;
  spinTexts_[slot(box)] = std::move(text);
  Button2Click();  // the spin box's change handler
}

void FormModel::setText(EditBox box, std::string text) { texts_[slot(box)] = std::move(text); }
void FormModel::setItemIndex(RadioGroup group, std::int32_t index) { items_[slot(group)] = index; }
void FormModel::setSpinText(SpinEdit box, std::string text) { spinTexts_[slot(box)] = std::move(text); }
const std::string& FormModel::spinText(SpinEdit box) const { return spinTexts_[slot(box)]; }

void FormModel::Button1Click() { yabane::Button1Click(*this, Image1); }

void FormModel::Button2Click() {
  // Counted before drawing, so a drawing that throws is still counted.
  ++comparisonDrawings;
  yabane::Button2Click(*this, Image2);
}

}  // namespace yabane
