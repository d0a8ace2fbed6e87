// yabane-study fit FILES... [--model normal|logistic|weibull]
//   [--lapse equal|free|0|VALUE] [--max-lapse 0.06] [--guess VALUE]
//   [--bootstrap B] [--seed S] [--by condition|observer] [--out fit.csv]
//   [--plot FILE] [--language ja|en]
// The psychometric fit of each observer in each condition (fit_table.h)
// from forced-choice data files or counts tables (counts_table.h), one kind
// in a run: the table as CSV on stdout, or in the file --out names, and a
// plot where asked. Every file is read and every fit made before anything
// is written, so bad input (exit 2) leaves no file behind; each file is
// written under a temporary name and renamed into place.
#include <charconv>
#include <cmath>
#include <iostream>
#include <memory>
#include <optional>
#include <system_error>

#include "choice_answers.h"
#include "choice_file.h"
#include "counts_table.h"
#include "data_file.h"
#include "fit_table.h"
#include "headless_gui.h"
#include "input_error.h"
#include "plot_file.h"
#include "read_file.h"
#include "safe_file.h"
#include "shown_text.h"
#include "study_command.h"
#include "system_file.h"
#include "translation.h"

namespace yabane::cli {
namespace {

// Values CLI11 fills from the command line. lapse, guess and seed are optional so that
// fitOptionsOf and fit can tell an absent option from a given one. The defaults of model and
// language are the names of the normal sigmoid and of Japanese.
struct Options {
  std::vector<std::string> files;
  std::string model = study::sigmoidName(study::Sigmoid::Normal);
  std::optional<std::string> lapse;
  double maxLapse = study::defaultMaxLapse;
  std::optional<std::string> guess;
  std::size_t bootstrap = study::defaultFitResamples;
  std::optional<std::string> seed;
  std::string by = "condition";
  std::string out;
  std::string plot;
  std::string language{study::languageName(study::Language::Japanese)};
};

// The accepted models, in the order --model lists them. Both the name lookup in fitOptionsOf and
// the IsMember list in addFitCommand are built from this array.
constexpr study::Sigmoid sigmoids[] = {study::Sigmoid::Normal, study::Sigmoid::Logistic, study::Sigmoid::Weibull};

// A finite number, the whole text.
std::optional<double> parseNumber(const std::string& text) {
  // from_chars accepts no leading whitespace or "+", and parsing must use the whole text. "0.1x"
  // stops at "x" and is refused; "inf" and "nan" parse but fail the isfinite test.
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

// A half-open range [0, below): isRate(0, 0.5) holds and isRate(0.5, 0.5) does not. NaN fails both
// comparisons.
bool isRate(double value, double below) { return value >= 0 && value < below; }

// The fit's options from --model, --lapse, --max-lapse and --guess; a
// message for a combination that is refused.
struct FitChoice {
  study::FitOptions fit;
  // Set means the run ends with exit 2; fit is then not used.
  std::optional<study::Message> refusal;
};

// The checks run in a fixed order, and the first that fails returns. --max-lapse is checked first,
// then --guess, then --lapse, then the sum of guess and lapse.
FitChoice fitOptionsOf(const Options& options) {
  FitChoice choice;
  study::FitOptions& fit = choice.fit;
  // Returns a copy of choice with the refusal set, so each check can end with a single return.
  const auto refuse = [&](const study::Message& message) {
    choice.refusal = message;
    return choice;
  };
  // If no name matches, fit.sigmoid keeps FitOptions' default; IsMember on --model already
  // restricts the name.
  for (const study::Sigmoid s : sigmoids)
    if (study::sigmoidName(s) == options.model) fit.sigmoid = s;
  // maxLapse is parsed as a double by CLI11, so only its range is checked here; 0.5 itself is
  // refused.
  if (!isRate(options.maxLapse, 0.5))
    return refuse(study::Message(YABANE_TEXT("cli", "--max-lapse: %1 is not a rate from 0 to below 0.5"),
                                 {study::formatNumber(options.maxLapse)}));
  fit.maxLapse = options.maxLapse;
  if (options.guess) {
    const auto guess = parseNumber(*options.guess);
    if (!guess || !isRate(*guess, 1))
      return refuse(study::Message(YABANE_TEXT("cli", "--guess: %1 is not a rate from 0 to below 1"),
                                   {study::quotedText(*options.guess)}));
    fit.guess = guess;
  }
  // Without --lapse the mode is "free" when --guess is given and "equal" otherwise.
  const std::string lapse = options.lapse.value_or(options.guess ? "free" : "equal");
  // This is reached only when --lapse equal is typed explicitly, because the default with --guess
  // is "free".
  if (lapse == "equal" && options.guess)
    return refuse(YABANE_TEXT("cli", "--lapse equal makes the guess rate follow the lapse rate: it cannot go with "
                                     "--guess"));
  // "equal" and "free" both leave fit.lapse empty, so in FitOptions they differ only through
  // fit.guess. Any other text must be a number, and it fixes the lapse rate.
  if (lapse != "equal" && lapse != "free") {
    const auto value = parseNumber(lapse);
    if (!value || !isRate(*value, 0.5))
      return refuse(study::Message(YABANE_TEXT("cli", "--lapse: %1 is not equal, free or a rate from 0 to below 0.5"),
                                   {study::quotedText(lapse)}));
    fit.lapse = value;
  }
  // The worst case is checked: the fixed lapse, or else the highest free lapse. With --max-lapse
  // 0.06, --guess 0.95 gives 1.01 and is refused, while 0.9 passes. --guess 0.5 with --lapse 0.49
  // gives 0.99 and passes.
  if (fit.guess && *fit.guess + fit.lapse.value_or(fit.maxLapse) >= 1)
    return refuse(study::Message(YABANE_TEXT("cli", "--guess %1 and a lapse rate up to %2 add up to 1 or more"),
                                 {study::formatNumber(*fit.guess), study::formatNumber(fit.lapse.value_or(fit.maxLapse))}));
  return choice;
}

// What an input file holds, by its header.
enum class InputKind { Counts, Choices };

// The header must equal a version's column list exactly, with the same names, order and count.
bool isAdjustmentHeader(const std::vector<std::string>& header) {
  for (const auto& version : study::dataFileVersions())
    if (header == study::columnNames(version.columns)) return true;
  return false;
}

// The files read so far: their kind, the first file of it, and the
// forced-choice trials taken (choice_answers.h).
struct Reading {
  std::optional<InputKind> kind;
  // The path of the file that fixed the kind, named when a later file differs.
  std::string first;
  // Shared across all files, so forced-choice trials and disagreements from every file gather in
  // one place.
  study::ChoiceReading choices;
};

// Reads one file into the input; throws InputError for an adjustment data
// file and for a file of another kind than the files before it.
void takeFile(study::FitInput& input, const std::string& path, Reading& reading) {
  const std::string text = study::readInput(path);
  const std::vector<study::CsvRecord> records = study::readRecords(text, path);
  const study::CsvRecord& header = records.front();
  if (isAdjustmentHeader(header.fields))
    throw study::InputError(path, header.line, "",
                            YABANE_TEXT("cli", "an adjustment data file: fit takes forced-choice data files and counts "
                                               "tables, summary takes adjustment data files"));
  const InputKind kind = study::isChoiceHeader(header.fields) ? InputKind::Choices : InputKind::Counts;
  if (reading.kind && *reading.kind != kind)
    throw study::InputError(
        path, 0, "",
        study::Message(kind == InputKind::Counts
                           ? YABANE_TEXT("cli", "a counts table, where %1 is a forced-choice data file: fit takes "
                                                "files of one kind in a run")
                           : YABANE_TEXT("cli", "a forced-choice data file, where %1 is a counts table: fit takes "
                                                "files of one kind in a run"),
                       {study::shownText(reading.first, study::shownPathCharacters)}));
  // The comma operator sets both fields together, and only for the first file.
  if (!reading.kind) reading.kind = kind, reading.first = path;
  if (kind == InputKind::Counts) {
    for (const study::CountsRow& row : study::readCountsTable(records, path)) input.add(row);
    return;
  }
  // Forced-choice files are parsed from the raw text, and the records are read here only to check
  // the header.
  study::takeChoiceText(input, text, path, reading.choices);
}

// The order matters: options are checked, output names are tested against inputs, stale
// temporaries are removed, then every file is read and fitted. Only after that is anything
// written. A refusal at any step before writing returns exit 2 with no output file.
int fit(const Options& options) {
  // Settings not named here keep FitTableOptions' defaults, including the seed when --seed is
  // absent.
  study::FitTableOptions settings{.resamples = options.bootstrap};
  if (options.seed) {
    // The seed arrives as text so that a bad one gets its own message and exit 2 instead of a
    // CLI11 usage error.
    const auto seed = parseSeed(*options.seed);
    if (!seed) return fail(exitBadInput, badSeed(*options.seed));
    settings.seed = *seed;
  }
  const FitChoice choice = fitOptionsOf(options);
  if (choice.refusal) return fail(exitBadInput, *choice.refusal);
  settings.fit = choice.fit;
  // --by is limited to two names by IsMember, so anything other than "observer" means "condition".
  settings.order = options.by == "observer" ? study::SummaryOrder::ByObserver : study::SummaryOrder::ByCondition;
  const auto format = plot::plotFormatOf(options.plot);
  // An empty --plot means no plot was asked for; only a given name whose format is not recognised
  // is refused.
  if (!options.plot.empty() && !format)
    return fail(exitBadInput, study::Message(YABANE_TEXT("cli", "--plot: %1 does not end in .svg, .png or .pdf"),
                                             {study::quotedText(options.plot)}));
  std::vector<std::string> outputs;
  for (const std::string* output : {&options.out, &options.plot})
    if (!output->empty()) outputs.push_back(*output);
  // An output naming one of the input files is refused before any file is read.
  if (const auto clash = fileClash(options.files, outputs)) return fail(exitBadInput, *clash);
  for (const std::string& output : outputs) {
    const std::string folder = folderOf(output);
    // The part of the path after folderOf's prefix is the bare file name whose leftover
    // temporaries are cleared in that folder.
    removeStaleTemporaries(folder, {output.substr(folder.size())});
  }

  // Declared outside the try so that the table, trial count and forced-choice tracks stay usable
  // after it.
  study::FitInput input;
  Reading reading;
  study::FitTable table;
  try {
    // Files are read in command-line order, so the first file fixes the kind for the run.
    for (const std::string& file : options.files) takeFile(input, file, reading);
    // Disagreements are only warned about and do not stop the fit; they appear on stderr before
    // the summary.
    for (const study::Message& line : reading.choices.disagreements)
      std::cerr << "yabane-study: " << terminalText(study::Message(YABANE_TEXT("cli", "warning: %1"), {line})) << '\n';
    table = study::fitTable(input, settings);
  } catch (const study::FitTableError& e) {
    return fail(exitBadInput, terminalText(e));
  } catch (const study::FitInputError& e) {
    return fail(exitBadInput, e.what());
  }
  // The summary goes to stderr so that, without --out, stdout carries only the CSV.
  std::cerr << terminalText(study::Message(
                   YABANE_TEXT("cli", "%1 trials; %2 observers; %3 conditions; model %4; bootstrap of %5 resamples, "
                                      "seed %6"),
                   {std::to_string(input.trials()), std::to_string(table.observers.size()),
                    std::to_string(table.conditions.size()), options.model, std::to_string(settings.resamples),
                    std::to_string(settings.seed)}))
            << '\n';
  const std::string csv = study::fitCsv(table);
  if (options.out.empty()) {
    // A failed write to stdout is exit 1, not exit 2, since the input was good.
    if (!writeOut(csv)) return fail(exitFailed, cannotWriteOut);
  } else {
    saveOutput(options.out, csv.data(), csv.size());
  }
  if (format) {
    // The headless GUI object is held while the plot is rendered. The language is set first so
    // that the plot's texts use it.
    const plot::HeadlessGui gui;
    useLanguage(options.language);
    // The forced-choice tracks gathered while reading go to the plot alongside the table.
    const QByteArray bytes = plot::fitPlotBytes(table, *format, reading.choices.tracks.tracks());
    saveOutput(options.plot, bytes.data(), std::size_t(bytes.size()));
  }
  return 0;
}

}  // namespace

// The options live in a shared_ptr captured by the callback, so they outlive this function until
// CLI11 runs the command.
void addFitCommand(CLI::App& app, int& status) {
  auto options = std::make_shared<Options>();
  CLI::App* command = app.add_subcommand(
      "fit", terminalText(YABANE_TEXT("cli", "Fit a psychometric function to each observer's forced-choice answers "
                                             "per condition; write the PSE, JND and their 95 % intervals as CSV and "
                                             "a plot.")));
  command
      ->add_option("FILES", options->files,
                   terminalText(YABANE_TEXT("cli", "forced-choice data files, or counts tables (CSV with the columns "
                                                   "level, n and k, optionally observer and condition); not both in "
                                                   "one run")))
      ->required();
  std::vector<std::string> models;
  for (const study::Sigmoid s : sigmoids) models.push_back(study::sigmoidName(s));
  command
      ->add_option("--model", options->model,
                   terminalText(YABANE_TEXT("cli", "the sigmoid F of psi(x) = guess + (1 - guess - lapse) F(x)")))
      ->capture_default_str()
      ->check(CLI::IsMember(models));
  command->add_option(
      "--lapse", options->lapse,
      terminalText(YABANE_TEXT("cli", "equal: the guess rate equals the lapse rate, both free from 0 to --max-lapse "
                                      "(the default without --guess); free: the lapse rate free from 0 to "
                                      "--max-lapse, the guess rate as --guess fixes it (the default with --guess; "
                                      "without --guess the same as equal); 0 or a rate below 0.5: the lapse rate "
                                      "fixed, the guess rate as --guess fixes it or equal to it")));
  command
      ->add_option("--max-lapse", options->maxLapse,
                   terminalText(YABANE_TEXT("cli", "the highest free lapse rate, from 0 to below 0.5")))
      ->capture_default_str();
  command->add_option("--guess", options->guess,
                      terminalText(YABANE_TEXT("cli", "fix the guess rate (psi far below the PSE), from 0 to below 1; "
                                                      "its sum with the lapse rate must stay below 1")));
  command
      ->add_option("--bootstrap", options->bootstrap,
                   terminalText(YABANE_TEXT("cli", "refits of the parametric bootstrap behind the intervals (0: none)")))
      ->capture_default_str()
      ->check(CLI::Range(std::size_t{0}, std::size_t{1'000'000}));
  command->add_option("--seed", options->seed,
                      terminalText(study::Message(YABANE_TEXT("cli", "seed of the bootstrap [%1]"),
                                                  {std::to_string(study::defaultFitSeed)})));
  command->add_option("--by", options->by, terminalText(YABANE_TEXT("cli", "rows and panels by condition or by observer")))
      ->capture_default_str()
      ->check(CLI::IsMember({"condition", "observer"}));
  command->add_option("--out", options->out,
                      terminalText(YABANE_TEXT("cli", "write the table to this CSV file (without it: to standard "
                                                      "output)")));
  // The option pointer is kept so that --language can require --plot.
  CLI::Option* plot = command->add_option(
      "--plot", options->plot, terminalText(YABANE_TEXT("cli", "write the plot to this file: .svg, .png or .pdf")));
  const std::vector<std::string> languages = {std::string(study::languageName(study::Language::Japanese)),
                                              std::string(study::languageName(study::Language::English))};
  command->add_option("--language", options->language, terminalText(YABANE_TEXT("cli", "the plot's texts: ja (Japanese) or en (English)")))
      ->capture_default_str()
      ->check(CLI::IsMember(languages))
      ->needs(plot);
  command->footer(terminalText(YABANE_TEXT(
      "cli",
      "The table's columns: observer, condition, n_trials, n_levels, model, alpha, beta, guess, lapse, pse_px (x where "
      "F = 0.5), pse_ci_low, pse_ci_high, jnd_px ((x at F = 0.75 - x at F = 0.25) / 2), jnd_ci_low, jnd_ci_high "
      "(percentile intervals of the parametric bootstrap), ce_px (pse_px - the shaft's length), ce_pct, ce_mm, "
      "ce_deg (empty for counts tables, which have no shaft), log_likelihood, deviance, deviance_p, flags. A row "
      "ALL per condition holds the mean of the observers' PSEs and JNDs with Student's t 95 % interval of them, "
      "its constant errors, n_trials and the model; its other cells are empty. The same files, options and seed "
      "give the same numbers.")));
  // The callback runs after parsing succeeds, and the exit status runCommand returns is passed out
  // through status.
  command->callback([options, &status] { status = runCommand([&] { return fit(*options); }); });
}

}  // namespace yabane::cli
