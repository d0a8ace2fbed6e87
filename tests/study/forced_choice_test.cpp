// Forced-choice studies without a window: the design's keys and their
// checks, the seeded plan, the progress through staircases and QUEST+, the
// session's files (each answer's row, resumption at the same next level)
// and their verification.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

#include "bmp.h"
#include "choice_file.h"
#include "choice_plan.h"
#include "choice_progress.h"
#include "choice_start.h"
#include "design.h"
#include "input_error.h"
#include "read_file.h"
#include "rendering.h"
#include "sha256.h"
#include "simulation.h"
#include "temp_dir.h"
#include "verification.h"

namespace yabane::study {
namespace {

using testing_io::TempDir;

// Each test gets its own TempDir; design() writes the same two-condition table (in: fin angle 30,
// shaft 150; out: fin angle -30, shaft 120) into it beside the JSON, so every design's
// "conditions": "c.csv" names a file that is there.
class ForcedChoice : public ::testing::Test {
 protected:
  // Opened in binary mode and truncating, so the text lands byte for byte and a second write of
  // the same name replaces the first.
  void write(const std::string& name, const std::string& text) { std::ofstream(dir / name, std::ios::binary) << text; }

  // The design of this JSON text over two conditions.
  Design design(const std::string& json) {
    write("c.csv", "condition,fin-angle,shaft-length\nin,30,150\nout,-30,120\n");
    write("d.json", json);
    return loadDesign(dir / "d.json");
  }

  // The message of the design's refusal, or "" when it reads.
  std::string refusal(const std::string& json) {
    // Only InputError is caught: any other exception escapes and fails the test instead of passing
    // as a refusal.
    try {
      design(json);
    } catch (const InputError& e) {
      return e.what();
    }
    return "";
  }

