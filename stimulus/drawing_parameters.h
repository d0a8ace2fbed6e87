// The drawing parameters: each control of the window that the drawings read,
// with every name, text and caption it has. The window's start texts and
// captions, the renderer's options and help, and a study's data columns are
// all taken from this table, so that a parameter is written down once.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <stdexcept>
#include <string_view>
#include <variant>

#include "controls.h"

namespace yabane {

// The items of the radio groups, by item index: the English names that command
// lines and conditions files give (radio_items.h reads them), and the captions
// the window shows.
inline constexpr std::string_view kindItems[] = {"inward", "outward", "stacked", "brentano"};
inline constexpr std::string_view kindCaptions[] = {"内向図形のみ", "外向図形のみ", "2つ上下に", "ブレンターノ型"};
inline constexpr std::string_view colourItems[] = {"red", "white", "blue", "black"};
inline constexpr std::string_view colourCaptions[] = {"赤", "白", "青", "黒"};
inline constexpr std::string_view comparisonStartItems[] = {"smaller", "larger"};
inline constexpr std::string_view comparisonStartCaptions[] = {"小さい方から", "大きい方から"};

// The control that holds a parameter.
using ParameterControl = std::variant<EditBox, RadioGroup>;

struct DrawingParameter {
  ParameterControl control{};
  // The renderer's option (without "--") and a conditions file's column.
  std::string_view option{};
  // A plan's, manifest's and data file's column; empty for a parameter that a
  // study does not vary.
  std::string_view column{};
  // The window's label in front of the edit box, or the radio group's caption.
  std::string_view caption{};
  // The window's label after the edit box: the unit or range of its number.
  std::string_view unit{};
  // The edit box's start text. A radio group starts at its first item.
  std::string_view startText{};
  // The renderer's --help line; a radio group's line goes on with its items.
  std::string_view help{};
  // A radio group's items by index: their names and the window's captions.
  std::span<const std::string_view> items{};
  std::span<const std::string_view> itemCaptions{};
};

// Units shared by several edit boxes.
inline constexpr std::string_view pixelsUnit = "pixels";
inline constexpr std::string_view greyRangeUnit = "（0黒～255白）";

// Every parameter, in the order of a study's data columns.
inline constexpr DrawingParameter drawingParameters[] = {
    {.control = RadioGroup::RadioGroup1, .option = "kind", .column = "kind",
     .caption = "テスト図形の種類", .help = "figure kind",
     .items = kindItems, .itemCaptions = kindCaptions},
    {.control = RadioGroup::RadioGroup2, .option = "colour", .column = "colour",
     .caption = "色", .help = "shaft colour",
     .items = colourItems, .itemCaptions = colourCaptions},
    {.control = EditBox::Edit1, .option = "shaft-length", .column = "shaft_length",
     .caption = "被誘導領域（主線）の長さ（横）", .unit = pixelsUnit, .startText = "150",
     .help = "shaft length in pixels"},
    {.control = EditBox::Edit2, .option = "shaft-width", .column = "shaft_width",
     .caption = "被誘導領域（主線）の幅（縦）", .unit = pixelsUnit, .startText = "50",
     .help = "shaft width in pixels"},
    {.control = EditBox::Edit7, .option = "frame-thickness", .column = "frame_thickness",
     .caption = "被誘導領域（主線）の枠の太さ", .unit = pixelsUnit, .startText = "1",
     .help = "frame thickness in pixels; 0 or less: no frame"},
    {.control = EditBox::Edit5, .option = "frame-grey", .column = "frame_grey",
     .caption = "被誘導領域（主線）の枠の明るさ", .unit = greyRangeUnit, .startText = "0",
     .help = "grey of the shaft's frame, 0 black to 255 white"},
    {.control = EditBox::Edit6, .option = "interior-grey", .column = "interior_grey",
     .caption = "被誘導領域（主線）の中の明るさ", .unit = greyRangeUnit, .startText = "255",
     .help = "grey inside the comparison rectangle"},
    {.control = EditBox::Edit8, .option = "fin-thickness", .column = "fin_thickness",
     .caption = "矢羽の太さ", .unit = pixelsUnit, .startText = "1",
     .help = "fin thickness in pixels"},
    {.control = EditBox::Edit9, .option = "fin-grey", .column = "fin_grey",
     .caption = "矢羽の明るさ", .unit = greyRangeUnit, .startText = "0",
     .help = "grey of the fins"},
    {.control = EditBox::Edit10, .option = "fin-length", .column = "fin_length",
     .caption = "矢羽の長さ", .unit = pixelsUnit, .startText = "50",
     .help = "fin length in pixels"},
    {.control = EditBox::Edit11, .option = "fin-angle", .column = "fin_angle",
     .caption = "矢羽の角度", .unit = "度", .startText = "30",
     .help = "fin angle in degrees"},
    {.control = EditBox::Edit12, .option = "stack-gap", .column = "stack_gap",
     .caption = "2つ上下の場合のgap", .unit = pixelsUnit, .startText = "150",
     .help = "gap of the stacked figures in pixels"},
    // It sets only the comparison's start values, which a study sets itself.
    {.control = RadioGroup::RadioGroup3, .option = "comparison-start",
     .caption = "比較刺激の初期値", .help = "comparison's start values",
     .items = comparisonStartItems, .itemCaptions = comparisonStartCaptions},
};

// The parameter that the control holds; nothing for the save path's edit box.
constexpr const DrawingParameter* findDrawingParameter(ParameterControl control) {
  for (const DrawingParameter& p : drawingParameters) {
    if (p.control == control) return &p;
  }
  return nullptr;
}

// The parameter that the control holds; the control must hold one.
constexpr const DrawingParameter& drawingParameter(ParameterControl control) {
  if (const DrawingParameter* p = findDrawingParameter(control)) return *p;
  throw std::invalid_argument("the control holds no drawing parameter");
}

namespace table_rules {

constexpr bool uniqueControls() {
  for (std::size_t i = 0; i < std::size(drawingParameters); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (drawingParameters[i].control == drawingParameters[j].control) return false;
    }
  }
  return true;
}

// No two parameters have the same text in `field`, empty texts aside.
constexpr bool uniqueTexts(std::string_view DrawingParameter::*field) {
  for (std::size_t i = 0; i < std::size(drawingParameters); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      const std::string_view text = drawingParameters[i].*field;
      if (!text.empty() && text == drawingParameters[j].*field) return false;
    }
  }
  return true;
}

