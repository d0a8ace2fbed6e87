/*
 * Turns a method comparison into MethodLines and back, and declares the file's columns per
 * version, so that one list of columns drives both writing and reading. The writer always uses the
 * last version; the reader accepts any listed one.
 */
#include "methods_file.h"

#include "csv.h"
#include "file_format.h"

namespace yabane::study {
namespace {

// Picks one end of an interval through a member pointer, or none when the interval is absent.
std::optional<double> ends(const std::optional<Interval>& interval, double Interval::*end) {
  return interval ? std::optional((*interval).*end) : std::nullopt;
}

// This order is both the header's and formatRow's cell order, so reordering it changes the file
// that is written.
std::vector<Column<MethodLine>> versionOne() {
  return {textColumn("observer", &MethodLine::observer),
          textColumn("condition", &MethodLine::condition),
          wholeColumn("n_observers", &MethodLine::nObservers),
          optionalNumberColumn("adjustment_pse_px", &MethodLine::adjustmentPsePx),
          optionalNumberColumn("choice_pse_px", &MethodLine::choicePsePx),
          numberColumn("difference_px", &MethodLine::differencePx),
          optionalNumberColumn("difference_ci_low", &MethodLine::differenceCiLow),
          optionalNumberColumn("difference_ci_high", &MethodLine::differenceCiHigh),
          optionalNumberColumn("sd_px", &MethodLine::sdPx),
          optionalNumberColumn("loa_low", &MethodLine::loaLow),
          optionalNumberColumn("loa_high", &MethodLine::loaHigh)};
}

}  // namespace

std::vector<MethodLine> methodLines(const MethodComparison& comparison) {
  std::vector<MethodLine> lines;
  for (const MethodPair& p : comparison.pairs)
    lines.push_back({p.observer, p.condition, 1, p.adjustmentPsePx, p.choicePsePx, p.differencePx,
                     ends(p.differenceCi, &Interval::low), ends(p.differenceCi, &Interval::high), {}, {}, {}});
  // In a condition's row the difference columns carry the mean difference and its interval, and
  // the two PSE columns stay empty.
  for (const MethodAgreement& a : comparison.conditions)
    lines.push_back({std::string(allObservers), a.condition, std::int64_t(a.nObservers), {}, {}, a.meanDifferencePx,
                     ends(a.meanCi, &Interval::low), ends(a.meanCi, &Interval::high), a.sdPx,
                     ends(a.limits, &Interval::low), ends(a.limits, &Interval::high)});
  return lines;
}

const std::vector<TableVersion<MethodLine>>& methodsVersions() {
  // Built once on first call; a later version goes after this one, because back() is the version
  // written.
  static const std::vector<TableVersion<MethodLine>> versions = {{1, versionOne()}};
  return versions;
}

std::string methodsCsv(std::span<const MethodLine> lines) {
  const std::vector<Column<MethodLine>>& written = methodsVersions().back().columns;
  std::string text = csvLine(columnNames(written));
  for (const MethodLine& line : lines) text += formatRow(written, line);
  return text;
}

std::vector<MethodLine> readMethodsCsv(std::string_view text, const std::string& fileName) {
  return readTable(text, fileName, methodsFormat, methodsVersions());
}

}  // namespace yabane::study