  TempDir dir;
};

TEST_F(ForcedChoice, BadKeysAreRefusedByTheirPath) {
  // The trailing comma and space let each case's keys follow directly, making one JSON object.
  const std::string c = R"("conditions": "c.csv", )";
  const std::pair<std::string, std::string> cases[] = {
      {R"("procedure": "2afc")", "key 'procedure': must be one of"},
      {R"("procedure": "constant")", "key 'levels_px': missing"},
      {R"("procedure": "constant", "levels_px": [])", "key 'levels_px': must list at least one level"},
      {R"("procedure": "constant", "levels_px": [0, 10, 5])", "key 'levels_px[2]': the levels are in ascending order"},
      {R"("procedure": "constant", "levels_px": [0, 0])", "key 'levels_px[1]'"},
      {R"("procedure": "constant", "levels_px": [1.5])", "key 'levels_px[0]': must be a whole number"},
      {R"("procedure": "staircase", "staircases": [{"step_up_px": 0}])", "key 'staircases[0].step_up_px'"},
      {R"("procedure": "staircase", "staircases": [{}, {"min_px": 10, "max_px": -10}])", "key 'staircases[1].max_px'"},
      {R"("procedure": "staircase", "staircases": [{"start_px": 200}])", "key 'staircases[0].start_px'"},
      {R"("procedure": "staircase", "staircases": [{"trials": 0}])", "key 'staircases[0].trials'"},
      {R"("procedure": "staircase", "staircases": [{"steps": 4}])", "key 'staircases[0].steps': unknown key"},
      {R"("procedure": "staircase", "staircases": [])", "key 'staircases': must be a list"},
      {R"("procedure": "quest", "quest": {"lapse": [0, 0.5]})", "key 'quest.lapse[1]'"},
      {R"("procedure": "quest", "quest": {"sigma_px": [0, 2]})", "key 'quest.sigma_px[0]'"},
      {R"("procedure": "quest", "quest": {"pse_px": [5, 1]})", "key 'quest.pse_px[1]'"},
      {R"("procedure": "quest", "quest": {"levels_px": []})", "key 'quest.levels_px': empty"},
      {R"("procedure": "quest", "quest": {"trials": 0})", "key 'quest.trials'"},
      {R"("procedure": "quest", "side": "up")", "key 'side': must be one of"},
      {R"("procedure": "quest", "exposure_ms": 0)", "key 'exposure_ms'"},
      {R"("procedure": "quest", "comparison_height_px": 0)", "key 'comparison_height_px'"},
      // Nothing given is silently left unused.
      {R"("procedure": "quest", "levels_px": [1])", "key 'levels_px': belongs to the procedure \"constant\""},
      {R"("procedure": "quest", "series": "both")", "key 'series': belongs to the procedure \"adjustment\""},
      {R"("side": "left")", "key 'side': belongs to the procedure \"constant\", \"staircase\", \"quest\""},
  };
  // Matched as a substring, since the full message carries more, such as the list after "must be
  // one of".
  for (const auto& [keys, expected] : cases) {
    const std::string message = refusal("{" + c + keys + "}");
    EXPECT_NE(message.find(expected), std::string::npos) << keys << "\n" << message;
  }
  // The control case: a negative start with only step_down_px given reads, so the refusals above
  // come from the keys they name and not from the shared prefix.
  EXPECT_EQ(refusal("{" + c + R"("procedure": "staircase", "staircases": [{"start_px": -8, "step_down_px": 2}]})"), "");
}

// Two conditions times three levels times six reps give 36 trials, numbered 1 to 36 in plan order.
TEST_F(ForcedChoice, AConstantPlanShowsEachLevelRepsTimesBalancedAndNeverTwiceInARow) {
  const Design d = design(R"({"conditions": "c.csv", "procedure": "constant", "levels_px": [-20, 0, 20], "reps": 6,
                             "comparison_height_px": 30})");
  const std::vector<ChoiceTrial> plan = makeChoicePlan(d, 5);
  ASSERT_EQ(plan.size(), 2u * 3 * 6);
  std::map<std::pair<std::string, int>, std::pair<int, int>> sides;  // (left, right) per condition and level
  std::map<std::string, int> last;
  for (std::size_t i = 0; i < plan.size(); ++i) {
    const ChoiceTrial& t = plan[i];
    EXPECT_EQ(t.trial, std::int64_t(i) + 1);
    EXPECT_EQ(t.comparisonHeight, 30);
    ASSERT_TRUE(t.offsetPx);
    // Keyed by condition and level: six groups, each of whose six reps must split three left and
    // three right.
    auto& [left, right] = sides[{t.condition, *t.offsetPx}];
    ++(t.comparisonSide == Side::Left ? left : right);
    // The no-repeat rule holds within a condition: another condition's trials in between do not
    // reset it.
    if (last.contains(t.condition)) {
      EXPECT_NE(last[t.condition], *t.offsetPx) << "trial " << t.trial;
    }
    last[t.condition] = *t.offsetPx;
  }
  EXPECT_EQ(sides.size(), 6u);
  for (const auto& [group, count] : sides) EXPECT_EQ(count, std::make_pair(3, 3)) << group.first << " " << group.second;
  // The same seed gives the same plan, another seed another, and formatting then reading gives the
  // plan back.
  EXPECT_EQ(makeChoicePlan(d, 5), plan);
  EXPECT_NE(makeChoicePlan(d, 6), plan);
  EXPECT_EQ(readChoicePlan(formatChoicePlan(plan), "plan"), plan);
}

TEST_F(ForcedChoice, StaircasesAreInterleavedAndEndByTheirOwnRule) {
  // The default pair of staircases starts at +-max of start_offset_px; the
  // height is the shaft width.
  const Design d = design(R"({"conditions": "c.csv", "procedure": "staircase", "start_offset_px": [10, 24]})");
  const std::vector<ChoiceTrial> plan = makeChoicePlan(d, 9);
  // No staircases are given, so the default pair runs: 2 conditions times 2 staircases times 40
  // slots each.
  ASSERT_EQ(plan.size(), 2u * 2 * 40);
  std::map<std::pair<std::string, int>, int> slots;
  for (const ChoiceTrial& t : plan) {
    ++slots[{t.condition, t.staircase}];
    // A staircase's level is not in the plan; it comes from the answers, so only ChoiceProgress
    // knows it.
    EXPECT_FALSE(t.offsetPx);
    EXPECT_EQ(t.comparisonHeight, t.parameters[Parameter::ShaftWidth]);
  }
  for (const auto& [slot, n] : slots) EXPECT_EQ(n, 40);
  ChoiceProgress progress(d, plan);
  // With start_offset_px [10, 24] the larger, 24, is used: staircase 1 starts at +24, the other at
  // -24.
  EXPECT_EQ(progress.trial().offsetPx, plan[0].staircase == 1 ? 24 : -24);

  // A staircase that ends by its reversals leaves its later slots unused.
  const Design short_ = design(R"({"conditions": "c.csv", "procedure": "staircase",
                                   "staircases": [{"start_px": 0, "trials": 30, "reversals": 3}]})");
  ChoiceProgress alternating(short_, makeChoicePlan(short_, 1));
  // Counted per condition, because the two conditions' trials interleave and a single counter
  // would not alternate the answers within each.
  std::map<std::string, int> answered;
  while (!alternating.finished()) {
    const ChoiceTrial t = alternating.trial();
    alternating.answer(answered[t.condition]++ % 2 == 0 ? Answer::Longer : Answer::Shorter);
  }
  // Down, up (reversal 1), down (2), up (3): four answers each.
  EXPECT_EQ(answered, (std::map<std::string, int>{{"in", 4}, {"out", 4}}));
  // Eight answers in all, far below the 60 slots of two 30-trial staircases: the rest are skipped,
  // not counted.
  EXPECT_EQ(alternating.answered(), 8);
}

