// QUEST+ sessions written before QUEST+ computed erfc and log by its own
// (portable_math.h), when they were glibc's: the kept corpus's QUEST+ data
// file is what a session writes today, byte for byte; and a session stopped
// by that earlier build (quest_glibc_session/: yabane-study simulate, seed
// 35, stopped after 8 answers), whose estimates differ from today's in
// their last bits and whose mode at trial 6 is the other of two cells equal
// but for rounding, resumes at the level that build showed next. A row
// changed by more than rounding is still refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "choice_file.h"
#include "choice_start.h"
#include "design.h"
#include "input_error.h"
#include "read_file.h"
#include "simulation.h"
#include "temp_dir.h"

namespace yabane::study {
namespace {

using testing_io::TempDir;

const std::string session = "P01_19700101T000000Z";

class QuestFiles : public ::testing::Test {
 protected:
  // The earlier build's stopped session, copied to the test's folder.
  Design copyOfEarlierSession() {
    for (const auto& entry : std::filesystem::directory_iterator(YABANE_QUEST_GLIBC_SESSION))
      std::filesystem::copy_file(entry.path(), dir.path() / entry.path().filename());
    return loadDesign(dir / "d.json");
  }

  std::vector<ChoiceRow> rowsOf(const std::string& path) { return readChoiceTable(readInput(path), path).rows; }

  void writeRows(const std::string& path, const std::vector<ChoiceRow>& rows) {
    std::string text = choiceHeader();
    for (const ChoiceRow& row : rows) text += formatChoiceRow(row);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  }

  TempDir dir;
};

// Q01: two conditions of QUEST+ on a small grid, every answer "shorter".
TEST_F(QuestFiles, TheCorpusQuestFileIsWhatASessionWritesToday) {
  std::ofstream(dir / "c.csv") << "condition,fin-angle\nin,30\nout,-30\n";
  std::ofstream(dir / "d.json") << R"({"conditions": "c.csv", "seed": 1217, "procedure": "quest", "quest":
      {"levels_px": [-8, -4, 0, 4, 8], "pse_px": [-4, 0, 4], "sigma_px": [2, 4], "lapse": [0, 0.02], "trials": 3}})";
  const Simulation run = simulateSession(loadDesign(dir / "d.json"), "test", 1217, "Q01", dir.path().string(), {},
                                         std::vector<Answer>(6, Answer::Shorter));
  EXPECT_FALSE(run.stopped);
  EXPECT_EQ(readInput(run.files.data),
            readInput(std::string(YABANE_FORMATS) + "/v1/Q01_19700101T000000Z.csv"));
}

TEST_F(QuestFiles, ASessionOfGlibcsLastBitsResumesAtTheLevelItsBuildShowedNext) {
  const Design design = copyOfEarlierSession();
  const std::vector<ChoiceRow> earlier = rowsOf(dir / (session + ".csv"));
  ASSERT_EQ(earlier.size(), 8u);

  // Today's session of the same answers: the same levels, estimates that
  // differ (the fixture shows what it should).
  std::vector<Answer> answers;
  for (const ChoiceRow& row : earlier) answers.push_back(row.comparisonLonger ? Answer::Longer : Answer::Shorter);
  std::filesystem::create_directory(dir.path() / "today");
  const Simulation today = simulateSession(design, "test", 35, "P01", (dir.path() / "today").string(), {}, answers);
  const std::vector<ChoiceRow> now = rowsOf(today.files.data);
  ASSERT_EQ(now.size(), earlier.size());
  int meansDiffering = 0;
  for (std::size_t i = 0; i < now.size(); ++i) {
    EXPECT_EQ(now[i].offsetPx, earlier[i].offsetPx) << "trial " << i + 1;
    meansDiffering += now[i].questPseMean != earlier[i].questPseMean || now[i].questSigmaMean != earlier[i].questSigmaMean;
  }
  EXPECT_GT(meansDiffering, 0);
  EXPECT_NE(now[5].questPseMode, earlier[5].questPseMode);

  ChoiceRun resumed = resumeChoiceSession(dir / (session + ".csv"), design, SessionContext{});
  EXPECT_EQ(resumed.done(), 8);
  EXPECT_EQ(resumed.trial().trial, 9);
  // The earlier build's uninterrupted session (the same seed and answers,
  // run on) showed trial 9 at +16 px.
  EXPECT_EQ(resumed.trial().offsetPx, 16);
}

TEST_F(QuestFiles, AnEstimateChangedByMoreThanRoundingIsRefused) {
  struct Change {
    const char* what;
    std::size_t row;
    std::function<void(ChoiceRow&)> change;
  };
  const std::vector<Change> changes = {
      {"a mean one part in a million off", 4, [](ChoiceRow& r) { *r.questPseMean *= 1 + 1e-6; }},
      {"a sigma mean one part in a million off", 4, [](ChoiceRow& r) { *r.questSigmaMean *= 1 + 1e-6; }},
      {"a mode at a cell far below the largest", 5, [](ChoiceRow& r) { *r.questPseMode = -20; }},
      {"a mode's sigma at a cell far below the largest", 5, [](ChoiceRow& r) { *r.questSigmaMode = 20; }},
      {"an estimate missing", 2, [](ChoiceRow& r) { r.questSigmaMean.reset(); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    const Design design = copyOfEarlierSession();
    const std::string data = dir / (session + ".csv");
    std::vector<ChoiceRow> rows = rowsOf(data);
    c.change(rows[c.row]);
    writeRows(data, rows);
    try {
      resumeChoiceSession(data, design, SessionContext{});
      ADD_FAILURE() << "resumed";
    } catch (const InputError& e) {
      const std::string line = ":" + std::to_string(c.row + 2) + ":";
      EXPECT_NE(std::string(e.what()).find(line), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("is not what the plan and the answers before it give"), std::string::npos)
          << e.what();
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove_all(entry.path());
  }
}

}  // namespace
}  // namespace yabane::study
