/*
 * Brings file names to comparable Unicode forms with ICU: UTF-8 is turned into an ICU string,
 * normalised, and turned back. Each normalisation checks ICU's status both after fetching the
 * normaliser and after normalising.
 */
#include "unicode_name.h"

#include <unicode/normalizer2.h>
#include <unicode/stringpiece.h>
#include <unicode/unistr.h>
#include <unicode/utypes.h>

#include <climits>
#include <stdexcept>

namespace yabane::study {
namespace {

using icu::Normalizer2;
using icu::UnicodeString;

// ICU fails only when its data cannot be loaded or memory runs out.
void check(UErrorCode status) {
  if (U_FAILURE(status)) throw std::runtime_error(std::string("Unicode normalisation failed: ") + u_errorName(status));
}

UnicodeString fromUtf8(std::string_view text) {
  // ICU lengths are int32_t, so a longer text could not be passed.
  if (text.size() > std::size_t{INT32_MAX}) throw std::length_error("a name of more than 2 GiB");
  return UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
}

std::string toUtf8(const UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

UnicodeString normalised(const UnicodeString& text, const Normalizer2* (*instance)(UErrorCode&)) {
  UErrorCode status = U_ZERO_ERROR;
  const Normalizer2* form = instance(status);
  // Checked before form is used.
  check(status);
  UnicodeString out = form->normalize(text, status);
  check(status);
  return out;
}

}  // namespace

std::string nfc(std::string_view utf8) { return toUtf8(normalised(fromUtf8(utf8), &Normalizer2::getNFCInstance)); }

std::string sameFileKey(std::string_view utf8) {
  // Case folding may leave text that is not in NFD, so NFD is applied again after folding;
  // comparing only the first NFD would let canonically equal folded forms differ.
  UnicodeString folded = normalised(fromUtf8(utf8), &Normalizer2::getNFDInstance);
  folded.foldCase(U_FOLD_CASE_DEFAULT);
  return toUtf8(normalised(folded, &Normalizer2::getNFDInstance));
}

}  // namespace yabane::study
