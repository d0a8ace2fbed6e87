// What the core takes from C++20's standard library and Debian 12's
// emscripten (3.1.6, whose libc++ is version 13) does not have yet: the
// range algorithms the sources call, and to_chars / from_chars of a double.
// The web build includes this before every source (web/CMakeLists.txt), so
// that the sources stay as GCC 12 compiles them natively. Each piece is
// defined only where the library lacks it.
#pragma once

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <concepts>
#include <functional>
#include <iterator>
#include <ranges>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000

namespace std::ranges {
namespace yabane_compat {

// The iterator type that std::ranges::begin gives for the range taken as an lvalue; find, find_if,
// max_element, min_element, reverse and sort hand back this type.
template <class Range>
using iterator_of = decltype(std::ranges::begin(std::declval<Range&>()));

// Applies the projection, then the predicate, to each element in order and stops at the first
// false. An empty range gives true.
struct all_of_fn {
  template <class Range, class Pred, class Proj = std::identity>
  constexpr bool operator()(Range&& range, Pred pred, Proj proj = {}) const {
    for (auto&& x : range)
      if (!std::invoke(pred, std::invoke(proj, x))) return false;
    return true;
  }
};

// Stops at the first element whose projection satisfies the predicate. An empty range gives false.
struct any_of_fn {
  template <class Range, class Pred, class Proj = std::identity>
  constexpr bool operator()(Range&& range, Pred pred, Proj proj = {}) const {
    for (auto&& x : range)
      if (std::invoke(pred, std::invoke(proj, x))) return true;
    return false;
  }
};

// The negation of any_of with the same predicate and projection, so an empty range gives true.
struct none_of_fn {
  template <class Range, class Pred, class Proj = std::identity>
  constexpr bool operator()(Range&& range, Pred pred, Proj proj = {}) const {
    return !any_of_fn{}(range, std::move(pred), std::move(proj));
  }
};

// Counts the elements whose projection satisfies the predicate; an empty range gives 0.
struct count_if_fn {
  template <class Range, class Pred, class Proj = std::identity>
  constexpr std::ptrdiff_t operator()(Range&& range, Pred pred, Proj proj = {}) const {
    std::ptrdiff_t n = 0;
    for (auto&& x : range)
      if (std::invoke(pred, std::invoke(proj, x))) ++n;
    return n;
  }
};

// Compares each projected element with the value by ==, with no predicate.
struct count_fn {
  template <class Range, class T, class Proj = std::identity>
  constexpr std::ptrdiff_t operator()(Range&& range, const T& value, Proj proj = {}) const {
    std::ptrdiff_t n = 0;
    for (auto&& x : range)
      if (std::invoke(proj, x) == value) ++n;
    return n;
  }
};

// Returns the iterator at the first element whose projection satisfies the predicate, or the
// range's end when none does, because the loop then runs out.
struct find_if_fn {
  template <class Range, class Pred, class Proj = std::identity>
  constexpr iterator_of<Range> operator()(Range&& range, Pred pred, Proj proj = {}) const {
    auto it = std::ranges::begin(range);
    for (const auto end = std::ranges::end(range); it != end; ++it)
      if (std::invoke(pred, std::invoke(proj, *it))) break;
    return it;
  }
};

struct find_fn {
  template <class Range, class T, class Proj = std::identity>
  constexpr iterator_of<Range> operator()(Range&& range, const T& value, Proj proj = {}) const {
    // The projection still goes to find_if, which applies it before this lambda, so the lambda
    // compares an already projected value.
    return find_if_fn{}(range, [&](const auto& x) { return x == value; }, std::move(proj));
  }
};

// The best element is replaced only when comp(best, it) holds, so among equal largest values the
// first is kept: for {3, 5, 5} the result points at the first 5. An empty range returns its end.
struct max_element_fn {
  template <class Range, class Comp = std::ranges::less, class Proj = std::identity>
  constexpr iterator_of<Range> operator()(Range&& range, Comp comp = {}, Proj proj = {}) const {
    auto best = std::ranges::begin(range);
    const auto end = std::ranges::end(range);
    if (best == end) return best;
    for (auto it = std::next(best); it != end; ++it)
      if (std::invoke(comp, std::invoke(proj, *best), std::invoke(proj, *it))) best = it;
    return best;
  }
};

// The best element is replaced only when comp(it, best) holds, so the first of equal smallest
// values is kept: for {2, 1, 1} the result points at the first 1. An empty range returns its end.
struct min_element_fn {
  template <class Range, class Comp = std::ranges::less, class Proj = std::identity>
  constexpr iterator_of<Range> operator()(Range&& range, Comp comp = {}, Proj proj = {}) const {
    auto best = std::ranges::begin(range);
    const auto end = std::ranges::end(range);
    if (best == end) return best;
    for (auto it = std::next(best); it != end; ++it)
      if (std::invoke(comp, std::invoke(proj, *it), std::invoke(proj, *best))) best = it;
    return best;
  }
};

// Assigns each element through the output iterator in order and returns that iterator just past
// the last element written.
struct copy_fn {
  template <class Range, class Out>
  constexpr Out operator()(Range&& range, Out out) const {
    for (auto&& x : range) *out++ = x;
    return out;
  }
};

// Delegates to std::reverse, so the range needs bidirectional iterators. Returns the range's end.
struct reverse_fn {
  template <class Range>
  constexpr iterator_of<Range> operator()(Range&& range) const {
    std::reverse(std::ranges::begin(range), std::ranges::end(range));
    return std::ranges::end(range);
  }
};

// Folds the comparison and projection into one binary predicate for std::sort. That needs
// random-access iterators, and equal elements may change order. Returns the range's end.
struct sort_fn {
  template <class Range, class Comp = std::ranges::less, class Proj = std::identity>
  constexpr iterator_of<Range> operator()(Range&& range, Comp comp = {}, Proj proj = {}) const {
    std::sort(std::ranges::begin(range), std::ranges::end(range), [&](const auto& a, const auto& b) {
      return std::invoke(comp, std::invoke(proj, a), std::invoke(proj, b));
    });
    return std::ranges::end(range);
  }
};

// Uses the four-iterator std::equal, so ranges of different lengths compare unequal. Elements
// compare by ==, with no predicate or projection.
struct equal_fn {
  template <class Range1, class Range2>
  constexpr bool operator()(Range1&& a, Range2&& b) const {
    return std::equal(std::ranges::begin(a), std::ranges::end(a), std::ranges::begin(b), std::ranges::end(b));
  }
};

}  // namespace yabane_compat

// Constant function objects in std::ranges, so a call such as std::ranges::sort(v, comp, proj)
// reaches the structs above when libc++ is older than 15.
inline constexpr yabane_compat::all_of_fn all_of{};
inline constexpr yabane_compat::any_of_fn any_of{};
inline constexpr yabane_compat::none_of_fn none_of{};
inline constexpr yabane_compat::count_if_fn count_if{};
inline constexpr yabane_compat::count_fn count{};
inline constexpr yabane_compat::find_if_fn find_if{};
inline constexpr yabane_compat::find_fn find{};
inline constexpr yabane_compat::max_element_fn max_element{};
inline constexpr yabane_compat::min_element_fn min_element{};
inline constexpr yabane_compat::copy_fn copy{};
inline constexpr yabane_compat::reverse_fn reverse{};
inline constexpr yabane_compat::sort_fn sort{};
inline constexpr yabane_compat::equal_fn equal{};

}  // namespace std::ranges

