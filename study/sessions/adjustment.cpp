#include "adjustment.h"

#include "wrap32.h"

namespace yabane::study {

void Adjustment::step(std::int32_t dLength, std::int32_t dHeight) {
  const Size last = sizes_.back();
  sizes_.push_back({(Wrap32(last.length) + Wrap32(dLength)).v, (Wrap32(last.height) + Wrap32(dHeight)).v});
  ++changes_;
}

bool Adjustment::undo() {
  if (sizes_.size() == 1) return false;
  sizes_.pop_back();
  ++changes_;
  return true;
}

}  // namespace yabane::study
