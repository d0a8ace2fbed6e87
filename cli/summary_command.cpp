// yabane-study summary DATA.csv... [--out summary.csv] [--plot FILE]
//   [--y length|ce|ce_pct] [--language ja|en] [--bootstrap N] [--seed S]
//   [--by condition|observer] [--strict]
// The table of results on stdout, and as CSV (with summary.json beside it:
// summary_description.h) and a plot where asked. A row
// whose derived columns disagree with its other columns (derived_check.h)
// gets a warning on stderr naming the file, line, column and both values;
// the summary works from the other columns; --strict makes it bad input. Every
// data file is read and checked before anything is written, so bad input
// (exit 2) leaves no file behind; each file is written under a temporary
// name and renamed into place. The plot's texts are Japanese unless
// --language says otherwise: the data files do not name their design's
// language, and files of several designs may be summarised together.
// Forced-choice data files given beside the adjustment files are fitted
// (fit_table.h: 2,000 refits, none with --bootstrap 0, seeded by --seed) and each
// observer's PSE by both methods compared (method_comparison.h): a second
// table on stdout, and with --out a CSV beside summary.csv,
// "<name>_methods.csv".
#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>
#include <system_error>

#include "choice_answers.h"
#include "data_file.h"
#include "method_comparison.h"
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
#include "summary_description.h"
#include "summary_input.h"
#include "sha256.h"
#include "yabane_version.h"

