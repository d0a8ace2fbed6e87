// The whole test drawing and the comparison drawing on texts, item indices
// and spin box texts from the fuzzer's input.
//
// Input, front to back; a field the input does not reach keeps its start
// value, so the empty input is the window as it starts:
//   3 item indices (RadioGroup1..3), one byte each: 0x00..0x7F that number,
//     0x80..0xFE that byte as a signed one, 0xFF then a 32-bit value;
//   11 edit texts (Edit1, Edit2, Edit3, Edit5..Edit12) and 2 spin texts, each
//     a selector byte s, by s % 4: 0 a value from the table below, 1 a 32-bit
//     value, 2 a 16-bit value (each written in decimal), 3 the next s / 4
//     bytes as they are.
//
// Oracles: only EConvertError leaves a drawing; its message names a text that
// the conversion rejects, the first one in reading order where that order
// does not hang on the spin boxes; a drawing completes exactly when all its
// texts convert, and then leaves its images at 24 bits per pixel; every pixel
// is a 24-bit colour; and the drawings stay fast whatever the coordinates.
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "byte_reader.h"
#include "errors.h"
#include "extended.h"
#include "form_model.h"
#include "int_text.h"
#include "untraced.h"

namespace {

using yabane::EditBox;
using yabane::FormModel;
using yabane::RadioGroup;
using yabane::SpinEdit;
using yabane::fuzz::ByteReader;

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Values where sums of coordinates overflow, where figures leave the raster,
// and where halves meet ties.
constexpr std::array<std::int32_t, 16> kNotable = {
    0,       1,         -1,   2,    399,  400, 401, -400, 200, 1 << 30, -(1 << 30),
    kMax,    kMin,      kMax - 1,   kMin + 1,   65536};

// A run draws up to nine times (each test drawing runs the comparison up to
// three times). Under the sanitizers the costliest inputs, strokes wider than
// the raster on every fin, take some 35 ms for all nine on a busy machine, so
// this bound only trips on a drawing whose cost follows its coordinates.
constexpr auto kBudget = std::chrono::milliseconds(200);

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "fuzz_drawing: %s\n", what.c_str());
  std::abort();
}

// The message of a rejected text, whole.
std::string messageFor(const std::string& text) { return yabane::notAnIntegerMessage(text); }

std::optional<std::string> readText(ByteReader& in) {
  const auto s = in.byte();
  if (!s) return std::nullopt;
  switch (*s % 4) {
    case 0: return std::to_string(kNotable[(*s / 4) % kNotable.size()]);
    case 1: return std::to_string(in.int32());
    case 2: return std::to_string(in.int16());
    default: return in.text(*s / 4);
  }
}

std::optional<std::int32_t> readItem(ByteReader& in) {
  const auto b = in.byte();
  if (!b) return std::nullopt;
  if (*b == 0xFF) return in.int32();
  return static_cast<std::int8_t>(*b) < 0 ? static_cast<std::int8_t>(*b) : *b;
}

// The order in which the test drawing reads its texts when it sets no spin
// box: after the clearing, then the comparison drawing that ends it.
constexpr std::array kTestOrder = {EditBox::Edit1, EditBox::Edit2,  EditBox::Edit5,
                                   EditBox::Edit9, EditBox::Edit7,  EditBox::Edit8,
                                   EditBox::Edit10, EditBox::Edit11, EditBox::Edit12,
                                   EditBox::Edit6};
constexpr std::array kComparisonOrder = {EditBox::Edit5, EditBox::Edit6,  EditBox::Edit9,
                                         EditBox::Edit7, EditBox::Edit8, EditBox::Edit10,
                                         EditBox::Edit11};

template <std::size_t N>
std::optional<std::string> firstRejected(const FormModel& form, const std::array<EditBox, N>& order) {
  for (EditBox box : order)
    if (!yabane::parseInt(form.text(box))) return form.text(box);
  return std::nullopt;
}

template <std::size_t N>
bool namesARejectedText(const FormModel& form, const std::array<EditBox, N>& boxes,
                        const std::string& message) {
  for (EditBox box : boxes)
    if (!yabane::parseInt(form.text(box)) && message == messageFor(form.text(box)))
      return true;
  return false;
}

// Runs a drawing; the message of the EConvertError it raised, if any.
std::optional<std::string> run(const std::function<void()>& drawing, const char* name) {
  try {
    drawing();
    return std::nullopt;
  } catch (const yabane::EConvertError& e) {
    return e.message();
  } catch (const std::exception& e) {
    fail(std::string(name) + " raised something other than EConvertError: " + e.what());
  } catch (...) {
    fail(std::string(name) + " raised something that is not an exception");
  }
}

