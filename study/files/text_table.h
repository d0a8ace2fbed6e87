// A table as a terminal shows it: columns lined up by the width each text
// takes on screen, where a Japanese character takes two columns.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace yabane::study {

// The columns a UTF-8 text takes in a terminal: two for each East Asian Wide
// or Fullwidth character (kana, kanji, hangul, fullwidth forms, emoji), none
// for a combining mark or a zero-width character, one for any other. A byte
// that is not part of well-formed UTF-8 counts one.
std::size_t displayWidth(std::string_view text);

// The rows, each cell padded with spaces to its column's widest cell, cells
// two spaces apart, each line ending in "\n" without trailing spaces. Cells
// of a column marked in `rightAligned` are padded on the left.
std::string alignedTable(const std::vector<std::vector<std::string>>& rows,
                         std::span<const bool> rightAligned);

}  // namespace yabane::study