namespace yabane::cli {
namespace {

// The defaults are taken from SummaryOptions, PlotOptions and the language table, so --help shows
// the same values that summarise uses when an option is left out.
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

// Every row of the files taken into `input`, one file after another; a line
// in `disagreements` per derived cell that disagrees with its row's other
// columns; each file with its hash and rows.
void readAll(const std::vector<std::string>& files, study::SummaryInput& input,
             std::vector<study::Message>& disagreements, std::vector<study::SummaryProvenance::Input>& read) {
  // Files are taken in the given order. An exception thrown for one file stops the loop, and
  // summarise catches it as bad input before any output exists.
  for (const std::string& file : files) {
    study::TakenFile taken = study::takeDataFile(input, file);
    disagreements.insert(disagreements.end(), taken.disagreements.begin(), taken.disagreements.end());
    read.push_back({file, std::move(taken.sha256), taken.rows});
  }
}

// A file beside summary.csv: the CSV's name without its extension (.csv or
// any other; a name without one whole) and the ending, as summary.json and
// summary_methods.csv.
std::string besideTable(const std::string& csv, const std::string& ending) {
  // For "out/summary.csv" with ".json" this gives "out/summary.json". For "a.b/table" the dot lies
  // before the slash, so there is no extension and the result is "a.b/table.json". For
  // "dir/.hidden" the dot comes right after the slash, so the name is kept whole:
  // "dir/.hidden.json".
  const std::size_t slash = csv.rfind('/');
  const std::size_t dot = csv.rfind('.');
  // With no slash, a dot at 0, as in ".csv", is not an extension, so the result is ".csv.json".
  const bool extension = dot != std::string::npos && dot > (slash == std::string::npos ? 0 : slash + 1);
  return (extension ? csv.substr(0, dot) : csv) + ending;
}

int summarise(const Options& options) {
  // The seed keeps SummaryOptions' default unless --seed is given, and that default is also the
  // one shown in --help.
  study::SummaryOptions settings{.bootstrapResamples = options.bootstrap};
  if (options.seed) {
    const auto seed = parseSeed(*options.seed);
    if (!seed) return fail(exitBadInput, badSeed(*options.seed));
    settings.seed = *seed;
  }
  settings.practice = options.practice;
  settings.order = options.by == "observer" ? study::SummaryOrder::ByObserver : study::SummaryOrder::ByCondition;
  // The plot's format is checked before any file is read, so a bad extension fails at once with
  // exit 2.
  const auto format = plot::plotFormatOf(options.plot);
  if (!options.plot.empty() && !format)
    return fail(exitBadInput, study::Message(YABANE_TEXT("cli", "--plot: %1 does not end in .svg, .png or .pdf"),
                                             {study::quotedText(options.plot)}));

  std::vector<std::string> adjustmentFiles, choiceFiles;
  // Files are split by isChoiceFile; the order within each group follows the command line.
  for (const std::string& file : options.data) (study::isChoiceFile(file) ? choiceFiles : adjustmentFiles).push_back(file);
  // At least one adjustment file is needed, because the forced-choice fits are only compared
  // against the adjustment summary here.
  if (adjustmentFiles.empty())
    return fail(exitBadInput, YABANE_TEXT("cli", "only forced-choice data files: `yabane-study fit` fits them; summary "
                                                 "compares them with the adjustment data files given beside them"));
  const std::string description = options.out.empty() ? std::string() : besideTable(options.out, ".json");
  // The methods CSV is named only when there is both an --out and a forced-choice file to compare.
  const std::string methods = options.out.empty() || choiceFiles.empty() ? std::string() : besideTable(options.out, "_methods.csv");
  std::vector<std::string> outputs;
  for (const std::string* output : {&options.out, &description, &methods, &options.plot}) {
    if (!output->empty()) outputs.push_back(*output);
  }
  // Every output, the derived .json and _methods.csv included, is checked against every data file
  // before anything is read or written.
  if (const auto clash = fileClash(options.data, outputs)) return fail(exitBadInput, *clash);
  // This runs only after the clash check passes. Each output's folder is cleared of leftover
  // temporaries for that output's name, which is passed without its folder.
  for (const std::string& output : outputs) {
    const std::string folder = folderOf(output);
    removeStaleTemporaries(folder, {output.substr(folder.size())});
  }

  std::vector<study::Message> disagreements;
  study::SummaryInput input(options.practice);
  // The table is recorded by its name without the folder, and the command line is the one main
  // stored.
  study::SummaryProvenance provenance{.program = "yabane-study " + std::string(yabane::version),
                                      .commandLine = commandLine(),
                                      .inputs = {},
                                      .table = options.out.substr(folderOf(options.out).size())};
  study::FitInput choices;
  // All data files are read before anything is written. A fault in one of them returns exit 2 with
  // no file made.
  try {
    readAll(adjustmentFiles, input, disagreements, provenance.inputs);
    study::ChoiceReading reading;
    for (const std::string& file : choiceFiles) {
      study::DataFileRead read = study::takeChoiceFile(choices, file, reading);
      provenance.inputs.push_back({file, std::move(read.sha256), read.rows});
    }
    // Disagreements from forced-choice files are listed after those from adjustment files.
    disagreements.insert(disagreements.end(), reading.disagreements.begin(), reading.disagreements.end());
  } catch (const study::SummaryError& e) {
    return fail(exitBadInput, terminalText(e));
  } catch (const study::FitTableError& e) {
    return fail(exitBadInput, terminalText(e));
  }
  // With --strict each disagreement is printed without the "warning:" prefix, followed by the
  // count message below.
  for (const study::Message& line : disagreements)
    std::cerr << "yabane-study: "
              << terminalText(options.strict ? line : study::Message(YABANE_TEXT("cli", "warning: %1"), {line}))
              << '\n';
  // The singular or plural message is chosen by count; with 1 disagreement the output reads
  // "--strict: 1 derived cell disagrees ...".
  if (options.strict && !disagreements.empty())
    return fail(exitBadInput,
                study::Message(disagreements.size() == 1
                                   ? YABANE_TEXT("cli", "--strict: %1 derived cell disagrees with its row's other "
                                                        "columns; nothing written")
                                   : YABANE_TEXT("cli", "--strict: %1 derived cells disagree with their rows' other "
                                                        "columns; nothing written"),
                               {std::to_string(disagreements.size())}));
  // The counts are read before input is moved into study::summarise, after which it may no longer
  // hold them.
  const std::size_t taken = input.taken(), practice = input.practiceRows();
  study::Summary summary;
  try {
    summary = study::summarise(std::move(input), settings);
  } catch (const study::SummaryError& e) {
    return fail(exitBadInput, terminalText(e));
  }
  // With no practice rows the first message is used, and it has no %2. Otherwise the wording says
  // whether --practice counted those trials in or left them out.
  const study::MessageText counts =
      practice == 0 ? YABANE_TEXT("cli", "%1 settings; %3 observers; %4 conditions; bootstrap of %5 resamples, seed %6")
      : options.practice
          ? YABANE_TEXT("cli", "%1 settings (%2 practice trials among them); %3 observers; %4 conditions; bootstrap "
                               "of %5 resamples, seed %6")
          : YABANE_TEXT("cli", "%1 settings (and %2 practice trials left out); %3 observers; %4 conditions; "
                               "bootstrap of %5 resamples, seed %6");
  std::cerr << terminalText(study::Message(
                   counts, {std::to_string(taken), std::to_string(practice), std::to_string(summary.observers.size()),
                            std::to_string(summary.conditions.size()), std::to_string(settings.bootstrapResamples),
                            std::to_string(settings.seed)}))
            << '\n';
  std::optional<study::MethodComparison> compared;
  if (!choiceFiles.empty()) {
    try {
      // The fit uses defaultFitResamples whatever --bootstrap N is, unless N is 0, which means no
      // refits. For example, --bootstrap 500 gives the summary 500 resamples and the fit
      // defaultFitResamples, both with the same seed.
      compared = study::compareMethods(
          summary, study::fitTable(choices, {.resamples = settings.bootstrapResamples == 0 ? 0 : study::defaultFitResamples,
                                            .seed = settings.seed}));
    } catch (const study::FitTableError& e) {
      return fail(exitBadInput, terminalText(e));
    }
  }
  // Standard output is written before any file, so a failure here returns exitFailed with no file
  // yet saved.
  if (!writeOut(study::summaryText(summary))) return fail(exitFailed, cannotWriteOut);
  if (compared) {
    const std::string title = terminalText(YABANE_TEXT(
        "cli", "Adjustment and forced choice: each observer's PSE by both methods and their difference (forced choice "
               "- adjustment, px) with its 95 % interval; per condition the mean difference and the limits of "
               "agreement (mean +- 1.96 sd)"));
    if (!writeOut("\n" + title + "\n" + study::methodsText(*compared))) return fail(exitFailed, cannotWriteOut);
  }
  if (!options.out.empty()) {
    const std::string csv = study::summaryCsv(summary);
    const std::string json = study::summaryDescription(summary, provenance);
    // saveOutput throws on failure, and runCommand reports it as exitFailed; files saved before
    // that point stay in place.
    saveOutput(options.out, csv.data(), csv.size());
    saveOutput(description, json.data(), json.size());
    if (compared) {
      const std::string table = study::methodsCsv(*compared);
      saveOutput(methods, table.data(), table.size());
    }
  }
  if (format) {
    // The headless GUI object is made before the plot is rendered and lives until the bytes are
    // saved.
    const plot::HeadlessGui gui;
    useLanguage(options.language);
    // --y was checked by IsMember against measureNames, so measureNamed finds the name here.
    const plot::PlotOptions look{.y = *study::measureNamed(options.y)};
    const QByteArray bytes =
        plot::summaryPlotBytes(summary, *format, look, compared ? *compared : study::MethodComparison{});
    saveOutput(options.plot, bytes.data(), std::size_t(bytes.size()));
  }
  return 0;
}

}  // namespace

void addSummaryCommand(CLI::App& app, int& status) {
  auto options = std::make_shared<Options>();
  CLI::App* command = app.add_subcommand(
      "summary", terminalText(YABANE_TEXT("cli", "Print each observer's PSE per condition with 95 % intervals; write them as CSV "
                                                 "and a plot.")));
  command->add_option("DATA", options->data, terminalText(YABANE_TEXT("cli", "data files of observer sessions")))
      ->required();
  command->add_option(
      "--out", options->out,
      terminalText(YABANE_TEXT("cli", "write the table as CSV to this file, and beside it how it was made as JSON (the "
                                      "same name with .json for its extension: summary.csv, summary.json)")));
  CLI::Option* plot = command->add_option(
      "--plot", options->plot, terminalText(YABANE_TEXT("cli", "write the plot to this file: .svg, .png or .pdf")));
  // Because of needs(plot), giving --y or --language without --plot is a parse error, which main
  // turns into exit 2.
  command
      ->add_option("--y", options->y,
                   terminalText(YABANE_TEXT("cli", "the plot's vertical axis: length (the comparison's final length, "
                                                   "px), ce (the constant error, final length - shaft length, px) or "
                                                   "ce_pct (the constant error in % of the shaft length); each with its "
                                                   "95 % t interval")))
      ->capture_default_str()
      ->check(CLI::IsMember(std::vector<std::string>(study::measureNames.begin(), study::measureNames.end())))
      ->needs(plot);
  const std::vector<std::string> languages = {std::string(study::languageName(study::Language::Japanese)),
                                              std::string(study::languageName(study::Language::English))};
  command->add_option("--language", options->language, terminalText(YABANE_TEXT("cli", "the plot's texts: ja (Japanese) or en (English)")))
      ->capture_default_str()
      ->check(CLI::IsMember(languages))
      ->needs(plot);
  command->add_option("--bootstrap", options->bootstrap, terminalText(YABANE_TEXT("cli", "resamples of the bootstrap interval (0: none)")))
      ->capture_default_str()
      ->check(CLI::Range(std::size_t{0}, std::size_t{1'000'000}));
  command->add_option("--seed", options->seed,
                      terminalText(study::Message(YABANE_TEXT("cli", "seed of the bootstrap [%1]"),
                                                  {std::to_string(study::SummaryOptions{}.seed)})));
  command->add_option("--by", options->by, terminalText(YABANE_TEXT("cli", "rows and panels by condition or by observer")))
      ->capture_default_str()
      ->check(CLI::IsMember({"condition", "observer"}));
  command->add_flag("--practice", options->practice, terminalText(YABANE_TEXT("cli", "count practice trials too (left out by default)")));
  command->add_flag("--strict", options->strict,
                    terminalText(YABANE_TEXT("cli", "refuse (exit status 2, nothing written) data files with a row "
                                                    "whose error_px, error_pct, final_length_mm or error_deg "
                                                    "disagrees with its other columns; without it, each such cell is "
                                                    "a warning on stderr and the summary works from the other "
                                                    "columns")));
  // The options are kept alive by the callback, which runs during app.parse after this function
  // returns.
  command->callback([options, &status] { status = runCommand([&] { return summarise(*options); }); });
}

}  // namespace yabane::cli
