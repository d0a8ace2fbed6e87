// The items of the window's radio groups by the English names that command
// lines and conditions files use for them, listed by item index (the lists
// are the parameter table's, drawing_parameters.h). A person may name an item
// or give its index in decimal ("outward" or "1").
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "drawing_parameters.h"

namespace yabane {

// The index of the item that the text names, by its name or its index
// written in decimal without blanks, sign or leading zeros; nothing for any
// other text.
inline std::optional<std::int32_t> radioItem(std::span<const std::string_view> items,
                                             std::string_view text) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (text == items[i] || text == std::to_string(i)) return static_cast<std::int32_t>(i);
  }
  return std::nullopt;
}

// What a text may be: "inward, outward, stacked, brentano or 0-3".
inline std::string radioItemChoices(std::span<const std::string_view> items) {
  std::string choices;
  for (std::size_t i = 0; i < items.size(); ++i) {
    choices += (i == 0 ? "" : ", ") + std::string(items[i]);
  }
  return choices + " or 0-" + std::to_string(items.size() - 1);
}

}  // namespace yabane
