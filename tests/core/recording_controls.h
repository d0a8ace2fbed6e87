// Controls that record every read and every setting of a spin box, for the
// tests that prove in which order the drawings read the window.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "canvas.h"
#include "controls.h"
#include "drawing.h"
#include "form_model.h"

namespace yabane::testpix {

inline std::string nameOf(EditBox box) {
  switch (box) {
    case EditBox::Edit1: return "Edit1";
    case EditBox::Edit2: return "Edit2";
    case EditBox::Edit3: return "Edit3";
    case EditBox::Edit5: return "Edit5";
    case EditBox::Edit6: return "Edit6";
    case EditBox::Edit7: return "Edit7";
    case EditBox::Edit8: return "Edit8";
    case EditBox::Edit9: return "Edit9";
    case EditBox::Edit10: return "Edit10";
    case EditBox::Edit11: return "Edit11";
    case EditBox::Edit12: return "Edit12";
  }
  return "?";
}

inline std::string nameOf(RadioGroup group) {
  switch (group) {
    case RadioGroup::RadioGroup1: return "RadioGroup1";
    case RadioGroup::RadioGroup2: return "RadioGroup2";
    case RadioGroup::RadioGroup3: return "RadioGroup3";
  }
  return "?";
}

inline std::string nameOf(SpinEdit box) { return box == SpinEdit::SpinEdit1 ? "SpinEdit1" : "SpinEdit2"; }

inline constexpr EditBox kEditBoxes[] = {EditBox::Edit1, EditBox::Edit2,  EditBox::Edit3,  EditBox::Edit5,
                                         EditBox::Edit6, EditBox::Edit7,  EditBox::Edit8,  EditBox::Edit9,
                                         EditBox::Edit10, EditBox::Edit11, EditBox::Edit12};

// The window's controls at their start values. A spin box whose text
// changes runs the comparison drawing into image2 before setValue returns.
class RecordingControls : public Controls {
 public:
  RecordingControls() {
    for (const EditBox box : kEditBoxes) texts[box] = defaultText(box);
    for (const SpinEdit box : {SpinEdit::SpinEdit1, SpinEdit::SpinEdit2}) spins[box] = defaultSpinText(box);
    items = {{RadioGroup::RadioGroup1, 0}, {RadioGroup::RadioGroup2, 0}, {RadioGroup::RadioGroup3, 0}};
  }

  // Each read first appends the control's name to log, so a test can check the order of reads;
  // at() throws std::out_of_range for a control the constructor did not seed.
  std::string text(EditBox box) const override {
    log.push_back(nameOf(box));
    return texts.at(box);
  }
  std::int32_t itemIndex(RadioGroup group) const override {
    log.push_back(nameOf(group));
    return items.at(group);
  }
  // The stored text goes through spinValue, so a text it rejects, such as "abc", reads as 0 rather
  // than failing.
  std::int32_t value(SpinEdit box) const override {
    log.push_back(nameOf(box));
    return spinValue(spins.at(box));
  }
  // The setting is logged even when nothing changes. Only a changed text redraws: with "150"
  // stored, setValue(box, 150) logs "set …=150" and returns without Button2Click.
  void setValue(SpinEdit box, std::int32_t value) override {
    const std::string text = std::to_string(value);
    log.push_back("set " + nameOf(box) + "=" + text);
    if (spins[box] == text) return;
    spins[box] = text;
    Button2Click();
  }
  // The log entry records whether image1 already holds a 24-bit raster when the comparison drawing
  // starts; the drawing then reads these controls and paints into image2.
  void Button2Click() override {
    const Canvas* test = image1.raster();
    log.push_back(test != nullptr && test->bitsPerPixel() == 24 ? "Button2Click (test image at 24 bits)"
                                                                 : "Button2Click");
    yabane::Button2Click(*this, image2);
  }

  void clearLog() { log.clear(); }

  std::map<EditBox, std::string> texts;
  std::map<RadioGroup, std::int32_t> items;
  std::map<SpinEdit, std::string> spins;
  Image image1;
  Image image2;
  // Mutable so that the const read methods can append to it.
  mutable std::vector<std::string> log;
};

// What the comparison drawing reads, in its order.
inline std::vector<std::string> comparisonReads() {
  // The order matches the entries that text, itemIndex and value append to log during one
  // comparison drawing.
  return {"SpinEdit1", "SpinEdit2", "Edit5", "Edit6", "Edit9", "Edit7", "Edit8", "Edit10", "Edit11"};
}

}  // namespace yabane::testpix