// The trial an answer would bring, worked out ahead (while the observer
// looks) for both answers, is the trial answering brings: across the
// staircase that ends early (its later slots skipped), the QUEST+ run's next
// level and the plan's end, for every procedure.
TEST_F(ForcedChoice, TheTrialAfterEitherAnswerIsTheOneAnsweringBrings) {
  // Each string completes the JSON after "procedure": and covers one procedure, each with a plan
  // end and, for the staircase, one that ends early by reversals.
  for (const char* procedure : {R"("constant", "levels_px": [-6, 0, 6], "reps": 2)",
                                R"("staircase", "staircases": [{"start_px": 12, "trials": 9, "reversals": 2},
                                                               {"start_px": -12, "trials": 5}])",
                                R"("quest", "quest": {"levels_px": [-8, -4, 0, 4, 8], "pse_px": [-4, 0, 4],
                                   "sigma_px": [2, 4], "lapse": [0, 0.02], "trials": 7})"}) {
    SCOPED_TRACE(procedure);
    const Design d = design(std::string(R"({"conditions": "c.csv", "seed": 3, "procedure": )") + procedure + "}");
    ChoiceProgress progress(d, makeChoicePlan(d, 3));
    // A fixed seed for the 32-bit linear congruential step below, whose top bit picks each real
    // answer.
    std::uint32_t bits = 0x9e3779b9u;  // the answers: a fixed mix of both
    int ends = 0;
    while (!progress.finished()) {
      for (const Answer a : {Answer::Longer, Answer::Shorter}) {
        // The copy takes the answer while the original is only asked, so both answers are checked
        // from the same state.
        ChoiceProgress answered = progress;
        answered.answer(a);
        const std::optional<ChoiceTrial> after = progress.trialAfter(a);
        // When that answer ends the run, trialAfter must give nothing; ends confirms this case was
        // reached at least once.
        if (answered.finished()) {
          EXPECT_FALSE(after) << "after " << progress.answered() << " answers";
          ++ends;
        } else {
          ASSERT_TRUE(after) << "after " << progress.answered() << " answers";
          EXPECT_EQ(*after, answered.trial()) << "after " << progress.answered() << " answers";
        }
      }
      // The unsigned arithmetic wraps modulo 2^32.
      bits = bits * 1664525u + 1013904223u;
      progress.answer(bits >> 31 ? Answer::Longer : Answer::Shorter);
    }
    EXPECT_GE(ends, 1);
    EXPECT_FALSE(progress.trialAfter(Answer::Longer));
  }
}

