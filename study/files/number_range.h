// A range of numbers that a file's value must lie in.
#pragma once

#include <cstdio>
#include <string>

namespace yabane::study {

// A range of numbers, both ends included.
struct NumberRange {
  double low, high;
  bool holds(double value) const { return low <= value && value <= high; }  // never NaN
};

// "a number from <low> to <high>", for messages.
inline std::string rangeText(NumberRange range) {
  char text[80];
  std::snprintf(text, sizeof text, "a number from %.15g to %.15g", range.low, range.high);
  return text;
}

}  // namespace yabane::study
