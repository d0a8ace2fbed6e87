/*
 * Drives a whole session with no window and no real time. simulateSession seeds the observer's
 * Random apart from the plan's seed and hands it to runChoice or runAdjustment. Each of those
 * starts the real session, then loops over its trials: show, advance the simulated Clock, answer
 * or adjust, and pass the hashes of the images drawn again. Every timestamp comes from that Clock,
 * which starts at the zero UtcTime. So the files depend only on the design, the seed and the
 * answers.
 */
#include "simulation.h"

#include <cmath>
#include <numbers>

#include "choice_start.h"
#include "input_error.h"
#include "random.h"
#include "session_start.h"
#include "verification.h"

namespace yabane::study {
namespace {

// The observer's draws: a stream apart from the plan's, which uses the seed.
constexpr std::uint64_t observerStream = 0x9e3779b97f4a7c15;

// The draw shifted right by 11 is scaled by 2^-53, so a 64-bit draw gives a value in [0, 1) with
// 53 bits of resolution.
double uniform(Random& random) { return double(random.next() >> 11) * 0x1p-53; }

double standardNormal(Random& random) {
  // Flipping to (0, 1] keeps log(u1) finite: a draw of exactly 0 would give log(0).
  const double u1 = 1 - uniform(random);  // in (0, 1]
  const double u2 = uniform(random);
  // Box-Muller's cosine branch; the matching sine normal is not used, so each call consumes two
  // draws.
  return std::sqrt(-2 * std::log(u1)) * std::cos(2 * std::numbers::pi * u2);
}

// The screen and Qt names mark the record as simulated. pxPerMm's source is Design only when the
// design sets one.
SessionContext simulatedContext(const Design& design, const std::string& programVersion) {
  SessionContext context;
  context.version = programVersion;
  context.qtVersion = "none (simulated)";
  context.screen.name = "simulated";
  context.pxPerMm = design.pxPerMm;
  context.pxPerMmSource = design.pxPerMm ? PxPerMmSource::Design : PxPerMmSource::None;
  context.now = UtcTime{};
  return context;
}

// The simulated clock: steady ms from the start, and the wall clock with it.
struct Clock {
  // Milliseconds since the session's start; advanced by hand, never read from a real clock.
  std::int64_t ms = 0;
  Moment now() const { return {ms, UtcTime{} + std::chrono::milliseconds(ms)}; }
};

Simulation runChoice(const Design& design, const std::string& programVersion, std::uint64_t planSeed, const std::string& observer, const std::string& folder,
                     const ModelObserver& model, const std::optional<std::vector<Answer>>& answers, Random& random) {
  ChoiceRun run = startChoiceSession(design, planSeed, folder, observer, simulatedContext(design, programVersion));
  Clock clock;
  std::size_t used = 0;
  Simulation result;
  while (!run.finished()) {
    // A list that runs out mid-session ends it with a "stop" row and a note, like an observer
    // stopping. With no list, the loop runs until every trial is answered.
    if (answers && used == answers->size()) {
      run.mark(Mark::Stop, clock.now());
      run.note("stopped", clock.now().utc, "the simulation's answers ran out");
      result.stopped = true;
      break;
    }
    const ChoiceTrial& t = run.trial();
    run.show(clock.now());
    // Each trial counts as on screen for minViewMs + 500 before its answer, e.g. 1500 ms for
    // minViewMs 1000.
    clock.ms += design.minViewMs + 500;
    // A listed answer consumes one entry. Otherwise a model draw below P(longer) means "longer"; a
    // trial with no offset is drawn at offset 0.
    const bool longer = answers ? (*answers)[used++] == Answer::Longer
                                : uniform(random) < modelLongerProbability(model, t.offsetPx.value_or(0));
    // "Longer" picks the comparison's side; "shorter" picks the other side.
    const Side other = t.comparisonSide == Side::Left ? Side::Right : Side::Left;
    const RenderedHashes hashes = renderedHashes(t.parameters, run.comparisonLength(), t.comparisonHeight);
    run.answer(longer ? t.comparisonSide : other, clock.now(), hashes.test, hashes.comparison, 1);
  }
  // Only a run that reached its end is noted "completed"; a stopped one is not.
  if (run.finished()) run.note("completed", clock.now().utc);
  result.files = filesNamed(folder, run.record().session);
  result.trials = run.done();
  if (answers) result.answersLeft = answers->size() - used;
  return result;
}

Simulation runAdjustment(const Design& design, const std::string& programVersion, std::uint64_t planSeed, const std::string& observer,
                         const std::string& folder, const ModelObserver& model, Random& random) {
  SessionRun run = startSession(design, planSeed, folder, observer, simulatedContext(design, programVersion));
  Clock clock;
  while (!run.finished()) {
    const Trial& t = run.trial();
    run.show(clock.now());
    const std::int64_t shown = clock.ms;
    // The model's setting: shaft + pse + sigma·z. For example, shaft 100, pse 4 and sigma 2 with z
    // = 0.5 gives 105.
    const double target = t.parameters[Parameter::ShaftLength] + model.psePx + model.sigmaPx * standardNormal(random);
    // llround rounds halves away from zero, so 104.5 becomes 105.
    const auto goal = static_cast<std::int64_t>(std::llround(target));
    for (std::int64_t left = goal - run.adjustment().length(); left != 0; left = goal - run.adjustment().length()) {
      // Steps are coarse while the gap is at least coarseStepPx, then fine. For example, goal 120
      // from length 100 with coarseStepPx 10 starts with "Shift+Right".
      const bool coarse = std::llabs(left) >= design.coarseStepPx;
      const Direction direction = left > 0 ? Direction::Longer : Direction::Shorter;
      run.adjust(direction, coarse, std::string(coarse ? "Shift+" : "") + (left > 0 ? "Right" : "Left"), clock.now());
      clock.ms += 50;
    }
    // Adjusting faster than the minimum viewing time still waits. With minViewMs 1000 and 3 steps
    // of 50 ms, the answer is confirmed at 1500 ms after showing.
    clock.ms = std::max(clock.ms, shown + design.minViewMs + 500);
    const RenderedHashes hashes = renderedHashes(t.parameters, run.adjustment().length(), run.adjustment().height());
    run.confirm(clock.now(), hashes.test, hashes.comparison, 1);
  }
  run.note("completed", clock.now().utc);
  Simulation result;
  result.files = filesNamed(folder, run.record().session);
  result.trials = run.done();
  return result;
}

}  // namespace

double modelLongerProbability(const ModelObserver& model, double offsetPx) {
  // The normal CDF Phi((offset − pse)/sigma), written as 0.5·erfc(−x/√2). At offset == pse it is
  // 0.5.
  const double phi = 0.5 * std::erfc(-(offsetPx - model.psePx) / model.sigmaPx * std::numbers::sqrt2 / 2);
  // The lapse squeezes the result into [lapse, 1 − lapse]. For example, lapse 0.02 caps a
  // far-longer comparison at 0.98.
  return model.lapse + (1 - 2 * model.lapse) * phi;
}

std::vector<Answer> readAnswers(std::string_view text, const std::string& fileName) {
  std::vector<Answer> answers;
  std::size_t line = 0;
  while (!text.empty()) {
    ++line;
    const std::size_t end = text.find('\n');
    std::string_view cell = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (cell.ends_with('\r')) cell.remove_suffix(1);
    if (cell == "1") answers.push_back(Answer::Longer);
    else if (cell == "0") answers.push_back(Answer::Shorter);
    else
      throw InputError(fileName, line, "",
                       Message(YABANE_TEXT("study", "%1 is not an answer: 1 (the comparison looked longer) or 0 (it did not)"),
                               {quotedText(std::string(cell))}));
  }
  return answers;
}

Simulation simulateSession(const Design& design, const std::string& programVersion, std::uint64_t seed, const std::string& observer,
                           const std::string& folder, const ModelObserver& model,
                           const std::optional<std::vector<Answer>>& answers) {
  // A seed in the design fixes the plan, while the given seed still drives the observer's draws.
  const std::uint64_t planSeed = design.seed.value_or(seed);
  // The XOR keeps the observer's stream apart from the plan's stream, even when both use the same
  // seed.
  Random random(seed ^ observerStream);
  if (isForcedChoice(design.procedure)) return runChoice(design, programVersion, planSeed, observer, folder, model, answers, random);
  return runAdjustment(design, programVersion, planSeed, observer, folder, model, random);
}

}  // namespace yabane::study
