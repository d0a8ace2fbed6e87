#include "parameters.h"

#include "int_text.h"

namespace yabane::study {

Parameters::Parameters() {
  for (const ParameterInfo& p : parameterInfo) {
    // Every radio group starts at item 0; every edit box's start text is an
    // integer.
    values_[static_cast<std::size_t>(p.parameter)] =
        std::holds_alternative<EditBox>(p.control) ? StrToInt(p.startText) : 0;
  }
}

}  // namespace yabane::study