// Digits, after a minus sign or not: a text that the drawings convert.
constexpr bool integerText(std::string_view text) {
  if (text.starts_with('-')) text.remove_prefix(1);
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// An edit box has its texts, an integer to start with, and no items; a radio
// group has two or more items, each with a name and a caption, and no edit
// box's texts.
constexpr bool complete(const DrawingParameter& p) {
  const auto filled = [](std::string_view text) { return !text.empty(); };
  const bool named = filled(p.option) && filled(p.caption) && filled(p.help);
  if (std::holds_alternative<EditBox>(p.control))
    return named && filled(p.unit) && integerText(p.startText) && p.items.empty() && p.itemCaptions.empty();
  return named && !filled(p.unit) && !filled(p.startText) && p.items.size() >= 2 &&
         p.itemCaptions.size() == p.items.size() && std::all_of(p.items.begin(), p.items.end(), filled) &&
         std::all_of(p.itemCaptions.begin(), p.itemCaptions.end(), filled);
}

constexpr bool holdsParameter(ParameterControl control) {
  return std::any_of(std::begin(drawingParameters), std::end(drawingParameters),
                     [control](const DrawingParameter& p) { return p.control == control; });
}

}  // namespace table_rules

static_assert(table_rules::uniqueControls(), "one row per control");
static_assert(table_rules::uniqueTexts(&DrawingParameter::option), "an option names one parameter");
static_assert(table_rules::uniqueTexts(&DrawingParameter::column), "a column holds one parameter");
static_assert(std::all_of(std::begin(drawingParameters), std::end(drawingParameters), table_rules::complete),
              "every row filled in for its control");
static_assert([] {
  const std::array groups{RadioGroup::RadioGroup1, RadioGroup::RadioGroup2, RadioGroup::RadioGroup3};
  return std::all_of(groups.begin(), groups.end(), table_rules::holdsParameter);
}(),
              "every radio group holds a parameter");

}  // namespace yabane