// Each answer's row is on disk, the next level follows from it, and a
// session stopped anywhere resumes at the level an uninterrupted one shows.
TEST_F(ForcedChoice, AResumedSessionShowsTheLevelAnUninterruptedOneWould) {
  // Only the adaptive procedures, whose next level depends on the answers on disk.
  for (const char* procedure : {R"("staircase", "staircases": [{"start_px": 12, "trials": 6}])",
                                R"("quest", "quest": {"levels_px": [-8, -4, 0, 4, 8], "pse_px": [-4, 0, 4],
                                   "sigma_px": [2, 4], "lapse": [0, 0.02], "trials": 8})"}) {
    SCOPED_TRACE(procedure);
    const Design d = design(std::string(R"({"conditions": "c.csv", "seed": 4, "procedure": )") + procedure + "}");
    const std::vector<Answer> answers = {Answer::Longer, Answer::Longer, Answer::Shorter, Answer::Longer,
                                         Answer::Shorter, Answer::Shorter, Answer::Longer};
    // Uninterrupted: the levels of every trial after these answers.
    ChoiceProgress whole(d, makeChoicePlan(d, 4));
    std::vector<std::int32_t> levels;
    for (Answer a : answers) {
      levels.push_back(*whole.trial().offsetPx);
      whole.answer(a);
    }
    const std::int32_t nextLevel = *whole.trial().offsetPx;

    std::filesystem::create_directory(dir / "s");
    // Given the answer list, the simulated session answers those seven and then stops, as an
    // interrupted session would.
    const Simulation stopped = simulateSession(d, "test", 4, "S01", dir / "s", {}, answers);
    EXPECT_TRUE(stopped.stopped);
    const ChoiceTable table = readChoiceTable(readInput(stopped.files.data), "data");
    ASSERT_EQ(table.rows.size(), answers.size());
    for (std::size_t i = 0; i < answers.size(); ++i) {
      EXPECT_EQ(table.rows[i].offsetPx, levels[i]) << "row " << i;
      EXPECT_EQ(table.rows[i].comparisonLonger, answers[i] == Answer::Longer);
      // The comparison counts as longer exactly when the response was on its side.
      EXPECT_EQ(table.rows[i].response == table.rows[i].comparisonSide, table.rows[i].comparisonLonger);
      // The comparison's length is the condition's shaft plus that trial's offset.
      EXPECT_EQ(table.rows[i].comparisonLength, table.rows[i].parameters[Parameter::ShaftLength] + levels[i]);
      // QUEST+'s estimate is stored only in rows of a QUEST+ run.
      EXPECT_EQ(table.rows[i].questPseMode.has_value(), d.procedure == Procedure::Quest);
    }
    // Resuming rebuilds the state from the rows alone: same count done, same next trial number and
    // level.
    ChoiceRun resumed = resumeChoiceSession(stopped.files.data, d, SessionContext{});
    EXPECT_EQ(resumed.done(), std::int64_t(answers.size()));
    EXPECT_EQ(resumed.trial().offsetPx, nextLevel);
    EXPECT_EQ(resumed.trial().trial, whole.trial().trial);
    EXPECT_TRUE(verifyFile(stopped.files.data).differences.empty());
    // The next procedure's session then starts in an empty directory.
    std::filesystem::remove_all(dir / "s");
  }
}

TEST_F(ForcedChoice, ARowThatNoLongerFollowsFromItsAnswersIsNotResumed) {
  const Design d = design(R"({"conditions": "c.csv", "seed": 2, "procedure": "staircase",
                              "staircases": [{"start_px": 12, "trials": 5}]})");
  const Simulation stopped = simulateSession(d, "test", 2, "S01", dir.path().string(), {},
                                             std::vector<Answer>{Answer::Longer, Answer::Shorter, Answer::Longer});
  // The third row's level moved, with its length: each cell agrees with the
  // row's others, but not with the staircase's rule for the answers before.
  ChoiceTable table = readChoiceTable(readInput(stopped.files.data), "data");
  *table.rows[2].offsetPx += 4;
  // Length moved with the offset, so the row's own cells still agree and only the replay of the
  // staircase's rule can catch it.
  table.rows[2].comparisonLength += 4;
  // The file is rebuilt from the header and formatted rows and overwritten with truncation.
  std::string edited = choiceHeader();
  for (const ChoiceRow& row : table.rows) edited += formatChoiceRow(row);
  std::ofstream(stopped.files.data, std::ios::binary | std::ios::trunc) << edited;
  try {
    resumeChoiceSession(stopped.files.data, d, SessionContext{});
    FAIL() << "resumed";
  } catch (const InputError& e) {
    EXPECT_NE(std::string(e.what()).find(":4:"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("is not what the plan and the answers before it give"), std::string::npos)
        << e.what();
  }
}

