// yabane-study summary DATA.csv... [--out summary.csv] [--plot FILE]
//   [--y length|ce|ce_pct] [--language ja|en] [--bootstrap N] [--seed S]
//   [--by condition|observer] [--strict]
// The table of results on stdout, and as CSV and a plot where asked. A row
// whose derived columns disagree with its other columns (derived_check.h)
// gets a warning on stderr naming the file, line, column and both values;
// the summary works from the other columns; --strict makes it bad input. Every
// data file is read and checked before anything is written, so bad input
// (exit 2) leaves no file behind; each file is written under a temporary
// name and renamed into place. The plot's texts are Japanese unless
// --language says otherwise: the data files do not name their design's
// language, and files of several designs may be summarised together.
#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>
#include <system_error>

#include "data_file.h"
#include "derived_check.h"
#include "design.h"
#include "headless_gui.h"
#include "input_error.h"
#include "measure.h"
#include "plot_file.h"
#include "read_file.h"
#include "safe_file.h"
#include "shown_text.h"
#include "system_file.h"
#include "translation.h"
#include "study_command.h"
#include "summary.h"

namespace yabane::cli {
namespace {

struct Options {
  std::vector<std::string> data;
  std::string out;
  std::string plot;
  std::size_t bootstrap = study::SummaryOptions{}.bootstrapResamples;
  std::optional<std::string> seed;
  std::string by = "condition";
  bool practice = false;
  bool strict = false;
  std::string y{study::measureName(plot::PlotOptions{}.y)};
  std::string language{study::languageName(study::Language::Japanese)};
};

// Every row of the files; a line in `disagreements` per derived cell that
// disagrees with its row's other columns.
std::vector<study::DataRow> readAll(const std::vector<std::string>& files, std::vector<std::string>& disagreements) {
  std::vector<study::DataRow> rows;
  for (const std::string& file : files) {
    const study::DataTable read = study::readDataTable(study::readInput(file), file);
    rows.insert(rows.end(), read.rows.begin(), read.rows.end());
    const auto found = study::derivedDisagreementLines(read, file);
    disagreements.insert(disagreements.end(), found.begin(), found.end());
  }
  return rows;
}

void save(const std::string& path, const char* bytes, std::size_t size) {
  saveFile(path, {reinterpret_cast<const std::uint8_t*>(bytes), size});
}

int summarise(const Options& options) {
  study::SummaryOptions settings{.bootstrapResamples = options.bootstrap};
  if (options.seed) {
    const auto seed = parseSeed(*options.seed);
    if (!seed) return fail(exitBadInput, badSeed(*options.seed));
    settings.seed = *seed;
  }
  settings.practice = options.practice;
  settings.order = options.by == "observer" ? study::SummaryOrder::ByObserver : study::SummaryOrder::ByCondition;
  const auto format = plot::plotFormatOf(options.plot);
  if (!options.plot.empty() && !format)
    return fail(exitBadInput, "--plot: " + study::quotedText(options.plot) + " does not end in .svg, .png or .pdf");

  std::vector<std::string> outputs;
  for (const std::string* output : {&options.out, &options.plot}) {
    if (!output->empty()) outputs.push_back(*output);
  }
  if (const auto clash = fileClash(options.data, outputs)) return fail(exitBadInput, *clash);
  for (const std::string& output : outputs) {
    const std::string folder = folderOf(output);
    removeStaleTemporaries(folder, {output.substr(folder.size())});
  }

  std::vector<std::string> disagreements;
  const std::vector<study::DataRow> rows = readAll(options.data, disagreements);
  for (const std::string& line : disagreements)
    std::cerr << "yabane-study: " << (options.strict ? "" : "warning: ") << line << '\n';
  if (options.strict && !disagreements.empty())
    return fail(exitBadInput, "--strict: " + std::to_string(disagreements.size()) +
                                  (disagreements.size() == 1 ? " derived cell disagrees" : " derived cells disagree") +
                                  " with its row's other columns; nothing written");
  study::Summary summary;
  try {
    summary = study::summarise(rows, settings);
  } catch (const study::SummaryError& e) {
    return fail(exitBadInput, e.what());
  }
  const auto practice = std::ranges::count_if(rows, [](const study::DataRow& r) { return r.practice; });
  std::cerr << (options.practice ? rows.size() : rows.size() - std::size_t(practice)) << " settings";
  if (practice > 0) std::cerr << (options.practice ? " (" : " (and ") << practice << " practice trials"
                              << (options.practice ? " among them)" : " left out)");
  std::cerr << "; " << summary.observers.size() << " observers; "
            << summary.conditions.size() << " conditions; bootstrap of " << settings.bootstrapResamples
            << " resamples, seed " << settings.seed << '\n';
  if (!writeOut(study::summaryText(summary))) return fail(exitFailed, "cannot write to standard output");
  if (!options.out.empty()) {
    const std::string csv = study::summaryCsv(summary);
    save(options.out, csv.data(), csv.size());
  }
  if (format) {
    const plot::HeadlessGui gui;
    useLanguage(options.language);
    const plot::PlotOptions look{.y = *study::measureNamed(options.y)};
    const QByteArray bytes = plot::summaryPlotBytes(summary, *format, look);
    save(options.plot, bytes.data(), std::size_t(bytes.size()));
  }
  return 0;
}

}  // namespace

void addSummaryCommand(CLI::App& app, int& status) {
  auto options = std::make_shared<Options>();
  CLI::App* command = app.add_subcommand(
      "summary", "Print each observer's PSE per condition with 95 % intervals; write them as CSV and a plot.");
  command->add_option("DATA", options->data, "data files of observer sessions")->required();
  command->add_option("--out", options->out, "write the table as CSV to this file");
  CLI::Option* plot = command->add_option("--plot", options->plot, "write the plot to this file: .svg, .png or .pdf");
  command
      ->add_option("--y", options->y,
                   "the plot's vertical axis: length (the comparison's final length, px), ce (the constant error, "
                   "final length - shaft length, px) or ce_pct (the constant error in % of the shaft length); "
                   "each with its 95 % t interval")
      ->capture_default_str()
      ->check(CLI::IsMember(std::vector<std::string>(study::measureNames.begin(), study::measureNames.end())))
      ->needs(plot);
  const std::vector<std::string> languages = {std::string(study::languageName(study::Language::Japanese)),
                                              std::string(study::languageName(study::Language::English))};
  command->add_option("--language", options->language, "the plot's texts: ja (Japanese) or en (English)")
      ->capture_default_str()
      ->check(CLI::IsMember(languages))
      ->needs(plot);
  command->add_option("--bootstrap", options->bootstrap, "resamples of the bootstrap interval (0: none)")
      ->capture_default_str()
      ->check(CLI::Range(std::size_t{0}, std::size_t{1'000'000}));
  command->add_option("--seed", options->seed,
                      "seed of the bootstrap [" + std::to_string(study::SummaryOptions{}.seed) + "]");
  command->add_option("--by", options->by, "rows and panels by condition or by observer")
      ->capture_default_str()
      ->check(CLI::IsMember({"condition", "observer"}));
  command->add_flag("--practice", options->practice, "count practice trials too (left out by default)");
  command->add_flag("--strict", options->strict,
                    "refuse (exit status 2, nothing written) data files with a row whose error_px, error_pct, "
                    "final_length_mm or error_deg disagrees with its other columns; without it, each such cell "
                    "is a warning on stderr and the summary works from the other columns");
  command->callback([options, &status] { status = runCommand([&] { return summarise(*options); }); });
}

}  // namespace yabane::cli
