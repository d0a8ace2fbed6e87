// yabane-study plan DESIGN [--seed S] [--observer ID]: the trial plan as CSV on stdout; the
// seed and the count of trials per condition and series on stderr. A forced-choice design's
// plan (choice_plan.h) has its levels where they are fixed (constant stimuli); an adaptive
// design's is its schedule, the levels left to the answers.
#include <iostream>
#include <memory>
#include <optional>

#include "choice_plan.h"
#include "design.h"
#include "input_error.h"
#include "plan.h"
#include "random.h"
#include "shown_text.h"
#include "study_command.h"

namespace yabane::cli {
// The options live behind a shared_ptr because the callback runs inside app.parse, after this
// function has returned, so a local struct would no longer exist by then.
void addPlanCommand(CLI::App& app, int& status) {
  struct Options {
    std::string design;
    std::optional<std::string> seed;
    std::string observer;
  };
  auto options = std::make_shared<Options>();
  CLI::App* plan = app.add_subcommand("plan", terminalText(YABANE_TEXT("cli", "Print the trial plan of a design as CSV.")));
  plan->add_option("DESIGN", options->design, terminalText(designHelp))->required();
  plan->add_option("--seed", options->seed, terminalText(YABANE_TEXT("cli", "seed of the plan, in place of the design's")));
  plan->add_option("--observer", options->observer,
                   terminalText(YABANE_TEXT("cli", "the observer whose plan it is, where the design counterbalances blocks by "
                                            "observer")));
  // CLI11 calls this only when "plan" was the chosen subcommand; runCommand's result goes into
  // status, which main returns after parsing.
  plan->callback([options, &status] {
    status = runCommand([&] {
      std::optional<std::uint64_t> seedOption;
      // The seed is checked before the design is loaded, so a bad --seed fails with exit 2 without
      // reading any file.
      if (options->seed) {
        seedOption = parseSeed(*options->seed);
        if (!seedOption) return fail(exitBadInput, badSeed(*options->seed));
      }
      const study::Design design = loadDesignInPixels(options->design);
      // There are no output files, so this only checks whether standard output, where the CSV
      // goes, is redirected onto the design or its conditions file.
      if (const auto clash = fileClash({design.file, design.conditionsFile}, {})) return fail(exitBadInput, *clash);
      study::checkSeriesSplit(design);
      // Only the adjustment path's makePlan takes the observer, but the block order is checked for
      // every design before any output.
      if (const auto problem = study::blockOrderFault(design, options->observer))
        return fail(exitBadInput, study::InputError(design.file, 0, "", *problem).message());
      const study::MessageText source = seedOption   ? YABANE_TEXT("cli", "from --seed")
                                        : design.seed ? YABANE_TEXT("cli", "from the design")
                                                      : YABANE_TEXT("cli", "drawn afresh");
      // The seed comes from --seed first, then the design, then a fresh draw; for example, a
      // design seed of 7 with --seed 3 gives 3 "from --seed". It is printed so that a freshly
      // drawn plan can be repeated with --seed.
      const std::uint64_t seed = seedOption ? *seedOption : design.seed ? *design.seed : study::freshSeed();
      std::cerr << terminalText(study::Message(YABANE_TEXT("cli", "seed %1 (%2)"), {std::to_string(seed), source})) << '\n';
      if (study::isForcedChoice(design.procedure)) {
        const std::vector<study::ChoiceTrial> trials = study::makeChoicePlan(design, seed);
        for (const study::Message& line : study::choicePlanCountLines(design, trials)) std::cerr << terminalText(line) << '\n';
        // writeOut flushes, so a closed pipe or a full disk shows as exit status exitFailed rather
        // than passing silently.
        if (!writeOut(study::formatChoicePlan(trials))) return fail(exitFailed, cannotWriteOut);
        return 0;
      }
      const std::vector<study::Trial> trials = study::makePlan(design, seed, options->observer);
      for (const study::Message& line : study::planCountLines(design, trials)) std::cerr << terminalText(line) << '\n';
      if (!writeOut(study::formatPlan(trials))) return fail(exitFailed, cannotWriteOut);
      return 0;
    });
  });
}

}  // namespace yabane::cli