namespace std {

// The shortest text that reads back as the value, in fixed or scientific
// notation, whichever is shorter (fixed on a tie): as C++17's to_chars of a
// double without a format.
inline to_chars_result to_chars(char* first, char* last, double value) {
  // Big enough for whichever text is chosen: the special values, or the shorter of the two
  // notations, which is at most the scientific one of 17 digits.
  char text[64];
  // The sign of a NaN is kept through signbit, so a negative NaN prints "-nan".
  if (std::isnan(value)) {
    std::snprintf(text, sizeof text, "%s", std::signbit(value) ? "-nan" : "nan");
  } else if (std::isinf(value)) {
    std::snprintf(text, sizeof text, "%s", value < 0 ? "-inf" : "inf");
  } else if (value == 0) {
    // Zero is handled here because the digit search and the exponent split below expect a nonzero
    // value; signbit keeps "-0" apart from "0".
    std::snprintf(text, sizeof text, "%s", std::signbit(value) ? "-0" : "0");
  } else {
    // The fewest significant digits that read back as the value.
    char scientific[40];
    // Tries 1 to 16 significant digits and stops at the first count that strtod reads back
    // exactly. For example, 0.1 stops at 1 digit, "1e-01". If none matches, digits ends at 17,
    // which always reads back for a double.
    int digits = 1;
    for (; digits < 17; ++digits) {
      std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, value);
      if (std::strtod(scientific, nullptr) == value) break;
    }
    // Printed again because, when the loop runs out, the buffer still holds the 16-digit attempt
    // rather than the 17-digit one.
    std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, value);
    // Its parts: sign, the digits without the point, the exponent.
    const bool negative = scientific[0] == '-';
    std::string mantissa;
    const char* p = scientific + (negative ? 1 : 0);
    // Collects the digits up to the 'e' and skips the point: "1.25e+02" gives mantissa "125" and
    // exponent 2.
    for (; *p != 'e'; ++p)
      if (*p != '.') mantissa += *p;
    const int exponent = std::atoi(p + 1);
    std::string sci = negative ? "-" : "";
    sci += mantissa[0];
    if (mantissa.size() > 1) sci += "." + mantissa.substr(1);
    char exp[8];
    // The exponent gets at least two digits, as printf's %e gives them: 1e-5 becomes "1e-05".
    std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    sci += exp;
    std::string fixed = negative ? "-" : "";
    // With exponent e >= 0, the first e + 1 digits come before the point. Mantissa "125" gives
    // "125" for e = 2, "12500" for e = 4 (padded with zeros), and "1.25" for e = 0.
    if (exponent >= 0) {
      const std::size_t whole = std::size_t(exponent) + 1;
      if (mantissa.size() <= whole) {
        fixed += mantissa + std::string(whole - mantissa.size(), '0');
      } else {
        fixed += mantissa.substr(0, whole) + "." + mantissa.substr(whole);
      }
    } else {
      // With a negative exponent e, the text is "0." followed by -e - 1 zeros and then the digits:
      // 1.25e-3 gives "0.00125".
      fixed += "0." + std::string(std::size_t(-exponent - 1), '0') + mantissa;
    }
    // The strict < gives a tie to fixed. For example, 100 is "100" against "1e+02", and 1e22 is
    // "1e+22" against a 23-digit fixed text.
    const std::string& shorter = sci.size() < fixed.size() ? sci : fixed;
    std::snprintf(text, sizeof text, "%s", shorter.c_str());
  }
  const std::size_t size = std::strlen(text);
  // When the buffer is too small, nothing is written and the result is last with value_too_large.
  if (std::size_t(last - first) < size) return {last, errc::value_too_large};
  std::memcpy(first, text, size);
  return {first + size, errc{}};
}

