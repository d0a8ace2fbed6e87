// The window's controls as the drawings see them. The controls are the only
// home of the parameters: each drawing reads them afresh at the moment it
// needs them. The Qt window, the command-line renderer and the tests each
// implement this interface.
#pragma once

#include <cstdint>
#include <string>

namespace yabane {

enum class EditBox { Edit1, Edit2, Edit3, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11, Edit12 };
enum class RadioGroup { RadioGroup1, RadioGroup2, RadioGroup3 };
enum class SpinEdit { SpinEdit1, SpinEdit2 };

class Controls {
 public:
  virtual ~Controls() = default;

  // The box's current text, UTF-8.
  virtual std::string text(EditBox box) const = 0;
  // The group's selected item, counted from 0.
  virtual std::int32_t itemIndex(RadioGroup group) const = 0;
  // The box's text read by the integer conversion; 0 for any other text,
  // without a message. Never fails.
  virtual std::int32_t value(SpinEdit box) const = 0;
  // Writes the value's decimal text into the box. When that changes the
  // text, the box's change handler (the comparison drawing) runs before this
  // returns, and a failure inside it leaves through this call.
  virtual void setValue(SpinEdit box, std::int32_t value) = 0;

  // The window's comparison-drawing handler: yabane::Button2Click into the
  // comparison image, plus whatever the window does around it (showing the
  // image). The test drawing ends by running it, and a spin box's change
  // runs it too.
  virtual void Button2Click() = 0;
};

// The value a spin box shows for a text: the integer conversion, 0 for any
// text it rejects.
std::int32_t spinValue(const std::string& text);

}  // namespace yabane
