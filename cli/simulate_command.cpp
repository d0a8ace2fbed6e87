// yabane-study simulate DESIGN --observer ID --out DIR --seed N
//   (--pse-px P --sigma-px S [--lapse L] | --answers FILE)
// A session run without a window (simulation.h): the design's trials
// answered by a model observer, or from a file of answers, written to the
// files a session writes. Everything is checked before the first file is
// made: bad input (exit 2) leaves nothing behind.
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "design.h"
#include "file_name.h"
#include "input_error.h"
#include "read_file.h"
#include "shown_text.h"
#include "simulation.h"
#include "study_command.h"
#include "yabane_version.h"

namespace yabane::cli {
namespace {

// The seed is kept as text so that parseSeed, not CLI11, judges it. pse and sigma are optional so
// optionFault can tell whether the model observer was given at all; lapse defaults to 0.
struct Options {
  std::string design, observer, out, seed, answers;
  std::optional<double> pse, sigma;
  double lapse = 0;
};

// Why the options cannot run, or nothing.
std::optional<study::Message> optionFault(const Options& o, bool forcedChoice) {
  // The checks run in this order and the first one that fails is returned; for example, --answers
  // together with only --pse-px gets the "not both" message.
  if (!o.answers.empty() && (o.pse || o.sigma))
    return YABANE_TEXT("cli", "give either --answers or the model observer's --pse-px and --sigma-px, not both");
  if (o.answers.empty() && !(o.pse && o.sigma))
    return YABANE_TEXT("cli", "give the model observer's --pse-px and --sigma-px, or --answers FILE");
  if (!o.answers.empty() && !forcedChoice)
    return YABANE_TEXT("cli", "--answers: an adjustment design's trials are set, not answered; give --pse-px and --sigma-px");
  if (o.pse && !std::isfinite(*o.pse)) return YABANE_TEXT("cli", "--pse-px: must be a finite number");
  // The test is written as !(x > 0 && finite) so that NaN is also rejected, since every comparison
  // with NaN is false; the lapse test below rejects NaN the same way.
  if (o.sigma && !(*o.sigma > 0 && std::isfinite(*o.sigma))) return YABANE_TEXT("cli", "--sigma-px: must be a number above 0");
  // Keeping L below 0.5 keeps 1 - 2L in the footer's formula above 0; for L = 0.1, the probability
  // of "comparison longer" runs from 0.1 to 0.9.
  if (!(o.lapse >= 0 && o.lapse < 0.5)) return YABANE_TEXT("cli", "--lapse: must be from 0 to below 0.5");
  // The observer id is tested as a file name, since the session's files are written into the --out
  // folder.
  if (const auto problem = study::fileNameFault(o.observer))
    return study::Message(YABANE_TEXT("cli", "--observer: %1 cannot be a file name: %2"), {study::quotedText(o.observer), *problem});
  return std::nullopt;
}

// Every check and every read that can fail on bad input comes before create_directories, so an
// exit status of exitBadInput leaves no folder behind; moving a check below it would break that.
int simulate(const Options& o) {
  const auto seed = parseSeed(o.seed);
  if (!seed) return fail(exitBadInput, badSeed(o.seed));
  const study::Design design = loadDesignInPixels(o.design);
  if (const auto fault = optionFault(o, study::isForcedChoice(design.procedure))) return fail(exitBadInput, *fault);
  // Only adjustment designs have their series split checked here.
  if (!study::isForcedChoice(design.procedure)) study::checkSeriesSplit(design);
  std::optional<std::vector<study::Answer>> answers;
  // readAnswers and readInput may throw; runCommand turns an InputError into exit 2, and the
  // folder has not been made yet.
  if (!o.answers.empty()) answers = study::readAnswers(study::readInput(o.answers), o.answers);
  std::error_code error;
  // The error_code overload reports failure instead of throwing, and a folder that already exists
  // is not an error.
  std::filesystem::create_directories(o.out, error);
  if (error) return fail(exitFailed, study::Message(YABANE_TEXT("cli", "%1: cannot make the folder: %2"), {o.out, error.message()}));

  // With --answers, pse and sigma are unset and value_or fills the model with 0 and 1. Without
  // --answers, optionFault has made sure that both were given.
  const study::ModelObserver model{o.pse.value_or(0), o.sigma.value_or(1), o.lapse};
  const study::Simulation done =
      study::simulateSession(design, std::string(version), *seed, o.observer, o.out, model, answers);
  std::cerr << terminalText(study::Message(YABANE_TEXT("cli", "%1: %2 trials"), {done.files.data, std::to_string(done.trials)}))
            << '\n';
  // "stopped" is reported as a note, not a failure: the exit status stays 0.
  if (done.stopped)
    std::cerr << terminalText(YABANE_TEXT("cli", "the answers ran out before the last trial: the session is stopped, "
                                                 "as an observer's would be"))
              << '\n';
  if (done.answersLeft > 0)
    std::cerr << terminalText(study::Message(YABANE_TEXT("cli", "%1 answers left over, not used"),
                                             {std::to_string(done.answersLeft)}))
              << '\n';
  return 0;
}

}  // namespace

// The shared_ptr is kept alive by the callback, which runs during app.parse after this function
// returns.
void addSimulateCommand(CLI::App& app, int& status) {
  auto o = std::make_shared<Options>();
  CLI::App* cmd = app.add_subcommand(
      "simulate", terminalText(YABANE_TEXT("cli", "Run a design without a window, answered by a model observer or from a "
                                                  "file, and write the files a session writes.")));
  cmd->add_option("DESIGN", o->design, terminalText(designHelp))->required();
  cmd->add_option("--observer", o->observer, terminalText(YABANE_TEXT("cli", "the simulated observer's id")))->required();
  cmd->add_option("--out", o->out, terminalText(YABANE_TEXT("cli", "folder of the session's files (made if missing)")))
      ->required();
  cmd->add_option("--seed", o->seed,
                  terminalText(YABANE_TEXT("cli", "seed of the observer's answers, and of the plan where the design names "
                                                  "none; the same seed gives the same files")))
      ->required();
  cmd->add_option("--pse-px", o->pse,
                  terminalText(YABANE_TEXT("cli", "the model observer's point of subjective equality, as an offset in px "
                                                  "from the shaft length")));
  cmd->add_option("--sigma-px", o->sigma, terminalText(YABANE_TEXT("cli", "the model observer's spread in px")));
  cmd->add_option("--lapse", o->lapse, terminalText(YABANE_TEXT("cli", "the model observer's lapse rate (0)")));
  cmd->add_option("--answers", o->answers,
                  terminalText(YABANE_TEXT("cli", "answers from a file, one a line in trial order: 1 the comparison looked "
                                                  "longer, 0 not")));
  cmd->footer(terminalText(YABANE_TEXT(
      "cli", "The model observer answers \"comparison longer\" with probability L + (1 - 2L) Phi((offset - P) / S),\n"
             "and in an adjustment design sets the length to shaft + P + S z. The clock is simulated: the session\n"
             "starts at 1970-01-01T00:00:00Z, so its files are named by that time.")));
  // simulate's checks and the exceptions caught by runCommand decide the status that main returns.
  cmd->callback([o, &status] { status = runCommand([&] { return simulate(*o); }); });
}

}  // namespace yabane::cli
