// unicode_name.h in the browser, where there is no ICU: JavaScript's own
// String.prototype.normalize. The caseless key folds case by upper- then
// lower-casing, which is Unicode's full case folding for every letter a
// label is likely to hold ("Straße" and "STRASSE" both "strasse") but not
// for all (Cherokee, the Turkish dotless i); the native build, which
// `yabane-study web` runs on the same design first, has ICU's exact rule.
#include "unicode_name.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

namespace {

// JavaScript's result as UTF-8 in a buffer from malloc.
EM_JS(char*, yabaneNormalized, (const char* text, int caseless), {
  let s = UTF8ToString(text);
  s = caseless ? s.normalize("NFD").toUpperCase().toLowerCase().normalize("NFD") : s.normalize("NFC");
  const size = lengthBytesUTF8(s) + 1;
  const out = _malloc(size);
  stringToUTF8(s, out, size);
  return out;
});

std::string normalized(std::string_view utf8, bool caseless) {
  const std::string text(utf8);
  const std::unique_ptr<char, decltype(&std::free)> out(yabaneNormalized(text.c_str(), caseless ? 1 : 0), &std::free);
  return out.get();
}

}  // namespace

namespace yabane::study {

std::string nfc(std::string_view utf8) { return normalized(utf8, false); }

std::string sameFileKey(std::string_view utf8) { return normalized(utf8, true); }

}  // namespace yabane::study
