// The data rows of a summary, taken one at a time as a file is read: of each
// row only the few numbers a summary needs are kept, so that the memory a
// summary takes grows with its settings' numbers, not with the text of its
// files. Each row is checked as it comes: rows that cannot be summarised
// together are refused with the row named (summary.h, SummaryError).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data_file.h"
#include "message.h"
#include "parameters.h"

namespace yabane::study {

// "session '<name>' trial <n>", as messages name a trial.
Message trialName(const std::string& session, std::int64_t trial);

// One setting as a summary keeps it; a number that does not exist is NaN.
struct TakenSetting {
  std::int64_t trial = 0;
  double errorPct = 0, errorMm = 0, errorDeg = 0;
  std::uint32_t session = 0;  // in SummaryInput::sessions()
  std::int32_t finalLength = 0;
  Series series = Series::Ascending;
  bool fast = false;  // answered faster than summary.h's fastMs
};

// A condition as its first row gives it.
struct TakenCondition {
  Parameters parameters;
  std::uint32_t session = 0;
  std::int64_t trial = 0;
};

class SummaryInput {
 public:
  // practice: whether practice trials count; they are left out otherwise.
  explicit SummaryInput(bool practice = false) : practice_(practice) {}

  // Takes a row, or leaves it out if it is a practice trial that does not
  // count. Throws SummaryError for an observer named ALL or a condition whose
  // parameters differ from its first row's; a trial given twice is found by
  // the summary, once every row is in.
  void add(const DataRow& row);

  bool practice() const { return practice_; }
  std::size_t taken() const { return taken_; }
  std::size_t practiceRows() const { return practiceRows_; }  // counted or not

  // The sessions' names, the conditions by label and, by observer then
  // condition label, each cell's settings in the order of the rows.
  const std::vector<std::string>& sessions() const { return sessions_; }
  const std::map<std::string, TakenCondition>& conditions() const { return conditions_; }
  using Cells = std::map<std::string, std::map<std::string, std::vector<TakenSetting>>>;
  const Cells& cells() const { return cells_; }
  // The cells themselves, leaving none here.
  Cells takeCells() { return std::move(cells_); }

 private:
  std::uint32_t sessionIndex(const std::string& name);

  bool practice_;
  std::size_t taken_ = 0, practiceRows_ = 0;
  std::vector<std::string> sessions_;
  std::unordered_map<std::string, std::uint32_t> sessionIndex_;
  std::map<std::string, TakenCondition> conditions_;
  Cells cells_;
};

// What was read of a data file taken into a summary: the SHA-256 of its
// bytes, its rows, and a line per derived cell that disagrees with its row's
// other columns ("<file>:<line>: column ...", derived_check.h).
struct TakenFile {
  std::string sha256;
  std::size_t rows = 0;
  std::vector<Message> disagreements;
};

// Reads the data file at the path ("-": standard input) into the input.
// Throws InputError for a file that cannot be read or a row that is not a
// data row, SummaryError for rows that cannot be summarised together.
TakenFile takeDataFile(SummaryInput& input, const std::string& path);

}  // namespace yabane::study
