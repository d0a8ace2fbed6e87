/*
 * Writes the description that sits beside a summary table as a schema.org Dataset in JSON.
 * summaryDescription builds the top-level object from the provenance handed in, the summary's
 * options and fixed constants, then turns to two helpers: variables() makes one PropertyValue per
 * entry of summaryColumnInfo(), and intervals() records each interval's method and the columns it
 * fills. ordered_json keeps keys in insertion order, so the text lists them exactly as they are
 * written here.
 */
#include "summary_description.h"

#include <nlohmann/json.hpp>

#include "bootstrap.h"
#include "file_format.h"

namespace yabane::study {
namespace {

using nlohmann::ordered_json;

// Every is left to fall out of the switch, so it and any value outside the enum both reach the
// final return and give "every".
std::string_view rowsName(SummaryRows rows) {
  switch (rows) {
    case SummaryRows::Observer: return "observer";
    case SummaryRows::Across: return "ALL";
    case SummaryRows::Every: break;
  }
  return "every";
}

// One entry per element of summaryColumnInfo(), in that order. unitText is set only for a
// non-empty unit, so a unitless column has no such key at all rather than an empty string.
ordered_json variables() {
  ordered_json list = ordered_json::array();
  for (const SummaryColumnInfo& c : summaryColumnInfo()) {
    ordered_json v = {{"@type", "PropertyValue"}, {"name", c.name}, {"description", c.meaning}};
    if (!c.unit.empty()) v["unitText"] = c.unit;
    v["rows"] = rowsName(c.rows);
    list.push_back(std::move(v));
  }
  return list;
}

// A value outside the three cases gives an empty string.
std::string_view methodName(BootstrapMethod method) {
  switch (method) {
    case BootstrapMethod::Percentile: return "percentile bootstrap";
    case BootstrapMethod::Bca: return "BCa bootstrap (bias-corrected and accelerated)";
    case BootstrapMethod::Studentized: return "studentized bootstrap (bootstrap-t)";
  }
  return "";
}

// The bootstrap's method comes from the constant summaryBootstrapMethod, while its resamples and
// seed come from the options given.
ordered_json intervals(const SummaryOptions& options) {
  ordered_json boot = {{"method", methodName(summaryBootstrapMethod)},
                       {"resamples", options.bootstrapResamples},
                       {"seed", options.seed},
                       {"least_n", minimumBootstrapCount},
                       {"columns", {"boot_low_px", "boot_high_px"}}};
  // With no resamples, only the method is replaced by "none"; resamples, seed, least_n and the
  // columns are still listed.
  if (options.bootstrapResamples == 0) boot["method"] = "none";
  return {
      {"ci", {{"method", "Student's t"}, {"columns", {"ci_low_px", "ci_high_px"}}}},
      {"boot", boot},
      {"ce_ci",
       {{"method", "Student's t"},
        {"columns", {"ce_ci_low_pct", "ce_ci_high_pct", "ce_ci_low_mm", "ce_ci_high_mm", "ce_ci_low_deg",
                     "ce_ci_high_deg"}}}},
      {"series_ci",
       {{"method", {{"observer", "Welch's t"}, {"ALL", "paired Student's t of the observers' differences"}}},
        {"columns", {"series_ci_low_px", "series_ci_high_px"}}}},
      {"empty_when", "one value, no spread (flag 'no spread'), or for the bootstrap fewer values than least_n"},
  };
}

}  // namespace

// The inputs keep the order of provenance.inputs, one object per file.
std::string summaryDescription(const Summary& summary, const SummaryProvenance& provenance) {
  ordered_json inputs = ordered_json::array();
  for (const auto& input : provenance.inputs)
    inputs.push_back({{"path", input.path}, {"sha256", input.sha256}, {"rows", input.rows}});
  const ordered_json description = {
      {"@context", "https://schema.org/"},
      {"@type", "Dataset"},
      {"name", provenance.table},
      {"description",
       "Points of subjective equality of an arrow-fin length illusion measured by adjustment: one row per observer "
       "and condition, and per condition a row across observers (ALL)."},
      {"format", {{"name", summaryFormat.name}, {"version", summaryFormat.version}}},
      {"program", provenance.program},
      {"command_line", provenance.commandLine},
      {"inputs", inputs},
      {"practice_trials", summary.options.practice ? "counted" : "left out"},
      {"confidence_level", confidenceLevel},
      {"intervals", intervals(summary.options)},
      {"flags", {{"outside_pct", outsidePercent}, {"faster_than_ms", fastMs}}},
      {"variableMeasured", variables()},
  };
  // Indented by two spaces, with a final line break so the file ends in one.
  return description.dump(2) + "\n";
}

}  // namespace yabane::study