// A double in C++17's general format: an optional minus sign (no plus, no
// space), digits with a point and an exponent or not, or inf / nan; no hex.
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  // Copied into a string so that strtod has a terminating null, which [first, last) need not have.
  const std::string text(first, last);
  const char* start = text.c_str();
  // Only a leading minus is skipped. A plus sign or a space stays at `digits` and fails the test
  // below, although strtod would accept both.
  const char* digits = start + (text.starts_with("-") ? 1 : 0);
  // After the optional minus, the text must start with a digit, a point, or the first letter of
  // inf or nan.
  const bool number = *digits != '\0' && (std::isdigit(static_cast<unsigned char>(*digits)) || *digits == '.' ||
                                          *digits == 'i' || *digits == 'I' || *digits == 'n' || *digits == 'N');
  if (!number) return {first, errc::invalid_argument};
  // A hex prefix ends the number after its "0", because the general format has no hex and strtod
  // would read it. For "-0x1p3", the value is -0.0 and the result points at the 'x'.
  if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {  // "0x...": the 0 alone
    value = text.starts_with("-") ? -0.0 : 0.0;
    return {first + (digits - start) + 1, errc{}};
  }
  // Cleared so that an ERANGE afterwards comes from this strtod alone.
  errno = 0;
  char* end = nullptr;
  const double read = std::strtod(start, &end);
  // strtod read nothing, as for "." or "-i", so the position stays at first.
  if (end == start) return {first, errc::invalid_argument};
  // On overflow or underflow, the position still passes the text strtod read, but `value` is
  // assigned only when there is no error.
  const from_chars_result result{first + (end - start), errno == ERANGE ? errc::result_out_of_range : errc{}};
  if (result.ec == errc{}) value = read;
  return result;
}

}  // namespace std

#endif
