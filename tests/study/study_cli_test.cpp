// Runs the built yabane-study as a script would.
#include <gtest/gtest.h>

#include "design.h"
#include "extended.h"
#include "plan.h"
#include "program.h"

namespace yabane::study {
namespace {

using testing_io::Outcome;
using testing_io::TempDir;

class StudyCli : public ::testing::Test {
 protected:
  void SetUp() override { ensureExtendedMode(); }

  Outcome run(std::vector<std::string> args) {
    args.insert(args.begin(), YABANE_STUDY);
    return testing_io::runProgram(args, dir.path());
  }

  void write(const std::string& name, const std::string& text) {
    testing_io::writeFile(dir / name, {text.begin(), text.end()});
  }

  TempDir dir;
};

TEST_F(StudyCli, PlanPrintsTheDesignsPlanAndItsCounts) {
  write("c.csv", "condition,reps,fin-angle\nin,3,20\nout,2,-20\n");
  write("d.json", R"({"conditions": "c.csv", "seed": 77})");
  const Design design = loadDesign(dir / "d.json");

  const Outcome fromDesign = run({"plan", "d.json"});
  EXPECT_EQ(fromDesign.status, 0) << fromDesign.err;
  EXPECT_EQ(fromDesign.out, formatPlan(makePlan(design, 77)));
  int inUp = 0;
  for (const Trial& t : makePlan(design, 77)) inUp += t.condition == "in" && t.series == Series::Ascending;
  EXPECT_EQ(fromDesign.err, "seed 77 (from the design)\nin: " + std::to_string(inUp) + " ascending, " +
                                std::to_string(3 - inUp) + " descending\nout: 1 ascending, 1 descending\n");

  const Outcome fromOption = run({"plan", "d.json", "--seed", "18446744073709551615"});
  EXPECT_EQ(fromOption.status, 0) << fromOption.err;
  EXPECT_EQ(fromOption.out, formatPlan(makePlan(design, 18446744073709551615u)));
  EXPECT_EQ(fromOption.err.rfind("seed 18446744073709551615 (from --seed)\nin: ", 0), 0u) << fromOption.err;

  // Without a seed each run draws one and says which, so it can be run again.
  const Outcome fresh = run({"plan", "c.csv"});
  EXPECT_EQ(fresh.status, 0) << fresh.err;
  const std::uint64_t seed = std::stoull(fresh.err.substr(5));
  EXPECT_NE(fresh.err.find("(drawn afresh)\n"), std::string::npos) << fresh.err;
  EXPECT_EQ(fresh.out, formatPlan(makePlan(loadDesign(dir / "c.csv"), seed)));
}

TEST_F(StudyCli, BadInputExitsWithTwoAndPrintsNoPlan) {
  write("c.csv", "condition,fin-angle\na,30\nb,3O\n");
  write("d.json", R"({"conditions": "c.csv", "reps": [4]})");
  struct Case {
    std::vector<std::string> args;
    std::string err;  // the start of standard error
  };
  const Case cases[] = {
      {{"plan", "c.csv"}, "yabane-study: c.csv:3: column 'fin-angle': '3O' は整数ではありません.\n"},
      {{"plan", "d.json"}, "yabane-study: d.json: key 'reps': must be a whole number from 1 to 1000\n"},
      {{"plan", "none.csv"}, "yabane-study: none.csv: cannot be read: No such file or directory\n"},
      {{"plan", "c.csv", "--seed", "-1"}, "yabane-study: --seed: '-1' is not a whole number from 0 to "},
      {{"plan", "c.csv", "--seed", "18446744073709551616"}, "yabane-study: --seed: '18446744073709551616' is"},
      {{"plan"}, "DESIGN is required"},
      {{}, "A subcommand is required"},
      {{"plan", "c.csv", "--bogus"}, "The following argument was not expected: --bogus"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = run(c.args);
    EXPECT_EQ(outcome.status, 2) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err.rfind(c.err, 0), 0u) << outcome.err;
  }
}

TEST_F(StudyCli, HelpForTheToolAndEachSubcommand) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--help"}, "plan"},
      {{"plan", "--help"}, "--seed"},
  };
  for (const auto& [args, mentions] : cases) {
    const Outcome outcome = run(args);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_NE(outcome.out.find(mentions), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("Exit status"), std::string::npos) << outcome.out;
  }
}

}  // namespace
}  // namespace yabane::study
