// yabane-study plan DESIGN [--seed S] [--observer ID]: the trial plan as CSV on stdout; the
// seed and the count of trials per condition and series on stderr.
#include <iostream>
#include <memory>
#include <optional>

#include "design.h"
#include "plan.h"
#include "random.h"
#include "shown_text.h"
#include "study_command.h"

namespace yabane::cli {
void addPlanCommand(CLI::App& app, int& status) {
  struct Options {
    std::string design;
    std::optional<std::string> seed;
    std::string observer;
  };
  auto options = std::make_shared<Options>();
  CLI::App* plan = app.add_subcommand("plan", "Print the trial plan of a design as CSV.");
  plan->add_option("DESIGN", options->design, "design file (.json) or conditions file (.csv)")->required();
  plan->add_option("--seed", options->seed, "seed of the plan, in place of the design's");
  plan->add_option("--observer", options->observer,
                   "the observer whose plan it is, where the design counterbalances blocks by observer");
  plan->callback([options, &status] {
    status = runCommand([&] {
      std::optional<std::uint64_t> seedOption;
      if (options->seed) {
        seedOption = parseSeed(*options->seed);
        if (!seedOption) return fail(exitBadInput, badSeed(*options->seed));
      }
      const study::Design design = loadDesignInPixels(options->design);
      if (const auto clash = fileClash({design.file, design.conditionsFile}, {})) return fail(exitBadInput, *clash);
      study::checkSeriesSplit(design);
      if (const std::string problem = study::blockOrderProblem(design, options->observer); !problem.empty())
        return fail(exitBadInput, study::shownText(design.file, study::shownPathCharacters) + ": " + problem);
      const char* source = seedOption ? "from --seed" : design.seed ? "from the design" : "drawn afresh";
      const std::uint64_t seed = seedOption ? *seedOption : design.seed ? *design.seed : study::freshSeed();
      const std::vector<study::Trial> trials = study::makePlan(design, seed, options->observer);
      std::cerr << "seed " << seed << " (" << source << ")\n" << study::planCounts(design, trials);
      if (!writeOut(study::formatPlan(trials))) return fail(exitFailed, "cannot write to standard output");
      return 0;
    });
  });
}

}  // namespace yabane::cli
