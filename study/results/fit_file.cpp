/*
 * Reads and writes fit.csv. Each column is a Column<FitLine> pairing a name with a writer, which
 * turns a FitLine member into its cell text, and a reader, which parses that text back. versionOne
 * lists version 1's columns, and fitVersions holds every version for readTable. fitLine turns a
 * fitted FitRow into cells, fitCsv writes the header and then each line with the last version's
 * columns, and nonFiniteColumn scans the numeric cells as they would be written.
 */
#include "fit_file.h"

#include <cmath>

#include "csv.h"
#include "file_format.h"
#include "shown_text.h"

namespace yabane::study {
namespace {

using FitColumn = Column<FitLine>;

// A name as the table has it: any text, empty too.
FitColumn nameColumn(std::string_view name, std::string FitLine::*member) {
  // A pointer to a member lets one helper build both the observer and the condition column; the
  // text is copied unchanged, empty included.
  return {name, [member](const FitLine& l) { return l.*member; },
          [member](FitLine& l, const std::string& t) { l.*member = t; }};
}

FitColumn levelsColumn() {
  // An absent count writes an empty cell, and an empty cell reads back as absent, so ALL rows
  // round-trip.
  return {"n_levels", [](const FitLine& l) { return l.nLevels ? std::to_string(*l.nLevels) : std::string(); },
          [](FitLine& l, const std::string& t) {
            l.nLevels = t.empty() ? std::nullopt : std::optional(readWhole<std::int64_t>(t));
          }};
}

FitColumn modelColumn() {
  return {"model", [](const FitLine& l) { return l.model; },
          [](FitLine& l, const std::string& t) {
            // Only the three sigmoid names are accepted; the text is kept as read rather than
            // turned into a Sigmoid.
            for (const Sigmoid s : {Sigmoid::Normal, Sigmoid::Logistic, Sigmoid::Weibull})
              if (sigmoidName(s) == t) {
                l.model = t;
                return;
              }
            throw BadValue{Message(YABANE_TEXT("study", "%1 is not normal, logistic or weibull"), {quotedText(t)})};
          }};
}

// The flags: fitFlagWords, each once, in their order, joined by "; ".
FitColumn flagsColumn() {
  return {"flags", [](const FitLine& l) { return l.flags; },
          [](FitLine& l, const std::string& t) {
            // next only moves forward through fitFlagWords, so each item must stand later in that
            // list than the one before. In "no spread; lapse at its bound", the first item matches
            // index 0 (next becomes 1) and the second matches index 2. Reversed, the second search
            // starts past the end and is refused, which also rules out repeats. Empty text skips
            // the loop and means no flags.
            std::size_t next = 0;
            for (std::size_t at = 0; at < t.size();) {
              // With no further separator find gives npos, and min clamps it to the end of the
              // text.
              const std::size_t end = std::min(t.find("; ", at), t.size());
              const std::string_view item = std::string_view(t).substr(at, end - at);
              while (next < fitFlagWords.size() && fitFlagWords[next] != item) ++next;
              // The second test catches text ending in "; ": otherwise at would land exactly at
              // the end, the loop would stop, and the dangling separator would be accepted.
              if (next == fitFlagWords.size() || (end < t.size() && end + 2 == t.size()))
                throw BadValue{Message(YABANE_TEXT("study", "%1 is not a list of flags as \"%2\""),
                                       {quotedText(t), std::string(fitFlagWords[0]) + "; " +
                                                           std::string(fitFlagWords[2])})};
              ++next;
              at = end + 2;
            }
            l.flags = t;
          }};
}

// The order here is the column order of version 1's header, which readTable matches files against.
std::vector<FitColumn> versionOne() {
  return {nameColumn("observer", &FitLine::observer),
          nameColumn("condition", &FitLine::condition),
          wholeColumn("n_trials", &FitLine::nTrials),
          levelsColumn(),
          modelColumn(),
          optionalNumberColumn("alpha", &FitLine::alpha),
          optionalNumberColumn("beta", &FitLine::beta),
          optionalNumberColumn("guess", &FitLine::guess),
          optionalNumberColumn("lapse", &FitLine::lapse),
          numberColumn("pse_px", &FitLine::psePx),
          optionalNumberColumn("pse_ci_low", &FitLine::pseCiLow),
          optionalNumberColumn("pse_ci_high", &FitLine::pseCiHigh),
          numberColumn("jnd_px", &FitLine::jndPx),
          optionalNumberColumn("jnd_ci_low", &FitLine::jndCiLow),
          optionalNumberColumn("jnd_ci_high", &FitLine::jndCiHigh),
          optionalNumberColumn("ce_px", &FitLine::cePx),
          optionalNumberColumn("ce_pct", &FitLine::cePct),
          optionalNumberColumn("ce_mm", &FitLine::ceMm),
          optionalNumberColumn("ce_deg", &FitLine::ceDeg),
          optionalNumberColumn("log_likelihood", &FitLine::logLikelihood),
          optionalNumberColumn("deviance", &FitLine::deviance),
          optionalNumberColumn("deviance_p", &FitLine::devianceP),
          flagsColumn()};
}

// The columns that hold text or counts, not measured numbers.
bool textual(std::string_view name) {
  // These columns are skipped by nonFiniteColumn, since they are not measured numbers.
  return name == "observer" || name == "condition" || name == "n_trials" || name == "n_levels" || name == "model" ||
         name == "flags";
}

std::optional<double> ends(const std::optional<Interval>& interval, double Interval::*end) {
  // Pulls one end out of an interval that may be absent, giving absent for both ends when there is
  // no interval.
  return interval ? std::optional((*interval).*end) : std::nullopt;
}

}  // namespace

FitLine fitLine(const FitTable& table, const FitRow& row) {
  FitLine l;
  l.observer = row.observer;
  l.condition = table.conditions[row.condition].label;
  l.nTrials = row.nTrials;
  // The model comes from the options, so every row, the ALL rows included, names the same sigmoid.
  l.model = sigmoidName(table.options.fit.sigmoid);
  // ALL rows carry no fit, so n_levels, the four parameters, the log-likelihood, the deviance and
  // its p stay empty there.
  if (row.fit) {
    l.nLevels = std::int64_t(row.counts.size());
    l.alpha = row.fit->parameters.alpha, l.beta = row.fit->parameters.beta;
    l.guess = row.fit->parameters.guess, l.lapse = row.fit->parameters.lapse;
    l.logLikelihood = row.fit->logLikelihood, l.deviance = row.fit->deviance, l.devianceP = row.fit->deviancePValue;
  }
  l.psePx = row.psePx, l.jndPx = row.jndPx;
  l.pseCiLow = ends(row.pseCi, &Interval::low), l.pseCiHigh = ends(row.pseCi, &Interval::high);
  l.jndCiLow = ends(row.jndCi, &Interval::low), l.jndCiHigh = ends(row.jndCi, &Interval::high);
  l.cePx = row.cePx, l.cePct = row.cePct, l.ceMm = row.ceMm, l.ceDeg = row.ceDeg;
  l.flags = fitFlagText(row);
  return l;
}

const std::vector<TableVersion<FitLine>>& fitVersions() {
  // Built once on first call; a function-local static is initialised thread-safely.
  static const std::vector<TableVersion<FitLine>> versions = {{1, versionOne()}};
  return versions;
}

std::string fitCsv(std::span<const FitLine> lines) {
  // Writing always uses the newest version, whatever version the lines were read from.
  const std::vector<FitColumn>& written = fitVersions().back().columns;
  std::string text = csvLine(columnNames(written));
  for (const FitLine& line : lines) text += formatRow(written, line);
  return text;
}

std::string fitCsv(const FitTable& table) {
  std::vector<FitLine> lines;
  for (const FitRow& row : table.rows) lines.push_back(fitLine(table, row));
  return fitCsv(lines);
}

std::vector<std::string> fitColumnNames() { return columnNames(fitVersions().back().columns); }

std::vector<FitLine> readFitCsv(std::string_view text, const std::string& fileName) {
  return readTable(text, fileName, fitFormat, fitVersions());
}

std::optional<std::string_view> nonFiniteColumn(const FitLine& line) {
  for (const FitColumn& c : fitVersions().back().columns) {
    if (textual(c.name)) continue;
    const std::string cell = c.write(line);
    // Empty cells are values that do not exist and are skipped; a cell that strtod reads as
    // infinity or NaN names its column.
    if (!cell.empty() && !std::isfinite(std::strtod(cell.c_str(), nullptr))) return c.name;
  }
  return std::nullopt;
}

}  // namespace yabane::study
