// The conditions reader on any text.
//
// Oracles: the reader gives conditions or throws InputError, nothing else;
// an error names the file and a line within the text; accepted conditions
// are not empty, their labels are safe as file names, in NFC and name a file
// each also where case or Unicode normalisation is ignored, their reps within
// 1..maxReps; and written out again, every column and every cell (in
// decimal, items by index, sizes in degrees in the shortest form that reads
// back, the block column where the file had one), they read back the same.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "conditions.h"
#include "csv.h"
#include "file_name.h"
#include "input_checks.h"
#include "input_error.h"
#include "table.h"
#include "unicode_name.h"

namespace {

using namespace yabane::study;
using yabane::fuzz::fail;

constexpr const char* kFile = "lab/conditions.csv";

// Every condition with every column filled in.
std::string written(const std::vector<Condition>& conditions) {
  const bool blocks = !conditions.front().block.empty();
  std::vector<std::string> header = {"condition", "reps"};
  if (blocks) header.emplace_back("block");
  for (const ParameterInfo& p : parameterInfo) header.emplace_back(p.option);
  std::string text = csvLine(header);
  for (const Condition& c : conditions) {
    std::vector<std::string> row = {c.label, c.reps ? std::to_string(*c.reps) : ""};
    if (blocks) row.push_back(c.block);
    for (const ParameterInfo& p : parameterInfo) {
      const auto degrees = c.degrees.find(p.parameter);
      row.push_back(degrees == c.degrees.end() ? std::to_string(c.parameters[p.parameter])
                                               : formatNumber(degrees->second) + "deg");
    }
    text += csvLine(row);
  }
  return text;
}

void checkAccepted(const std::vector<Condition>& conditions, const std::string& text) {
  if (conditions.empty()) fail("accepted without conditions:", text);
  std::set<std::string> labels, files;
  for (const Condition& c : conditions) {
    if (!fileNameProblem(c.label).empty()) fail("accepted a label that is no file name:", c.label);
    if (!labels.insert(c.label).second) fail("accepted a label twice:", c.label);
    if (nfc(c.label) != c.label) fail("accepted a label not in NFC:", c.label);
    if (!files.insert(sameFileKey(c.label)).second)
      fail("accepted labels that are one file where case or normalisation is ignored:", c.label);
    if (c.reps && (*c.reps < 1 || *c.reps > maxReps)) fail("accepted reps out of range:", text);
    if (c.block.empty() != conditions.front().block.empty()) fail("accepted a block for some conditions only:", text);
    for (const auto& [parameter, angle] : c.degrees)
      if (!(angle > 0 && angle < 180)) fail("accepted an angle out of range:", text);
  }
  const std::string again = written(conditions);
  yabane::fuzz::checkReadsBack("the conditions", again,
                               [&](const std::string& t) { return readConditions(t, kFile) == conditions; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<Condition> conditions;
  try {
    conditions = readConditions(text, kFile);
  } catch (const InputError& e) {
    yabane::fuzz::checkCsvMessage(e.what(), kFile, text);
    return 0;
  }
  checkAccepted(conditions, text);
  return 0;
}