// The hash of a comparison image with one pixel changed is caught.
TEST_F(ForcedChoice, VerifyCatchesOneChangedPixelOfTheComparison) {
  // Two levels, one rep, two conditions: four rows.
  const Design d = design(R"({"conditions": "c.csv", "seed": 3, "procedure": "constant", "levels_px": [-5, 5], "reps": 1})");
  // Without an answer list the model observer (PSE 0, sigma 4 px) answers every trial.
  const Simulation run = simulateSession(d, "test", 3, "S01", dir.path().string(), {.psePx = 0, .sigmaPx = 4});
  ChoiceTable table = readChoiceTable(readInput(run.files.data), "data");
  ASSERT_EQ(table.rows.size(), 4u);
  EXPECT_TRUE(verifyFile(run.files.data).differences.empty());

  // The third row's comparison redrawn from its own cells, then the lowest bit of the middle byte
  // of its BMP flipped.
  Image comparison = drawComparisonImage(table.rows[2].parameters, table.rows[2].comparisonLength,
                                         table.rows[2].comparisonHeight);
  std::vector<std::uint8_t> bytes = encodeBmp(comparison.canvas());
  bytes[bytes.size() / 2] ^= 1;
  // The stored hash becomes that of the changed image, so verification, which compares the stored
  // hash against the image drawn from the row, finds it differs.
  table.rows[2].comparisonSha256 = sha256Hex(bytes);
  std::string text = choiceHeader();
  for (const ChoiceRow& row : table.rows) text += formatChoiceRow(row);
  write("changed.csv", text);
  const Verification v = verifyFile(dir / "changed.csv");
  ASSERT_EQ(v.differences.size(), 1u);
  EXPECT_NE(v.differences[0].english().find("changed.csv:4: trial 3: comparison_sha256"), std::string::npos)
      << v.differences[0].english();
}

TEST_F(ForcedChoice, TheSameSeedGivesTheSameFilesAndTheModelIsRecovered) {
  const Design d = design(R"({"conditions": "c.csv", "procedure": "quest", "min_view_ms": 0,
                             "quest": {"levels_px": [-24, -20, -16, -12, -8, -4, 0, 4, 8, 12, 16, 20, 24],
                                       "pse_px": [-12, -8, -4, 0, 4, 8, 12], "sigma_px": [2, 4, 6, 8],
                                       "lapse": [0, 0.02], "trials": 48}})");
  std::filesystem::create_directories(dir / "a");
  std::filesystem::create_directories(dir / "b");
  const ModelObserver model{.psePx = 8, .sigmaPx = 6, .lapse = 0.02};
  // The same design, seed, observer and model, written into two directories, must give byte-equal
  // data, plan and steps files.
  const Simulation a = simulateSession(d, "test", 11, "S01", dir / "a", model);
  const Simulation b = simulateSession(d, "test", 11, "S01", dir / "b", model);
  for (const auto& [x, y] : {std::pair(a.files.data, b.files.data), std::pair(a.files.plan, b.files.plan),
                             std::pair(a.files.steps, b.files.steps)})
    EXPECT_EQ(readInput(x), readInput(y)) << x;
  // QUEST+'s last estimate of each condition lies near the model's PSE.
  std::map<std::string, double> last;
  // Each row overwrites its condition's entry, leaving the estimate of the last row.
  for (const ChoiceRow& row : readChoiceTable(readInput(a.files.data), "data").rows) last[row.condition] = *row.questPseMean;
  ASSERT_EQ(last.size(), 2u);
  // Within 4 px of the model's PSE of 8 after 48 trials per condition.
  for (const auto& [condition, pse] : last) EXPECT_NEAR(pse, 8, 4) << condition;
}

}  // namespace
}  // namespace yabane::study
