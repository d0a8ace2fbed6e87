// A range of numbers that a file's value must lie in.
#pragma once

#include <cstdio>
#include <string>

#include "message.h"

namespace yabane::study {

// A range of numbers, both ends included.
struct NumberRange {
  double low, high;
  bool holds(double value) const { return low <= value && value <= high; }  // never NaN
};

// "a number from <low> to <high>", for messages.
inline Message rangeText(NumberRange range) {
  const auto shown = [](double end) {
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", end);
    return std::string(text);
  };
  return Message(YABANE_TEXT("study", "a number from %1 to %2"), {shown(range.low), shown(range.high)});
}

}  // namespace yabane::study
