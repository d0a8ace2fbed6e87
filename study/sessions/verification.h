// Verification: re-render what a file says was made or shown and compare.
//  - A manifest (its header starts with "file"): each row's test image is
//    drawn again; the file beside the manifest must hold exactly its bytes
//    and the recorded sha256 must be their hash.
//  - A session's data file (its header starts with "observer"): each row's
//    test image, and its comparison image at the row's final length and
//    height, are drawn again; test_sha256 and comparison_sha256 must be
//    their hashes, and the derived columns what the row's other columns
//    give (derived_check.h).
//  - A forced-choice data file (choice_file.h): each row's test image, and
//    its comparison at comparison_length and comparison_height, drawn again;
//    and its comparison_length and comparison_longer what its other cells
//    give.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "choice_file.h"
#include "data_file.h"
#include "message.h"

namespace yabane::study {

// The SHA-256 of the two images a data file's row says were on screen,
// drawn again: the test image of its parameters, and the comparison image at
// its final length and height.
struct RenderedHashes {
  std::string test, comparison;
};
RenderedHashes renderedHashes(const DataRow& row);
// The same for the test image of the parameters and their comparison at a
// length and height: the images a session hashes as it shows them.
RenderedHashes renderedHashes(const Parameters& parameters, std::int32_t length, std::int32_t height);
// A forced-choice row's (choice_file.h): the comparison at its
// comparison_length and comparison_height.
RenderedHashes renderedHashes(const ChoiceRow& row);

// What differs in a session's row, as verifyFile reports it after the
// file and the line ("trial N: ..."): its images drawn again, and its
// derived cells against its other cells; nothing for a row as it was shown.
std::optional<Message> rowDifference(const DataRow& row);
std::optional<Message> rowDifference(const ChoiceRow& row);

struct Verification {
  std::size_t rows = 0;
  // One line per row that differs, in file order:
  // "<file>:<line>: <what differs>; <what else differs>".
  std::vector<Message> differences;
};

// Verifies the file, its rows spread over `threads` threads (0: every core).
// Throws InputError when the file cannot be read or is neither kind.
Verification verifyFile(const std::string& path, unsigned threads = 0);

}  // namespace yabane::study