// Reads the raster whole, which writes out one held as a single colour; so it
// runs after the last drawing, which then met the canvas as it really is.
YABANE_UNTRACED void checkPixels(const yabane::Image& image, const char* name) {
  if (!image.raster()) return;
  // A raw pointer: a call into the traced span for every pixel would cost
  // more than the drawings.
  const std::uint32_t* pixels = image.raster()->rgb32().data();
  for (int i = 0; i < yabane::Canvas::Width * yabane::Canvas::Height; ++i)
    if ((pixels[i] & 0xFF000000u) != 0xFF000000u)
      fail(std::string(name) + " holds a pixel that is not an opaque 24-bit colour at (" +
           std::to_string(i % yabane::Canvas::Width) + ", " +
           std::to_string(i / yabane::Canvas::Width) + ")");
}

void checkAt24(const yabane::Image& image, const char* name) {
  if (!image.raster() || image.raster()->bitsPerPixel() != 24)
    fail(std::string(name) + " is not at 24 bits per pixel after a completed drawing");
}

void checkTestDrawing(const FormModel& form, const std::optional<std::string>& error) {
  const bool sets = form.itemIndex(RadioGroup::RadioGroup3) == 0 ||
                    form.itemIndex(RadioGroup::RadioGroup3) == 1;
  const std::optional<std::string> firstBad = firstRejected(form, kTestOrder);
  if (error.has_value() != firstBad.has_value())
    fail(error ? "the test drawing failed although every text converts: " + *error
               : "the test drawing completed over a rejected text '" + *firstBad + "'");
  if (!error) {
    checkAt24(form.Image1, "Image1");
    checkAt24(form.Image2, "Image2");
  } else if (sets ? !namesARejectedText(form, kTestOrder, *error)
                  : *error != messageFor(*firstBad)) {
    fail("the test drawing reported the wrong text: " + *error);
  }
}

void checkComparison(const FormModel& form, const std::optional<std::string>& error) {
  const std::optional<std::string> firstBad = firstRejected(form, kComparisonOrder);
  if (error.has_value() != firstBad.has_value())
    fail(error ? "the comparison failed although every text converts: " + *error
               : "the comparison completed over a rejected text '" + *firstBad + "'");
  if (!error)
    checkAt24(form.Image2, "Image2");
  else if (*error != messageFor(*firstBad))
    fail("the comparison reported the wrong text: " + *error);
}

using Clock = std::chrono::steady_clock;

// Fills a fresh form from the input, runs the drawings with their checks, and
// gives the time the drawings took.
Clock::duration drawAndCheck(const std::uint8_t* data, std::size_t size) {
  ByteReader in(data, size);
  FormModel form;
  for (RadioGroup g : {RadioGroup::RadioGroup1, RadioGroup::RadioGroup2, RadioGroup::RadioGroup3})
    if (const auto i = readItem(in)) form.setItemIndex(g, *i);
  for (int b = 0; b < 11; ++b)
    if (auto t = readText(in)) form.setText(static_cast<EditBox>(b), std::move(*t));
  for (SpinEdit s : {SpinEdit::SpinEdit1, SpinEdit::SpinEdit2})
    if (auto t = readText(in)) form.setSpinText(s, std::move(*t));

  Clock::duration spent{};
  const auto timed = [&](const std::function<void()>& drawing, const char* name) {
    const auto start = Clock::now();
    auto error = run(drawing, name);
    spent += Clock::now() - start;
    return error;
  };

  checkTestDrawing(form, timed([&] { form.Button1Click(); }, "Button1Click"));
  // Again, from the pen, brush and pixels that the first drawing left.
  checkTestDrawing(form, timed([&] { form.Button1Click(); }, "Button1Click"));
  checkComparison(form, timed([&] { form.Button2Click(); }, "Button2Click"));
  checkPixels(form.Image1, "Image1");
  checkPixels(form.Image2, "Image2");
  return spent;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  yabane::ensureExtendedMode();
  if (drawAndCheck(data, size) <= kBudget) return 0;
  // On a busy machine the scheduler can stretch one run; a drawing whose cost
  // follows its coordinates is slow the second time too.
  const Clock::duration again = drawAndCheck(data, size);
  if (again > kBudget)
    fail("the drawings took " +
         std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(again).count()) +
         " ms twice running, beyond " + std::to_string(kBudget.count()) + " ms");
  return 0;
}
