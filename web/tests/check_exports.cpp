// What the differential test asks of the WebAssembly build besides the
// module's own API: a batch of parameter sets' digests (image_digests.h),
// and the fin projection on its own. Linked into yabane-core-check.mjs, the
// module's sources plus these, never into yabane-core.mjs.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <string>

#include "extended.h"
#include "image_digests.h"

namespace {

// The digests of `count` sets at the address (fourteen int32 each), a line each.
std::string imageDigests(std::uintptr_t address, int count) {
  const auto* sets = reinterpret_cast<const std::int32_t*>(address);
  std::string lines;
  for (int i = 0; i < count; ++i) lines += yabane::web_tests::setDigests(sets + i * yabane::web_tests::setSize) + "\n";
  return lines;
}

emscripten::val finProjection(std::int32_t length, std::int32_t phi) {
  const yabane::FinProjection p = yabane::finProjection(length, phi);
  emscripten::val out = emscripten::val::object();
  out.set("dx", p.dx);
  out.set("dy", p.dy);
  return out;
}

}  // namespace

EMSCRIPTEN_BINDINGS(yabane_core_check) {
  emscripten::function("imageDigests", &imageDigests);
  emscripten::function("finProjection", &finProjection);
}
